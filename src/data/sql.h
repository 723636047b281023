#pragma once

#include <QPair>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <initializer_list>

// The one place where the data store prepares, binds by name and executes a statement.
namespace Sql {

using Binding = QPair<QString, QVariant>;

// The connection statements run on: the default one, or the one named here while a
// teacher's login is open on a school server, so that the server sees the teacher's own
// rights. Only the thread that set it uses it; empty goes back to the default one.
void useConnection(const QString &name);
QSqlDatabase connection();
// A thread of its own (the item source's worker) runs every statement on the connection
// named here, made on that thread; empty goes back to the above.
void useThreadConnection(const QString &name);

// Prepares statement on the current connection (a query made on the default one moves to it),
// binds every (":name", value) pair and executes it. False when preparing or executing fails.
bool exec(QSqlQuery &query, const QString &statement, std::initializer_list<Binding> bindings);

// A write: the execution result only, affected rows are not looked at.
bool write(const QString &statement, std::initializer_list<Binding> bindings);

// An INSERT into a table with an id column; newId gets the id the row was given.
bool insert(const QString &statement, std::initializer_list<Binding> bindings, int *newId);

// A null QString would be bound as NULL; the tables keep an empty text instead.
inline QVariant text(const QString &value)
{
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}

// Whether the database has a table of that name.
bool hasTable(const QString &name);

// True when an executed SELECT has a first row, which the query is then positioned on.
bool first(QSqlQuery &query);

// The error of the last statement of this thread that failed through exec() or write().
QSqlError lastError();
// Forgets it, so that a later lastError() speaks only of what ran since.
void clearLastError();

// A write transaction on the current connection. On SQLite "BEGIN IMMEDIATE" takes the write
// lock at once (waiting out another copy of the program up to the busy timeout), so a
// transaction never fails half-way for a lock. Rolled back unless commit() succeeded.
// One begun while another is open nests as a savepoint: its commit keeps its writes for the
// outer one to commit, its rollback undoes only them. So a change and its change-log line
// are one transaction even when the change has its own.
class Transaction
{
public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    bool isActive() const { return m_active; }
    // False when the transaction never began or the commit failed (then rolled back).
    bool commit();
    void rollback();

private:
    bool m_active = false;
    // Empty for the outermost transaction.
    QString m_savepoint;
};

} // namespace Sql
