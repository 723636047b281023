/*
 * Reads and writes rows of the "user" table. User loads by id or name through selectUser and
 * fill(), and save() looks the name up to choose between update and insert. UserList loads every
 * user sorted by name and hands them out one at a time through next(). UserList::remove() deletes
 * a user with their config rows, and optionally their attempt rows, in one transaction. Times are
 * stored as text in timeFormat.
 */
#include "user.h"

#include "attemptstore.h"
#include "sql.h"

namespace User {

namespace {

const QString selectUser = QStringLiteral("SELECT id, name, last_login, created_in FROM \"user\" ");
const QString timeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

void fill(User &user, const QSqlQuery &query)
{
    user.id = query.value(0).toInt();
    user.name = query.value(1).toString();
    // Empty or unparsable text gives an invalid QDateTime.
    user.lastLogin = QDateTime::fromString(query.value(2).toString(), timeFormat);
    user.createdIn = QDateTime::fromString(query.value(3).toString(), timeFormat);
}

} // namespace

bool User::loadById(int userId)
{
    QSqlQuery query;
    // The exec result goes unchecked: a failed query has no first row, so false comes back anyway.
    Sql::exec(query, selectUser + "WHERE id = :id", {{":id", userId}});
    if (!Sql::first(query))
        return false;
    fill(*this, query);
    return true;
}

bool User::findByName(const QString &userName)
{
    QSqlQuery query;
    Sql::exec(query, selectUser + "WHERE name = :name", {{":name", userName}});
    if (!Sql::first(query))
        return false;
    fill(*this, query);
    return true;
}

bool User::insert()
{
    const QString now = QDateTime::currentDateTime().toString(timeFormat);
    // A file whose user ids are reused (no AUTOINCREMENT) would hand a new child the settings
    // left by a deleted one, or a kept record: the new id is past every id those rows know.
    QString freshId = QStringLiteral("(SELECT 1 + coalesce(max(m), 0) FROM (SELECT max(id) AS m "
                                     "FROM \"user\" UNION ALL SELECT max(id_user) FROM config");
    // attempt and review_box are counted only when the attempt store is available.
    if (AttemptStore::isAvailable())
        freshId += QStringLiteral(" UNION ALL SELECT max(id_user) FROM attempt UNION ALL SELECT "
                                  "max(id_user) FROM review_box");
    freshId += QStringLiteral(") AS ids)");
    return Sql::write("INSERT INTO \"user\" (id, name, last_login, created_in) VALUES (" + freshId
                          + ", :name, :last_login, :created_in)",
                      {{":name", Sql::text(name)}, {":last_login", now}, {":created_in", now}});
}

bool User::update()
{
    return Sql::write("UPDATE \"user\" SET name = :name, last_login = :last_login, "
                      "created_in = :created_in WHERE id = :id",
                      {{":name", Sql::text(name)},
                       {":last_login", lastLogin.toString(timeFormat)},
                       {":created_in", createdIn.toString(timeFormat)},
                       {":id", id}});
}

bool User::save()
{
    QSqlQuery query;
    // The name is bound through Sql::text, so a null name matches the empty text the table keeps.
    if (!Sql::exec(query, selectUser + "WHERE name = :name", {{":name", Sql::text(name)}}))
        return false;
    if (Sql::first(query)) {
        // For an existing name, this object's fields overwrite that row under its id.
        id = query.value(0).toInt();
        return update();
    }
    if (!insert())
        return false;
    // Reads the row back by name, because the insert does not report the id it chose.
    return findByName(name);
}

bool User::remove()
{
    return Sql::write("DELETE FROM \"user\" WHERE id = :id", {{":id", id}});
}

bool UserList::remove(int userId, Record record)
{
    // Id 0 holds the language-wide switches, never a user's.
    if (userId == 0)
        return false;
    Sql::Transaction transaction;
    if (!transaction.isActive())
        return false;
    // Deletes config rows, then attempt rows when asked and available, then the user. Any failure
    // returns before commit, and the transaction rolls back.
    if (!Sql::write("DELETE FROM config WHERE id_user = :id", {{":id", userId}})
        || (record == Record::Remove && AttemptStore::isAvailable()
            && !AttemptStore::deleteRowsForUser(userId))
        || !Sql::write("DELETE FROM \"user\" WHERE id = :id", {{":id", userId}}))
        return false;
    return transaction.commit();
}

void UserList::load()
{
    m_users.clear();
    m_cursor = 0;
    QSqlQuery query;
    if (!Sql::exec(query, selectUser + "ORDER BY name ASC", {}) || !query.isSelect())
        return;
    while (query.next()) {
        User user;
        fill(user, query);
        m_users.append(user);
    }
}

User *UserList::next()
{
    if (m_cursor >= m_users.size())
        return nullptr;
    // The pointer is into m_users and stays valid until load() clears the list. nullptr comes back
    // past the end.
    return &m_users[m_cursor++];
}

} // namespace User
