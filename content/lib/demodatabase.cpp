/*
 * Builds SQLite files from nothing. makeFile opens a fresh file through its own uniquely named
 * connection and runs a callback on it. With create, the callback applies the migrations and then
 * seed, which runs every statement of each seed file inside one transaction and rolls back at the
 * first failure. With createPlain, the callback only runs the base table statements. Any failure
 * deletes the file, so no half-built database is left behind.
 */
#include "demodatabase.h"

#include "data/migrations.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace DemoDatabase {

namespace {

// Runs make on a new file at path; the file goes when it fails.
template<typename Make> bool makeFile(const QString &path, Make make)
{
    // Removes any old file first, so the database always starts empty.
    QFile::remove(path);
    // A UUID-based name keeps this connection apart from every other open connection.
    const QString name = QStringLiteral("demodatabase-") + QUuid::createUuid().toString();
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ok = db.open() && make(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!ok)
        QFile::remove(path);
    return ok;
}

bool seed(QSqlDatabase &db, const QStringList &seedFiles, QString *error)
{
    // Each failure records its reason if a string was passed in, rolls back the open transaction
    // and returns false.
    const auto fail = [&db, error](const QString &why) {
        if (error)
            *error = why;
        db.rollback();
        return false;
    };
    if (!db.transaction())
        return fail(db.lastError().text());
    for (const QString &file : seedFiles) {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("cannot read %1").arg(file));
        for (const QString &statement : seedStatements(QString::fromUtf8(in.readAll()))) {
            QSqlQuery query(db);
            if (!query.exec(statement))
                return fail(
                    QStringLiteral("%1: %2\n%3").arg(file, query.lastError().text(), statement));
        }
    }
    // A failed commit also goes through fail, so its error text is kept.
    return db.commit() || fail(db.lastError().text());
}

} // namespace

QStringList seedStatements(const QString &text)
{
    QStringList statements;
    // Each statement must sit on a single line; a statement spread over several lines would be
    // split into pieces that do not run.
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString statement = line.trimmed();
        if (!statement.isEmpty() && !statement.startsWith(QLatin1String("--")))
            statements << statement;
    }
    return statements;
}

bool create(const QString &path, const QStringList &seedFiles, QString *error)
{
    return makeFile(path, [&](QSqlDatabase &db) {
        if (!Migrations::create(db)) {
            if (error)
                *error = QStringLiteral("cannot make the schema in %1").arg(path);
            return false;
        }
        return seed(db, seedFiles, error);
    });
}

bool createPlain(const QString &path)
{
    return makeFile(path, [](QSqlDatabase &db) {
        QSqlQuery query(db);
        for (const QString &statement : Migrations::baseTables()) {
            if (!query.exec(statement))
                return false;
        }
        return true;
    });
}

} // namespace DemoDatabase
