/*
 * Holds the start-up steps run before and after the main window exists: choosing and preparing the
 * data location, reading the command line, installing the program's and Qt's translations, naming
 * and styling the application, starting the message log and an optional bench exit. runCommandLine
 * makes its own QCoreApplication, destroyed on return, because only one application object may
 * exist at a time. installTranslation reads the shipped folder of the current data location, so
 * that location must be set first. configureApplication sets the default locale to Spanish
 * whatever language installQtTranslation chose.
 */
#include "startup.h"

#include "app/commandline.h"
#include "app/importcommand.h"
#include "app/messagelog.h"
#include "app/teacherreset.h"
#include "data/datalocation.h"
#include "dialogs/inputdialog.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTextStream>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>

namespace Startup {

QString setUpDataLocation()
{
    const DataLocation location = DataLocation::resolve(DataLocation::systemFolders());
    DataLocation::setCurrent(location);
    QString error;
    // The location becomes current even when prepare fails; only the error text tells the caller.
    location.prepare(&error);
    return error;
}

std::optional<int> runCommandLine(CommandLine &commandLine, int &argc, char **argv)
{
    QCoreApplication core(argc, argv);
    nameApplication();
    // Installed, the translations lie with the shipped files.
    DataLocation::setCurrent(DataLocation::resolve(DataLocation::systemFolders()));
    QTranslator translator;
    QTranslator qtTranslator;
    // The language found for the program's texts picks Qt's own: Catalan only when the Catalan
    // catalogue loaded and installed, otherwise Spanish.
    installQtTranslation(qtTranslator, installTranslation(translator));
    const std::optional<int> code = commandLine.parse(QCoreApplication::arguments());
    if (!commandLine.output().isEmpty())
        fputs(commandLine.output().toLocal8Bit().constData(), stdout);
    if (!commandLine.errors().isEmpty())
        fputs(commandLine.errors().toLocal8Bit().constData(), stderr);
    // The window-less options are acted on only when parse did not already end the program.
    // reset-teacher is checked first, so with both options set only the reset runs.
    if (!code && commandLine.isSet(QStringLiteral("reset-teacher"))) {
        QTextStream in(stdin);
        QTextStream out(stdout);
        if (commandLine.value(QStringLiteral("reset-teacher")).trimmed().isEmpty()) {
            out << QCoreApplication::translate("TeacherReset",
                                               "Uso: quelvanto --reset-teacher NOMBRE")
                << Qt::endl;
            // 2 marks a missing argument, apart from the 1 the reset itself returns on each
            // refusal or failure.
            return 2;
        }
        return TeacherReset::run(DataLocation::current().databasePath(),
                                 commandLine.value(QStringLiteral("reset-teacher")), in, out);
    }
    if (!code && commandLine.isSet(QStringLiteral("import-to-server"))) {
        QTextStream out(stdout);
        QTextStream err(stderr);
        const QString folder = commandLine.value(QStringLiteral("import-to-server"));
        if (folder.trimmed().isEmpty()) {
            err << QCoreApplication::translate("ImportCommand",
                                               "Uso: quelvanto --import-to-server CARPETA")
                << Qt::endl;
            return 2;
        }
        return ImportCommand::run(folder, DataLocation::databaseService(), out, err);
    }
    return code;
}

QString installTranslation(QTranslator &translator, const QLocale &system)
{
    const bool catalan = system.language() == QLocale::Catalan;
    const QString dir = DataLocation::current().shippedDir() + QStringLiteral("/translations");
    // Catalan counts only when its catalogue both loads and installs; otherwise this falls through
    // to Spanish. "es" is returned even without the Spanish file, so Qt's texts are then looked
    // for in Spanish.
    if (catalan && translator.load(QStringLiteral("QV_catala"), dir)
        && QCoreApplication::installTranslator(&translator))
        return QStringLiteral("ca");
    if (translator.load(QStringLiteral("QV_espanol"), dir))
        QCoreApplication::installTranslator(&translator);
    return QStringLiteral("es");
}

bool installQtTranslation(QTranslator &translator, const QString &language)
{
    // The default locale is set before loading, so it is Catalan or Spanish even when Qt's
    // catalogue is missing and false is returned.
    QLocale::setDefault(QLocale(
        language == QLatin1String("ca") ? QLocale::Catalan : QLocale::Spanish, QLocale::Spain));
    if (!translator.load(QStringLiteral("qtbase_") + language,
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return QCoreApplication::installTranslator(&translator);
}

void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Quelvanto"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QV_VERSION));
    DataLocation::useSchoolConfigDir();
}

void configureApplication()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    // Sorting follows it: the administrator's folder tree lists Ñ after N.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    nameApplication();
    // Built into the program, so the window has it wherever the program runs from.
    QIcon icon;
    // Each size is added only when its resource exists. If none does, the icon stays null and the
    // theme's icon is used.
    for (const int size : {16, 22, 32, 48, 64, 128, 256}) {
        const QString file = QStringLiteral(":/icons/%1x%1/apps/quelvanto.png").arg(size);
        if (QFile::exists(file))
            icon.addFile(file, QSize(size, size));
    }
    QApplication::setWindowIcon(icon.isNull() ? QIcon::fromTheme(QStringLiteral("quelvanto"))
                                              : icon);
}

void startLog()
{
    MessageLog::install(MessageLog::pathFor(DataLocation::current()));
    // Paths under the home folder carry the login, which may be a child's name.
    const QString home = QDir::homePath();
    // size > 1 skips an empty home and a bare "/", which would mask every slash in the log.
    if (home.size() > 1)
        MessageLog::hide(home);
    // Indexed by the integer value of the location's kind, so these labels follow that enum's
    // order.
    static const char *const kinds[] = {"portable", "installed", "installed, school data folder"};
    qInfo().noquote() << QCoreApplication::applicationName()
                      << QCoreApplication::applicationVersion() << "started,"
                      << kinds[int(DataLocation::current().kind())];
}

namespace {

class ChooserShownFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter only watches, returning false for every event. The first shown InputDialog,
        // or subclass of it, ends the process with code 0 through std::_Exit, which runs no
        // destructors or atexit handlers.
        if (event->type() == QEvent::Show && qobject_cast<InputDialog *>(watched))
            // Right away, past the teardown: a closing chooser would ask for a user.
            QTimer::singleShot(0, qApp, [] { std::_Exit(0); });
        return false;
    }
};

} // namespace

void watchForBenchExit()
{
    // Owned by qApp and installed application-wide, so it sees every object's Show event. Without
    // the variable nothing is installed.
    if (qEnvironmentVariableIsSet("QV_BENCH_EXIT_ON_CHOOSER"))
        qApp->installEventFilter(new ChooserShownFilter(qApp));
}

} // namespace Startup
