#include "app/commandline.h"
#include "app/mainwindow.h"
#include "app/stageframe.h"
#include "app/startup.h"

#include <QApplication>
#include <QMessageBox>
#include <QTranslator>

int main(int argc, char **argv)
{
    CommandLine commandLine;
    if (const std::optional<int> exitCode = Startup::runCommandLine(commandLine, argc, argv))
        return *exitCode;

    QApplication app(argc, argv);
    // The name comes first: it names the account's data folder.
    Startup::configureApplication();
    Startup::watchForBenchExit();
    const QString dataError = Startup::setUpDataLocation();
    Startup::startLog();
    QTranslator translator;
    QTranslator qtTranslator;
    Startup::installQtTranslation(qtTranslator, Startup::installTranslation(translator));
    if (!dataError.isEmpty())
        QMessageBox::warning(nullptr, QStringLiteral("Quelvanto"), dataError);

    MainWindow window;
    // The fixed-size window, scaled to the screen it gets.
    StageFrame frame(&window);
    frame.showAsConfigured();
    return app.exec();
}
