/*
 * A modal dialog that logs a teacher in, creates the first or a further teacher account, or
 * changes the signed-in teacher's password, depending on the Mode given at construction. build()
 * lays out only the fields that mode needs: a name field except in ChangePassword, a
 * current-password field only there, and a repeat field in every mode but LogIn. submit()
 * dispatches on the mode, and each branch either accepts the dialog or clears the password fields
 * and shows the problem. In LogIn mode a 200 ms timer keeps the accept button disabled and the
 * countdown text current while the session asks for a wait.
 */
#include "teacherprompt.h"

#include "data/database.h"
#include "data/teacher.h"
#include "data/teachersession.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TeacherPrompt::TeacherPrompt(Mode mode, TeacherSession *session, QWidget *parent)
    : QDialog(parent), m_mode(mode), m_session(session)
{
    setModal(true);
    build();
    // Often enough that "Entrar" comes back within a fraction of a second of the wait's end.
    m_waitTick.setInterval(200);
    connect(&m_waitTick, &QTimer::timeout, this, &TeacherPrompt::refreshWait);
    refreshWait();
}

void TeacherPrompt::build()
{
    const auto passwordField = [this](const char *name) {
        auto *field = new QLineEdit(this);
        field->setObjectName(QLatin1String(name));
        field->setEchoMode(QLineEdit::Password);
        return field;
    };
    m_purpose = new QLabel(this);
    m_purpose->setWordWrap(true);
    // A width of its own: the layout then gives the dialog room for every line.
    m_purpose->setMinimumWidth(420);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("teacherMessage"));
    m_message->setWordWrap(true);
    // Room for the longest message from the start: the dialog never jumps or clips its text.
    m_message->setMinimumHeight(m_message->fontMetrics().lineSpacing() * 3);
    auto *form = new QFormLayout;
    // m_name stays null in ChangePassword and m_current stays null elsewhere; each submit branch
    // reads only the fields its mode creates, and newAccountProblem(false) skips m_name.
    if (m_mode != Mode::ChangePassword) {
        m_name = new QLineEdit(this);
        m_name->setObjectName(QStringLiteral("teacherName"));
        m_name->setMaxLength(Teacher::maxNameLength);
        form->addRow(tr("Nombre del maestro:"), m_name);
    }
    if (m_mode == Mode::ChangePassword) {
        m_current = passwordField("teacherCurrent");
        form->addRow(tr("Contraseña actual:"), m_current);
    }
    m_password = passwordField("teacherPassword");
    if (m_mode == Mode::LogIn) {
        form->addRow(tr("Contraseña:"), m_password);
    } else {
        form->addRow(tr("Contraseña nueva:"), m_password);
        // m_repeat stays null in LogIn mode; newAccountProblem, which reads it, is called only
        // from the other three modes.
        m_repeat = passwordField("teacherRepeat");
        form->addRow(tr("Repita la contraseña:"), m_repeat);
    }

    auto *buttons = new QDialogButtonBox(this);
    m_accept = buttons->addButton(m_mode == Mode::LogIn ? tr("Entrar") : tr("Aceptar"),
                                  QDialogButtonBox::AcceptRole);
    m_accept->setObjectName(QStringLiteral("teacherAccept"));
    m_accept->setDefault(true);
    buttons->addButton(tr("Cancelar"), QDialogButtonBox::RejectRole);
    // The accept role leads to submit() rather than accept(), so the dialog closes only when a
    // submit branch calls accept() itself.
    connect(buttons, &QDialogButtonBox::accepted, this, &TeacherPrompt::submit);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    switch (m_mode) {
    case Mode::LogIn:
        setWindowTitle(tr("Herramientas del maestro"));
        m_purpose->setText(tr("Esta parte del programa es para los maestros. Escriba su nombre "
                              "y su contraseña."));
        break;
    case Mode::FirstTeacher:
        setWindowTitle(tr("Primer maestro"));
        m_purpose->setText(tr("Todavía no hay ningún maestro. Cree ahora la cuenta del primer "
                              "maestro: un nombre y una contraseña de al menos %1 caracteres, "
                              "escrita dos veces. Con ella se abren el Administrador, la "
                              "Configuración y el borrado de usuarios.")
                               .arg(Teacher::minPasswordLength));
        break;
    case Mode::NewTeacher:
        setWindowTitle(tr("Agregar maestro"));
        m_purpose->setText(tr("El nombre del nuevo maestro y una contraseña de al menos %1 "
                              "caracteres, escrita dos veces.")
                               .arg(Teacher::minPasswordLength));
        break;
    case Mode::ChangePassword:
        setWindowTitle(tr("Cambiar mi contraseña"));
        m_purpose->setText(tr("Su contraseña actual y la nueva, de al menos %1 caracteres, "
                              "escrita dos veces.")
                               .arg(Teacher::minPasswordLength));
        break;
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_purpose);
    layout->addLayout(form);
    layout->addWidget(m_message);
    layout->addWidget(buttons);
}

// Overwrites the text build() set for the mode, so it only takes effect when called after
// construction, as require() does in LogIn mode.
void TeacherPrompt::setPurpose(const QString &text)
{
    m_purpose->setText(text);
}

QString TeacherPrompt::message() const
{
    return m_message->text();
}

void TeacherPrompt::showProblem(const QString &text)
{
    m_message->setText(text);
    // The passwords were cleared: typing starts again at the first of them.
    (m_current ? m_current : m_password)->setFocus();
}

void TeacherPrompt::submit()
{
    switch (m_mode) {
    case Mode::LogIn:
        submitLogIn();
        break;
    case Mode::FirstTeacher:
        submitFirst();
        break;
    case Mode::NewTeacher:
        submitNewTeacher();
        break;
    case Mode::ChangePassword:
        submitChangePassword();
        break;
    }
}

void TeacherPrompt::refreshWait()
{
    // Only LogIn consults the session's wait; other modes get 0, so their button stays enabled and
    // the timer never starts. Example: secondsToWait() returns 3, so the button is disabled, the
    // message names 3 seconds and the timer starts; each 200 ms tick recomputes until the wait
    // reaches 0, then the timer stops and the "try again" text replaces the countdown.
    const int seconds = m_mode == Mode::LogIn ? m_session->secondsToWait() : 0;
    m_accept->setEnabled(seconds == 0);
    if (seconds > 0) {
        m_message->setText(tr("Nombre o contraseña incorrectos. Espere %n segundos antes de "
                              "volver a intentarlo.",
                              nullptr, seconds));
        if (!m_waitTick.isActive())
            m_waitTick.start();
    } else if (m_waitTick.isActive()) {
        m_waitTick.stop();
        m_message->setText(tr("Nombre o contraseña incorrectos. Puede intentarlo de nuevo."));
    }
}

void TeacherPrompt::submitLogIn()
{
    const TeacherSession::Result result = m_session->logIn(m_name->text(), m_password->text());
    // Cleared whatever the result, so the typed password never stays in the field after an
    // attempt.
    m_password->clear();
    if (result == TeacherSession::Result::Granted) {
        accept();
        return;
    }
    m_password->setFocus();
    // A failed login may have started a wait in the session, which this picks up to disable
    // Entrar; when the failure brings no wait, the message is left unchanged.
    refreshWait();
}

QString TeacherPrompt::newAccountProblem(bool withName) const
{
    // Checks in order name, match and length and returns the first problem found; an empty string
    // means the entries are acceptable. Example: "abc" typed in both fields, with a minimum above
    // 3, passes the match check and fails on length. A name of only spaces counts as empty.
    if (withName && m_name->text().trimmed().isEmpty())
        return tr("Escriba el nombre del maestro.");
    if (m_password->text() != m_repeat->text())
        return tr("Las dos contraseñas no son iguales. Escríbala de nuevo dos veces.");
    if (m_password->text().size() < Teacher::minPasswordLength)
        return tr("La contraseña debe tener al menos %1 caracteres.")
            .arg(Teacher::minPasswordLength);
    return QString();
}

void TeacherPrompt::submitFirst()
{
    QString problem = newAccountProblem(true);
    if (problem.isEmpty()) {
        switch (m_session->createFirst(m_name->text(), m_password->text())) {
        case Teacher::Result::Done:
            accept();
            return;
        case Teacher::Result::NotFirst:
            // Another PC of the school made one meanwhile.
            problem = tr("Ya existe un maestro. Cancele y pida su nombre y contraseña.");
            break;
        default:
            problem = Database::withFailureReason(tr("No se pudo crear el maestro."));
            break;
        }
    }
    m_password->clear();
    m_repeat->clear();
    showProblem(problem);
}

void TeacherPrompt::submitNewTeacher()
{
    QString problem = newAccountProblem(true);
    if (problem.isEmpty()) {
        switch (Teacher::add(m_name->text(), m_password->text())) {
        case Teacher::Result::Done:
            accept();
            return;
        case Teacher::Result::NameTaken:
            problem = tr("Ya existe un maestro llamado %1.").arg(m_name->text().trimmed());
            break;
        default:
            problem = Database::withFailureReason(tr("No se pudo agregar el maestro."));
            break;
        }
    }
    m_password->clear();
    m_repeat->clear();
    showProblem(problem);
}

void TeacherPrompt::submitChangePassword()
{
    const QString teacher = m_session->teacher();
    QString problem;
    // An empty session teacher and a wrong current password give the same text; an empty result
    // from verify counts as a failure.
    if (teacher.isEmpty() || Teacher::verify(teacher, m_current->text()).isEmpty())
        problem = tr("La contraseña actual no es correcta.");
    if (problem.isEmpty())
        problem = newAccountProblem(false);
    if (problem.isEmpty()) {
        if (Teacher::setPassword(teacher, m_password->text(),
                                 tr("Contraseña cambiada por %1").arg(teacher))
            == Teacher::Result::Done) {
            accept();
            return;
        }
        problem = Database::withFailureReason(tr("No se pudo cambiar la contraseña."));
    }
    m_current->clear();
    m_password->clear();
    m_repeat->clear();
    showProblem(problem);
}
