/*
 * Works on folders through open descriptors instead of paths. Each SafeDir holds a shared
 * descriptor and the mount id of its folder, and each entry name it receives must be a single
 * plain component, resolved with the *at calls and O_NOFOLLOW, so a symbolic link named inside a
 * folder is not followed. A tree is reached with openRoot or open and then with child, one step at
 * a time; child refuses folders on another mount. removeTree, copyTree and treeSize recurse
 * through child in the same way. New files are created exclusively with mode 0600 and get their
 * final mode only once they are written.
 */
#include "safedir.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Owns one descriptor and closes it when destroyed. SafeDir keeps it in a shared_ptr, so copies of
// a SafeDir share it and it closes with the last of them.
struct SafeDir::Handle
{
    explicit Handle(int fd) : fd(fd) { }
    ~Handle() { ::close(fd); }
    int fd;
};

namespace {

// Names are turned into bytes with Qt's file-name encoding, the same one that entries() decodes
// with.
QByteArray encoded(const QString &name)
{
    return QFile::encodeName(name);
}

// The mount a descriptor (or a name below it) lies on. Where the kernel cannot say, the
// device number stands in: that still tells another file system, though not a bind mount.
bool mountIdOf(int dirFd, const char *name, int flags, quint64 *id, bool *isDir = nullptr)
{
    // STATX_MNT_ID is requested, but stx_mask tells whether the kernel filled it in. With device
    // major 8, minor 1 and no mount id, the value is (8 << 32 | 1) with bit 63 set.
    struct statx info;
    if (::statx(dirFd, name, flags, STATX_MNT_ID | STATX_TYPE, &info) != 0)
        return false;
    if (isDir)
        *isDir = S_ISDIR(info.stx_mode);
    if (info.stx_mask & STATX_MNT_ID)
        *id = info.stx_mnt_id;
    else
        *id = (quint64(info.stx_dev_major) << 32 | info.stx_dev_minor) | (quint64(1) << 63);
    return true;
}

// O_NOFOLLOW with O_DIRECTORY makes the open fail when name is a symbolic link or not a folder,
// instead of leading somewhere else.
int openDirAt(int dirFd, const char *name)
{
    return ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// A short write continues from where it stopped, and a write interrupted by a signal is retried. A
// write of zero bytes counts as failure, so the loop cannot spin.
bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// Copies an open regular file into a new entry of dirFd.
bool copyOpenFile(int in, int dirFd, const char *name, int mode, QCryptographicHash *hash,
                  const std::function<void(qint64)> &progress, qint64 *size)
{
    // Only regular files are copied, judged on the open descriptor, so a device or FIFO is
    // refused.
    struct stat status;
    if (::fstat(in, &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    // O_EXCL with O_NOFOLLOW means an existing entry, link or not, is never overwritten. The file
    // starts as 0600, so others cannot read it while it is only partly written.
    const int out
        = ::openat(dirFd, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0)
        return false;
    // Uses a 1 MiB buffer. progress receives each chunk's size rather than a running total, and
    // the hash sees exactly the bytes that were written.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    bool ok = true;
    *size = 0;
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), size_t(buffer.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0)
            break;
        if (!writeAll(out, buffer.constData(), got)) {
            ok = false;
            break;
        }
        if (hash)
            hash->addData(QByteArrayView(buffer.constData(), got));
        *size += got;
        if (progress)
            progress(got);
    }
    // Explicit, so that the umask of whoever copies never decides who may read it.
    ok = ok && ::fchmod(out, mode_t(mode)) == 0;
    // close is checked too, because a late write error can surface there. On any failure the
    // partial file is unlinked, so no truncated copy stays behind.
    ok = ::close(out) == 0 && ok;
    if (!ok)
        ::unlinkat(dirFd, name, 0);
    return ok;
}

} // namespace

// On failure the result is invalid and its error holds the whole path. O_NOFOLLOW refuses a root
// that is itself a link, though links in the earlier components of path are followed.
SafeDir SafeDir::openRoot(const QString &path)
{
    SafeDir dir;
    dir.m_path = path;
    const int fd
        = ::open(encoded(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        dir.m_error = path;
        return dir;
    }
    // The handle is made before the mount check, so the descriptor is closed when the check fails.
    auto handle = std::make_shared<Handle>(fd);
    if (!mountIdOf(fd, "", AT_EMPTY_PATH, &dir.m_mountId)) {
        dir.m_error = path;
        return dir;
    }
    dir.m_fd = handle;
    return dir;
}

// Walks relative one component at a time through child, skipping the empty components left by
// doubled or trailing slashes. The loop stops after the first component that fails, so the
// result's error names that component.
SafeDir SafeDir::open(const QString &root, const QString &relative)
{
    SafeDir dir = openRoot(root);
    for (const QString &name : relative.split('/', Qt::SkipEmptyParts)) {
        if (!dir.isValid())
            break;
        dir = dir.child(name);
    }
    return dir;
}

// Accepts exactly one path component: not empty, not . or .., with no slash or NUL, and at most
// NAME_MAX bytes once encoded.
bool SafeDir::isPlainName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        return false;
    return encoded(name).size() <= NAME_MAX;
}

// m_path is kept only for display; every lookup goes through the parent's descriptor. The error is
// preset to name and is cleared only when the folder opens and lies on the same mount as its
// parent, so walking through child stays on the root's mount.
SafeDir SafeDir::child(const QString &name) const
{
    SafeDir dir;
    dir.m_path = m_path + QLatin1Char('/') + name;
    dir.m_error = name;
    if (!isValid() || !isPlainName(name))
        return dir;
    const int fd = openDirAt(m_fd->fd, encoded(name).constData());
    if (fd < 0)
        return dir;
    auto handle = std::make_shared<Handle>(fd);
    quint64 id = 0;
    if (!mountIdOf(fd, "", AT_EMPTY_PATH, &id) || id != m_mountId)
        return dir;
    dir.m_fd = handle;
    dir.m_mountId = id;
    dir.m_error.clear();
    return dir;
}

// AT_SYMLINK_NOFOLLOW reports a link as Link rather than as the thing it points to. An invalid
// folder, a bad name or a failed lookup all read as Missing.
SafeDir::Type SafeDir::typeOf(const QString &name) const
{
    struct stat status;
    if (!isValid() || !isPlainName(name)
        || ::fstatat(m_fd->fd, encoded(name).constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return Type::Missing;
    if (S_ISLNK(status.st_mode))
        return Type::Link;
    if (S_ISDIR(status.st_mode))
        return Type::Dir;
    if (S_ISREG(status.st_mode))
        return Type::File;
    return Type::Other;
}

bool SafeDir::isMountPoint(const QString &name) const
{
    if (!isValid() || !isPlainName(name))
        return false;
    // One look tells both the type and the mount; a folder that cannot be told is taken for
    // a mount point, so nothing enters it.
    quint64 id = 0;
    bool isDir = false;
    if (!mountIdOf(m_fd->fd, encoded(name).constData(), AT_SYMLINK_NOFOLLOW, &id, &isDir))
        return typeOf(name) == Type::Dir;
    // Anything that is not a folder is reported as no mount point, whatever its mount id.
    return isDir && id != m_mountId;
}

QStringList SafeDir::entries() const
{
    QStringList names;
    if (!isValid())
        return names;
    // A descriptor of its own: reading moves the position, which a dup would share.
    const int fd = openDirAt(m_fd->fd, ".");
    if (fd < 0)
        return names;
    // fdopendir takes over fd, so closedir below closes it; fd is closed by hand only when
    // fdopendir fails.
    DIR *stream = ::fdopendir(fd);
    if (!stream) {
        ::close(fd);
        return names;
    }
    // Names come in the order readdir gives them; callers that need a fixed order sort them.
    while (const dirent *entry = ::readdir(stream)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name != QLatin1String(".") && name != QLatin1String(".."))
            names << name;
    }
    ::closedir(stream);
    return names;
}

// Links and other entries that are not folders are unlinked themselves, never the thing a link
// points to.
bool SafeDir::removeFile(const QString &name) const
{
    const Type type = typeOf(name);
    if (type == Type::Missing || type == Type::Dir)
        return false;
    return ::unlinkat(m_fd->fd, encoded(name).constData(), 0) == 0;
}

// The folder is created as 0700 and only then given mode, so it is not open to others before its
// final mode is set. If setMode fails, false is returned and the folder stays at 0700.
bool SafeDir::makeDir(const QString &name, int mode) const
{
    if (!isValid() || !isPlainName(name)
        || ::mkdirat(m_fd->fd, encoded(name).constData(), 0700) != 0)
        return false;
    return setMode(name, mode);
}

// AT_REMOVEDIR removes only an empty folder, which is why removeTree empties it first.
bool SafeDir::removeDir(const QString &name) const
{
    return isValid() && isPlainName(name) && typeOf(name) == Type::Dir
        && ::unlinkat(m_fd->fd, encoded(name).constData(), AT_REMOVEDIR) == 0;
}

// With replace, renameat overwrites an existing to; without replace, the move refuses to overwrite
// it.
bool SafeDir::rename(const QString &from, const QString &to, bool replace) const
{
    if (!isValid() || !isPlainName(from) || !isPlainName(to))
        return false;
    const QByteArray source = encoded(from);
    const QByteArray target = encoded(to);
    if (replace)
        return ::renameat(m_fd->fd, source.constData(), m_fd->fd, target.constData()) == 0;
    return moveTo(from, *this, to);
}

bool SafeDir::moveTo(const QString &from, const SafeDir &target, const QString &to) const
{
    if (!isValid() || !target.isValid() || !isPlainName(from) || !isPlainName(to))
        return false;
    const QByteArray source = encoded(from);
    const QByteArray destination = encoded(to);
    // RENAME_NOREPLACE makes the kernel fail when to exists. Because both folders are descriptors,
    // from and to may lie in different folders, but a rename across file systems fails.
    if (::renameat2(m_fd->fd, source.constData(), target.m_fd->fd, destination.constData(),
                    RENAME_NOREPLACE)
        == 0)
        return true;
    // File systems without the flag: checked first, which is enough for our own folders.
    if (errno != EINVAL || target.typeOf(to) != Type::Missing)
        return false;
    return ::renameat(m_fd->fd, source.constData(), target.m_fd->fd, destination.constData()) == 0;
}

bool SafeDir::setMode(const QString &name, int mode) const
{
    if (!isValid() || !isPlainName(name))
        return false;
    // O_NONBLOCK keeps an open of a FIFO from waiting for a writer. The type check and fchmod act
    // on the opened descriptor, so the mode lands on the object that was checked.
    const int fd = ::openat(m_fd->fd, encoded(name).constData(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status;
    const bool ok = ::fstat(fd, &status) == 0
        && (S_ISREG(status.st_mode) || S_ISDIR(status.st_mode)) && ::fchmod(fd, mode_t(mode)) == 0;
    ::close(fd);
    return ok;
}

// source is a path opened as given, without O_NOFOLLOW, and copyOpenFile refuses it unless it is a
// regular file. Only name is resolved inside this folder.
bool SafeDir::copyFileIn(const QString &source, const QString &name, int mode,
                         QCryptographicHash *hash) const
{
    if (!isValid() || !isPlainName(name))
        return false;
    const int in = ::open(encoded(source).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0)
        return false;
    qint64 size = 0;
    const bool ok
        = copyOpenFile(in, m_fd->fd, encoded(name).constData(), mode, hash, nullptr, &size);
    ::close(in);
    return ok;
}

// Refuses a file larger than maxSize bytes before reading anything: with a 10-byte file and
// maxSize 8, nothing is read. A file that shrinks while being read ends with a zero-byte read and
// a result of false.
bool SafeDir::readFile(const QString &name, QByteArray *content, qint64 maxSize) const
{
    if (!isValid() || !isPlainName(name))
        return false;
    const int fd = ::openat(m_fd->fd, encoded(name).constData(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status;
    bool ok = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= maxSize;
    if (ok) {
        content->resize(qsizetype(status.st_size));
        qint64 done = 0;
        while (ok && done < status.st_size) {
            const ssize_t got = ::read(fd, content->data() + done, size_t(status.st_size - done));
            if (got < 0 && errno == EINTR)
                continue;
            ok = got > 0;
            done += qMax<ssize_t>(got, 0);
        }
        // A file that grew meanwhile is read as it was when looked at.
    }
    ::close(fd);
    return ok;
}

// Fails when name exists, because of O_EXCL. Like copyOpenFile, it starts the file at 0600, sets
// mode at the end and unlinks the file if any step failed.
bool SafeDir::writeFile(const QString &name, const QByteArray &content, int mode) const
{
    if (!isValid() || !isPlainName(name))
        return false;
    const int fd = ::openat(m_fd->fd, encoded(name).constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, content.constData(), content.size());
    ok = ::fchmod(fd, mode_t(mode)) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        ::unlinkat(m_fd->fd, encoded(name).constData(), 0);
    return ok;
}

// Returns true only when name is gone afterwards, and a missing name counts as removed. Whatever
// stays is appended to left by its bare entry name, not by its path.
bool SafeDir::removeTree(const QString &name, QStringList *left,
                         const std::function<bool(const QString &)> &keep) const
{
    const Type type = typeOf(name);
    if (type == Type::Missing)
        return true;
    if (type != Type::Dir) {
        if (removeFile(name))
            return true;
        if (left)
            *left << name;
        return false;
    }
    // A mounted folder is neither entered nor removed.
    if (isMountPoint(name)) {
        if (left)
            *left << name;
        return false;
    }
    const SafeDir dir = child(name);
    if (!dir.isValid()) {
        if (left)
            *left << name;
        return false;
    }
    bool whole = true;
    for (const QString &entry : dir.entries()) {
        // keep sees each entry's bare name at every depth. A kept entry leaves its folder
        // non-empty, so that folder and the folders above it are not removed.
        if (keep && keep(entry)) {
            if (left)
                *left << entry;
            whole = false;
        } else {
            // whole sits on the right of the && so that every entry is still tried after a
            // failure.
            whole = dir.removeTree(entry, left, keep) && whole;
        }
    }
    if (whole && !removeDir(name)) {
        if (left)
            *left << name;
        whole = false;
    }
    return whole;
}

// Creates targetName in target and copies the tree under name into it. With merge and a folder
// already at targetName, the copy goes into that folder instead. bytes starts at 0 here, so
// progress totals count from this call.
SafeDir::CopyResult SafeDir::copyTree(const QString &name, const SafeDir &target,
                                      const QString &targetName, const CopyOptions &options) const
{
    CopyResult result;
    const SafeDir from = child(name);
    const bool entered = options.merge && target.typeOf(targetName) == Type::Dir;
    if (!from.isValid() || (!entered && !target.makeDir(targetName, options.dirMode))) {
        result.failed = name;
        return result;
    }
    const SafeDir to = target.child(targetName);
    qint64 bytes = 0;
    result.ok = to.isValid() && copyInto(from, to, QString(), options, result, bytes);
    if (!to.isValid())
        result.failed = targetName;
    return result;
}

bool SafeDir::copyInto(const SafeDir &from, const SafeDir &to, const QString &prefix,
                       const CopyOptions &options, CopyResult &result, qint64 &bytes) const
{
    QStringList names = from.entries();
    // Sorted so that the copy and its progress calls run in the same order each time.
    names.sort();
    for (const QString &name : names) {
        if (options.cancel && options.cancel->load()) {
            result.cancelled = true;
            return false;
        }
        const QString relative = prefix + name;
        // include sees the path relative to the copied root, and leaving out a folder leaves out
        // everything under it.
        if (options.include && !options.include(relative))
            continue;
        // Without merge every target name counts as missing, so an existing file makes the
        // exclusive create fail and the copy stop.
        const Type existing = options.merge ? to.typeOf(name) : Type::Missing;
        switch (from.typeOf(name)) {
        case Type::Dir: {
            if (from.isMountPoint(name)) {
                result.skipped << relative;
                break;
            }
            const SafeDir source = from.child(name);
            if (!source.isValid()
                || (existing != Type::Dir && !to.makeDir(name, options.dirMode))) {
                result.failed = relative;
                return false;
            }
            const SafeDir target = to.child(name);
            if (!target.isValid()
                || !copyInto(source, target, relative + QLatin1Char('/'), options, result, bytes))
                return false;
            break;
        }
        case Type::File: {
            // With merge, an existing entry of any kind is left alone and counted as neither
            // skipped nor failed.
            if (existing != Type::Missing)
                break;
            const int in = ::openat(from.m_fd->fd, encoded(name).constData(),
                                    O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            QCryptographicHash hash(QCryptographicHash::Sha256);
            qint64 size = 0;
            // Turns the per-chunk sizes into a running total over the whole tree before passing it
            // to progress.
            const auto progress = [&](qint64 chunk) {
                bytes += chunk;
                if (options.progress)
                    options.progress(bytes);
            };
            const bool ok = in >= 0
                && copyOpenFile(in, to.m_fd->fd, encoded(name).constData(), options.fileMode, &hash,
                                progress, &size);
            if (in >= 0)
                ::close(in);
            if (!ok) {
                result.failed = relative;
                return false;
            }
            // copied receives the relative path, the byte count and the SHA-256 of what was
            // written.
            if (options.copied)
                options.copied(relative, size, hash.result());
            break;
        }
        case Type::Missing:
            break;
        case Type::Link:
        case Type::Other:
            result.skipped << relative;
            break;
        }
    }
    return true;
}

// Sums the sizes of regular files under name, leaving out links, mount points and entries whose
// stat fails. A folder that cannot be opened adds 0.
qint64 SafeDir::treeSize(const QString &name) const
{
    const SafeDir dir = child(name);
    if (!dir.isValid())
        return 0;
    qint64 total = 0;
    for (const QString &entry : dir.entries()) {
        const Type type = dir.typeOf(entry);
        if (type == Type::Dir && !dir.isMountPoint(entry)) {
            total += dir.treeSize(entry);
        } else if (type == Type::File) {
            struct stat status;
            if (::fstatat(dir.m_fd->fd, encoded(entry).constData(), &status, AT_SYMLINK_NOFOLLOW)
                == 0)
                total += status.st_size;
        }
    }
    return total;
}
