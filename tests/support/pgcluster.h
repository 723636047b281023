#pragma once

#include <QString>

// A throwaway PostgreSQL server for one test run: initdb and pg_ctl in a temporary folder,
// listening only on a Unix socket there. As root (CI) they run as the postgres user, since
// the server refuses root. Stopped and removed by the destructor.
class PgCluster
{
public:
    PgCluster();
    ~PgCluster();
    PgCluster(const PgCluster &) = delete;
    PgCluster &operator=(const PgCluster &) = delete;

    // False, with skipReason(), when the server or Qt's QPSQL driver is not installed or the
    // cluster did not start.
    bool start();
    QString skipReason() const { return m_reason; }

    // stop(true) is a crash ("-m immediate").
    bool stop(bool immediate = false);
    // Starts a stopped server again on the same data, socket and port.
    bool resume();
    // silence(true) stops the server and its backends (SIGSTOP), as a network that drops
    // packets: connections stay up and nothing answers; silence(false) lets them go on.
    bool silence(bool silent);
    bool isRunning() const { return m_running; }

    QString socketDir() const { return m_dir + QStringLiteral("/socket"); }
    int port() const { return m_port; }

    // A new empty database; false when it exists or the server refused.
    bool createDatabase(const QString &name);
    // Writes a pg_service.conf in the cluster's folder with service -> database and points
    // PGSERVICEFILE at it, as a school's IT would set it up.
    // user and password: the login the service connects with, as in a school's file.
    bool addService(const QString &service, const QString &database,
                    const QString &user = QStringLiteral("postgres"),
                    const QString &password = QString());
    // From now on every login but postgres's needs its password on the socket, as on a
    // school's server (the cluster starts trusting everyone).
    bool requirePasswords();
    // Runs an SQL file through psql as the postgres user, as a school's IT would.
    bool runScript(const QString &database, const QString &file);
    QString serviceFile() const { return m_dir + QStringLiteral("/pg_service.conf"); }

    // Runs one statement in that database through its own connection.
    bool exec(const QString &database, const QString &statement);

private:
    bool run(const QString &tool, const QStringList &arguments, QString *output = nullptr);

    QString m_bin;
    QString m_dir;
    QString m_reason;
    QString m_services;
    int m_port = 0;
    bool m_asPostgres = false;
    bool m_running = false;
};
