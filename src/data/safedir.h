#pragma once

#include <QCryptographicHash>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

// A folder reached from a trusted starting folder one plain name at a time, never through a
// symbolic link and never across a mount point (bind mounts included). Everything done in it
// is done relative to its open descriptor, so a link planted after the check changes nothing.
// Anything that fails a check is refused, not followed.
class SafeDir
{
public:
    enum class Type { Missing, File, Dir, Link, Other };

    SafeDir() = default;

    // The starting folder itself: a real folder (its last name not a link).
    static SafeDir openRoot(const QString &path);
    // root, then each plain name of `relative` ("A/casa") in turn.
    static SafeDir open(const QString &root, const QString &relative);

    bool isValid() const { return m_fd != nullptr; }
    QString path() const { return m_path; }
    // Why the last open failed, for the log and the teacher (a name, "enlace", ...).
    QString error() const { return m_error; }

    // A plain child folder of the same mount; invalid when it is anything else.
    SafeDir child(const QString &name) const;

    // A name of one level, within the file system's length limit: never "", ".", ".." or with
    // a "/" or a NUL in it.
    static bool isPlainName(const QString &name);

    Type typeOf(const QString &name) const;
    // Whether that child folder is a mount point (another file system or a bind mount).
    bool isMountPoint(const QString &name) const;
    // Plain names of the entries, hidden ones too.
    QStringList entries() const;

    // Removes a file or a link (as a link), never a folder.
    bool removeFile(const QString &name) const;
    bool makeDir(const QString &name, int mode) const;
    bool removeDir(const QString &name) const;
    // Renames within this folder. Without `replace`, an existing target makes it fail.
    bool rename(const QString &from, const QString &to, bool replace) const;
    // Moves a child of this folder into another folder under a new name, never replacing.
    bool moveTo(const QString &from, const SafeDir &target, const QString &to) const;
    bool setMode(const QString &name, int mode) const;

    // Copies a regular file from anywhere (a file the teacher chose) into a new entry of this
    // folder. Pipes, devices and the like are refused, so a copy never waits on one.
    bool copyFileIn(const QString &source, const QString &name, int mode,
                    QCryptographicHash *hash = nullptr) const;

    // The content of a regular file of this folder, never through a link; false for anything
    // else or a file larger than maxSize.
    bool readFile(const QString &name, QByteArray *content, qint64 maxSize) const;
    // Writes a new file of this folder (an existing entry makes it fail).
    bool writeFile(const QString &name, const QByteArray &content, int mode) const;

    // Removes a child folder with everything in it. Links are removed as links, mount points
    // are never entered, and entries `keep` says yes to stay (with the folders that hold
    // them). Names what it could not remove in `left`; true when it is gone.
    bool removeTree(const QString &name, QStringList *left = nullptr,
                    const std::function<bool(const QString &)> &keep = {}) const;

    struct CopyOptions
    {
        int dirMode = 0755;
        int fileMode = 0644;
        // Called with each copied file's path relative to the copy, its size and SHA-256.
        std::function<void(const QString &relative, qint64 size, const QByteArray &sha256)> copied;
        // Bytes copied so far, for a progress bar.
        std::function<void(qint64 bytes)> progress;
        const std::atomic_bool *cancel = nullptr;
        // Entries it says no to are left out (a folder with everything in it).
        std::function<bool(const QString &relative)> include;
        // Copying into a folder that holds entries already: its folders are entered, its
        // files kept as they are.
        bool merge = false;
    };
    struct CopyResult
    {
        bool ok = false;
        bool cancelled = false;
        QStringList skipped; // links, pipes, sockets, devices, mount points: relative names
        QString failed; // the entry that could not be copied
    };
    // Copies the child folder `name` into `target` as `targetName` (which must not exist,
    // unless merging): regular files and folders only.
    CopyResult copyTree(const QString &name, const SafeDir &target, const QString &targetName,
                        const CopyOptions &options) const;

    // Total size of the regular files below a child folder, as copyTree would copy them.
    qint64 treeSize(const QString &name) const;

private:
    struct Handle;
    bool copyInto(const SafeDir &from, const SafeDir &to, const QString &prefix,
                  const CopyOptions &options, CopyResult &result, qint64 &bytes) const;

    std::shared_ptr<Handle> m_fd;
    QString m_path;
    QString m_error;
    quint64 m_mountId = 0;
};
