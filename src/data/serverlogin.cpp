/*
 * Opens and closes a second PostgreSQL connection under a teacher's own name and password, and
 * points the data layer at it while it is open, so statements run with that role's rights. open()
 * always drops any earlier login first, keeps the new connection only when the server confirms
 * membership of the teachers' role, and removes it otherwise. close() hands the data layer back to
 * its own connection before removing this one. hasSchoolRoles() and teacherLogins() query the
 * catalog through whatever connection the data layer is using.
 */
#include "serverlogin.h"

#include "data/database.h"
#include "data/dialect.h"
#include "data/sql.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace ServerLogin {

namespace {

// One fixed name, so at most one teacher login exists at a time and close() can find it without
// holding a handle.
const QString connectionName = QStringLiteral("qv-teacher-login");

} // namespace

bool hasSchoolRoles()
{
    // pg_roles exists only on PostgreSQL, so a store that is not a server answers false before any
    // query is sent.
    if (!Database::isServer())
        return false;
    QSqlQuery query;
    // rolname is unique in pg_roles, so a count of 3 means all three roles exist; if any one is
    // missing the count is lower.
    return Sql::exec(query,
                     "SELECT count(*) FROM pg_roles WHERE rolname IN (:owner, :classroom, "
                     ":teacher)",
                     {{":owner", Dialect::ownerRole()},
                      {":classroom", Dialect::classroomRole()},
                      {":teacher", Dialect::teacherRole()}})
        && Sql::first(query) && query.value(0).toInt() == 3;
}

QString open(const QString &name, const QString &password)
{
    // Dropping the previous login first means a refused attempt leaves the PC's own connection in
    // use, not an older teacher's.
    close();
    // Without a password libpq would take one from the account's ~/.pgpass.
    if (name.trimmed().isEmpty() || password.isEmpty() || Database::serverService().isEmpty())
        return QString();
    QString login;
    {
        // The inner block ends this handle before removeDatabase below, because Qt warns and
        // misbehaves when a connection is removed while a handle to it is still alive.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
        // The user and password given here win over those of the service.
        db.setConnectOptions(
            QStringLiteral("service=%1;connect_timeout=5").arg(Database::serverService()));
        db.setUserName(name.trimmed());
        db.setPassword(password);
        if (db.open()) {
            QSqlQuery query(db);
            // current_user gives the login as the server spells it. Only the role check decides
            // acceptance, so a correct password for a login outside the teachers' role is still
            // refused.
            if (query.exec("SELECT current_user, pg_has_role(current_user, '"
                           + Dialect::teacherRole() + "', 'MEMBER')")
                && query.next() && query.value(1).toBool())
                login = query.value(0).toString();
            // A later program's schema is read, never written, by a teacher too.
            if (Database::isNewerSchema()
                && !query.exec(
                    QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY")))
                login.clear();
        }
        // A refused connection is closed inside the block, while its handle still exists.
        if (login.isEmpty())
            db.close();
    }
    if (login.isEmpty()) {
        QSqlDatabase::removeDatabase(connectionName);
        return QString();
    }
    Sql::useConnection(connectionName);
    return login;
}

void close()
{
    if (!QSqlDatabase::contains(connectionName))
        return;
    // The data layer is switched back before the connection is closed and removed.
    Sql::useConnection(QString());
    QSqlDatabase::database(connectionName, false).close();
    QSqlDatabase::removeDatabase(connectionName);
}

bool isOpen()
{
    // database(name, false) returns the handle without trying to open it, so asking never
    // reconnects.
    return QSqlDatabase::contains(connectionName)
        && QSqlDatabase::database(connectionName, false).isOpen();
}

QStringList teacherLogins()
{
    QStringList logins;
    QSqlQuery query;
    // rolcanlogin keeps out members that are group roles rather than logins. A failed query and a
    // role with no members both give an empty list.
    if (Sql::exec(query,
                  "SELECT member.rolname FROM pg_auth_members m JOIN pg_roles member ON "
                  "member.oid = m.member JOIN pg_roles team ON team.oid = m.roleid WHERE "
                  "team.rolname = :teacher AND member.rolcanlogin ORDER BY member.rolname",
                  {{":teacher", Dialect::teacherRole()}})) {
        while (query.next())
            logins << query.value(0).toString();
    }
    return logins;
}

} // namespace ServerLogin
