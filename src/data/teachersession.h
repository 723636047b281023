#pragma once

#include "data/teacher.h"
#include "data/teacherauth.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

// The teacher's tools' session: opened with a teacher's name and password, ended by the
// teacher, by the user chooser, or after idleInterval() without a teacher action. Wrong
// passwords make the next try wait longer each time (1, 2, 4 ... up to 30 s), whatever the
// name: nothing tells whether a name exists.
class TeacherSession : public QObject
{
    Q_OBJECT

public:
    static constexpr int defaultIdleInterval = 10 * 60 * 1000;
    static constexpr int maxWaitSeconds = 30;

    enum class Result { Granted, Refused, Waiting };

    // Without auth, the accounts of the open store (StoreTeacherAuth).
    explicit TeacherSession(std::unique_ptr<TeacherAuth> auth = nullptr, QObject *parent = nullptr);
    ~TeacherSession() override;

    // The program's one session, made on first use.
    static TeacherSession *instance();

    bool isActive() const { return !m_teacher.isEmpty(); }
    QString teacher() const { return m_teacher; }

    bool hasTeachers();
    // Checks and opens the session. Waiting: a try came before the wait of the last failure
    // was over; it is not checked and does not count as a failure.
    Result logIn(const QString &name, const QString &password);
    // On a database with no teacher: creates the first one and opens the session.
    Teacher::Result createFirst(const QString &name, const QString &password);
    // "Cerrar sesión de maestro", the chooser, the idle time.
    void end();
    // A teacher action: the idle time starts again.
    void touch();

    // Seconds left before the next try is checked; 0 when it may come now.
    int secondsToWait() const;
    // The wait after that many failures in a row: 1, 2, 4, 8, 16, 30, 30 ...
    static int waitAfter(int failures);
    int failures() const { return m_failures; }

    // Where accounts are checked; the session ends first.
    void setAuth(std::unique_ptr<TeacherAuth> auth);

    int idleInterval() const { return m_idle.interval(); }
    void setIdleInterval(int milliseconds);
    // Milliseconds of a steady clock; tests move it by hand.
    void setClock(std::function<qint64()> clock);

signals:
    void started(const QString &teacher);
    void ended();

private:
    void open(const QString &name);

    std::unique_ptr<TeacherAuth> m_auth;
    std::function<qint64()> m_clock;
    QTimer m_idle;
    QString m_teacher;
    int m_failures = 0;
    qint64 m_nextTry = 0;
};
