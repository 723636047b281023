/*
 * Works out where the database and media tree live and prepares that place before first use.
 * systemFolders() gathers the candidate folders, reading the system-wide QSettings file that
 * useSchoolConfigDir() points at, and resolve() picks one of three kinds from them without
 * touching the disk. prepare() then checks a school folder with sharedFolderProblem() or creates
 * an account folder, and copies the shipped database in through copyIntoPlace(). shippedPath() and
 * readable() send reads of missing writable media to the shipped tree. setCurrent() stores the
 * location for the process and current() returns it.
 */
#include "datalocation.h"

#include "safedir.h"
#include "wordsave.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#ifndef QV_SHIPPED_RELATIVE
// Relative to the executable's folder: systemFolders() appends it and cleans the result, so
// /usr/bin plus "/../share/quelvanto" becomes /usr/share/quelvanto.
#define QV_SHIPPED_RELATIVE "../share/quelvanto"
#endif

namespace {

std::optional<DataLocation> &installed()
{
    // Stays empty until setCurrent() runs; until then current() falls back to a
    // default-constructed, portable location.
    static std::optional<DataLocation> location;
    return location;
}

QString tr(const char *text)
{
    return QCoreApplication::translate("DataLocation", text);
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

bool inGroup(gid_t group)
{
    // A process running as root counts as a member of every group.
    if (::getegid() == group || ::geteuid() == 0)
        return true;
    // The first call only asks for the count of supplementary groups; a negative count (an error)
    // leaves the vector empty and the function returns false.
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(size_t(qMax(count, 0)));
    // If the second call returns a different count, for example because the groups changed in
    // between, membership is not trusted and the result is false.
    if (count > 0 && ::getgroups(count, groups.data()) == count)
        return std::find(groups.begin(), groups.end(), group) != groups.end();
    return false;
}

// Copies a shipped entry into a new entry of `root` under a temporary name, then gives it
// its name, so the target is whole or absent. Another account may finish the same first.
bool copyIntoPlace(const SafeDir &shipped, const QString &name, const SafeDir &root,
                   const QString &target, QString *error)
{
    // An existing target of any type counts as done, so a database that is already there is never
    // overwritten.
    if (root.typeOf(target) != SafeDir::Type::Missing)
        return true;
    const QString part = target + QStringLiteral(".part");
    // Clears a leftover from an earlier interrupted copy so the new copy starts empty.
    root.removeTree(part);
    bool ok = false;
    // A name with a folder part is split: for "data/bd", slash is 4, so the source folder is
    // shipped/data and the entry is "bd"; with no slash, slash is -1 and the entry is the whole
    // name.
    const int slash = name.lastIndexOf('/');
    const SafeDir from = slash < 0 ? shipped : SafeDir::open(shipped.path(), name.left(slash));
    const QString entry = name.mid(slash + 1);
    // A folder is copied as a tree and a plain file on its own, both with WordSave's modes; any
    // other type, or a missing entry, leaves ok false.
    if (from.typeOf(entry) == SafeDir::Type::Dir) {
        SafeDir::CopyOptions options;
        options.dirMode = WordSave::dirMode();
        options.fileMode = WordSave::fileMode();
        ok = from.copyTree(entry, root, part, options).ok;
    } else if (from.typeOf(entry) == SafeDir::Type::File) {
        ok = root.copyFileIn(from.path() + "/" + entry, part, WordSave::fileMode());
    }
    // If the rename fails but the target now exists, another account finished the same copy first,
    // and that counts as success.
    ok = ok && (root.rename(part, target, false) || root.typeOf(target) != SafeDir::Type::Missing);
    if (!ok) {
        // On failure the partial copy is removed, so only a whole target or nothing remains.
        root.removeTree(part);
        if (error)
            *error
                = QCoreApplication::translate("DataLocation", "No se pudo copiar %1 en %2.")
                      .arg(native(shipped.path() + "/" + name), native(root.path() + "/" + target));
    }
    return ok;
}

} // namespace

// Runs the checks in order and returns the message of the first one that fails; an empty string
// means the folder may be used.
QString DataLocation::sharedFolderProblem(const QString &path)
{
    struct stat root;
    const QByteArray encoded = QFile::encodeName(path);
    // lstat does not follow a link, so a symlink standing at the path fails the S_ISDIR test below
    // instead of being followed.
    if (::lstat(encoded.constData(), &root) != 0)
        return tr("No existe la carpeta compartida %1. El administrador del equipo la crea una "
                  "vez, como explica el manual (grupo quelvanto, permisos 2770).")
            .arg(native(path));
    if (!S_ISDIR(root.st_mode))
        return tr("La carpeta compartida %1 no es una carpeta (es un enlace u otra cosa).")
            .arg(native(path));
    if (root.st_mode & S_IWOTH)
        return tr("Cualquier cuenta del equipo puede modificar la carpeta compartida %1, y una "
                  "podría dañar lo de otra: el programa no la usa. El administrador del equipo "
                  "la prepara como explica el manual (grupo quelvanto, permisos 2770).")
            .arg(native(path));
    // The process must be in the folder's group, because shared files are written for that group.
    if (!inGroup(root.st_gid))
        return tr("Esta cuenta no pertenece al grupo de la carpeta compartida %1. El "
                  "administrador del equipo la añade al grupo quelvanto.")
            .arg(native(path));
    // Where the program writes, nothing may stand that another group placed or that leads
    // elsewhere.
    for (const QString &name :
         {QStringLiteral("data"), QStringLiteral("data/bd"), QStringLiteral("media")}) {
        struct stat entry;
        // A missing entry passes, since nothing stands there yet.
        if (::lstat(QFile::encodeName(path + "/" + name).constData(), &entry) != 0)
            continue;
        if (S_ISLNK(entry.st_mode) || (!S_ISDIR(entry.st_mode) && !S_ISREG(entry.st_mode)))
            return tr("En la carpeta compartida, %1 es un enlace u otra cosa que no es un "
                      "archivo ni una carpeta: el programa no la usa.")
                .arg(native(path + "/" + name));
        // Each entry must carry the root folder's group, so files another group placed are
        // refused.
        if (entry.st_gid != root.st_gid)
            return tr("En la carpeta compartida, %1 pertenece a otro grupo: el programa no la "
                      "usa.")
                .arg(native(path + "/" + name));
        if (entry.st_mode & S_IWOTH)
            return tr("Cualquier cuenta del equipo puede modificar %1: el programa no lo usa. "
                      "El administrador del equipo le quita ese permiso (chmod o-w).")
                .arg(native(path + "/" + name));
    }
    return QString();
}

// Root and shipped folder are equal, which prepare() and shippedPath() treat as the portable case
// with nothing to copy or map.
DataLocation::DataLocation() : m_root(QCoreApplication::applicationDirPath()), m_shipped(m_root) { }

DataLocation DataLocation::resolve(const Folders &folders)
{
    DataLocation location;
    const QString app = QDir::cleanPath(folders.appDir);
    const QString shipped = QDir::cleanPath(folders.shippedDir);
    // Starts out portable with both folders set to the executable's folder, which is the result
    // whenever the test below returns early.
    location.m_root = app;
    location.m_shipped = app;
    // Data beside the program, or nothing shipped elsewhere: used in place, as always.
    if (QFileInfo(app + QStringLiteral("/data/bd")).isFile() || folders.shippedDir.isEmpty()
        || !QFileInfo(shipped + QStringLiteral("/data/bd")).isFile())
        return location;
    // Example: app /usr/bin without data/bd and shipped /usr/share/quelvanto with data/bd give an
    // Account location, or a School one when schoolDir is set.
    location.m_shipped = shipped;
    // A school-wide folder takes precedence over the account's own folder.
    if (!folders.schoolDir.isEmpty()) {
        location.m_kind = Kind::School;
        location.m_root = QDir::cleanPath(folders.schoolDir);
    } else {
        location.m_kind = Kind::Account;
        location.m_root = QDir::cleanPath(folders.accountDir);
    }
    return location;
}

DataLocation::Folders DataLocation::systemFolders()
{
    Folders folders;
    folders.appDir = QCoreApplication::applicationDirPath();
    folders.shippedDir = QDir::cleanPath(folders.appDir + QStringLiteral("/" QV_SHIPPED_RELATIVE));
    folders.accountDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    folders.schoolDir = schoolDataDir();
    return folders;
}

QString DataLocation::schoolDataDir()
{
    // The native format's system file on Linux: /etc/xdg/Quelvanto/quelvanto.conf.
    const QSettings settings(QSettings::SystemScope, QStringLiteral("Quelvanto"),
                             QStringLiteral("quelvanto"));
    // An empty or relative value yields an empty string, which resolve() reads as no school
    // folder.
    const QString dir = settings.value(QStringLiteral("DataDir")).toString().trimmed();
    return QDir::isAbsolutePath(dir) ? QDir::cleanPath(dir) : QString();
}

QString DataLocation::databaseService()
{
    QSettings settings(QSettings::SystemScope, QStringLiteral("Quelvanto"),
                       QStringLiteral("quelvanto"));
    settings.beginGroup(QStringLiteral("Database"));
    // The driver is compared after trimming and without regard to case, so " qpsql " also matches;
    // any other value, or none, returns empty.
    if (settings.value(QStringLiteral("Driver"))
            .toString()
            .trimmed()
            .compare(QStringLiteral("QPSQL"), Qt::CaseInsensitive)
        != 0)
        return QString();
    return settings.value(QStringLiteral("Service")).toString().trimmed();
}

bool DataLocation::kioskMode()
{
    const QSettings settings(QSettings::SystemScope, QStringLiteral("Quelvanto"),
                             QStringLiteral("quelvanto"));
    // A missing key reads as false.
    return settings.value(QStringLiteral("Kiosk"), false).toBool();
}

QString DataLocation::schoolConfigDir(const QString &xdgConfigDirs)
{
    const QString fallback = QStringLiteral("/etc/xdg");
    // SkipEmptyParts drops the empty entries left by "::" or by a leading or trailing ':'.
    // Example: "/opt/a:/etc/xdg", where only /etc/xdg holds the file, returns /etc/xdg.
    for (const QString &dir : xdgConfigDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        // Relative entries are invalid there and would depend on the working directory.
        if (QDir::isAbsolutePath(dir)
            && QFileInfo(dir + QStringLiteral("/Quelvanto/quelvanto.conf")).isFile())
            return QDir::cleanPath(dir);
    }
    return fallback;
}

void DataLocation::useSchoolConfigDir()
{
    // Only QSettings objects created after this call use the path, so it must run before
    // schoolDataDir(), databaseService() or kioskMode() read the file.
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope,
                       schoolConfigDir(qEnvironmentVariable("XDG_CONFIG_DIRS")));
}

bool DataLocation::prepare(QString *error) const
{
    const bool shared = m_kind == Kind::School;
    // The modes are set before the portable early return, so WordSave's modes match the kind even
    // when nothing is copied.
    WordSave::setSharedModes(shared);
    if (m_root == m_shipped)
        return true;
    // A school folder is never created here; it must already exist and pass every check. An
    // account folder is created with all of its parents.
    if (shared) {
        const QString problem = sharedFolderProblem(m_root);
        if (!problem.isEmpty()) {
            if (error)
                *error = problem;
            return false;
        }
    } else if (!QDir().mkpath(m_root)) {
        if (error)
            *error = tr("No se pudo crear la carpeta %1.").arg(native(m_root));
        return false;
    }
    const SafeDir root = SafeDir::openRoot(m_root);
    // The result of makeDir is not checked here; opening the child below decides whether data/ is
    // usable.
    if (root.typeOf(QStringLiteral("data")) == SafeDir::Type::Missing)
        root.makeDir(QStringLiteral("data"), WordSave::dirMode());
    const SafeDir data = root.child(QStringLiteral("data"));
    if (!data.isValid()) {
        if (error)
            *error = tr("No se pudo crear la carpeta %1.").arg(native(m_root + "/data"));
        return false;
    }
    // What an older version's interrupted first start left: never used, only taking room.
    if (root.typeOf(QStringLiteral("media.part")) == SafeDir::Type::Dir)
        root.removeTree(QStringLiteral("media.part"));
    const SafeDir shipped = SafeDir::openRoot(m_shipped);
    // Only the database is copied; shipped media are read in place through readable().
    return copyIntoPlace(shipped, QStringLiteral("data/bd"), data, QStringLiteral("bd"), error);
}

QString DataLocation::shippedPath(const QString &path) const
{
    const QString writable = mediaRoot();
    // A plain prefix test on the text. Example: with root R and shipped S, R/media/languages/x.png
    // maps to S/media/languages/x.png.
    if (m_root == m_shipped || !path.startsWith(writable))
        return QString();
    return shippedMediaRoot() + path.mid(writable.size());
}

QString DataLocation::readable(const QString &path) const
{
    const QString shipped = shippedPath(path);
    if (shipped.isEmpty())
        return path;
    const QFileInfo own(path);
    // Any writable entry, even a dangling symlink, hides the shipped file, so a replaced or
    // removed-by-link file is not read from the shipped tree.
    if (own.exists() || own.isSymLink())
        return path;
    // When neither exists, the writable path is returned, so callers see it as a missing file.
    return QFileInfo::exists(shipped) ? shipped : path;
}

DataLocation DataLocation::current()
{
    // Returns a copy, so later setCurrent() calls do not change a location a caller already holds.
    return installed() ? *installed() : DataLocation();
}

void DataLocation::setCurrent(const DataLocation &location)
{
    installed() = location;
}
