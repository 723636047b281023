/*
 * Tests how the program reads its command line: which arguments end it with an exit code, which
 * let it go on, and what each writes to output and errors. A table-driven test gives argument
 * lists to a CommandLine and checks the optional code and both texts. A second test installs a
 * translator only after the object exists and expects translated help. The last test starts the
 * built program with display variables removed and expects help and version to succeed.
 */
#include "app/commandline.h"
#include "app/startup.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QTranslator>

// The command line is read before any window: help and version need no display.
class CommandLineTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void argumentsDecideWhetherTheProgramRuns_data();
    void argumentsDecideWhetherTheProgramRuns();
    void helpSpeaksTheLanguageInstalledAfterConstruction();
    void helpAndVersionWorkWithoutDisplay_data();
    void helpAndVersionWorkWithoutDisplay();
};

void CommandLineTest::initTestCase()
{
    Startup::nameApplication();
}

void CommandLineTest::argumentsDecideWhetherTheProgramRuns_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode"); // -1: the program goes on to its window
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("errors");
    // With no arguments, parse returns no code and writes nothing.
    QTest::newRow("nothing") << QStringList() << -1 << ""
                             << "";
    // The help text must mention the version option.
    QTest::newRow("--help") << QStringList {"--help"} << 0 << "--version"
                            << "";
    QTest::newRow("-h") << QStringList {"-h"} << 0 << "Muestra esta ayuda"
                        << "";
    QTest::newRow("--version") << QStringList {"--version"} << 0 << "Quelvanto 2.0\n"
                               << "";
    QTest::newRow("-v") << QStringList {"-v"} << 0 << "Quelvanto 2.0\n"
                        << "";
    // Qt's own options must not count as unknown, and none of them may produce output or errors.
    QTest::newRow("Qt's own options pass")
        << QStringList {"-platform", "offscreen", "-reverse"} << -1 << ""
        << "";
    QTest::newRow("Qt's option with =") << QStringList {"-style=Fusion"} << -1 << ""
                                        << "";
    // An unknown option ends with code 2 and an error that points to the help option.
    QTest::newRow("unknown option") << QStringList {"--colour"} << 2 << ""
                                    << "quelvanto --help";
    // A stray argument also gives code 2, and the error names the argument.
    QTest::newRow("stray argument") << QStringList {"cuento.avi"} << 2 << ""
                                    << "cuento.avi";
}

void CommandLineTest::argumentsDecideWhetherTheProgramRuns()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, errors);
    CommandLine commandLine;
    // Parse expects the program name first, as in argv.
    const std::optional<int> code = commandLine.parse(QStringList {"quelvanto"} + arguments);
    // Mapping an empty result to -1 lets every row compare plain ints.
    QCOMPARE(code.value_or(-1), exitCode);
    // An empty expected text means the stream must be empty, because contains("") would always
    // hold.
    if (output.isEmpty())
        QVERIFY2(commandLine.output().isEmpty(), qPrintable(commandLine.output()));
    else
        QVERIFY2(commandLine.output().contains(output), qPrintable(commandLine.output()));
    if (errors.isEmpty())
        QVERIFY2(commandLine.errors().isEmpty(), qPrintable(commandLine.errors()));
    else
        QVERIFY2(commandLine.errors().contains(errors), qPrintable(commandLine.errors()));
}

void CommandLineTest::helpSpeaksTheLanguageInstalledAfterConstruction()
{
    // main() makes the object before any translator exists.
    CommandLine commandLine;
    QTranslator catalan;
    QVERIFY(catalan.load(QStringLiteral(QV_BUILD_DIR "/translations/QV_catala.qm")));
    // The translator is installed after construction, so the translated help proves texts are
    // looked up when parse runs.
    QCoreApplication::installTranslator(&catalan);
    QCOMPARE(commandLine.parse({"quelvanto", "--help"}).value_or(-1), 0);
    // The translator is removed before the check so it never outlives this test's local object.
    QCoreApplication::removeTranslator(&catalan);
    QVERIFY2(commandLine.output().contains("Mostra aquesta ajuda i acaba."),
             qPrintable(commandLine.output()));
}

void CommandLineTest::helpAndVersionWorkWithoutDisplay_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("expected");
    QTest::newRow("--help") << "--help"
                            << "--version";
    QTest::newRow("--version") << "--version"
                               << "Quelvanto 2.0";
}

void CommandLineTest::helpAndVersionWorkWithoutDisplay()
{
    QFETCH(QString, option);
    QFETCH(QString, expected);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With these variables gone, a program that needed a display could not start its window.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QV_BUILD_DIR "/bin/quelvanto"), {option});
    // This fails if the program hangs past 30 seconds or cannot start.
    QVERIFY(program.waitForFinished(30000));
    const QString output = QString::fromLocal8Bit(program.readAllStandardOutput());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == 0, qPrintable(program.readAllStandardError()));
    QVERIFY2(output.contains(expected), qPrintable(output));
}

// The test runs under a QCoreApplication, without any GUI.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
