#pragma once

#include <QString>

class QTextStream;

// "quelvanto --reset-teacher NAME": a forgotten password set anew from a terminal, by someone
// who may write the data folder. Asks the new password twice, without echo on a terminal.
namespace TeacherReset {

// The reset on the database file at databasePath; reads the two passwords from in, writes
// what happened to out. 0 when the password was set (or, with no teacher yet, the first
// teacher made).
int run(const QString &databasePath, const QString &name, QTextStream &in, QTextStream &out);

} // namespace TeacherReset
