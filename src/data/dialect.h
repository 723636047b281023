#pragma once

#include <QString>
#include <QStringList>

class QSqlDatabase;

// Everything that differs between the embedded SQLite file and a PostgreSQL server: the
// server's form of the schema steps and the few statements written differently. Nothing
// else in the data layer asks which store it has.
namespace Dialect {

enum class Kind { SQLite, PostgreSQL };

Kind of(const QSqlDatabase &db);
// The kind of the default connection.
Kind current();
inline bool isServer()
{
    return current() == Kind::PostgreSQL;
}

// On the server: the seven base tables (version 0) and the statements of each step, the
// same schema as the SQLite steps in Migrations.
const QStringList &serverBaseTables();
const QStringList &serverStep(int version);
// The server's table of applied versions, one row per step (0 for the base tables).
QString serverVersionTable();

// The school's roles on a server (content/server/roles.sql): the owner whose logins migrate,
// the classroom PCs and the teachers.
QString ownerRole();
QString classroomRole();
QString teacherRole();
// What the classroom and teacher roles may do, given by an owner's login after migrating: by
// schema, so that the tables of later steps get the same rights without naming each; the
// classroom then reads every table but the teachers' ones and writes only the record.
QStringList serverGrants();

// Starts a write transaction: SQLite takes its write lock at once.
QString beginWrite();
// A statement with :name giving a row when that table exists.
QString tableExists();
// An expression for a random integer in 0 .. count - 1, count an SQL expression.
QString randomBelow(const QString &count);
// The non-null values of expression in a group joined by commas.
QString groupConcat(const QString &expression);
// Appended to an INSERT whose new id is wanted back.
QString returningId();

} // namespace Dialect
