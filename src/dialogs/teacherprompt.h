#pragma once

#include <QDialog>
#include <QTimer>

class QLabel;
class QLineEdit;
class QPushButton;
class TeacherSession;

// Asks for a teacher: the name and password that open the session, or, on a database with no
// teacher yet, the first account (name and the password twice). Also adds a teacher and
// changes the session teacher's own password. Does its work itself on "Aceptar" and closes
// only when it is done; wrong passwords are answered with the wait before the next try.
class TeacherPrompt : public QDialog
{
    Q_OBJECT

public:
    enum class Mode { LogIn, FirstTeacher, NewTeacher, ChangePassword };

    TeacherPrompt(Mode mode, TeacherSession *session, QWidget *parent = nullptr);

    Mode mode() const { return m_mode; }
    // Above the fields: why the tools ask (leaving the program, the administrator ...).
    void setPurpose(const QString &text);
    QString message() const;

public slots:
    void submit();
    // Shows the seconds left and enables "Aceptar" again once the wait is over.
    void refreshWait();

private:
    void build();
    void showProblem(const QString &text);
    // Checks the two new-password fields (and the name, when asked); empty when acceptable.
    QString newAccountProblem(bool withName) const;
    void submitLogIn();
    void submitFirst();
    void submitNewTeacher();
    void submitChangePassword();

    Mode m_mode;
    TeacherSession *m_session = nullptr;
    QLabel *m_purpose = nullptr;
    QLabel *m_message = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_current = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_repeat = nullptr;
    QPushButton *m_accept = nullptr;
    QTimer m_waitTick;
};
