/*
 * Runs the command-line import of a local data folder into a server database and formats its
 * report. run() checks that a service is configured, opens it, and streams a percentage to
 * standard error while ServerTransfer::importFolder works. It then prints summaryText() to the
 * output stream on success. Exit code 1 covers every failure, 0 a finished import.
 */
#include "importcommand.h"

#include "data/database.h"
#include "data/datalocation.h"
#include "data/servertransfer.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSqlDatabase>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

namespace ImportCommand {

namespace {

// A free-function tr() under the "ImportCommand" context, since a namespace has no Q_OBJECT to
// supply one.
QString tr(const char *text, const char *comment = nullptr, int n = -1)
{
    return QCoreApplication::translate("ImportCommand", text, comment, n);
}

} // namespace

QString summaryText(const ServerTransfer::Summary &summary, const QString &folder,
                    const QString &service)
{
    // Spanish number format; for example 12345 ms becomes "12,3" seconds and 50000 rows "50.000".
    const QLocale spanish(QLocale::Spanish, QLocale::Spain);
    QString text;
    QTextStream out(&text);
    out << tr("Se importó %1 en el servicio «%2» en %3 s.")
               .arg(folder, service, spanish.toString(summary.milliseconds / 1000.0, 'f', 1))
        << '\n';
    out << tr("Filas por tabla:") << '\n';
    qint64 rows = 0;
    // Each table gets its name padded to 20 columns and its count right-aligned in 12, then is
    // added into the qint64 total.
    for (const auto &table : summary.rows) {
        out << "  " << table.first.leftJustified(20)
            << spanish.toString(table.second).rightJustified(12) << '\n';
        rows += table.second;
    }
    out << "  " << tr("total").leftJustified(20) << spanish.toString(rows).rightJustified(12)
        << '\n';
    // Guarded so a zero duration never divides. For 50000 rows in 2000 ms the rate is 50000 × 1000
    // / 2000 = 25000.
    if (summary.milliseconds > 0)
        out << tr("%1 filas por segundo.")
                   .arg(spanish.toString(qRound64(rows * 1000.0 / summary.milliseconds)))
            << '\n';
    out << tr("Archivos de palabras guardados en el servidor: %1 (%2 bytes).")
               .arg(spanish.toString(summary.files), spanish.toString(summary.bytes))
        << '\n';
    out << tr("Archivos iguales a los que instala el programa, que siguen siendo archivos: %1.")
               .arg(spanish.toString(summary.shippedFiles))
        << '\n';
    // The missing-file and skipped lines appear only when there is something to report.
    if (summary.missingFiles > 0)
        out << tr("Archivos que nombran las palabras y no están en la carpeta: %1.")
                   .arg(spanish.toString(summary.missingFiles))
            << '\n';
    if (!summary.skipped.isEmpty())
        out << tr("No se copiaron (enlaces, puntos de montaje u otros que no son archivos): %1.")
                   .arg(summary.skipped.join(", "))
            << '\n';
    return text;
}

int run(const QString &folder, const QString &service, QTextStream &out, QTextStream &err)
{
    if (service.isEmpty()) {
        err << tr("No hay servidor configurado: quelvanto.conf (por ejemplo "
                  "/etc/xdg/Quelvanto/quelvanto.conf) necesita [Database] con Driver=QPSQL y "
                  "Service=NOMBRE.")
            << Qt::endl;
        return 1;
    }
    const Database::State state = Database::openServer(service);
    // A newer schema gets its own message so the user knows the data was not touched. Any other
    // failure shows the server's error text.
    if (state != Database::State::Ready) {
        err << (Database::isNewerSchema()
                    ? tr("La base de datos del servicio «%1» es de una versión más nueva de "
                         "Quelvanto; este programa no escribe en ella.")
                          .arg(service)
                    : tr("No se pudo usar el servidor del servicio «%1»: %2")
                          .arg(service, Database::serverError()))
            << Qt::endl;
        return 1;
    }
    // A large school takes a while: the percentage on the same line, only on a terminal.
    const bool terminal = ::isatty(STDERR_FILENO);
    int shown = -1;
    Backup::Progress progress;
    // Captures shown by reference and prints only when the percentage changes. The leading
    // carriage return overwrites the same line.
    progress.report = [&](int percent) {
        if (!terminal || percent == shown)
            return;
        shown = percent;
        err << '\r' << tr("Importando… %1 %").arg(percent) << Qt::flush;
    };
    // The default connection, used once openServer has reported Ready.
    QSqlDatabase server = QSqlDatabase::database();
    const ServerTransfer::Summary summary = ServerTransfer::importFolder(
        server, folder, DataLocation::current().shippedDir() + QStringLiteral("/media"), progress);
    // Ends the progress line only if one was printed, so the next message starts on a fresh line.
    if (terminal && shown >= 0)
        err << Qt::endl;
    if (!summary.ok) {
        err << tr("No se importó nada; el servidor no ha cambiado. %1").arg(summary.error)
            << Qt::endl;
        return 1;
    }
    out << summaryText(summary, folder, service) << Qt::flush;
    return 0;
}

} // namespace ImportCommand
