#pragma once

#include "data/teacher.h"

#include <QString>

// Who may open the teacher's tools. On a single PC the accounts live in the database
// (LocalTeacherAuth); a school server would check them as its own logins instead.
class TeacherAuth
{
public:
    virtual ~TeacherAuth() = default;

    // False on a database with no teacher yet: the first prompt then creates one.
    virtual bool hasTeachers() = 0;
    // The account's own name (as stored) when name and password match; empty otherwise.
    virtual QString verify(const QString &name, const QString &password) = 0;
    virtual Teacher::Result createFirst(const QString &name, const QString &password) = 0;
    // The session is over: whatever the login opened (a server connection) goes.
    virtual void sessionEnded() { }
};

// The accounts of the "teacher" table of the open database.
class LocalTeacherAuth : public TeacherAuth
{
public:
    bool hasTeachers() override;
    QString verify(const QString &name, const QString &password) override;
    Teacher::Result createFirst(const QString &name, const QString &password) override;
};
