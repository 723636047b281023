#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The teachers' accounts of a single PC, in the database's "teacher" table: a name and an
// Argon2id hash of the password (see PasswordHash). Every change is written to the change log
// in the same transaction.
namespace Teacher {

constexpr int minPasswordLength = 8;
constexpr int maxNameLength = 40;

enum class Result {
    Done,
    EmptyName,
    NameTooLong,
    ShortPassword,
    NameTaken, // add: a teacher of that name (any case) exists
    Unknown, // no teacher of that name
    NotFirst, // addFirst: there are teachers already
    LastTeacher, // remove: the last one never goes
    Failed, // the database refused
};

// -1 when the table cannot be read.
int count();
// Sorted without regard to case.
QStringList names();
bool exists(const QString &name);

// The teacher's name as stored when name (any case) and password belong to one teacher;
// empty otherwise. An unknown name costs as much time as a known one, so the answer's delay
// tells nothing either.
QString verify(const QString &name, const QString &password);

// Names are trimmed and compared without regard to case.
Result add(const QString &name, const QString &password);
// Only on a database with no teacher: the first account, made from the first prompt.
Result addFirst(const QString &name, const QString &password);
// logLine: what the change log says (a teacher's own change, or a reset from the terminal).
Result setPassword(const QString &name, const QString &password, const QString &logLine);
Result remove(const QString &name);

// An account as stored: the hash, never a password.
struct Account
{
    QString name;
    QString passwordHash;
    QString createdAt;
};
QList<Account> accounts();
// Writes accounts into a table that has none (a restored copy made before teachers had
// accounts), so that nobody can make themselves the first teacher of the restored school.
bool keepAccounts(const QList<Account> &accounts);

// Why a name or password is refused before anything is written; Done when acceptable.
Result checkNew(const QString &name, const QString &password);

} // namespace Teacher
