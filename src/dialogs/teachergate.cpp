/*
 * Gates the teacher's tools behind a teacher session and keeps that session alive while the tools
 * are in use. require() installs, once per application, an event filter that touches the session
 * on key, click or wheel input in any widget under a window marked with markTool. It then either
 * touches an already active session or runs a modal TeacherPrompt and reports whether a session
 * opened. Windows are marked with a dynamic property; isTool walks up the parents to find it.
 */
#include "teachergate.h"

#include "data/teachersession.h"
#include "dialogs/teacherprompt.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace TeacherGate {

namespace {

const char toolProperty[] = "qvTeacherTool";

// Keys, clicks and the wheel in a tool's window restart the session's idle time.
class ActivityWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
            if (watched->isWidgetType() && isTool(static_cast<QWidget *>(watched)))
                TeacherSession::instance()->touch();
            break;
        default:
            break;
        }
        // Returning false never consumes the event, so the filter only observes input and the
        // widgets still receive it.
        return false;
    }
};

void watchActivity()
{
    // A QPointer rather than a plain pointer: when qApp destroys its child watcher, this reads
    // null and a later call installs a new one.
    static QPointer<ActivityWatcher> watcher;
    if (!watcher && qApp) {
        watcher = new ActivityWatcher(qApp);
        qApp->installEventFilter(watcher);
    }
}

} // namespace

bool require(QWidget *parent, const QString &purpose)
{
    watchActivity();
    TeacherSession *session = TeacherSession::instance();
    if (session->isActive()) {
        session->touch();
        return true;
    }
    const TeacherPrompt::Mode mode
        = session->hasTeachers() ? TeacherPrompt::Mode::LogIn : TeacherPrompt::Mode::FirstTeacher;
    TeacherPrompt prompt(mode, session, parent);
    if (!purpose.isEmpty() && mode == TeacherPrompt::Mode::LogIn)
        prompt.setPurpose(purpose);
    prompt.exec();
    return session->isActive();
}

void markTool(QWidget *window)
{
    watchActivity();
    if (window)
        window->setProperty(toolProperty, true);
}

bool isTool(const QWidget *widget)
{
    for (const QWidget *at = widget; at; at = at->parentWidget()) {
        if (at->property(toolProperty).toBool())
            return true;
    }
    return false;
}

void closeTools()
{
    // Dialogs the tools own first, then the tools; a nested dialog's loop returns as cancelled.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        // Windows that are tools only through a parent carry no property themselves; these are the
        // owned dialogs closed in this first pass.
        if (window->isVisible() && isTool(window) && !window->property(toolProperty).toBool())
            window->close();
    }
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->property(toolProperty).toBool())
            window->close();
    }
}

} // namespace TeacherGate
