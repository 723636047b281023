#pragma once

#include "dialogs/teacherprompt.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

// The way in for tests that open a teacher's tool: a teacher account in the open database and
// the program's session opened with it, as the prompt would.
namespace TestTeacher {

inline const QString name = QStringLiteral("Maestra Prueba");
inline const QString password = QStringLiteral("clave-de-prueba");

// Creates the account when missing and opens the session; false when either fails.
bool logIn();
// Ends the program's session and forgets any wait of wrong passwords.
void reset();

} // namespace TestTeacher

// Answers every TeacherPrompt that comes up while it lives, as a teacher typing would: fills
// the fields from the next answer and presses "Aceptar", or cancels once the answers are used
// up. Keeps the mode and final message of every prompt it saw.
class TeacherPromptAnswerer : public QObject
{
public:
    struct Answer
    {
        QString name;
        QString password;
        QString repeat; // new-account modes; the password when empty
        QString current; // ChangePassword
    };

    TeacherPromptAnswerer();

    QList<Answer> answers;
    QList<TeacherPrompt::Mode> modes;
    QStringList messages;
    // Presses per prompt before it is cancelled (a prompt stays open after a wrong answer).
    int pressesPerPrompt = 1;

private:
    QTimer m_timer;
    TeacherPrompt *m_current = nullptr;
    int m_presses = 0;
};
