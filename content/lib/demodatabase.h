#pragma once

#include <QString>
#include <QStringList>

// A database of ours made from nothing: an empty SQLite file brought to the current schema by
// the program's own migrations, then filled with the rows of seed files (the demo content).
// Used by the build and by the tests; the schema has no other source.
namespace DemoDatabase {

// The statements of a seed file: one per line; empty lines and "--" comments are skipped.
QStringList seedStatements(const QString &text);

// Creates the file at path (replacing it) and runs the statements of the seed files in one
// transaction. False, with the file removed, when anything fails.
bool create(const QString &path, const QStringList &seedFiles = {}, QString *error = nullptr);

// The seven tables only, as another tool would make them (Migrations::baseTables, version 0):
// what the migrations start from in an older file.
bool createPlain(const QString &path);

} // namespace DemoDatabase
