/*
 * Tracks which teacher has the tools open and for how long. logIn() asks the TeacherAuth, counts
 * failures and sets m_nextTry from m_clock. A success, or createFirst(), goes through open(),
 * which sets the change-log author and starts the single-shot idle timer. end() clears both and
 * tells the auth. touch() restarts the timer, and the timer's timeout calls end().
 */
#include "teachersession.h"

#include "data/changelog.h"
#include "data/teacherauth.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>

TeacherSession::TeacherSession(std::unique_ptr<TeacherAuth> auth, QObject *parent)
    : QObject(parent), m_auth(auth ? std::move(auth) : std::make_unique<StoreTeacherAuth>())
{
    // The default clock is one QElapsedTimer started on its first call, counting milliseconds
    // since then and unaffected by wall-clock changes.
    m_clock = [] {
        static QElapsedTimer steady;
        if (!steady.isValid())
            steady.start();
        return steady.elapsed();
    };
    m_idle.setSingleShot(true);
    m_idle.setInterval(defaultIdleInterval);
    connect(&m_idle, &QTimer::timeout, this, &TeacherSession::end);
}

TeacherSession::~TeacherSession()
{
    // When destroyed with a session open, the author is cleared and the auth is told, but ended()
    // is not emitted.
    if (isActive()) {
        ChangeLog::setAuthor(QString());
        m_auth->sessionEnded();
    }
}

TeacherSession *TeacherSession::instance()
{
    // Owned by the application and gone with it; a later application (tests) gets its own.
    static QPointer<TeacherSession> session;
    // The QPointer turns null once the application deletes the session, so the next call makes a
    // new one.
    if (!session)
        session = new TeacherSession(nullptr, QCoreApplication::instance());
    return session;
}

bool TeacherSession::hasTeachers()
{
    return m_auth->hasTeachers();
}

TeacherSession::Result TeacherSession::logIn(const QString &name, const QString &password)
{
    if (secondsToWait() > 0)
        return Result::Waiting;
    const QString account = m_auth->verify(name, password);
    if (account.isEmpty()) {
        ++m_failures;
        // After the third failure, waitAfter(3) is 4, so the next try is checked only 4000 ms from
        // now.
        m_nextTry = m_clock() + qint64(waitAfter(m_failures)) * 1000;
        return Result::Refused;
    }
    m_failures = 0;
    m_nextTry = 0;
    open(account);
    return Result::Granted;
}

Teacher::Result TeacherSession::createFirst(const QString &name, const QString &password)
{
    const Teacher::Result result = m_auth->createFirst(name, password);
    // Opens under the name as typed and trimmed.
    if (result == Teacher::Result::Done)
        open(name.trimmed());
    return result;
}

void TeacherSession::open(const QString &name)
{
    m_teacher = name;
    ChangeLog::setAuthor(name);
    m_idle.start();
    emit started(name);
}

void TeacherSession::end()
{
    m_idle.stop();
    if (!isActive())
        return;
    m_teacher.clear();
    ChangeLog::setAuthor(QString());
    m_auth->sessionEnded();
    emit ended();
}

void TeacherSession::touch()
{
    if (isActive())
        m_idle.start();
}

int TeacherSession::secondsToWait() const
{
    const qint64 left = m_nextTry - m_clock();
    // Rounds up to whole seconds: 1 ms gives 1, 1000 ms gives 1, 1001 ms gives 2.
    return left > 0 ? int((left + 999) / 1000) : 0;
}

int TeacherSession::waitAfter(int failures)
{
    if (failures <= 0)
        return 0;
    if (failures > 5)
        return maxWaitSeconds;
    // Failures 1 to 5 give 1, 2, 4, 8 and 16. Larger counts return 30 before any shift happens.
    return qMin(1 << (failures - 1), maxWaitSeconds);
}

void TeacherSession::setAuth(std::unique_ptr<TeacherAuth> auth)
{
    // Ends first, so the old auth's sessionEnded() runs before it is replaced.
    end();
    m_auth = auth ? std::move(auth) : std::make_unique<StoreTeacherAuth>();
}

void TeacherSession::setIdleInterval(int milliseconds)
{
    m_idle.setInterval(milliseconds);
    // Restarts a running timer so that the new interval counts in full from now.
    if (m_idle.isActive())
        m_idle.start();
}

void TeacherSession::setClock(std::function<qint64()> clock)
{
    m_clock = std::move(clock);
}
