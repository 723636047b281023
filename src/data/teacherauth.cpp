/*
 * Three ways of checking teachers. LocalTeacherAuth forwards to the Teacher functions and
 * ServerTeacherAuth to ServerLogin. StoreTeacherAuth asks ServerLogin::hasSchoolRoles() on every
 * call which of its two members answers, so it follows the store that is open at that moment.
 */
#include "teacherauth.h"

#include "data/serverlogin.h"

bool LocalTeacherAuth::hasTeachers()
{
    // A table that cannot be read counts as having teachers: nobody may make a new first one.
    return Teacher::count() != 0;
}

QString LocalTeacherAuth::verify(const QString &name, const QString &password)
{
    return Teacher::verify(name, password);
}

Teacher::Result LocalTeacherAuth::createFirst(const QString &name, const QString &password)
{
    return Teacher::addFirst(name, password);
}

QString ServerTeacherAuth::verify(const QString &name, const QString &password)
{
    return ServerLogin::open(name, password);
}

// A server never creates a first teacher: NotFirst whatever the input.
Teacher::Result ServerTeacherAuth::createFirst(const QString &, const QString &)
{
    return Teacher::Result::NotFirst;
}

void ServerTeacherAuth::sessionEnded()
{
    ServerLogin::close();
}

TeacherAuth &StoreTeacherAuth::current()
{
    if (ServerLogin::hasSchoolRoles())
        return m_server;
    return m_local;
}

bool StoreTeacherAuth::hasTeachers()
{
    return current().hasTeachers();
}

QString StoreTeacherAuth::verify(const QString &name, const QString &password)
{
    return current().verify(name, password);
}

Teacher::Result StoreTeacherAuth::createFirst(const QString &name, const QString &password)
{
    return current().createFirst(name, password);
}

void StoreTeacherAuth::sessionEnded()
{
    // Whatever the store was when the session began.
    m_server.sessionEnded();
}
