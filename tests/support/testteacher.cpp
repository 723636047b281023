/*
 * Lets tests pass the teacher gate. logIn makes sure the fixed test account exists, resets the
 * program's session and logs in with it. TeacherPromptAnswerer polls every 10 ms for a modal
 * TeacherPrompt and fills and submits it from its queue of answers. It records one mode and one
 * final message per prompt it meets.
 */
#include "testteacher.h"

#include "data/teacher.h"
#include "data/teachersession.h"

#include <QApplication>
#include <QLineEdit>

namespace TestTeacher {

bool logIn()
{
    // An existing account is reused as it stands, so logging in needs it to still have
    // TestTeacher::password.
    if (!Teacher::exists(name) && Teacher::add(name, password) != Teacher::Result::Done)
        return false;
    // The session is reset before the login, so the login runs on a fresh clock with no wait
    // inherited from earlier tests.
    reset();
    return TeacherSession::instance()->logIn(name, password) == TeacherSession::Result::Granted;
}

void reset()
{
    TeacherSession *session = TeacherSession::instance();
    session->end();
    // A fresh clock far past any wait left by an earlier test.
    static qint64 now = 0;
    now += 3600 * 1000;
    const qint64 at = now;
    session->setClock([at] { return at; });
    session->setIdleInterval(TeacherSession::defaultIdleInterval);
}

} // namespace TestTeacher

TeacherPromptAnswerer::TeacherPromptAnswerer()
{
    connect(&m_timer, &QTimer::timeout, this, [this] {
        auto *prompt = qobject_cast<TeacherPrompt *>(QApplication::activeModalWidget());
        if (!prompt)
            return;
        // Each newly seen prompt starts a new entry in modes and messages and a new press count.
        if (prompt != m_current) {
            m_current = prompt;
            m_presses = 0;
            modes << prompt->mode();
            messages << QString();
        }
        const auto fill = [prompt](const char *field, const QString &text) {
            if (auto *edit = prompt->findChild<QLineEdit *>(QLatin1String(field)))
                edit->setText(text);
        };
        // When the answers are used up or the press limit is reached, the prompt's current message
        // is kept and the prompt is rejected. m_current is cleared first, so a later prompt counts
        // as new.
        if (answers.isEmpty() || m_presses >= pressesPerPrompt) {
            messages.last() = prompt->message();
            m_current = nullptr;
            prompt->reject();
            return;
        }
        const Answer answer = answers.takeFirst();
        ++m_presses;
        fill("teacherName", answer.name);
        fill("teacherPassword", answer.password);
        // An empty repeat falls back to the password, so new-account prompts get matching fields
        // by default.
        fill("teacherRepeat", answer.repeat.isEmpty() ? answer.password : answer.repeat);
        fill("teacherCurrent", answer.current);
        prompt->submit();
        messages.last() = prompt->message();
        // A prompt still visible after submit, after a refused answer, stays current. The next
        // tick then presses again, until pressesPerPrompt is reached.
        if (!prompt->isVisible())
            m_current = nullptr;
    });
    m_timer.start(10);
}
