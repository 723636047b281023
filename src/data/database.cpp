#include "database.h"

#include "datalocation.h"
#include "dialect.h"
#include "migrations.h"
#include "sql.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <sys/vfs.h>

namespace {

Database::State lastState = Database::State::Broken;
QString lastService;
QString lastServerError;
bool newerSchema = false;
int busyMilliseconds = 5000;

const int sqliteBusy = 5;
const int sqliteLocked = 6;
const int sqliteReadOnly = 8;
const int sqliteFull = 13;

int nativeCode(const QSqlError &error);

// A file that SQLite cannot read, a text file or an empty file all open "successfully";
// only a look at the schema tells them from the program's database.
bool hasProgramTables(const QSqlDatabase &db, bool *busy)
{
    QSqlQuery query(db);
    if (!query.exec("SELECT name FROM sqlite_master WHERE type = 'table'")) {
        const int code = nativeCode(query.lastError());
        // Another program's exclusive lock: the file may well be ours.
        *busy = code == 5 || code == 6;
        return false;
    }
    QStringList found;
    while (query.next())
        found << query.value(0).toString();
    for (const QString &table : Database::requiredTables()) {
        if (!found.contains(table))
            return false;
    }
    return true;
}

int nativeCode(const QSqlError &error)
{
    if (error.nativeErrorCode().isEmpty())
        return 0;
    // Extended codes carry the primary one in the low byte.
    return error.nativeErrorCode().toInt() & 0xff;
}

// SQLite opens a read-only file without complaint, so try a write that changes nothing.
// Another copy of the program holding the write lock makes the try fail as busy: that
// database is writable, only not at this moment.
Database::State probeWritable(QSqlDatabase &db)
{
    QSqlQuery query(db);
    // The read waits out another copy's commit like any statement; only the write probe
    // below must not wait.
    if (!query.exec("PRAGMA user_version") || !query.next())
        return Database::State::Broken;
    const int version = query.value(0).toInt();
    query.finish();
    query.exec("PRAGMA busy_timeout = 0");
    Database::State state = Database::State::Ready;
    const auto refused = [](int code) {
        if (code == sqliteFull)
            return Database::State::DiskFull;
        return code == sqliteBusy || code == sqliteLocked ? Database::State::Ready
                                                          : Database::State::ReadOnly;
    };
    if (!query.exec("BEGIN IMMEDIATE")) {
        state = refused(nativeCode(query.lastError()));
    } else {
        if (!query.exec(QStringLiteral("PRAGMA user_version = %1").arg(version)))
            state = refused(nativeCode(query.lastError()));
        query.exec("ROLLBACK");
    }
    query.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(busyMilliseconds));
    return state;
}

// The default connection with that driver; one of the other kind is replaced.
QSqlDatabase defaultSqlConnection(const QString &driver = QStringLiteral("QSQLITE"))
{
    {
        QSqlDatabase db = QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
        if (db.isValid() && db.driverName() == driver)
            return db;
    }
    if (QSqlDatabase::contains(QSqlDatabase::defaultConnection)) {
        QSqlDatabase::database(QSqlDatabase::defaultConnection, false).close();
        QSqlDatabase::removeDatabase(QSqlDatabase::defaultConnection);
    }
    return QSqlDatabase::addDatabase(driver);
}

bool serverHasProgramTables(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    for (const QString &table : Database::requiredTables()) {
        if (!query.exec("SELECT to_regclass('\"" + table + "\"') IS NOT NULL") || !query.next()
            || !query.value(0).toBool())
            return false;
    }
    return true;
}

} // namespace

Database::Database(const QString &path)
{
    m_state = openDefault(path);
    QSqlDatabase::operator=(QSqlDatabase::database(QSqlDatabase::defaultConnection, false));
}

Database::State Database::openDefault(const QString &path, Access access)
{
    const QString service = DataLocation::databaseService();
    if (!service.isEmpty())
        return openServer(service, access);
    QSqlDatabase db = defaultSqlConnection();
    db.close();
    lastState = State::Broken;
    newerSchema = false;
    // SQLite would create a missing file silently and leave an empty database behind.
    if (!QFileInfo(path).isFile()) {
        db.setDatabaseName(QString());
        return lastState;
    }
    db.setDatabaseName(path);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyMilliseconds);
    if (access == Access::ReadOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db.setConnectOptions(options);
    if (!db.open())
        return lastState;
    bool busy = false;
    if (!hasProgramTables(db, &busy)) {
        // Some other file: better no data at all than statements running against it.
        db.close();
        if (busy)
            lastState = State::Busy;
        return lastState;
    }
    lastState = probeWritable(db);
    if (lastState == State::Broken)
        db.close();
    // Older files are brought up to our schema; a read-only or locked one stays as it is.
    if (lastState == State::Ready)
        Migrations::upgrade(db, path);
    return lastState;
}

Database::State Database::openServer(const QString &service, Access access)
{
    QSqlDatabase db = defaultSqlConnection(QStringLiteral("QPSQL"));
    db.close();
    lastState = State::Broken;
    lastService = service;
    lastServerError.clear();
    newerSchema = false;
    if (!db.isValid()) {
        lastServerError = QStringLiteral("QPSQL driver not available");
        return lastState;
    }
    // The name goes into libpq's connection string: nothing that could add an option.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    if (!plainName.match(service).hasMatch()) {
        lastServerError = QStringLiteral("invalid service name");
        return lastState;
    }
    db.setDatabaseName(QString());
    // A network that goes quiet is noticed within seconds rather than the system's minutes;
    // the outbox's sender and the reconnecting probe copy these options.
    db.setConnectOptions(QStringLiteral("service=%1;connect_timeout=5;keepalives_idle=5;"
                                        "keepalives_interval=2;keepalives_count=3;"
                                        "tcp_user_timeout=10000")
                             .arg(service));
    if (!db.open()) {
        // libpq breaks its messages over indented lines.
        lastServerError = db.lastError().databaseText().simplified();
        return lastState;
    }
    QSqlQuery query(db);
    if (access == Access::ReadOnly) {
        if (!serverHasProgramTables(db)
            || !query.exec(
                QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"))) {
            db.close();
            return lastState;
        }
        lastState = State::ReadOnly;
        return lastState;
    }
    switch (Migrations::upgradeServer(db, &lastServerError)) {
    case Migrations::Result::Failed:
        db.close();
        return lastState;
    case Migrations::Result::Newer:
        // A later program's schema: reading is safe, writing might break what it expects.
        newerSchema = true;
        if (!query.exec(QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"))) {
            db.close();
            return lastState;
        }
        lastState = State::ReadOnly;
        return lastState;
    case Migrations::Result::UpToDate:
    case Migrations::Result::Upgraded:
        break;
    }
    lastState = serverHasProgramTables(db) ? State::Ready : State::Broken;
    if (lastState == State::Broken)
        db.close();
    return lastState;
}

bool Database::isServer()
{
    return Dialect::isServer();
}

QString Database::serverService()
{
    return lastService;
}

QString Database::serverError()
{
    return lastServerError;
}

bool Database::isNewerSchema()
{
    return newerSchema;
}

Database::State Database::currentState()
{
    return lastState;
}

int Database::busyTimeout()
{
    return busyMilliseconds;
}

void Database::setBusyTimeout(int milliseconds)
{
    busyMilliseconds = milliseconds;
    QSqlDatabase db = QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
    if (db.isOpen() && !isServer())
        QSqlQuery(db).exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(milliseconds));
}

bool Database::isOnNetworkFileSystem(const QString &path)
{
    struct statfs info;
    if (::statfs(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    // The kernel's magic numbers of NFS, SMB, CIFS and SMB2.
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0x6969UL:
    case 0x517BUL:
    case 0xFF534D42UL:
    case 0xFE534D42UL:
        return true;
    default:
        return false;
    }
}

QString Database::networkFileSystemText()
{
    return QCoreApplication::translate(
        "Database",
        "La base de datos está en una carpeta de red (NFS o SMB). SQLite no puede protegerla "
        "ahí si varios equipos la usan a la vez, y podría dañarse. Para compartir los datos "
        "entre varios equipos, la escuela puede usar un servidor PostgreSQL (lo explica el "
        "archivo README).");
}

const QStringList &Database::requiredTables()
{
    static const QStringList tables
        = {"language", "letter", "word", "word_x_category", "category", "user", "config"};
    return tables;
}

QString Database::busyText()
{
    return QCoreApplication::translate(
        "Database",
        "Otro programa tiene la base de datos bloqueada. Quelvanto espera a que la "
        "libere y lo intenta de nuevo.");
}

QString Database::readOnlyText()
{
    if (isServer() && newerSchema)
        return QCoreApplication::translate(
            "Database",
            "La base de datos del servidor es de una versión más nueva de Quelvanto: este "
            "programa no guardará cambios en ella. Actualice Quelvanto en este equipo.");
    if (currentState() == State::DiskFull)
        return QCoreApplication::translate(
            "Database",
            "El disco está lleno: los cambios no se guardarán hasta que se libere "
            "espacio.");
    return QCoreApplication::translate(
        "Database", "La base de datos es de solo lectura: los cambios no se guardarán.");
}

QString Database::writeFailureText()
{
    // The server's codes are SQLSTATE texts, not SQLite's numbers.
    const int code = isServer() ? 0 : nativeCode(Sql::lastError());
    if (isReadOnly() || code == sqliteReadOnly)
        return readOnlyText();
    if (code == sqliteBusy || code == sqliteLocked)
        return QCoreApplication::translate(
            "Database",
            "La base de datos está ocupada por otra copia del programa. Espere un "
            "momento e inténtelo de nuevo; no se ha guardado nada.");
    return QString();
}

QString Database::withFailureReason(const QString &message)
{
    const QString reason = writeFailureText();
    return reason.isEmpty() ? message : message + " " + reason;
}
