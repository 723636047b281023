#pragma once

#include <QString>

// Where the program reads and writes its database and media tree, and where the files it
// only reads (manual, translations, the demo data) are shipped.
//
// - Portable: data/bd beside the executable; everything is used in place.
// - Installed: the demo data ships read-only (/usr/share/quelvanto). On first start only its
//   database is copied into the account's data folder, or into the folder a school-wide
//   setting names. The shipped media are read where they are installed: a media file is looked
//   up in the writable tree first (what teachers added or changed, or a whole copy made by an
//   older version), then in the shipped one. Nothing is ever written into the shipped folder.
class DataLocation
{
public:
    enum class Kind { Portable, Account, School };

    struct Folders
    {
        QString appDir; // the executable's folder
        QString shippedDir; // the installed, read-only demo data
        QString accountDir; // the account's writable data folder
        QString schoolDir; // the school-wide data folder; empty when not set
    };

    // Without setup(), everything lies beside the executable.
    DataLocation();

    // Applies the rules above to the given folders; creates and copies nothing.
    static DataLocation resolve(const Folders &folders);

    // The folders of this machine: the executable's, the shipped data beside the installed
    // program, QStandardPaths::AppDataLocation and the school setting.
    static Folders systemFolders();
    // "DataDir=" of the system-wide quelvanto.conf (/etc/xdg/Quelvanto/quelvanto.conf);
    // empty when missing or not an absolute path.
    static QString schoolDataDir();
    // "[Database] Service=" of the same file when "Driver=QPSQL" is set there: the libpq
    // service (pg_service.conf) of the school's server. Empty: the SQLite file.
    static QString databaseService();
    // "Kiosk=true" of the same file: leaving the program asks for a teacher too.
    static bool kioskMode();
    // The folder whose Quelvanto/quelvanto.conf is the school-wide file: the first of the XDG
    // config dirs (a ':' list, /etc/xdg when empty) that holds one; /etc/xdg when none does.
    static QString schoolConfigDir(const QString &xdgConfigDirs);
    // Points QSettings' system scope at it, from $XDG_CONFIG_DIRS.
    static void useSchoolConfigDir();

    Kind kind() const { return m_kind; }
    // Holds data/bd and media/.
    QString root() const { return m_root; }
    // Holds the manual, the translations and the demo data/bd and media/.
    QString shippedDir() const { return m_shipped; }
    QString databasePath() const { return m_root + QStringLiteral("/data/bd"); }
    // The writable media tree, where saves go. Ends with "/".
    QString mediaRoot() const { return m_root + QStringLiteral("/media/"); }
    // The shipped, read-only media tree; the same as mediaRoot() when portable. Ends with "/".
    QString shippedMediaRoot() const { return m_shipped + QStringLiteral("/media/"); }
    // The shipped counterpart of a path below mediaRoot(); empty when portable or when the
    // path lies elsewhere.
    QString shippedPath(const QString &path) const;
    // Where a file or folder below mediaRoot() is read from: the path itself when it is
    // there (or nothing has it), else its shipped counterpart when that is there.
    QString readable(const QString &path) const;

    // Copies the shipped database into root() when it is not there yet; what is there already
    // (a media tree copied by an older version too) is never touched. The copy is made beside
    // its target and renamed into place only when complete, so an interrupted first start
    // leaves nothing half done. In a school-wide folder everything is group-shared (folders
    // 2770, files 0660), never writable by all. False, with a reason in Spanish, when a copy failed
    // or the shared folder is not safe to use.
    bool prepare(QString *error = nullptr) const;

    // Why a school-wide folder must not be used, or empty: it must be a real folder of a
    // group this account belongs to, writable by no one else, and where the program writes
    // no link nor anything of another group may stand.
    static QString sharedFolderProblem(const QString &path);

    // The location the program runs with.
    static DataLocation current();
    static void setCurrent(const DataLocation &location);

private:
    Kind m_kind = Kind::Portable;
    QString m_root;
    QString m_shipped;
};
