/*
 * Resets a teacher's password from a terminal. It opens the database and refuses when the file is
 * broken or read-only, or when teachers are server roles. It checks the name against the stored
 * teachers, reads the new password twice with echo off on a terminal, then creates the first
 * teacher or sets the password. Each outcome is written to out; the return is 0 on success and 1
 * on each refusal or failure. The change log's author names the terminal account only around the
 * write.
 */
#include "teacherreset.h"

#include "data/changelog.h"
#include "data/database.h"
#include "data/datalocation.h"
#include "data/serverlogin.h"
#include "data/teacher.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <cstdio>
#include <pwd.h>
#include <termios.h>
#include <unistd.h>

namespace TeacherReset {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("TeacherReset", text);
}

// Turns the terminal's echo off while a password is typed; nothing to do on a pipe.
class HiddenInput
{
public:
    HiddenInput()
    {
        // On a pipe, or when the settings can't be read, m_active stays false and the destructor
        // restores nothing.
        if (!::isatty(STDIN_FILENO) || ::tcgetattr(STDIN_FILENO, &m_saved) != 0)
            return;
        termios quiet = m_saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        // TCSAFLUSH drops input typed but not yet read, both here and when restoring.
        m_active = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
    ~HiddenInput()
    {
        if (m_active)
            ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_saved);
    }
    HiddenInput(const HiddenInput &) = delete;
    HiddenInput &operator=(const HiddenInput &) = delete;
    bool isActive() const { return m_active; }

private:
    termios m_saved {};
    bool m_active = false;
};

QString askPassword(const QString &question, QTextStream &in, QTextStream &out)
{
    out << question << Qt::flush;
    // Made after the question is flushed and destroyed on return, so echo is off only around
    // readLine.
    const HiddenInput hidden;
    const QString answer = in.readLine();
    // The Enter typed was not echoed either.
    if (hidden.isActive())
        out << Qt::endl;
    return answer;
}

// The account at the terminal, named in the change log.
QString accountName()
{
    // Falls back to the numeric uid when the account has no entry or no name.
    const passwd *entry = ::getpwuid(::getuid());
    return entry && entry->pw_name ? QString::fromLocal8Bit(entry->pw_name)
                                   : QString::number(::getuid());
}

} // namespace

int run(const QString &databasePath, const QString &name, QTextStream &in, QTextStream &out)
{
    const QString shownPath = QDir::toNativeSeparators(databasePath);
    const Database::State state = Database::openDefault(databasePath);
    if (state == Database::State::Broken) {
        out << tr("No se puede abrir la base de datos %1.").arg(shownPath) << Qt::endl;
        return 1;
    }
    if (state == Database::State::ReadOnly) {
        out << tr("No se puede escribir en la base de datos %1: hace falta permiso de escritura "
                  "en la carpeta de datos.")
                   .arg(shownPath)
            << Qt::endl;
        return 1;
    }
    if (ServerLogin::hasSchoolRoles()) {
        out << tr("Los maestros de esta escuela son usuarios del servidor PostgreSQL (servicio "
                  "%1): su contraseña la cambia el encargado de informática en el servidor, por "
                  "ejemplo con «ALTER ROLE ... PASSWORD». No se ha cambiado nada.")
                   .arg(Database::serverService())
            << Qt::endl;
        return 1;
    }
    const int teachers = Teacher::count();
    const bool first = teachers == 0;
    // Messages name the account as stored, whatever case was typed.
    QString shownName = name.trimmed();
    // The last case-insensitive match wins; with none, the trimmed typed name is shown.
    for (const QString &stored : Teacher::names()) {
        if (stored.compare(shownName, Qt::CaseInsensitive) == 0)
            shownName = stored;
    }
    // With no teachers the name is not checked and becomes the first teacher. A negative count
    // refuses in any case.
    if (teachers < 0 || (!first && !Teacher::exists(name))) {
        out << tr("No hay ningún maestro llamado %1. Maestros: %2.")
                   .arg(name.trimmed(), Teacher::names().join(QStringLiteral(", ")))
            << Qt::endl;
        return 1;
    }
    const QString password = askPassword(tr("Contraseña nueva para %1: ").arg(shownName), in, out);
    const QString repeated = askPassword(tr("Repita la contraseña: "), in, out);
    if (password != repeated) {
        out << tr("Las dos contraseñas no son iguales; no se ha cambiado nada.") << Qt::endl;
        return 1;
    }
    // Checked after the match, so a mismatch is reported before a short length.
    if (password.size() < Teacher::minPasswordLength) {
        out << tr("La contraseña debe tener al menos %1 caracteres; no se ha cambiado nada.")
                   .arg(Teacher::minPasswordLength)
            << Qt::endl;
        return 1;
    }
    ChangeLog::setAuthor(tr("terminal (%1)").arg(accountName()));
    const Teacher::Result result = first
        ? Teacher::addFirst(name, password)
        : Teacher::setPassword(name, password,
                               tr("Contraseña restablecida desde la terminal: %1").arg(shownName));
    // Cleared whatever the result, so later writes are not credited to the terminal.
    ChangeLog::setAuthor(QString());
    if (result != Teacher::Result::Done) {
        out << Database::withFailureReason(tr("No se pudo guardar la contraseña.")) << Qt::endl;
        return 1;
    }
    out << (first ? tr("Se creó el maestro %1.") : tr("Se cambió la contraseña de %1."))
               .arg(shownName)
        << Qt::endl;
    return 0;
}

} // namespace TeacherReset
