#include "teacherauth.h"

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
