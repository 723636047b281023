#pragma once

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>

class QThread;
class MediaFetcher;

// On a school's server the pictures and videos teachers add to words live in the server
// (media_file, word_file). Each PC keeps copies in a private folder of the account's cache,
// named by their SHA-256, each checked against its hash before it is used. What is missing or
// different is fetched on a thread of its own, so nothing on the way from a key to the next
// word waits for the server: until a file is here, the path names a file that is not there,
// which the stage treats as a missing file.
class MediaCache : public QObject
{
    Q_OBJECT

public:
    // `folder` is made private to the account (0700); a link or a folder of someone else
    // there makes the cache unusable, and words are then read from the local tree only.
    explicit MediaCache(const QString &folder, QObject *parent = nullptr);
    ~MediaCache() override;

    // What a save of word files on the server notifies; every cache listens to it.
    static constexpr const char *changesChannel = "quelvanto_media";

    // The account's cache folder: QStandardPaths::CacheLocation + "/medios".
    static QString defaultFolder();
    // The cache word paths go through; null on a single PC.
    static MediaCache *current();
    static void setCurrent(MediaCache *cache);

    bool isUsable() const { return m_usable; }
    // Sent with this PC's notices of saved files, so that it does not answer its own.
    QString token() const { return m_token; }
    QString folder() const { return m_folder; }

    // Where the file of that kind ("image", "sign", "lips") of a word is read from: the
    // cached copy of the server's file, or `local` (the shipped or local tree) when the server
    // holds none for it. A copy not yet checked (or missing) gives a path where nothing is,
    // and is checked (or fetched) on the cache's thread. Never waits for the server.
    QString path(int wordId, const QString &kind, const QString &local);
    // The file a content of that hash and suffix has in the cache.
    QString fileFor(const QString &sha256, const QString &suffix) const;

    // Reads which words have which files again and fetches what is missing or different.
    void refresh();
    // Content just written to the server by this PC for a word's file, cached at once.
    void store(int wordId, const QString &kind, const QString &sha256, const QString &suffix,
               const QByteArray &content);

    // The SHA-256 of a file in lower-case hex; empty when it cannot be read.
    static QString hashOf(const QString &path);
    // The suffix a cached file keeps from the word's file name (letters and digits only).
    static QString suffixOf(const QString &fileName);

signals:
    // A refresh ended: the list is read and every file it names was fetched or tried.
    void refreshed();

private:
    friend class MediaFetcher;
    struct Entry
    {
        QString sha256;
        QString suffix;
    };
    bool isVerified(const QString &file) const;
    void markVerified(const QString &file);
    void fetchLater(const QString &sha256, const QString &suffix);
    // Writes content under its final name in one step; false when the hash is not its own.
    bool writeFile(const QString &sha256, const QString &suffix, const QByteArray &content);

    QString m_folder;
    const QString m_token;
    bool m_usable = false;
    mutable QMutex m_mutex;
    QHash<QPair<int, QString>, Entry> m_entries;
    // Files whose hash was checked, with the size and time they had then.
    QHash<QString, QPair<qint64, qint64>> m_verified;
    QSet<QString> m_pending;
    qint64 m_lastMissRefresh = 0;
    QThread *m_thread = nullptr;
    MediaFetcher *m_fetcher = nullptr;
};
