/*
 * Keeps the name of the teacher whose session is open, writes one change_log row per change
 * through Sql::Transaction, and reads the rows back newest first. Change owns a transaction begun
 * when it is built; commit() writes the line and commits only when the change itself succeeded, so
 * a change and its line are kept or dropped together.
 */
#include "changelog.h"

#include <QDateTime>
#include <QSqlQuery>

namespace ChangeLog {

namespace {

QString &currentAuthor()
{
    // A function-local static, so the whole program shares one name: setAuthor writes it, and
    // record uses it whenever no other name is given.
    static QString name;
    return name;
}

} // namespace

void setAuthor(const QString &teacher)
{
    currentAuthor() = teacher;
}

QString author()
{
    return currentAuthor();
}

bool record(const QString &what, const QString &by)
{
    Sql::Transaction transaction;
    // Seconds are enough to read; the id keeps the order of changes within one second.
    return transaction.isActive()
        && Sql::write(
               "INSERT INTO change_log (teacher, changed_at, what) VALUES (:teacher, :now, :what)",
               {{":teacher", Sql::text(by.isEmpty() ? author() : by)},
                {":now",
                 QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss"))},
                {":what", Sql::text(what)}})
        && transaction.commit();
}

QList<Entry> entries(int limit)
{
    QList<Entry> list;
    QSqlQuery query;
    if (!Sql::exec(query,
                   "SELECT teacher, changed_at, what FROM change_log ORDER BY id DESC LIMIT :limit",
                   {{":limit", limit}}))
        return list;
    while (query.next())
        list.append({query.value(0).toString(),
                     QDateTime::fromString(query.value(1).toString(), Qt::ISODate),
                     query.value(2).toString()});
    return list;
}

Change::Change(const QString &what, const QString &by) : m_what(what), m_by(by) { }

bool Change::commit(bool changed)
{
    // Each failure rolls back the whole transaction: a change that failed, a transaction that
    // never began, or a line that could not be written. The transaction is committed only once the
    // line is in place.
    if (!changed || !m_transaction.isActive() || !record(m_what, m_by)) {
        m_transaction.rollback();
        return false;
    }
    return m_transaction.commit();
}

} // namespace ChangeLog
