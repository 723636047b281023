#include "mediacache.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QUuid>
#include <QVariant>

#include <sys/stat.h>
#include <unistd.h>

namespace {

MediaCache *installed = nullptr;

// A refresh asked for by a word the list does not know yet waits this long after the last.
const qint64 missRefreshMs = 10000;
const int periodicRefreshMs = 60000;

bool isHash(const QString &text)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    return hex.match(text).hasMatch();
}

// The folder is made if missing, then must be a real folder of this account, in one of its
// own that nobody else may write into; it is closed to everyone else.
bool makePrivate(const QString &folder)
{
    QDir().mkpath(folder);
    struct stat status;
    struct stat parent;
    const QByteArray path = QFile::encodeName(folder);
    if (::lstat(path.constData(), &status) != 0 || !S_ISDIR(status.st_mode)
        || status.st_uid != ::geteuid()
        || ::lstat(QFile::encodeName(QFileInfo(folder).path()).constData(), &parent) != 0
        || !S_ISDIR(parent.st_mode) || parent.st_uid != ::geteuid()
        || (parent.st_mode & (S_IWGRP | S_IWOTH)))
        return false;
    return (status.st_mode & 07777) == 0700 || ::chmod(path.constData(), 0700) == 0;
}

struct Settings
{
    QString driver;
    QString database;
    QString host;
    int port = -1;
    QString user;
    QString password;
    QString options;
};

} // namespace

// Lives on the cache's thread with a connection of its own: the program's connection belongs
// to the GUI thread.
class MediaFetcher : public QObject
{
public:
    MediaFetcher(MediaCache *cache, const Settings &settings)
        : m_cache(cache)
        , m_settings(settings)
        , m_name(QStringLiteral("qv-media-%1").arg(quintptr(this), 0, 16))
    { }

    void refresh()
    {
        QHash<QPair<int, QString>, MediaCache::Entry> entries;
        QSqlQuery query(database());
        query.setForwardOnly(true);
        if (query.exec(QStringLiteral(
                "SELECT f.id_word, f.kind, f.sha256, CASE f.kind WHEN 'image' THEN w.image WHEN "
                "'sign' THEN w.sign ELSE w.lips END FROM word_file f JOIN word w ON w.id = "
                "f.id_word"))) {
            while (query.next()) {
                const QString sha = query.value(2).toString();
                if (isHash(sha))
                    entries.insert({query.value(0).toInt(), query.value(1).toString()},
                                   {sha, MediaCache::suffixOf(query.value(3).toString())});
            }
            query.finish();
            {
                QMutexLocker lock(&m_cache->m_mutex);
                m_cache->m_entries = entries;
            }
            QSet<QString> done;
            for (const MediaCache::Entry &entry : std::as_const(entries)) {
                const QString file = m_cache->fileFor(entry.sha256, entry.suffix);
                if (done.contains(file))
                    continue;
                done.insert(file);
                fetch(entry.sha256, entry.suffix);
            }
            prune(done);
        } else {
            // A server gone for the moment: the next refresh opens a new connection.
            drop();
        }
        emit m_cache->refreshed();
    }

    // Fetches a file unless a good copy is there already.
    void fetch(const QString &sha256, const QString &suffix)
    {
        const QString file = m_cache->fileFor(sha256, suffix);
        const auto done = [&] {
            QMutexLocker lock(&m_cache->m_mutex);
            m_cache->m_pending.remove(file);
        };
        if (m_cache->isVerified(file)
            || (QFileInfo::exists(file) && MediaCache::hashOf(file) == sha256)) {
            m_cache->markVerified(file);
            done();
            return;
        }
        QSqlQuery query(database());
        query.setForwardOnly(true);
        query.prepare(QStringLiteral("SELECT content FROM media_file WHERE sha256 = :sha256"));
        query.bindValue(QStringLiteral(":sha256"), sha256);
        if (query.exec() && query.next())
            m_cache->writeFile(sha256, suffix, query.value(0).toByteArray());
        else if (query.lastError().isValid())
            drop();
        done();
    }

    // Copies no word uses any more go, so the cache follows what the server holds. Only names
    // the cache gives are looked at.
    void prune(const QSet<QString> &used)
    {
        static const QRegularExpression cached(QStringLiteral("^[0-9a-f]{64}(\\.[a-z0-9]{1,8})?$"));
        const QDir folder(m_cache->folder());
        for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden)) {
            const QString file = folder.filePath(name);
            if (!cached.match(name).hasMatch() || used.contains(file))
                continue;
            QMutexLocker lock(&m_cache->m_mutex);
            // Asked for since the list was read.
            if (!m_cache->m_pending.contains(file))
                QFile::remove(file);
        }
    }

    void drop()
    {
        if (QSqlDatabase::contains(m_name)) {
            QSqlDatabase::database(m_name, false).close();
            QSqlDatabase::removeDatabase(m_name);
        }
    }

private:
    QSqlDatabase database()
    {
        if (QSqlDatabase::contains(m_name)) {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            if (!db.isOpen())
                db.open();
            return db;
        }
        QSqlDatabase db = QSqlDatabase::addDatabase(m_settings.driver, m_name);
        db.setDatabaseName(m_settings.database);
        db.setHostName(m_settings.host);
        db.setPort(m_settings.port);
        db.setUserName(m_settings.user);
        db.setPassword(m_settings.password);
        db.setConnectOptions(m_settings.options);
        if (db.open() && db.driver()->hasFeature(QSqlDriver::EventNotifications)) {
            // Another PC saved a word's files: read the list again now, not at the next round.
            // This PC's own saves are in its cache already.
            QObject::connect(
                db.driver(), &QSqlDriver::notification, this,
                [this](const QString &, QSqlDriver::NotificationSource, const QVariant &payload) {
                    if (payload.toString() != m_cache->token())
                        refresh();
                });
            db.driver()->subscribeToNotification(QLatin1String(MediaCache::changesChannel));
        }
        return db;
    }

    MediaCache *m_cache;
    Settings m_settings;
    QString m_name;
};

MediaCache::MediaCache(const QString &folder, QObject *parent)
    : QObject(parent)
    , m_folder(QDir::cleanPath(folder) + QLatin1Char('/'))
    , m_token(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    m_usable = makePrivate(QDir::cleanPath(folder));
    const QSqlDatabase db = QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
    Settings settings {db.driverName(), db.databaseName(), db.hostName(),      db.port(),
                       db.userName(),   db.password(),     db.connectOptions()};
    m_thread = new QThread(this);
    m_fetcher = new MediaFetcher(this, settings);
    m_fetcher->moveToThread(m_thread);
    m_thread->start();
    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &MediaCache::refresh);
    timer->start(periodicRefreshMs);
}

MediaCache::~MediaCache()
{
    if (installed == this)
        installed = nullptr;
    MediaFetcher *fetcher = m_fetcher;
    // The connection goes on the thread it was made on, once a fetch under way is done.
    QMetaObject::invokeMethod(
        fetcher,
        [fetcher] {
            fetcher->drop();
            delete fetcher;
        },
        Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
}

QString MediaCache::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
        + QStringLiteral("/medios");
}

MediaCache *MediaCache::current()
{
    return installed;
}

void MediaCache::setCurrent(MediaCache *cache)
{
    installed = cache;
}

QString MediaCache::fileFor(const QString &sha256, const QString &suffix) const
{
    return m_folder + sha256 + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
}

QString MediaCache::suffixOf(const QString &fileName)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,8}$"));
    const QString suffix = QFileInfo(fileName).suffix();
    return plain.match(suffix).hasMatch() ? suffix.toLower() : QString();
}

QString MediaCache::hashOf(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

QString MediaCache::path(int wordId, const QString &kind, const QString &local)
{
    Entry entry;
    {
        QMutexLocker lock(&m_mutex);
        const auto found = m_entries.constFind({wordId, kind});
        if (found == m_entries.cend()) {
            // Perhaps a word another PC added since the list was read.
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            const bool ask = now - m_lastMissRefresh > missRefreshMs;
            if (ask)
                m_lastMissRefresh = now;
            lock.unlock();
            if (ask)
                refresh();
            return local;
        }
        entry = found.value();
    }
    // A folder that is not safe is never read: what lies there could be anyone's.
    if (!m_usable)
        return local;
    const QString file = fileFor(entry.sha256, entry.suffix);
    if (isVerified(file))
        return file;
    // Checked once per file and session, on the cache's thread: reading the hash of a video
    // takes tens of milliseconds. The refresh at start checks them all beforehand; meanwhile
    // the word is shown as with a missing file.
    fetchLater(entry.sha256, entry.suffix);
    return file + QStringLiteral(".sin-comprobar");
}

void MediaCache::refresh()
{
    if (!m_usable)
        return;
    MediaFetcher *fetcher = m_fetcher;
    QMetaObject::invokeMethod(
        fetcher, [fetcher] { fetcher->refresh(); }, Qt::QueuedConnection);
}

void MediaCache::fetchLater(const QString &sha256, const QString &suffix)
{
    {
        QMutexLocker lock(&m_mutex);
        const QString file = fileFor(sha256, suffix);
        if (m_pending.contains(file))
            return;
        m_pending.insert(file);
    }
    MediaFetcher *fetcher = m_fetcher;
    QMetaObject::invokeMethod(
        fetcher, [fetcher, sha256, suffix] { fetcher->fetch(sha256, suffix); },
        Qt::QueuedConnection);
}

void MediaCache::store(int wordId, const QString &kind, const QString &sha256,
                       const QString &suffix, const QByteArray &content)
{
    if (!isHash(sha256))
        return;
    {
        QMutexLocker lock(&m_mutex);
        m_entries.insert({wordId, kind}, {sha256, suffix});
    }
    writeFile(sha256, suffix, content);
}

bool MediaCache::writeFile(const QString &sha256, const QString &suffix, const QByteArray &content)
{
    if (!m_usable)
        return false;
    if (QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex())
        != sha256)
        return false;
    const QString file = fileFor(sha256, suffix);
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size()) {
        out.cancelWriting();
        return false;
    }
    out.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (!out.commit())
        return false;
    markVerified(file);
    return true;
}

bool MediaCache::isVerified(const QString &file) const
{
    const QFileInfo info(file);
    QMutexLocker lock(&m_mutex);
    const auto found = m_verified.constFind(file);
    return found != m_verified.cend() && info.exists() && found->first == info.size()
        && found->second == info.lastModified().toMSecsSinceEpoch();
}

void MediaCache::markVerified(const QString &file)
{
    const QFileInfo info(file);
    QMutexLocker lock(&m_mutex);
    m_verified.insert(file, {info.size(), info.lastModified().toMSecsSinceEpoch()});
}
