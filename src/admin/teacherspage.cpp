/*
 * Lists the teachers and lets the session's teacher add one, change their own password and remove
 * another. Each show rebuilds the page through refresh, which picks where the names come from: the
 * school server's logins when ServerLogin reports school roles, otherwise the local Teacher
 * records. In the server case it hides all three buttons. updateButtons runs after each refresh
 * and each change of the current row, so the enabled buttons follow the list. Each accepted
 * addition and each removal attempt ends in refresh.
 */
#include "teacherspage.h"

#include "admin/prompts.h"
#include "data/database.h"
#include "data/serverlogin.h"
#include "data/teacher.h"
#include "data/teachersession.h"
#include "dialogs/teacherprompt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TeachersPage::TeachersPage(QWidget *parent) : QWidget(parent)
{
    m_sessionLabel = new QLabel(this);
    m_sessionLabel->setWordWrap(true);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("teacherList"));
    m_addButton = new QPushButton(tr("Agregar maestro"), this);
    m_passwordButton = new QPushButton(tr("Cambiar mi contraseña"), this);
    m_removeButton = new QPushButton(tr("Eliminar maestro"), this);
    m_addButton->setObjectName(QStringLiteral("addTeacherButton"));
    m_passwordButton->setObjectName(QStringLiteral("changePasswordButton"));
    m_removeButton->setObjectName(QStringLiteral("removeTeacherButton"));
    connect(m_addButton, &QPushButton::clicked, this, &TeachersPage::slotAddTeacher);
    connect(m_passwordButton, &QPushButton::clicked, this, &TeachersPage::slotChangePassword);
    connect(m_removeButton, &QPushButton::clicked, this, &TeachersPage::slotRemoveTeacher);
    connect(m_list, &QListWidget::currentRowChanged, this, &TeachersPage::updateButtons);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_passwordButton);
    buttons->addWidget(m_removeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_sessionLabel);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
}

void TeachersPage::showEvent(QShowEvent *event)
{
    // Rebuilt on each show, so a teacher added elsewhere or a new session appears before the base
    // class handles the event.
    refresh();
    QWidget::showEvent(event);
}

void TeachersPage::refresh()
{
    const QString teacher = TeacherSession::instance()->teacher();
    // One answer decides the note, the source of the names and whether the buttons show, so all
    // three stay consistent within one refresh.
    const bool server = ServerLogin::hasSchoolRoles();
    QString text = tr("Sesión abierta por: %1").arg(teacher);
    // On the school's server the teachers are its logins: the IT makes and changes them.
    if (server)
        text += QStringLiteral("\n")
            + tr("Los maestros son usuarios del servidor de la escuela: los crea, los elimina y "
                 "les cambia la contraseña el encargado de informática. Estos son los maestros "
                 "que el servidor conoce:");
    m_sessionLabel->setText(text);
    m_list->clear();
    // The whole list is replaced: the server's logins when it has school roles, else the names of
    // the local records.
    m_list->addItems(server ? ServerLogin::teacherLogins() : Teacher::names());
    // On the server the buttons are hidden, not disabled, because the page cannot act on server
    // logins.
    for (QPushButton *button : {m_addButton, m_passwordButton, m_removeButton})
        button->setVisible(!server);
    updateButtons();
}

void TeachersPage::updateButtons()
{
    // Removal needs a current row, more than one listed teacher, and a name that differs from the
    // session's even ignoring case. A name that differs from the session's only in letter case
    // counts as one's own.
    const QListWidgetItem *item = m_list->currentItem();
    const QString teacher = TeacherSession::instance()->teacher();
    // Not oneself: the session would go on under an account that no longer exists.
    m_removeButton->setEnabled(item && m_list->count() > 1
                               && item->text().compare(teacher, Qt::CaseInsensitive) != 0);
    // Without a teacher in the session there is no own password to change.
    m_passwordButton->setEnabled(!teacher.isEmpty());
}

void TeachersPage::slotAddTeacher()
{
    // The prompt works on the shared TeacherSession; the list is rebuilt only when it is accepted,
    // so cancelling leaves the page as it was.
    TeacherPrompt prompt(TeacherPrompt::Mode::NewTeacher, TeacherSession::instance(), this);
    if (prompt.exec() == QDialog::Accepted)
        refresh();
}

void TeachersPage::slotChangePassword()
{
    TeacherPrompt prompt(TeacherPrompt::Mode::ChangePassword, TeacherSession::instance(), this);
    // No refresh: a changed password leaves the listed names unchanged.
    if (prompt.exec() == QDialog::Accepted)
        Prompts::inform(this, tr("Cambiar mi contraseña"), tr("Su contraseña ha sido cambiada."));
}

void TeachersPage::slotRemoveTeacher()
{
    const QListWidgetItem *item = m_list->currentItem();
    if (!item)
        return;
    const QString name = item->text();
    // ask is false for "&No" and for Escape, and then nothing is removed.
    if (!Prompts::ask(this, tr("Eliminar maestro"),
                      tr("¿Eliminar la cuenta del maestro %1?").arg(name)))
        return;
    // LastTeacher gets its own message. Every result other than Done and LastTeacher is shown as
    // an error passed through Database::withFailureReason.
    switch (Teacher::remove(name)) {
    case Teacher::Result::Done:
        break;
    case Teacher::Result::LastTeacher:
        Prompts::inform(this, tr("Eliminar maestro"),
                        tr("%1 es el único maestro y no puede eliminarse.").arg(name));
        break;
    default:
        Prompts::inform(
            this, tr("Error"),
            Database::withFailureReason(tr("El maestro %1 no pudo ser eliminado.").arg(name)));
        break;
    }
    // Runs after any removal attempt, so the list shows what the records now hold.
    refresh();
}
