/*
 * Runs the qv-makedb tool as a child process and checks the database it writes, both through
 * direct SQLite queries and through the program's own backup check. The slots share m_db and
 * m_hash and run in declaration order. The first slot builds the database, and each later one
 * works on what the one before left behind, so the Pilar row added in
 * keepsADatabaseWithChangesOfItsOwn is what failedScriptLeavesTheOldDatabase expects to find. The
 * last slot builds a second database of its own in a fresh folder.
 */
#include "data/backup.h"
#include "data/migrations.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// The build's database tool: it makes data/bd from the program's migrations and the seed, and
// must never throw away a database that users and teachers have written to.
class MakeDbTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void buildsTheDemoDatabase();
    void rebuildsAnUntouchedDatabase();
    void keepsADatabaseWithChangesOfItsOwn();
    void failedScriptLeavesTheOldDatabase();
    void demoDatabaseHasTheMigratedSchemaAndPassesTheCopyCheck();

private:
    int run(const QStringList &arguments);
    static QVariant scalar(const QString &path, const QString &statement);
    static bool exec(const QString &path, const QString &statement);

    QTemporaryDir m_dir;
    QString m_db;
    QString m_hash;
    const QString m_seed = QStringLiteral(QV_SOURCE_DIR "/content/seed.sql");
};

void MakeDbTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QFile::exists(QV_BUILD_DIR "/tools/qv-makedb"));
}

// Returns the tool's exit code, or -1 if it has not finished within 60 seconds, so a hung tool
// fails the comparison instead of blocking the run.
int MakeDbTest::run(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(QV_BUILD_DIR "/tools/qv-makedb"), arguments);
    if (!tool.waitForFinished(60000))
        return -1;
    return tool.exitCode();
}

// Gives an invalid QVariant when the file cannot be opened or the statement yields no row, so
// toInt() then reads 0.
QVariant MakeDbTest::scalar(const QString &path, const QString &statement)
{
    QVariant result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "probe");
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(statement) && query.next())
                result = query.value(0);
        }
    }
    QSqlDatabase::removeDatabase("probe");
    return result;
}

// Uses the same "probe" connection name and scope rule as scalar, so the two helpers never hold a
// connection at the same time.
bool MakeDbTest::exec(const QString &path, const QString &statement)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "probe");
        db.setDatabaseName(path);
        ok = db.open() && QSqlQuery(db).exec(statement);
    }
    QSqlDatabase::removeDatabase("probe");
    return ok;
}

void MakeDbTest::buildsTheDemoDatabase()
{
    // The database sits in a "data" folder that does not exist yet, so the tool has to create it.
    m_db = m_dir.filePath("data/bd");
    m_hash = m_dir.filePath("bd.sha1");
    QCOMPARE(run({"--keep-changed", m_hash, m_db, m_seed}), 0);
    QVERIFY(scalar(m_db, "SELECT COUNT(*) FROM letter").toInt() >= 29);
    QVERIFY(QFile::exists(m_hash));
    // The tool must leave no partial file next to the finished database.
    QVERIFY(!QFile::exists(m_db + ".part"));
}

void MakeDbTest::rebuildsAnUntouchedDatabase()
{
    QVERIFY(QFile::exists(m_db));
    const QDateTime before = QFileInfo(m_db).lastModified();
    // Waits so the file's modification time can differ measurably after the second run.
    QTest::qWait(20);
    QCOMPARE(run({"--keep-changed", m_hash, m_db, m_seed}), 0);
    QVERIFY(QFileInfo(m_db).lastModified() > before);
    // Zero here shows that the later count of 1 comes from the insert alone.
    QCOMPARE(scalar(m_db, "SELECT COUNT(*) FROM user WHERE name = 'Pilar'").toInt(), 0);
}

void MakeDbTest::keepsADatabaseWithChangesOfItsOwn()
{
    // Writing a row makes the file differ from what the tool last recorded in m_hash, so the tool
    // must keep it rather than rebuild it.
    QVERIFY(exec(m_db, "INSERT INTO user (name) VALUES ('Pilar')"));
    QCOMPARE(run({"--keep-changed", m_hash, m_db, m_seed}), 0);
    QCOMPARE(scalar(m_db, "SELECT COUNT(*) FROM user WHERE name = 'Pilar'").toInt(), 1);

    // A database the build never made (no record of it) is kept as well.
    QFile::remove(m_hash);
    QCOMPARE(run({"--keep-changed", m_hash, m_db, m_seed}), 0);
    QCOMPARE(scalar(m_db, "SELECT COUNT(*) FROM user WHERE name = 'Pilar'").toInt(), 1);
}

void MakeDbTest::failedScriptLeavesTheOldDatabase()
{
    const QString broken = m_dir.filePath("broken.sql");
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("INSERT INTO nowhere VALUES (1);\n");
    file.close();
    // Runs without --keep-changed and inserts into a table that does not exist, so the tool has to
    // fail. The Pilar row still being there shows the old file was not replaced.
    QVERIFY(run({m_db, broken}) != 0);
    QCOMPARE(scalar(m_db, "SELECT COUNT(*) FROM user WHERE name = 'Pilar'").toInt(), 1);
    QVERIFY(!QFile::exists(m_db + ".part"));
}

void MakeDbTest::demoDatabaseHasTheMigratedSchemaAndPassesTheCopyCheck()
{
    QTemporaryDir place;
    const QString db = place.filePath("bd");
    // Builds into a temporary folder of its own, so the shared m_db is not touched.
    QCOMPARE(run({db, m_seed}), 0);
    QCOMPARE(scalar(db, "PRAGMA user_version").toInt(), Migrations::currentVersion);
    // A restore compares a copy's schema with the one the steps make: the demo's is that one.
    QVERIFY(QDir().mkpath(place.filePath("media/Espanol/Letras")));
    const Backup::Result made = Backup::create(place.path(), db, place.filePath("media/Espanol"));
    QVERIFY2(made.ok, qPrintable(made.error));
    // An empty string from checkCopy means the copy passed.
    QCOMPARE(Backup::checkCopy(made.folder, "Espanol"), QString());
    // Ids of deleted rows are never handed out again.
    QCOMPARE(
        scalar(db, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_sequence'").toInt(), 1);
}

QTEST_GUILESS_MAIN(MakeDbTest)
#include "tst_makedb.moc"
