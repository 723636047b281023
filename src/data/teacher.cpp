/*
 * Keeps teacher accounts in the "teacher" table, with names trimmed and matched case-insensitively
 * and passwords stored as PasswordHash hashes. Each change (add, addFirst, setPassword, remove)
 * opens a ChangeLog::Change before its checks, then passes the write's result to change.commit(),
 * so the checks, the write and the log line belong to one change. An early return leaves the
 * change uncommitted. verify() always runs exactly one hash check, real or decoy. accounts() and
 * keepAccounts() carry stored hashes over unchanged.
 */
#include "teacher.h"

#include "data/changelog.h"
#include "data/passwordhash.h"
#include "data/sql.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDateTime>
#include <QSqlQuery>

namespace Teacher {

namespace {

// Translates in the "Teacher" context, because these free functions have no QObject tr().
QString tr(const char *text)
{
    return QCoreApplication::translate("Teacher", text);
}

// Looks the name up trimmed and in any case. found is true only when the query ran and returned a
// row, otherwise the hash is empty. storedName gets the stored spelling.
QByteArray storedHash(const QString &name, bool *found, QString *storedName = nullptr)
{
    QSqlQuery query;
    *found = Sql::exec(query,
                       "SELECT password_hash, name FROM teacher WHERE lower(name) = lower(:name)",
                       {{":name", name.trimmed()}})
        && Sql::first(query);
    if (*found && storedName)
        *storedName = query.value(1).toString();
    return *found ? query.value(0).toByteArray() : QByteArray();
}

// A hash to check unknown names against: the same work, never a match.
const QByteArray &decoyHash()
{
    // Hashed once on first use and reused by every later unknown-name check.
    static const QByteArray decoy = PasswordHash::hash(QStringLiteral("quelvanto-decoy"));
    return decoy;
}

// Stores the name trimmed, the hash as Latin-1 text and created_at in local time to the second,
// with a 'T' between the date and the time.
bool writeNew(const QString &name, const QByteArray &encoded)
{
    return Sql::write(
        "INSERT INTO teacher (name, password_hash, created_at) VALUES (:name, :hash, :now)",
        {{":name", name.trimmed()},
         {":hash", QString::fromLatin1(encoded)},
         {":now", QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss"))}});
}

Result insert(const QString &name, const QString &password, const QString &logLine)
{
    // The slow hash runs before the Change opens. An empty result means hashing failed.
    const QByteArray encoded = PasswordHash::hash(password);
    if (encoded.isEmpty())
        return Result::Failed;
    ChangeLog::Change change(logLine);
    // The name check runs after the Change opens, so the check and the insert share it.
    if (exists(name))
        return Result::NameTaken;
    // Failed when either the insert or the change's commit fails.
    return change.commit(writeNew(name, encoded)) ? Result::Done : Result::Failed;
}

} // namespace

int count()
{
    QSqlQuery query;
    // -1 when the query or its first row fails, so callers can tell an unreadable table from an
    // empty one.
    if (!Sql::exec(query, "SELECT COUNT(*) FROM teacher", {}) || !Sql::first(query))
        return -1;
    return query.value(0).toInt();
}

QStringList names()
{
    QStringList list;
    QSqlQuery query;
    if (Sql::exec(query, "SELECT name FROM teacher", {})) {
        while (query.next())
            list << query.value(0).toString();
    }
    // Sorted in code with a case-insensitive collator, so "ana" comes before "Bruno".
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(list.begin(), list.end(), collator);
    return list;
}

bool exists(const QString &name)
{
    bool found = false;
    storedHash(name, &found);
    return found;
}

QString verify(const QString &name, const QString &password)
{
    bool found = false;
    QString storedName;
    const QByteArray encoded = storedHash(name, &found, &storedName);
    // For an unknown name the password is still checked against the decoy hash, so the time spent
    // matches a known name. The result is ignored.
    if (!found) {
        PasswordHash::verify(decoyHash(), password);
        return QString();
    }
    // Returns the stored spelling, so typing "ana" can give back "Ana".
    return PasswordHash::verify(encoded, password) ? storedName : QString();
}

QList<Account> accounts()
{
    QList<Account> list;
    QSqlQuery query;
    if (Sql::exec(query, "SELECT name, password_hash, created_at FROM teacher ORDER BY id", {})) {
        while (query.next())
            list.append(
                {query.value(0).toString(), query.value(1).toString(), query.value(2).toString()});
    }
    return list;
}

bool keepAccounts(const QList<Account> &accounts)
{
    // An empty list counts as success, and no transaction is opened.
    if (accounts.isEmpty())
        return true;
    Sql::Transaction transaction;
    // Writes only into an empty table. If any teacher exists or count() returns -1, ok is false,
    // the short-circuit skips every insert and the uncommitted transaction rolls back.
    bool ok = transaction.isActive() && count() == 0;
    for (const Account &account : accounts)
        ok = ok
            && Sql::write("INSERT INTO teacher (name, password_hash, created_at) VALUES (:name, "
                          ":hash, :created)",
                          {{":name", account.name},
                           {":hash", account.passwordHash},
                           {":created", Sql::text(account.createdAt)}});
    return ok && transaction.commit();
}

Result checkNew(const QString &name, const QString &password)
{
    const QString trimmed = name.trimmed();
    // The rules apply to the trimmed name: "   " gives EmptyName, and only the trimmed length is
    // held to maxNameLength. The password is measured as typed.
    if (trimmed.isEmpty())
        return Result::EmptyName;
    if (trimmed.size() > maxNameLength)
        return Result::NameTooLong;
    if (password.size() < minPasswordLength)
        return Result::ShortPassword;
    return Result::Done;
}

Result add(const QString &name, const QString &password)
{
    const Result problem = checkNew(name, password);
    if (problem != Result::Done)
        return problem;
    return insert(name, password, tr("Maestro agregado: %1").arg(name.trimmed()));
}

Result addFirst(const QString &name, const QString &password)
{
    const Result problem = checkNew(name, password);
    if (problem != Result::Done)
        return problem;
    const QByteArray encoded = PasswordHash::hash(password);
    if (encoded.isEmpty())
        return Result::Failed;
    // The count is read under the write lock: two PCs creating the first one at once make one.
    ChangeLog::Change change(tr("Primer maestro creado: %1").arg(name.trimmed()),
                             ChangeLog::author().isEmpty() ? name.trimmed() : QString());
    const int teachers = count();
    // -1 (an unreadable table) gives Failed, and any existing teacher gives NotFirst.
    if (teachers != 0)
        return teachers < 0 ? Result::Failed : Result::NotFirst;
    return change.commit(writeNew(name, encoded)) ? Result::Done : Result::Failed;
}

Result setPassword(const QString &name, const QString &password, const QString &logLine)
{
    // Only the password length is checked here, because the name must already exist.
    if (password.size() < minPasswordLength)
        return Result::ShortPassword;
    const QByteArray encoded = PasswordHash::hash(password);
    if (encoded.isEmpty())
        return Result::Failed;
    ChangeLog::Change change(logLine);
    if (!exists(name))
        return Result::Unknown;
    const bool updated
        = Sql::write("UPDATE teacher SET password_hash = :hash WHERE lower(name) = lower(:name)",
                     {{":name", name.trimmed()}, {":hash", QString::fromLatin1(encoded)}});
    return change.commit(updated) ? Result::Done : Result::Failed;
}

Result remove(const QString &name)
{
    ChangeLog::Change change(tr("Maestro eliminado: %1").arg(name.trimmed()));
    if (!exists(name))
        return Result::Unknown;
    // A failed count is refused before anything is deleted. A count of one or less keeps the only
    // teacher.
    const int teachers = count();
    if (teachers < 0)
        return Result::Failed;
    if (teachers <= 1)
        return Result::LastTeacher;
    const bool removed = Sql::write("DELETE FROM teacher WHERE lower(name) = lower(:name)",
                                    {{":name", name.trimmed()}});
    return change.commit(removed) ? Result::Done : Result::Failed;
}

} // namespace Teacher
