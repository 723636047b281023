#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The program's one connection, registered as the default connection: the SQLite file, or
// the school's PostgreSQL server when quelvanto.conf names one.
class Database : public QSqlDatabase
{
public:
    // Ready: reads and writes. ReadOnly: the file opens but cannot be written (the child can
    // still play). Broken: missing, not SQLite, or without the program's tables.
    // Busy: another program holds the file locked (it is ours, only not now). DiskFull: it
    // reads, but nothing can be written until there is room.
    enum class State { Ready, ReadOnly, Broken, Busy, DiskFull };
    enum class Access { ReadWrite, ReadOnly };

    explicit Database(const QString &path);

    // False only when the file is missing, is no SQLite database or lacks the program's
    // tables; a read-only database is usable for reading.
    bool isUsable() const { return m_state != State::Broken && m_state != State::Busy; }
    State state() const { return m_state; }

    // Opens the connection without any message; the constructor words the failure. A file
    // that another copy of the program holds locked is Ready, not Broken. With a server set
    // in quelvanto.conf the path is not used.
    static State openDefault(const QString &path, Access access = Access::ReadWrite);
    // The server of a libpq service (pg_service.conf), migrated to our schema when needed.
    // A server whose schema is newer than this program opens ReadOnly.
    static State openServer(const QString &service, Access access = Access::ReadWrite);

    // Whether the default connection is to a server.
    static bool isServer();
    // The service of the last openServer, and the server's words when it could not be used.
    static QString serverService();
    static QString serverError();
    // The last openServer found a schema of a newer program.
    static bool isNewerSchema();

    // What the last openDefault found; writers ask before they start.
    static State currentState();
    static bool isReadOnly()
    {
        return currentState() == State::ReadOnly || currentState() == State::DiskFull;
    }

    // How long a write waits for another copy of the program to finish its own.
    static int busyTimeout();
    static void setBusyTimeout(int milliseconds);

    // The file lies on a network file system (NFS, SMB/CIFS), whose locking SQLite cannot
    // rely on: several PCs writing it at once may damage it.
    static bool isOnNetworkFileSystem(const QString &path);
    static QString networkFileSystemText();

    // The tables every copy of the database must have (restore checks them too).
    static const QStringList &requiredTables();

    // Spanish words for why the last failed statement did not write (read-only, locked by
    // another copy of the program); empty when there is nothing more to say.
    static QString writeFailureText();
    // message followed by that reason, if there is one.
    static QString withFailureReason(const QString &message);
    static QString readOnlyText();
    static QString busyText();

private:
    State m_state = State::Broken;
};
