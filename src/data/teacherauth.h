#pragma once

#include "data/teacher.h"

#include <QString>

// Who may open the teacher's tools. On a single PC the accounts live in the database
// (LocalTeacherAuth); a school server with the school's roles checks its own logins
// (ServerTeacherAuth). StoreTeacherAuth picks by the open store.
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

// A teacher is a login of the server's teachers' role: the name and password open a
// connection, which the tools then write through until the session ends. The school's IT
// makes the logins, so there is never a first teacher to create here.
class ServerTeacherAuth : public TeacherAuth
{
public:
    bool hasTeachers() override { return true; }
    QString verify(const QString &name, const QString &password) override;
    Teacher::Result createFirst(const QString &name, const QString &password) override;
    void sessionEnded() override;
};

// The server's logins when the open store is a server with the school's roles; the accounts
// of the "teacher" table otherwise.
class StoreTeacherAuth : public TeacherAuth
{
public:
    bool hasTeachers() override;
    QString verify(const QString &name, const QString &password) override;
    Teacher::Result createFirst(const QString &name, const QString &password) override;
    void sessionEnded() override;

private:
    TeacherAuth &current();

    LocalTeacherAuth m_local;
    ServerTeacherAuth m_server;
};
