#pragma once

#include <QString>
#include <QStringList>

// A teacher's own login on a school server that has the school's roles: the teacher's tools
// run their statements on a connection made with it, so the server itself decides what a
// classroom PC may change.
namespace ServerLogin {

// The open store is a server with the owner, classroom and teacher roles.
bool hasSchoolRoles();

// Connects to the configured service with name and password and, when that login belongs to
// the teachers' role, makes the data layer use the connection (Sql::useConnection) until
// close(). The login's name as the server knows it; empty when refused, whatever the reason.
QString open(const QString &name, const QString &password);
// Back to the PC's own connection.
void close();
bool isOpen();

// The logins of the teachers' role, sorted; what the administrator can show of them.
QStringList teacherLogins();

} // namespace ServerLogin
