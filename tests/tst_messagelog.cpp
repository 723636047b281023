/*
 * Checks the message log that copies Qt messages to a file and still passes each one on to the
 * handler that was installed before it. The tests cover rotation to a single ".1" backup,
 * replacing hidden names and the home folder with "***", and where the log file is placed for
 * portable, installed and school-wide setups. cleanup uninstalls the handler and empties the
 * temporary folder after each test, so every test starts with no log file.
 */
#include "app/messagelog.h"
#include "app/startup.h"
#include "data/datalocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// quelvanto.log: what goes to standard error, kept small, without children's names.
class MessageLogTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void warningsReachTheFileAndStandardError();
    void fileIsRotatedAndStaysSmall();
    void hiddenNamesNeverReachTheFile();
    void programsLogHidesTheHomeFolder();
    void logLiesInTheAccountsDataFolder_data();
    void logLiesInTheAccountsDataFolder();

private:
    static QString readAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir dir;
};

void MessageLogTest::initTestCase()
{
    // Points AppDataLocation at a test folder instead of the account's real one.
    QStandardPaths::setTestModeEnabled(true);
    // The standard locations depend on the application name, so it is set before any path is asked
    // for.
    Startup::nameApplication();
    QVERIFY(dir.isValid());
}

void MessageLogTest::cleanup()
{
    MessageLog::uninstall();
    QDir(dir.path()).removeRecursively();
    QDir().mkpath(dir.path());
}

void MessageLogTest::warningsReachTheFileAndStandardError()
{
    // The "sub" folder does not exist, so install has to create the log's parent folder.
    const QString path = dir.filePath("sub/quelvanto.log");
    MessageLog::install(path);
    QCOMPARE(MessageLog::path(), path);
    // QTest's own handler stands behind ours: the message still reaches it.
    QTest::ignoreMessage(QtWarningMsg, "Video media/x.avi failed: cannot be decoded");
    qWarning("Video media/x.avi failed: cannot be decoded");
    qInfo("started");
    const QString text = readAll(path);
    QVERIFY2(text.contains("warning: Video media/x.avi failed: cannot be decoded\n"),
             qPrintable(text));
    QVERIFY2(text.contains("info: started\n"), qPrintable(text));

    // After uninstall, messages must stop reaching the file, while QTest still receives them.
    MessageLog::uninstall();
    QTest::ignoreMessage(QtWarningMsg, "after");
    qWarning("after");
    QVERIFY(!readAll(path).contains("after"));
}

void MessageLogTest::fileIsRotatedAndStaysSmall()
{
    const QString path = dir.filePath("quelvanto.log");
    const qint64 maxSize = 2000;
    // Each line is "info: line NNN of a long run of messages\n", 41 bytes long. 200 lines make
    // 8200 bytes, while the current file and ".1" together hold at most 4000, so the oldest lines
    // must be dropped instead of kept in a ".2".
    MessageLog::install(path, maxSize);
    for (int i = 0; i < 200; ++i)
        qInfo("line %03d of a long run of messages", i);
    QVERIFY(QFileInfo(path).size() <= maxSize);
    QVERIFY(QFileInfo(path + ".1").size() <= maxSize);
    QVERIFY(!QFileInfo::exists(path + ".2"));
    // The newest line is in the current file, right after the ones before it.
    const QString current = readAll(path);
    QVERIFY2(current.endsWith("info: line 199 of a long run of messages\n"), qPrintable(current));
    QVERIFY(readAll(path + ".1").contains("line 1"));
    QVERIFY(!current.contains("line 000"));
}

void MessageLogTest::hiddenNamesNeverReachTheFile()
{
    const QString path = dir.filePath("quelvanto.log");
    MessageLog::install(path);
    MessageLog::hide("Martina");
    // A name of only spaces is given as well. The expected text "record of *** could not" shows
    // the spaces around the name were not turned into "***".
    MessageLog::hide("  ");
    // Standard error receives the hidden form too, not only the file.
    QTest::ignoreMessage(QtWarningMsg, "the record of *** could not be written");
    qWarning("the record of MARTINA could not be written");
    const QString text = readAll(path);
    QVERIFY2(!text.contains("martina", Qt::CaseInsensitive), qPrintable(text));
    QVERIFY2(text.contains("the record of *** could not"), qPrintable(text));
}

void MessageLogTest::programsLogHidesTheHomeFolder()
{
    // The login in the home folder's name may be a child's.
    const QByteArray home = qgetenv("HOME");
    // Sets HOME to a path holding a name so the test can see that the path never reaches the log
    // in clear text.
    qputenv("HOME", "/home/martina");
    Startup::startLog();
    const QString path = MessageLog::path();
    QCOMPARE(path, QCoreApplication::applicationDirPath() + "/data/quelvanto.log");
    QTest::ignoreMessage(QtWarningMsg,
                         "Video ***/.local/share/Quelvanto/media/x.avi failed: is empty");
    qWarning("Video /home/martina/.local/share/Quelvanto/media/x.avi failed: is empty");
    // HOME is restored and the file removed before any check, so a failing check leaves neither
    // changed.
    qputenv("HOME", home);
    MessageLog::uninstall();
    const QString text = readAll(path);
    QFile::remove(path);
    QVERIFY2(text.contains("info: Quelvanto"), qPrintable(text));
    QVERIFY2(text.contains("started, portable"), qPrintable(text));
    QVERIFY2(!text.contains("martina"), qPrintable(text));
}

void MessageLogTest::logLiesInTheAccountsDataFolder_data()
{
    // "installed" decides which folder holds data/bd, and "school" decides whether a school-wide
    // data folder is given.
    QTest::addColumn<bool>("installed");
    QTest::addColumn<bool>("school");
    QTest::newRow("portable") << false << false;
    QTest::newRow("installed") << true << false;
    QTest::newRow("school-wide data folder") << true << true;
}

void MessageLogTest::logLiesInTheAccountsDataFolder()
{
    QFETCH(bool, installed);
    QFETCH(bool, school);
    DataLocation::Folders folders;
    folders.appDir = dir.filePath("bin");
    folders.shippedDir = dir.filePath("share");
    folders.accountDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    folders.schoolDir = school ? dir.filePath("school") : QString();
    QDir().mkpath(dir.filePath(installed ? "share/data" : "bin/data"));
    // Opening the file for writing creates an empty bd, which is enough for resolve to find the
    // data folder.
    QFile(dir.filePath(installed ? "share/data/bd" : "bin/data/bd")).open(QIODevice::WriteOnly);

    const QString path = MessageLog::pathFor(DataLocation::resolve(folders));
    // An installed setup logs to the account folder even when a school folder is set; a portable
    // one logs next to its own data/bd.
    QCOMPARE(path,
             installed ? folders.accountDir + "/quelvanto.log"
                       : dir.filePath("bin") + "/data/quelvanto.log");
}

QTEST_GUILESS_MAIN(MessageLogTest)
#include "tst_messagelog.moc"
