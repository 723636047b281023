#pragma once

#include <QLocale>
#include <QString>

#include <optional>

class CommandLine;
class QTranslator;

namespace Startup {

// Picks where the database and media tree live (see DataLocation) and, installed, copies the
// shipped ones there on first start. Returns a Spanish message when that copy failed.
QString setUpDataLocation();

// Reads the command line with a QCoreApplication of its own, before any window, so --help
// and --version work without a display. Returns the exit code when the program ends there.
// Options that act without a window (and may need the data location) run here too.
std::optional<int> runCommandLine(CommandLine &commandLine, int &argc, char **argv);

// Installs the program's texts in the language of the system: "QV_catala" on a Catalan
// system, otherwise "QV_espanol" (the Spanish plural forms), both from the translations
// folder shipped with the program. Returns the language in use, "ca" or "es"; without the
// file the program stays in Spanish.
QString installTranslation(QTranslator &translator, const QLocale &system = QLocale::system());

// Installs Qt's own texts (file dialogs, context menus, standard buttons) in the given
// language, "es" or "ca", from Qt's translations folder; false when they are not installed.
bool installQtTranslation(QTranslator &translator, const QString &language);

// Name and version of the application.
void nameApplication();
// Style, name, version and (Spanish) locale of the application.
void configureApplication();

// Writes Qt's messages to the account's log file as well (see MessageLog).
void startLog();

// With QV_BENCH_EXIT_ON_CHOOSER set, the program quits as soon as the user chooser is shown,
// so the start-up bench can time it.
void watchForBenchExit();

} // namespace Startup
