/*
 * Runs a throwaway PostgreSQL server for tests: start() finds the server tools, makes a fresh
 * cluster in a short folder under /tmp and starts it listening only on a socket in that folder,
 * and exec, createDatabase, runScript and addService then reach it through that socket and port.
 * Every server tool goes through run(), which switches to the postgres user when the test runs as
 * root and stores the tool's output as the failure reason. stop(), resume() and silence() let a
 * test take the server down or freeze it and bring it back; the destructor stops it and deletes
 * the folder. m_reason holds the text of the last failure.
 */
#include "pgcluster.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <csignal>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Returns an empty string when no version folder holds both initdb and pg_ctl, which start()
// reports as missing binaries.
QString serverBinDir()
{
    // Debian keeps the server's tools out of PATH, one folder per major version.
    const QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql"))
                                     .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // The list is sorted by name, so walking it backwards tries the last name first.
    for (auto it = versions.crbegin(); it != versions.crend(); ++it) {
        const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(*it);
        if (QFile::exists(bin + QStringLiteral("/initdb")) && QFile::exists(bin + "/pg_ctl"))
            return bin;
    }
    return QString();
}

// The server listens only on its own socket folder, but a port no local server uses keeps
// its shared-memory key and log lines apart from any other on the machine.
int freePort()
{
    // Kept when any socket call fails.
    int port = 54329;
    // Binding to port 0 lets the kernel choose a free port, which getsockname then reads back.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    // The socket is closed either way; only the port number is kept.
    if (fd >= 0)
        ::close(fd);
    return port;
}

} // namespace

PgCluster::PgCluster() = default;

PgCluster::~PgCluster()
{
    // stop() is called with no argument, so it uses the header's default mode.
    if (m_running)
        stop();
    if (!m_dir.isEmpty())
        QDir(m_dir).removeRecursively();
}

bool PgCluster::run(const QString &tool, const QStringList &arguments, QString *output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // Started as the server's own user, in a folder it may enter.
    process.setWorkingDirectory(m_dir);
    // runuser drops root for the postgres user, since the server tools refuse to run as root; the
    // -- keeps the tool's own arguments from being read by runuser.
    if (m_asPostgres)
        process.start(QStringLiteral("runuser"),
                      QStringList {QStringLiteral("-u"), QStringLiteral("postgres"),
                                   QStringLiteral("--"), m_bin + "/" + tool}
                          + arguments);
    else
        process.start(m_bin + "/" + tool, arguments);
    // Waits up to 60 seconds; a tool still running then counts as failed, the same as a crash or a
    // non-zero exit code.
    const bool finished = process.waitForFinished(60000);
    // Both channels were merged, so the reason text holds the tool's error lines as well.
    const QString text = QString::fromLocal8Bit(process.readAll());
    if (output)
        *output = text;
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_reason = tool + ": " + text.trimmed();
        return false;
    }
    return true;
}

bool PgCluster::start()
{
    // Without the QPSQL driver the tests cannot connect even to a running server, so this is
    // checked before any cluster is made.
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
        m_reason = QStringLiteral("Qt's QPSQL driver is not installed (libqt6sql6-psql)");
        return false;
    }
    m_bin = serverBinDir();
    if (m_bin.isEmpty()) {
        m_reason = QStringLiteral("PostgreSQL server binaries not found (package postgresql)");
        return false;
    }
    // Only root needs the postgres user, so a missing user is an error just in that case.
    m_asPostgres = ::geteuid() == 0;
    const passwd *postgres = ::getpwnam("postgres");
    if (m_asPostgres && !postgres) {
        m_reason = QStringLiteral("running as root and no postgres user to run the server");
        return false;
    }
    // C collation: names sort by bytes, as in the SQLite file.
    // The socket path must stay under 108 bytes: a short folder in /tmp.
    m_dir = QStringLiteral("/tmp/qv-pg-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    // mkpath also creates m_dir itself, so one call makes both folders.
    if (!QDir().mkpath(m_dir + "/socket")) {
        m_reason = QStringLiteral("cannot create ") + m_dir;
        return false;
    }
    if (m_asPostgres) {
        // When the tools run as postgres, that user must own the folder and the socket folder to
        // write the data folder and the socket.
        for (const QString &path : {m_dir, m_dir + QStringLiteral("/socket")}) {
            if (::chown(QFile::encodeName(path).constData(), postgres->pw_uid, postgres->pw_gid)
                != 0) {
                m_reason = QStringLiteral("cannot give ") + path + " to postgres";
                return false;
            }
        }
    }
    // Trust authentication lets every later connection in without a password, until
    // requirePasswords() changes that; --no-sync skips flushing to disk, which a throwaway cluster
    // does not need.
    if (!run(QStringLiteral("initdb"),
             {QStringLiteral("-D"), m_dir + "/data", QStringLiteral("-A"), QStringLiteral("trust"),
              QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("-E"),
              QStringLiteral("UTF8"), QStringLiteral("--locale=C"), QStringLiteral("--no-sync")}))
        return false;
    m_port = freePort();
    return resume();
}

// Also used to start the server again after stop(); when it is already running nothing is done.
bool PgCluster::resume()
{
    if (m_running)
        return true;
    // listen_addresses='' turns off TCP, so the server is reached only by the socket in
    // socketDir(); -w makes pg_ctl return only once the server accepts connections.
    if (!run(QStringLiteral("pg_ctl"),
             {QStringLiteral("-D"), m_dir + "/data", QStringLiteral("-l"), m_dir + "/server.log",
              QStringLiteral("-o"),
              QStringLiteral("-k %1 -p %2 -c listen_addresses='' -c fsync=off")
                  .arg(socketDir())
                  .arg(m_port),
              QStringLiteral("-w"), QStringLiteral("start")}))
        return false;
    m_running = true;
    return true;
}

bool PgCluster::silence(bool silent)
{
    QFile pidFile(m_dir + QStringLiteral("/data/postmaster.pid"));
    // Returns false when the server is not running or its pid file is missing.
    if (!m_running || !pidFile.open(QIODevice::ReadOnly))
        return false;
    // The first line of postmaster.pid holds the postmaster's process id.
    const qint64 postmaster = QString::fromLatin1(pidFile.readLine()).trimmed().toLongLong();
    if (postmaster <= 0)
        return false;
    // The postmaster's own children only: its backends and helpers.
    QList<qint64> pids = {postmaster};
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    // Scans every numeric /proc entry and keeps the processes whose parent is the postmaster.
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // "pid (name) state ppid ...": the name may hold spaces, the last ')' ends it.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1).toLongLong() == postmaster)
            pids << pid;
    }
    bool ok = true;
    for (qint64 pid : std::as_const(pids))
        ok = ::kill(pid_t(pid), silent ? SIGSTOP : SIGCONT) == 0 && ok;
    return ok;
}

bool PgCluster::stop(bool immediate)
{
    if (!m_running)
        return true;
    const bool ok = run(QStringLiteral("pg_ctl"),
                        {QStringLiteral("-D"), m_dir + "/data", QStringLiteral("-m"),
                         immediate ? QStringLiteral("immediate") : QStringLiteral("fast"),
                         QStringLiteral("-w"), QStringLiteral("stop")});
    // A failed stop leaves the cluster marked running, so the destructor still tries to stop it.
    m_running = !ok;
    return ok;
}

bool PgCluster::exec(const QString &database, const QString &statement)
{
    // A unique connection name per call keeps these short-lived connections apart from any the
    // code under test opens.
    const QString name = QStringLiteral("qv-pgcluster-") + QUuid::createUuid().toString();
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(socketDir());
        db.setPort(m_port);
        db.setUserName(QStringLiteral("postgres"));
        db.setDatabaseName(database);
        if (db.open()) {
            QSqlQuery query(db);
            ok = query.exec(statement);
            if (!ok)
                m_reason = query.lastError().text();
        } else {
            m_reason = db.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

bool PgCluster::createDatabase(const QString &name)
{
    // The name is quoted as an identifier, so its letter case is kept.
    return exec(QStringLiteral("postgres"), "CREATE DATABASE \"" + name + "\"");
}

bool PgCluster::addService(const QString &service, const QString &database, const QString &user,
                           const QString &password)
{
    // Services pile up in m_services and the whole file is rewritten each time, so every service
    // added so far stays in it; a password line is written only when one is given.
    m_services += QStringLiteral("[%1]\nhost=%2\nport=%3\nuser=%4\ndbname=%5\n")
                      .arg(service, socketDir())
                      .arg(m_port)
                      .arg(user, database);
    if (!password.isEmpty())
        m_services += QStringLiteral("password=%1\n").arg(password);
    m_services += QLatin1Char('\n');
    QFile file(serviceFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(m_services.toUtf8()) != m_services.toUtf8().size())
        return false;
    file.close();
    // PGSERVICEFILE points libpq at this file for every connection this process opens afterwards.
    return qputenv("PGSERVICEFILE", QFile::encodeName(serviceFile()));
}

bool PgCluster::requirePasswords()
{
    // Replaces the whole file: postgres keeps trust on the socket, so exec and runScript still
    // need no password, while every other user must give a scram-sha-256 password.
    QFile hba(m_dir + QStringLiteral("/data/pg_hba.conf"));
    if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || hba.write("local all postgres trust\nlocal all all scram-sha-256\n") < 0)
        return false;
    hba.close();
    // A reload applies the new rules without stopping the server.
    return run(QStringLiteral("pg_ctl"),
               {QStringLiteral("-D"), m_dir + "/data", QStringLiteral("reload")});
}

bool PgCluster::runScript(const QString &database, const QString &file)
{
    // Copied into the cluster's folder, which the postgres user may read.
    const QString copy = m_dir + QStringLiteral("/script.sql");
    // QFile::copy does not overwrite an existing file, so an older copy is removed first.
    QFile::remove(copy);
    if (!QFile::copy(file, copy))
        return false;
    // Readable by others so psql can read it when started as the postgres user.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    // ON_ERROR_STOP=1 makes psql exit non-zero at the first failing statement, so run() returns
    // false and the reason holds psql's error; -X skips any psqlrc.
    return run(QStringLiteral("psql"),
               {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), socketDir(),
                QStringLiteral("-p"), QString::number(m_port), QStringLiteral("-U"),
                QStringLiteral("postgres"), QStringLiteral("-d"), database, QStringLiteral("-f"),
                copy});
}
