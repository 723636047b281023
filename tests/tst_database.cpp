/*
 * Tests how Database opens the program's SQLite file and guards writes to it: a good file, a
 * missing file, junk files, read-only files, locked or busy files, a full disk, and two writers at
 * once. The same binary also serves as a helper process. main checks its arguments and, for
 * --probe, --write or --hold, runs one small routine and exits with a code the tests compare;
 * otherwise it runs the QTest slots. Tests that need a second copy of the program start this
 * executable through QProcess, so locks and commits come from a real separate process. Most tests
 * build a fresh demo database in a QTemporaryDir and then use the default Qt SQL connection.
 */
#include "testdatabase.h"

#include "data/database.h"
#include "demodatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "data/sql.h"
#include <unistd.h>

// Run as "tst_database --probe PATH" the binary only reports whether PATH opens as usable;
// the read-only case runs it as an unprivileged user, since root may write any file.
static int probe(const QString &path)
{
    Database database(path);
    // Each state maps to a distinct exit code. readOnlyFileOpensReadOnly expects 2 while the file
    // is read-only and 0 once it is writable again.
    switch (database.state()) {
    case Database::State::Ready:
        return 0;
    case Database::State::Broken:
        return 1;
    case Database::State::ReadOnly:
        return 2;
    case Database::State::Busy:
        return 3;
    case Database::State::DiskFull:
        return 4;
    }
    // Reached only if the state is none of the listed enumerators; it reports the same code as
    // Broken.
    return 1;
}

// "tst_database --write PATH NAME COUNT": adds COUNT users, each with three settings in one
// transaction, as a second copy of the program would while the first one writes too.
static int writeUsers(const QString &path, const QString &name, int count)
{
    Database database(path);
    // Exit code 3 means the file could not be opened for writing, so the parent's exit-code check
    // fails before any row is added.
    if (database.state() != Database::State::Ready)
        return 3;
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        Sql::Transaction transaction;
        // The && chain skips every later statement once one fails, so a failed user leaves its
        // settings unwritten and the iteration counts as failed.
        bool ok = transaction.isActive()
            && Sql::write("INSERT INTO user (name) VALUES (:name)",
                          {{":name", name + QString::number(i)}});
        for (int k = 0; k < 3; ++k)
            ok = ok
                && Sql::write("INSERT INTO config (key, data, id_user, id_language) VALUES "
                              "('letter', :data, (SELECT MAX(id) FROM user), 1)",
                              {{":data", k}});
        if (!(ok && transaction.commit()))
            ++failed;
    }
    // Exit code 4 reports that at least one of the COUNT transactions did not commit. For example,
    // with COUNT 400 the names run from name0 to name399.
    return failed == 0 ? 0 : 4;
}

// "tst_database --hold PATH MS": holds the write lock for MS milliseconds.
static int holdLock(const QString &path, int milliseconds)
{
    Database database(path);
    QSqlQuery query;
    // BEGIN IMMEDIATE takes SQLite's write lock at once, on the default connection opened above.
    // Exit code 3 means the lock could not be taken.
    if (!query.exec("BEGIN IMMEDIATE"))
        return 3;
    // The parent waits for this line, so it only goes on after the lock is really held.
    QTextStream(stdout) << "locked" << Qt::endl;
    QThread::msleep(milliseconds);
    query.exec("ROLLBACK");
    return 0;
}

class TestDatabaseOpen : public QObject
{
    Q_OBJECT

private slots:
    void programDatabaseIsUsable();
    void missingFileIsRejectedAndNotCreated();
    void junkFilesAreRejected_data();
    void junkFilesAreRejected();
    void readOnlyFileOpensReadOnly();
    void readOnlyOpenIsReadableAndSaysWhyWritesFail();
    void databaseLockedAtStartIsNotBroken();
    void startingWhileAnotherCopyCommitsIsNotBroken();
    void exclusiveLockAtStartIsBusyNotBroken();
    void fullDiskAtStartIsNotReadOnly();
    void lockedWriteWaitsThenFailsWholeWithItsReason();
    void twoProcessesWritingNeverCorruptTheDatabase();
    void reopeningKeepsOneDefaultConnection();

private:
    // Returns -1 if the query fails or yields no row, so a failed count never equals an expected
    // number.
    static int countRows(const QString &table)
    {
        QSqlQuery query;
        return query.exec("SELECT COUNT(*) FROM " + table) && query.next() ? query.value(0).toInt()
                                                                           : -1;
    }
    QString makeProgramDatabase(const QString &dir)
    {
        // Each test gets its own demo database named bd in a temporary directory.
        const QString path = dir + "/bd";
        DemoDatabase::create(path);
        return path;
    }
};

void TestDatabaseOpen::programDatabaseIsUsable()
{
    QTemporaryDir dir;
    const QString path = makeProgramDatabase(dir.path());
    Database database(path);
    QVERIFY(database.isUsable());
    QSqlQuery query;
    // A successful insert shows the connection is open for writing, not just for reading.
    QVERIFY(query.exec("INSERT INTO language (name) VALUES ('X')"));
}

void TestDatabaseOpen::missingFileIsRejectedAndNotCreated()
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/data/bd";
    Database database(path);
    QVERIFY(!database.isUsable());
    // Opening must not create the file or its missing data folder.
    QVERIFY(!QFileInfo::exists(path));
    // Statements fail instead of writing into some other file.
    QSqlQuery query;
    QVERIFY(!query.exec("SELECT id FROM user"));
}

void TestDatabaseOpen::junkFilesAreRejected_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("sqlite");
    QTest::newRow("text file") << QByteArray("this is not a database\n") << false;
    QTest::newRow("empty file") << QByteArray() << false;
    // This row ignores content; it builds a valid SQLite file that lacks the program's tables.
    QTest::newRow("other SQLite database") << QByteArray() << true;
}

void TestDatabaseOpen::junkFilesAreRejected()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, sqlite);
    QTemporaryDir dir;
    const QString path = dir.path() + "/bd";
    if (sqlite) {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
        other.setDatabaseName(path);
        QVERIFY(other.open());
        QSqlQuery(other).exec("CREATE TABLE something (id INTEGER)");
        other.close();
        // The handle is dropped before removeDatabase, because Qt warns while a connection is
        // still in use.
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("other");
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // The bytes are captured before opening, so the final compare proves a rejected file is left
    // untouched.
    const QByteArray before = [&] {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    Database database(path);
    QVERIFY(!database.isUsable());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

void TestDatabaseOpen::readOnlyOpenIsReadableAndSaysWhyWritesFail()
{
    QTemporaryDir dir;
    const QString path = makeProgramDatabase(dir.path());
    {
        // A writable open adds a row, and the scope ends before the read-only reopen.
        Database database(path);
        QVERIFY(Sql::write("INSERT INTO user (name) VALUES ('Ana')", {}));
    }
    QCOMPARE(Database::openDefault(path, Database::Access::ReadOnly), Database::State::ReadOnly);
    QVERIFY(Database::isReadOnly());
    QCOMPARE(QSqlDatabase::database().isOpen(), true);
    QSqlQuery query;
    QVERIFY(query.exec("SELECT name FROM user") && query.next());
    QCOMPARE(query.value(0).toString(), QString("Ana"));
    // The write is refused, and writeFailureText gives the read-only message.
    QVERIFY(!Sql::write("INSERT INTO user (name) VALUES ('Luis')", {}));
    QCOMPARE(Database::writeFailureText(),
             QString("La base de datos es de solo lectura: los cambios no se guardarán."));
}

void TestDatabaseOpen::databaseLockedAtStartIsNotBroken()
{
    QTemporaryDir dir;
    const QString path = makeProgramDatabase(dir.path());
    QProcess holder;
    holder.start(QCoreApplication::applicationFilePath(), {"--hold", path, "3000"});
    QVERIFY(holder.waitForReadyRead(30000));
    // The helper holds a write lock for 3 seconds. Opening is still Ready because that lock does
    // not keep readers out.
    QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));
    QCOMPARE(Database::openDefault(path), Database::State::Ready);
    QVERIFY(holder.waitForFinished(30000));
}

void TestDatabaseOpen::exclusiveLockAtStartIsBusyNotBroken()
{
    QTemporaryDir dir;
    const QString path = makeProgramDatabase(dir.path());
    const int timeout = Database::busyTimeout();
    // A short busy timeout makes the Busy result arrive in about 200 ms instead of waiting out the
    // default.
    Database::setBusyTimeout(200);
    {
        // Another program's exclusive lock keeps even readers out.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
        other.setDatabaseName(path);
        QVERIFY(other.open());
        QSqlQuery lock(other);
        QVERIFY(lock.exec("BEGIN EXCLUSIVE"));
        // A row is written while the exclusive transaction is open, so the lock is in use before
        // the open is tried.
        QVERIFY(lock.exec("UPDATE user SET name = name"));
        QCOMPARE(Database::openDefault(path), Database::State::Busy);
        QVERIFY(!Database::busyText().isEmpty());
        lock.exec("ROLLBACK");
        other.close();
    }
    QSqlDatabase::removeDatabase("other");
    // Once it is let go, the same file opens as ever.
    QCOMPARE(Database::openDefault(path), Database::State::Ready);
    Database::setBusyTimeout(timeout);
}

void TestDatabaseOpen::fullDiskAtStartIsNotReadOnly()
{
    QTemporaryDir dir;
    const QString disk = dir.path() + "/disco";
    QDir().mkpath(disk);
    // Mounting needs privileges, so the test is skipped where the mount command fails.
    if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=1m", "tmpfs", disk}) != 0)
        QSKIP("a small file system cannot be mounted here");
    const QString path = makeProgramDatabase(disk);
    // Fill what is left.
    QFile filler(disk + "/relleno");
    QVERIFY(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    // Writes 4096-byte blocks until a write or flush falls short, leaving the 1 MiB file system
    // with no free space.
    while (filler.write(block) == block.size() && filler.flush()) { }
    filler.close();
    const Database::State state = Database::openDefault(path);
    // State and text are captured before the close and unmount, and compared only after them. A
    // failed compare returns at once, so this order keeps the mount from being left behind.
    const QString text = Database::readOnlyText();
    QSqlDatabase::database().close();
    // -l detaches the file system even if something still holds it open.
    QProcess::execute("umount", {"-l", disk});
    QCOMPARE(state, Database::State::DiskFull);
    QVERIFY(Database::isReadOnly());
    QVERIFY2(text.contains("disco está lleno"), qPrintable(text));
}

void TestDatabaseOpen::startingWhileAnotherCopyCommitsIsNotBroken()
{
    QTemporaryDir dir;
    const QString path = makeProgramDatabase(dir.path());
    QProcess writer;
    writer.start(QCoreApplication::applicationFilePath(), {"--write", path, "w", "400"});
    QVERIFY(writer.waitForStarted());
    // Each commit keeps readers out for a moment; a start that falls into one must wait.
    int starts = 0;
    // Opens are repeated while the writer's 400 commits run, with at most 200 opens. Every one of
    // them must be Ready.
    while (writer.state() != QProcess::NotRunning && starts < 200) {
        QCOMPARE(Database::openDefault(path), Database::State::Ready);
        ++starts;
    }
    QVERIFY(writer.waitForFinished(120000));
    QCOMPARE(writer.exitCode(), 0);
}

void TestDatabaseOpen::lockedWriteWaitsThenFailsWholeWithItsReason()
{
    QTemporaryDir dir;
    const QString path = makeProgramDatabase(dir.path());
    QCOMPARE(Database::openDefault(path), Database::State::Ready);
    // 300 ms is far shorter than the 4000 ms hold, so the transaction gives up while the lock is
    // still held.
    Database::setBusyTimeout(300);
    QProcess holder;
    holder.start(QCoreApplication::applicationFilePath(), {"--hold", path, "4000"});
    QVERIFY(holder.waitForReadyRead(30000));
    {
        Sql::Transaction transaction;
        // The transaction cannot start under the foreign lock, and the write that follows fails
        // too.
        QVERIFY(!transaction.isActive());
        QVERIFY(!Sql::write("INSERT INTO user (name) VALUES ('Ana')", {}));
    }
    QVERIFY(Database::writeFailureText().startsWith("La base de datos está ocupada"));
    QVERIFY(holder.waitForFinished(30000));
    // After the holder exits, the longer timeout lets the count run, and zero rows shows nothing
    // was partly written.
    Database::setBusyTimeout(5000);
    QCOMPARE(TestDatabaseOpen::countRows("user"), 0);
}

void TestDatabaseOpen::twoProcessesWritingNeverCorruptTheDatabase()
{
    QTemporaryDir dir;
    const QString path = makeProgramDatabase(dir.path());
    QProcess first;
    QProcess second;
    first.start(QCoreApplication::applicationFilePath(), {"--write", path, "a", "150"});
    second.start(QCoreApplication::applicationFilePath(), {"--write", path, "b", "150"});
    QVERIFY(first.waitForFinished(120000));
    QVERIFY(second.waitForFinished(120000));
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(second.exitCode(), 0);
    // Each helper adds 150 users with 3 settings each, giving 300 users and 900 settings in total.
    QCOMPARE(Database::openDefault(path), Database::State::Ready);
    QSqlQuery query;
    QVERIFY(query.exec("PRAGMA integrity_check") && query.next());
    // SQLite's integrity_check returns the single row ok for an undamaged file.
    QCOMPARE(query.value(0).toString(), QString("ok"));
    QCOMPARE(countRows("user"), 300);
    QCOMPARE(countRows("config"), 900);
    // Every user has exactly its own three settings: no transaction was interleaved.
    QVERIFY(query.exec("SELECT COUNT(*) FROM user u WHERE (SELECT COUNT(*) FROM config c "
                       "WHERE c.id_user = u.id) <> 3")
            && query.next());
    QCOMPARE(query.value(0).toInt(), 0);
}

void TestDatabaseOpen::readOnlyFileOpensReadOnly()
{
    QTemporaryDir dir;
    const QString path = makeProgramDatabase(dir.path());
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // A non-root user cannot write a file with only read bits set, so it can check the state
    // directly.
    if (geteuid() != 0) {
        Database database(path);
        QCOMPARE(database.state(), Database::State::ReadOnly);
        return;
    }
    // Root writes any file, so look through the eyes of "nobody".
    QFile::setPermissions(dir.path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                              | QFile::ExeOther);
    QProcess process;
    process.start("setpriv",
                  {"--reuid=65534", "--regid=65534", "--clear-groups",
                   QCoreApplication::applicationFilePath(), "--probe", path});
    if (!process.waitForStarted())
        QSKIP("setpriv is not available to drop root privileges");
    QVERIFY(process.waitForFinished(30000));
    // 126 and 127 are the usual exit codes for a program that could not be executed or found, so
    // the test is skipped rather than failed.
    if (process.exitCode() == 126 || process.exitCode() == 127)
        QSKIP("the test binary cannot be run as an unprivileged user from this folder");
    // Exit code 2 is the ReadOnly code reported by probe.
    QCOMPARE(process.exitCode(), 2);

    // The same file made writable again is accepted by that user.
    QFile::setPermissions(
        path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther);
    QFile::setPermissions(dir.path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                              | QFile::WriteOther | QFile::ExeOther);
    process.start("setpriv",
                  {"--reuid=65534", "--regid=65534", "--clear-groups",
                   QCoreApplication::applicationFilePath(), "--probe", path});
    QVERIFY(process.waitForFinished(30000));
    // With the file and the directory writable by others, probe reports Ready (exit code 0).
    QCOMPARE(process.exitCode(), 0);
}

void TestDatabaseOpen::reopeningKeepsOneDefaultConnection()
{
    QTemporaryDir dir;
    const QString path = makeProgramDatabase(dir.path());
    {
        Database first(dir.path() + "/missing");
        // The failed open on a missing path is destroyed before the second one, checking that it
        // leaves no stale connection behind.
        QVERIFY(!first.isUsable());
    }
    Database second(path);
    QVERIFY(second.isUsable());
    // Exactly one connection carries the default name, and it is the open one.
    QCOMPARE(QSqlDatabase::connectionNames().count(QSqlDatabase::defaultConnection), 1);
    QVERIFY(QSqlDatabase::database().isOpen());
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Each helper mode needs its exact argument count. QByteArray::toInt returns 0 for text that
    // is not a number, which means no users or no hold time.
    if (argc == 3 && QByteArray(argv[1]) == "--probe")
        return probe(QString::fromLocal8Bit(argv[2]));
    if (argc == 5 && QByteArray(argv[1]) == "--write")
        return writeUsers(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                          QByteArray(argv[4]).toInt());
    if (argc == 4 && QByteArray(argv[1]) == "--hold")
        return holdLock(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    TestDatabaseOpen test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_database.moc"
