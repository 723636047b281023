/*
 * Tests the program's storage layer on both a SQLite file and a PostgreSQL cluster that PgCluster
 * starts once for the whole run. Server tests and server rows skip with the cluster's reason when
 * it did not start. Each store comes from openStore, which counts through fresh names, so no test
 * sees another test's data. System settings are redirected into a temporary folder, and cleanup
 * clears them after every test so a school service cannot leak into the next one. main also serves
 * as the child process of the migration race, chosen by an environment variable.
 */
#include "pgcluster.h"

#include "app/teacherreset.h"
#include "data/attemptstore.h"
#include "data/backup.h"
#include "data/category.h"
#include "data/changelog.h"
#include "data/config.h"
#include "data/database.h"
#include "data/dialect.h"
#include "data/itemresult.h"
#include "data/language.h"
#include "data/letter.h"
#include "data/migrations.h"
#include "data/progressreport.h"
#include "data/review.h"
#include "data/serverlogin.h"
#include "data/sql.h"
#include "data/teacher.h"
#include "data/teachersession.h"
#include "data/user.h"
#include "data/word.h"
#include "data/wordsave.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Environment variable whose presence makes main run migrateAsChild instead of the tests; its
// value is the service the child opens.
const char *childService = "QV_TEST_MIGRATE_SERVICE";

// The child of twoProcessesMigrateOnce: opens the service and says what its migration did.
int migrateAsChild(const QString &service)
{
    // The child is its own process, so the default connection is its only one; connect_timeout
    // keeps it from hanging when the server cannot be reached.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"));
    db.setConnectOptions("service=" + service + ";connect_timeout=5");
    // Exit code 2 marks a connection failure and 1 a failed migration; the parent accepts only 0.
    if (!db.open())
        return 2;
    QString error;
    const Migrations::Result result = Migrations::upgradeServer(db, &error);
    // The parent parses stdout as one integer and compares it with Result values, so nothing else
    // may be printed here.
    QTextStream(stdout) << int(result) << Qt::endl;
    return result == Migrations::Result::Failed ? 1 : 0;
}

// Returns the first column of the first row on the default connection, or an invalid QVariant when
// the statement fails or returns no row, so toInt gives 0 and toString gives an empty string in
// those cases.
QVariant scalar(const QString &statement)
{
    QSqlQuery query;
    return query.exec(statement) && query.next() ? query.value(0) : QVariant();
}

// Gives the new row's id, or 0 when Sql::insert fails, so callers check the result with > 0.
int insertRow(const QString &statement, std::initializer_list<Sql::Binding> bindings)
{
    int id = 0;
    return Sql::insert(statement, bindings, &id) ? id : 0;
}

} // namespace

// QtTest fixture: each private slot is run by QTest::qExec, and each *_data slot fills the rows of
// the test with the same name.
class TestServer : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests and starts the cluster whose availability decides every later
    // skip.
    void initTestCase();
    // Runs after each test function and after each data row.
    void cleanup();

    void emptyServerIsMigratedToCurrentVersion();
    void twoProcessesMigrateOnce();
    void newerSchemaOpensReadOnly();
    void olderServerRecordGetsOutcomesAndDueOnlyReview();
    void serverThatCannotBeUsedSaysWhy_data();
    void serverThatCannotBeUsedSaysWhy();
    void withoutServerSettingTheFileIsUsed();
    void backupOfAServerHoldsTheServersData();

    void drawsFollowWordsAndLinks_data();
    void drawsFollowWordsAndLinks();
    void newUserIdPassesEveryRecord_data();
    void newUserIdPassesEveryRecord();
    void answersMoveReviewBoxes_data();
    void answersMoveReviewBoxes();
    void progressReportSumsTheRecord_data();
    void progressReportSumsTheRecord();
    void teacherNamesIgnoreCase_data();
    void teacherNamesIgnoreCase();
    void recoveryLeavesOtherPcsSaves_data();
    void recoveryLeavesOtherPcsSaves();

    void schoolRolesKeepTheClassroomToTheRecord();
    void teacherLoginOpensTheToolsOnItsOwnConnection();

private:
    // A database of the school's roles (content/server/roles.sql), owned by the owner role,
    // with the services of IT ("<name>-it"), of a classroom PC ("<name>") and logins of each.
    bool setUpSchool(const QString &name);
    // A fresh store of the row's kind, migrated by the program and opened as the default
    // connection: a SQLite file made from the seven plain tables, or an empty server database.
    bool openStore(const QString &kind);
    // Writes the system-scope settings the program reads to choose its store: an empty service
    // clears them, which sends it back to its SQLite file, and any other value names a PostgreSQL
    // service.
    void writeSchoolSettings(const QString &service);

    // Started once in initTestCase; the databases, services and roles made on it stay for the rest
    // of the run.
    PgCluster m_cluster;
    // True only when the cluster started; each server test and server data row skips otherwise.
    bool m_server = false;
    // Set once setUpSchool has run the roles script and made the three logins, so later schools
    // only add a database and two services.
    bool m_roles = false;
    // Holds the redirected settings, the SQLite stores and the service file of the
    // unreachable-server row.
    QTemporaryDir m_dir;
    // Shared counter that keeps every database, connection and file name new across the run;
    // newerSchemaOpensReadOnly rebuilds the last store's name from it.
    int m_databases = 0;
};

void TestServer::initTestCase()
{
    // Everything below writes into this folder, so an invalid one must stop the run.
    QVERIFY(m_dir.isValid());
    // Must come before any QSettings of system scope is built, so neither the tests nor the
    // program touch the machine's real settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, m_dir.path() + "/xdg");
    // A cluster that fails to start is no failure: its reason is logged once here and repeated by
    // each skip.
    m_server = m_cluster.start();
    if (!m_server)
        qWarning("PostgreSQL tests skipped: %s", qPrintable(m_cluster.skipReason()));
}

void TestServer::cleanup()
{
    // Clearing after every test keeps a service written by one test from sending the next test's
    // openDefault to a server.
    writeSchoolSettings(QString());
    // Passing false fetches the handle without opening it; closing releases the file or server so
    // the next store can take the default connection.
    if (QSqlDatabase::contains(QSqlDatabase::defaultConnection))
        QSqlDatabase::database(QSqlDatabase::defaultConnection, false).close();
}

void TestServer::writeSchoolSettings(const QString &service)
{
    QSettings settings(QSettings::SystemScope, QStringLiteral("Quelvanto"),
                       QStringLiteral("quelvanto"));
    // clear also removes keys written directly, as withoutServerSettingTheFileIsUsed does.
    settings.clear();
    if (!service.isEmpty()) {
        settings.setValue(QStringLiteral("Database/Driver"), QStringLiteral("QPSQL"));
        settings.setValue(QStringLiteral("Database/Service"), service);
    }
    // Flushed now so the program's own QSettings object, built separately, reads the new values.
    settings.sync();
}

bool TestServer::openStore(const QString &kind)
{
    // The counter is bumped before use, so the third store of the run is named "store3".
    const QString name = QStringLiteral("store%1").arg(++m_databases);
    if (kind == QLatin1String("server")) {
        // A new empty database with a service of the same name; openServer must migrate it from
        // nothing to Ready.
        if (!m_cluster.createDatabase(name) || !m_cluster.addService(name, name))
            return false;
        return Database::openServer(name) == Database::State::Ready;
    }
    const QString path = m_dir.path() + "/" + name;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        bool ok = db.open();
        QSqlQuery query(db);
        // Once one statement fails, ok stays false and the remaining statements are not run.
        for (const QString &statement : Migrations::baseTables())
            ok = ok && query.exec(statement);
        db.close();
        if (!ok)
            return false;
    }
    // The helper connection is dropped so the file is opened, and migrated, only through
    // openDefault.
    QSqlDatabase::removeDatabase(name);
    return Database::openDefault(path) == Database::State::Ready;
}

void TestServer::emptyServerIsMigratedToCurrentVersion()
{
    if (!m_server)
        QSKIP(qPrintable(m_cluster.skipReason()));
    QVERIFY(m_cluster.createDatabase("school"));
    QVERIFY(m_cluster.addService("school", "school"));
    writeSchoolSettings("school");
    // The path is not looked at when the school's file names a server.
    QCOMPARE(Database::openDefault(m_dir.path() + "/no-such-file"), Database::State::Ready);
    QVERIFY(Database::isServer());
    // Only openDefault with a server setting could leave this path unused; a SQLite open would
    // have created the file.
    QVERIFY(!QFile::exists(m_dir.path() + "/no-such-file"));
    QSqlDatabase db = QSqlDatabase::database();
    QCOMPARE(Migrations::version(db), Migrations::currentVersion);
    // One row per applied version, version 0 included, so with currentVersion 5 there would be 6
    // rows.
    QCOMPARE(scalar("SELECT count(*) FROM schema_version").toInt(), Migrations::currentVersion + 1);
    // The program's required tables plus tables made by later steps; each missing name is printed.
    for (const QString &table : Database::requiredTables()
             + QStringList {"attempt", "review_box", "letter_x_category", "word_slot", "teacher"})
        QVERIFY2(Sql::hasTable(table), qPrintable(table));
    // A second start finds nothing to do.
    QCOMPARE(Database::openDefault(QString()), Database::State::Ready);
    // The same count as before shows that the second open applied no step again.
    QCOMPARE(scalar("SELECT count(*) FROM schema_version").toInt(), Migrations::currentVersion + 1);
}

void TestServer::twoProcessesMigrateOnce()
{
    if (!m_server)
        QSKIP(qPrintable(m_cluster.skipReason()));
    QVERIFY(m_cluster.createDatabase("race"));
    QVERIFY(m_cluster.addService("race", "race"));
    // Both children start before either is waited on, so their migrations of the same empty
    // database overlap.
    std::unique_ptr<QProcess> children[2];
    for (auto &child : children) {
        child = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Makes the child's main run migrateAsChild on the "race" service instead of the tests.
        environment.insert(childService, "race");
        child->setProcessEnvironment(environment);
        // The child is this same test binary, started without arguments.
        child->start(QCoreApplication::applicationFilePath(), QStringList());
    }
    QList<int> results;
    for (auto &child : children) {
        // Each child gets 60 seconds; a nonzero exit means its connection or migration failed.
        QVERIFY(child->waitForFinished(60000));
        QCOMPARE(child->exitCode(), 0);
        results << QString::fromLatin1(child->readAllStandardOutput()).trimmed().toInt();
    }
    // Sorting removes which child won from the check; the expected list relies on UpToDate's value
    // being below Upgraded.
    std::sort(results.begin(), results.end());
    QCOMPARE(results,
             QList<int>({int(Migrations::Result::UpToDate), int(Migrations::Result::Upgraded)}));
    QCOMPARE(Database::openServer("race"), Database::State::Ready);
    // Checks in one query that no version was recorded twice and that every version is there.
    QCOMPARE(scalar("SELECT count(DISTINCT version) = count(*) AND count(*) = "
                    + QString::number(Migrations::currentVersion + 1) + " FROM schema_version")
                 .toBool(),
             true);
}

void TestServer::olderServerRecordGetsOutcomesAndDueOnlyReview()
{
    if (!m_server)
        QSKIP(qPrintable(m_cluster.skipReason()));
    // A school's server left at the step before the outcomes, with a record already in it.
    int before = 0;
    // Finds the last step before the one whose statements add the outcome column: if step 4 adds
    // it, the loop stops with before at 3.
    while (before < Migrations::currentVersion
           && !Dialect::serverStep(before + 1).join(' ').contains("ADD COLUMN outcome"))
        ++before;
    // Reaching currentVersion would mean no step adds the column, and the scenario could not be
    // built.
    QVERIFY(before < Migrations::currentVersion);
    QVERIFY(m_cluster.createDatabase("older"));
    QVERIFY(m_cluster.addService("older", "older"));
    // Builds the database by hand to the state the program reaches after step before, without
    // running the program.
    QStringList statements = {"CREATE TABLE " + Dialect::serverVersionTable()
                              + " (version integer PRIMARY KEY, applied_at timestamptz NOT NULL "
                                "DEFAULT now())"};
    statements << Dialect::serverBaseTables();
    for (int step = 1; step <= before; ++step)
        statements << Dialect::serverStep(step);
    // Versions 0 through before are recorded so the program starts its migration at step before +
    // 1.
    for (int version = 0; version <= before; ++version)
        statements << QString("INSERT INTO %1 (version) VALUES (%2)")
                          .arg(Dialect::serverVersionTable())
                          .arg(version);
    // Rows in the shape before outcomes; the migration must derive one outcome per row, and the
    // expected list follows these rows in id order.
    statements << "INSERT INTO attempt (id_user, id_word, id_letter, activity, finished_at, "
                  "wrong_answers, revealed, media) VALUES "
                  "(1, 5, 2, 20, '2025-01-01T10:00:00', NULL, NULL, 'sign'), "
                  "(1, 5, 2, 21, '2025-01-02T10:00:00', 1, 0, 'sign'), "
                  "(1, 6, 2, 21, '2025-01-02T11:00:00', 0, 0, ''), "
                  "(1, 6, 2, 21, '2025-01-02T12:00:00', 3, 1, 'hands'), "
                  "(1, 7, 2, 21, '2025-01-02T13:00:00', 0, 0, 'lips')";
    for (const QString &statement : statements)
        QVERIFY2(m_cluster.exec("older", statement), qPrintable(m_cluster.skipReason()));

    QCOMPARE(Database::openServer("older"), Database::State::Ready);
    QCOMPARE(Migrations::version(QSqlDatabase::database()), Migrations::currentVersion);
    // Activity 20 gives seen, one wrong answer gives right-after-help, a row with empty media
    // gives left, revealed gives revealed, and a clean answer gives right.
    QCOMPARE(scalar("SELECT string_agg(outcome, ',' ORDER BY id) FROM attempt").toString(),
             "seen,right-after-help,left,revealed,right");
    // Only the words with a help or reveal get a box: both last tried on 2025-01-02, so both are
    // due on 2025-01-03, while word 7, only right, gets none.
    QCOMPARE(scalar("SELECT string_agg(id_word || ' ' || box || ' ' || due_on, ',' ORDER BY "
                    "id_word) FROM review_box")
                 .toString(),
             "5 1 2025-01-03,6 1 2025-01-03");

    // Right before the word is due: nothing moves; right when due: one box up; left: nothing.
    ItemResult result;
    result.activity = 21;
    result.letterId = 2;
    result.wordId = 5;
    result.answered = true;
    // 15:00 on 01-02 is before the 01-03 due date, so the right answer leaves box 1 and its due
    // date as they were.
    result.finishedAt = QDateTime(QDate(2025, 1, 2), QTime(15, 0));
    QVERIFY(AttemptStore::record(1, result));
    QCOMPARE(scalar("SELECT box || ' ' || due_on FROM review_box WHERE id_word = 5").toString(),
             "1 2025-01-03");
    // On the due day a right answer moves word 5 to box 2, due two days later on 01-05.
    result.finishedAt = QDateTime(QDate(2025, 1, 3), QTime(9, 0));
    QVERIFY(AttemptStore::record(1, result));
    QCOMPARE(scalar("SELECT box || ' ' || due_on FROM review_box WHERE id_word = 5").toString(),
             "2 2025-01-05");
    // The ItemResult is reused, so wrongAnswers stays 1 for words 6 and 7 and the earlier fields
    // carry over.
    result.wordId = 6;
    result.answered = false;
    // answered false is recorded as left and leaves word 6's box and date as they were.
    result.wrongAnswers = 1;
    QVERIFY(AttemptStore::record(1, result));
    QCOMPARE(scalar("SELECT box || ' ' || due_on FROM review_box WHERE id_word = 6").toString(),
             "1 2025-01-03");
    // Revealed on a word never missed: box 1, due the next day.
    result.wordId = 7;
    result.answered = true;
    result.revealed = true;
    QVERIFY(AttemptStore::record(1, result));
    // Revealed on 01-03 puts word 7 in box 1 due on 01-04.
    QCOMPARE(scalar("SELECT box || ' ' || due_on FROM review_box WHERE id_word = 7").toString(),
             "1 2025-01-04");
}

void TestServer::newerSchemaOpensReadOnly()
{
    if (!m_server)
        QSKIP(qPrintable(m_cluster.skipReason()));
    QVERIFY(openStore("server"));
    // openStore already bumped the counter, so this is the store just opened.
    const QString name = QStringLiteral("store%1").arg(m_databases);
    // Goes through the cluster's own connection, behind the program's back, to record one version
    // past the newest the program knows.
    QVERIFY(m_cluster.exec(name,
                           QString("INSERT INTO schema_version (version) VALUES (%1)")
                               .arg(Migrations::currentVersion + 1)));
    QCOMPARE(Database::openServer(name), Database::State::ReadOnly);
    QVERIFY(Database::isNewerSchema());
    QVERIFY(Database::isReadOnly());
    // The user-facing text is Spanish, so the check looks for its words about a newer schema.
    QVERIFY(Database::readOnlyText().contains("más nueva"));
    // Even a writer that did not ask first changes nothing.
    User::User user;
    user.name = "Ana";
    // save must fail, and the count that follows shows no row reached the table either.
    QVERIFY(!user.save());
    // user is quoted because it is a reserved word in PostgreSQL.
    QCOMPARE(scalar("SELECT count(*) FROM \"user\"").toInt(), 0);
}

void TestServer::serverThatCannotBeUsedSaysWhy_data()
{
    // running says whether the row needs the cluster, setup is run in a new database, with "-"
    // meaning no database at all, and cause is text that serverError must contain.
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("cause");
    // The unreachable socket folder itself is what the error must name.
    QTest::newRow("no server on the socket") << false << QString() << "/tmp/qv-none";
    QTest::newRow("database of another program") << true << "CREATE TABLE invoices (id integer)"
                                                 << "another program";
    QTest::newRow("no such database") << true << "-"
                                      << "does not exist";
}

void TestServer::serverThatCannotBeUsedSaysWhy()
{
    QFETCH(bool, running);
    QFETCH(QString, setup);
    QFETCH(QString, cause);
    if (running && !m_server)
        QSKIP(qPrintable(m_cluster.skipReason()));
    // Checked for every row, since even the row without a cluster needs the driver to try the
    // connection.
    if (!QSqlDatabase::isDriverAvailable("QPSQL"))
        QSKIP("Qt's QPSQL driver is not installed (libqt6sql6-psql)");
    const QString name = QStringLiteral("broken%1").arg(++m_databases);
    if (!running) {
        // A service entry pointing at a socket folder and port where no server listens;
        // PGSERVICEFILE makes libpq read this file.
        QFile file(m_dir.path() + "/services.conf");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QString("[%1]\nhost=/tmp/qv-none\nport=5\ndbname=x\n").arg(name).toUtf8());
        file.close();
        qputenv("PGSERVICEFILE", QFile::encodeName(file.fileName()));
    } else {
        // A database holding only another program's table, or with "-" a service naming a database
        // that was never created.
        if (setup != "-") {
            QVERIFY(m_cluster.createDatabase(name));
            QVERIFY(m_cluster.exec(name, setup));
        }
        QVERIFY(m_cluster.addService(name, name));
    }
    writeSchoolSettings(name);
    // The empty path shows that the settings alone decide, and that the result is Broken rather
    // than a fallback to a file.
    QCOMPARE(Database::openDefault(QString()), Database::State::Broken);
    QCOMPARE(Database::serverService(), name);
    QVERIFY2(Database::serverError().contains(cause), qPrintable(Database::serverError()));
    // The foreign table still answers, so the failed open left the other program's database as it
    // was.
    if (running && setup != "-")
        QVERIFY(m_cluster.exec(name, "SELECT 1 FROM invoices"));
}

void TestServer::withoutServerSettingTheFileIsUsed()
{
    // Driver set to something else, or no service: the SQLite file as always.
    QSettings settings(QSettings::SystemScope, QStringLiteral("Quelvanto"),
                       QStringLiteral("quelvanto"));
    // A service with a driver other than QPSQL must not count as a server setting.
    settings.setValue(QStringLiteral("Database/Driver"), QStringLiteral("QSQLITE"));
    settings.setValue(QStringLiteral("Database/Service"), QStringLiteral("school"));
    settings.sync();
    QVERIFY(openStore("sqlite"));
    QVERIFY(!Database::isServer());
}

void TestServer::backupOfAServerHoldsTheServersData()
{
    if (!m_server)
        QSKIP(qPrintable(m_cluster.skipReason()));
    QVERIFY(openStore("server"));
    // A row that exists only on the server, so finding it in the copy proves the backup read the
    // server.
    QVERIFY(insertRow("INSERT INTO \"user\" (name) VALUES (:name)", {{":name", "Eva"}}) > 0);
    // The SQLite file beside the program is not the school's data here.
    QTemporaryDir local;
    // A minimal local program tree: an empty bd file and a language media folder.
    QVERIFY(QDir().mkpath(local.path() + "/media/languages/Espanol/Letras"));
    QFile file(local.path() + "/bd");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const Backup::Result made = Backup::create(local.path(), local.path() + "/bd",
                                               local.path() + "/media/languages/Espanol");
    QVERIFY2(made.ok, qPrintable(made.error));
    // An empty string from checkCopy means the copy passed its checks.
    QCOMPARE(Backup::checkCopy(made.folder, "Espanol"), QString());
    // The local file is still empty, so the backup neither wrote into nor replaced it.
    QCOMPARE(QFileInfo(local.path() + "/bd").size(), 0);
    {
        // The copy's bd is opened as SQLite: it must hold the server's row and the current schema
        // step in user_version.
        QSqlDatabase copy = QSqlDatabase::addDatabase("QSQLITE", "copy");
        copy.setDatabaseName(made.folder + "/bd");
        QVERIFY(copy.open());
        QSqlQuery query(copy);
        QVERIFY(query.exec("SELECT name FROM user") && query.next());
        QCOMPARE(query.value(0).toString(), QString("Eva"));
        QVERIFY(query.exec("PRAGMA user_version") && query.next());
        QCOMPARE(query.value(0).toInt(), Migrations::currentVersion);
    }
    // Called after the scope closed the copy, so the connection is no longer in use when it is
    // removed.
    QSqlDatabase::removeDatabase("copy");
}

void TestServer::drawsFollowWordsAndLinks_data()
{
    // The two store kinds; the later *_data slots reuse these rows.
    QTest::addColumn<QString>("store");
    QTest::newRow("sqlite") << "sqlite";
    QTest::newRow("server") << "server";
}

void TestServer::drawsFollowWordsAndLinks()
{
    QFETCH(QString, store);
    if (store == "server" && !m_server)
        QSKIP(qPrintable(m_cluster.skipReason()));
    QVERIFY(openStore(store));
    const int language
        = insertRow("INSERT INTO language (name) VALUES (:name)", {{":name", "Castellano"}});
    QVERIFY(language > 0);
    Language::Language castellano;
    QVERIFY(castellano.loadById(language));
    const int letterId = insertRow("INSERT INTO letter (name, id_language) VALUES (:n, :l)",
                                   {{":n", "M"}, {":l", language}});
    QVERIFY(letterId > 0);
    Letter::Letter letter;
    QVERIFY(letter.loadById(letterId));
    Category::Category animals;
    animals.name = "animales";
    // Linked to the loaded language so the insert can take its language id from it.
    animals.language = &castellano;
    QVERIFY(animals.insert());
    // insert does not hand back the new id, so it is read as the largest id in a store where this
    // is the only category.
    animals.id = scalar("SELECT max(id) FROM category").toInt();

    QList<int> words;
    // Four words under M; all but mesa are linked to animales.
    for (const QString &name : QStringList {"mesa", "mono", "mosca", "mula"}) {
        Word::Word word;
        word.name = word.fullName = name;
        word.letter = &letter;
        QVERIFY(word.save());
        QVERIFY(word.id > 0);
        words << word.id;
        if (name != QLatin1String("mesa")) {
            QVERIFY(word.addCategory(&animals));
            // A repeated link still reports success, and the count of three rows below shows it
            // added none.
            QVERIFY2(word.addCategory(&animals), "a second link is no error");
        }
    }
    QCOMPARE(scalar("SELECT count(*) FROM word_x_category").toInt(), 3);

    Word::Word mono;
    QVERIFY(mono.loadById(words.at(1)));
    // Removing mono and its link leaves mesa, mosca and mula, of which only mosca and mula are
    // animals.
    QVERIFY(mono.removeWithLinks());

    Config::Config config;
    config.language = &castellano;
    config.categoryIds = QString::number(animals.id);
    // The fixed seed makes the 200 draws repeatable, so the sets compared below are the same on
    // every run.
    QRandomGenerator random(7);
    QSet<int> all, filtered;
    for (int i = 0; i < 200; ++i) {
        // The third argument chooses between every word of the letter and only the words in
        // config.categoryIds, as the two expected sets show.
        all << Word::WordList::randomId(&config, letterId, false, random);
        filtered << Word::WordList::randomId(&config, letterId, true, random);
    }
    QCOMPARE(all, QSet<int>({words.at(0), words.at(2), words.at(3)}));
    QCOMPARE(filtered, QSet<int>({words.at(2), words.at(3)}));
    // The positions stay dense after the removal.
    QCOMPARE(scalar("SELECT max(slot) + 1 = count(*) FROM word_slot").toBool(), true);

    Letter::LetterList letters;
    // Letter M holds the animal words, so a filtered random draw must find at least one letter.
    letters.loadRandom(&config, &castellano, true);
    QVERIFY(letters.next());
}

void TestServer::newUserIdPassesEveryRecord_data()
{
    drawsFollowWordsAndLinks_data();
}

void TestServer::newUserIdPassesEveryRecord()
{
    QFETCH(QString, store);
    if (store == "server" && !m_server)
        QSKIP(qPrintable(m_cluster.skipReason()));
    QVERIFY(openStore(store));
    // Settings left by a deleted child must not reach a new one.
    Config::Config config;
    // A config row is left with 7 as its third argument, and the new user below gets 8, so new ids
    // pass ids found in other tables, not only in the user table.
    QVERIFY(config.insert("review-missed", 0, 7));
    User::User ana;
    ana.name = "Ana";
    QVERIFY(ana.save());
    QCOMPARE(ana.id, 8);
    User::User again;
    again.name = "Ana";
    // A second user with the same name gets the existing id 8 and the table keeps one row.
    QVERIFY(again.save());
    QCOMPARE(again.id, 8);
    QCOMPARE(scalar("SELECT count(*) FROM \"user\"").toInt(), 1);
    User::UserList users;
    users.load();
    QVERIFY(users.next());
    // With Record::Remove, removing id 8 deletes its user row.
    QVERIFY(User::UserList::remove(8, User::UserList::Record::Remove));
    QCOMPARE(scalar("SELECT count(*) FROM \"user\"").toInt(), 0);
}

void TestServer::answersMoveReviewBoxes_data()
{
    drawsFollowWordsAndLinks_data();
}

void TestServer::answersMoveReviewBoxes()
{
    QFETCH(QString, store);
    if (store == "server" && !m_server)
        QSKIP(qPrintable(m_cluster.skipReason()));
    QVERIFY(openStore(store));
    ItemResult result;
    result.activity = 21;
    result.letterId = 3;
    result.wordId = 5;
    result.answered = true;
    result.wrongAnswers = 1;
    // One wrong answer puts the word in box 1, due the next day: 03-10 gives 03-11.
    result.finishedAt = QDateTime(QDate(2026, 3, 10), QTime(9, 30));
    QVERIFY(AttemptStore::record(4, result));
    QCOMPARE(scalar("SELECT box || ' ' || due_on FROM review_box").toString(), "1 2026-03-11");
    result.wrongAnswers = 0;
    // A clean answer on the due day moves it to box 2, due two days later: 03-11 gives 03-13.
    result.finishedAt = QDateTime(QDate(2026, 3, 11), QTime(9, 30));
    QVERIFY(AttemptStore::record(4, result));
    QCOMPARE(scalar("SELECT box || ' ' || due_on FROM review_box").toString(), "2 2026-03-13");
    // Presentation items ask nothing and leave the box alone.
    result.activity = 20;
    QVERIFY(AttemptStore::record(4, result));
    // The presentation item is still stored as an attempt, making three.
    QCOMPARE(AttemptStore::countForUser(4), 3);
    QCOMPARE(scalar("SELECT box FROM review_box").toInt(), 2);
    // Counted for the user and letter of these answers: due on 03-13, none due a day earlier.
    QCOMPARE(Review::dueCount(nullptr, 4, 3, false, QDate(2026, 3, 13)), 1);
    QCOMPARE(Review::dueCount(nullptr, 4, 3, false, QDate(2026, 3, 12)), 0);
    // User 4 has attempts but no user row, and is listed from the record alone.
    QCOMPARE(AttemptStore::formerUsers(), QList<int>({4}));
}

void TestServer::progressReportSumsTheRecord_data()
{
    drawsFollowWordsAndLinks_data();
}

void TestServer::progressReportSumsTheRecord()
{
    QFETCH(QString, store);
    if (store == "server" && !m_server)
        QSKIP(qPrintable(m_cluster.skipReason()));
    QVERIFY(openStore(store));
    // Two letters so the word can be practised under one and belong to the other.
    const int m = insertRow("INSERT INTO letter (name, id_language) VALUES ('M', 1)", {});
    const int n = insertRow("INSERT INTO letter (name, id_language) VALUES ('N', 1)", {});
    const int word = insertRow("INSERT INTO word (name, fullName, image, sign, lips, id_letter) "
                               "VALUES ('nube', 'nube', '', '', '', :letter)",
                               {{":letter", n}});
    QVERIFY(m > 0 && n > 0 && word > 0);
    ItemResult result;
    result.wordId = word;
    result.answered = true;
    // The word was under M when first practised, under N since.
    const struct
    {
        int activity, letter, wrong;
        QStringList media;
        QDateTime at;
    } items[] = {
        {21, m, 1, {"sign", "lips"}, QDateTime(QDate(2026, 3, 10), QTime(9, 0))},
        {23, n, 0, {"hands"}, QDateTime(QDate(2026, 3, 11), QTime(9, 0))},
        {20, n, 0, {}, QDateTime(QDate(2026, 3, 11), QTime(9, 5))},
    };
    for (const auto &item : items) {
        result.activity = item.activity;
        result.letterId = item.letter;
        result.wrongAnswers = item.wrong;
        result.media = item.media;
        result.finishedAt = item.at;
        QVERIFY(AttemptStore::record(2, result));
    }
    // Expected sums: the row shows the word's letter now (N), tries counts the two asking items,
    // firstRight the one with no wrong answer, seen the presentation, and lastSeen the latest
    // time.
    ProgressReport report;
    QVERIFY(report.load(2));
    QCOMPARE(report.words.size(), 1);
    const ProgressReport::WordRow &row = report.words.first();
    QCOMPARE(row.word, "nube");
    QCOMPARE(row.letter, "N");
    QCOMPARE(row.tries, 2);
    QCOMPARE(row.firstRight, 1);
    QCOMPARE(row.seen, 1);
    QCOMPARE(row.lastSeen, "2026-03-11 09:05");
    // Attempts fall on two days, and only the second day has an answer right the first time.
    QCOMPARE(report.days.size(), 2);
    QCOMPARE(report.days.at(1).firstRight, 1);
    QStringList supports;
    for (const ProgressReport::SupportRow &support : report.supports)
        supports << QString("%1 %2/%3").arg(support.support).arg(support.needed).arg(support.shown);
    // A support counts as needed in an item with a wrong answer and as shown in every item using
    // it: sign and lips 1/1, hands 0/1.
    QCOMPARE(supports, QStringList({"sign 1/1", "lips 1/1", "hands 0/1"}));
}

void TestServer::teacherNamesIgnoreCase_data()
{
    drawsFollowWordsAndLinks_data();
}

void TestServer::teacherNamesIgnoreCase()
{
    QFETCH(QString, store);
    if (store == "server" && !m_server)
        QSKIP(qPrintable(m_cluster.skipReason()));
    QVERIFY(openStore(store));
    QCOMPARE(Teacher::add("Marta", "secreto123"), Teacher::Result::Done);
    // Names compare without case, so MARTA is the same teacher as Marta.
    QCOMPARE(Teacher::add("MARTA", "otraclave1"), Teacher::Result::NameTaken);
    // verify gives back the stored spelling, whatever case was typed.
    QCOMPARE(Teacher::verify("marta", "secreto123"), "Marta");
    // The third argument is the note that the change log must then carry.
    QCOMPARE(Teacher::setPassword("mArTa", "nuevaclave", "cambio"), Teacher::Result::Done);
    QCOMPARE(Teacher::verify("Marta", "nuevaclave"), "Marta");
    QCOMPARE(Teacher::count(), 1);
    const QList<ChangeLog::Entry> log = ChangeLog::entries();
    QVERIFY(!log.isEmpty());
    QCOMPARE(log.first().what, "cambio");
    QVERIFY(log.first().at.isValid());
}

void TestServer::recoveryLeavesOtherPcsSaves_data()
{
    drawsFollowWordsAndLinks_data();
}

void TestServer::recoveryLeavesOtherPcsSaves()
{
    QFETCH(QString, store);
    if (store == "server" && !m_server)
        QSKIP(qPrintable(m_cluster.skipReason()));
    QVERIFY(openStore(store));
    // A letter row whose id the planted intents name.
    const int letter = insertRow("INSERT INTO letter (name, id_language) VALUES ('A', 1)", {});
    QTemporaryDir media;
    const QString letters = media.path() + "/Letras";
    // Two saves cut short before their commit, each with its new folder and one staged copy:
    // one of this PC's tree, one of another PC's.
    const auto plant = [&](int token, const QString &folder, const QString &tree) {
        QVERIFY(QDir().mkpath(letters + "/A/" + folder));
        QFile staged(letters + QString("/A/%1/.qv-stage-%2-image").arg(folder).arg(token));
        QVERIFY(staged.open(QIODevice::WriteOnly));
        staged.write("x");
        const QString intent
            = QString(R"({"letter": %1, "oldFolder": "", "newFolder": "%2", "stagingFolder": "%2",
                "createdFolder": true, "staged": [{"staging": ".qv-stage-%3-image",
                "final": "foto.png"}], "obsolete": [], "tree": "%4"})")
                  .arg(letter)
                  .arg(folder)
                  .arg(token)
                  .arg(tree);
        QVERIFY(Sql::write("INSERT INTO save_journal (token, letter_folder, committed, intent) "
                           "VALUES (:token, 'A', 0, :intent)",
                           {{":token", token}, {":intent", intent}}));
    };
    // Token 777 belongs to this PC's tree, identified by WordSave::treeId.
    plant(777, "oso", WordSave::treeId(letters));
    // Token 778 names a different tree, as another PC sharing the server would.
    plant(778, "ardilla", "otro-pc:/srv/quelvanto/media/languages/Espanol/Letras");
    // Rolls back every unfinished save it owns: this tree's created folder and journal row must be
    // gone.
    WordSave::recoverAll(letters);
    QVERIFY(!QFileInfo::exists(letters + "/A/oso"));
    QCOMPARE(scalar("SELECT count(*) FROM save_journal WHERE token = 777").toInt(), 0);
    // A SQLite file's journal travels with its media tree: every entry is its own.
    const bool server = store == "server";
    // On the server the other PC's staged file and journal row stay; in a SQLite store both are
    // rolled back too.
    QCOMPARE(QFileInfo::exists(letters + "/A/ardilla/.qv-stage-778-image"), server);
    QCOMPARE(scalar("SELECT count(*) FROM save_journal WHERE token = 778").toInt(), server ? 1 : 0);
}

bool TestServer::setUpSchool(const QString &name)
{
    if (!m_roles) {
        // Twice: IT may run the script again.
        const QString roles = QStringLiteral(QV_SOURCE_DIR "/content/server/roles.sql");
        // Running the script a second time checks that it can be rerun; requirePasswords must
        // succeed first.
        if (!m_cluster.requirePasswords() || !m_cluster.runScript("postgres", roles)
            || !m_cluster.runScript("postgres", roles))
            return false;
        // One login for each school role: IT as the owner role, a classroom PC and a teacher, with
        // fixed passwords used by the tests.
        for (const QString &statement :
             {"CREATE ROLE it_admin LOGIN PASSWORD 'clave-it' IN ROLE " + Dialect::ownerRole(),
              "CREATE ROLE aula LOGIN PASSWORD 'clave-aula' IN ROLE " + Dialect::classroomRole(),
              "CREATE ROLE marta LOGIN PASSWORD 'clave-marta' IN ROLE " + Dialect::teacherRole()}) {
            if (!m_cluster.exec("postgres", statement))
                return false;
        }
        // Set only after all steps succeed, so a failed attempt is tried again by the next call.
        m_roles = true;
    }
    // The database is owned by the owner role; "<name>-it" logs in as IT and "<name>" as the
    // classroom PC.
    return m_cluster.createDatabase(name)
        && m_cluster.exec("postgres",
                          "ALTER DATABASE " + name + " OWNER TO " + Dialect::ownerRole())
        && m_cluster.addService(name + "-it", name, "it_admin", "clave-it")
        && m_cluster.addService(name, name, "aula", "clave-aula");
}

void TestServer::schoolRolesKeepTheClassroomToTheRecord()
{
    if (!m_server)
        QSKIP(qPrintable(m_cluster.skipReason()));
    QVERIFY2(setUpSchool("roles"), qPrintable(m_cluster.skipReason()));
    // A classroom PC first: it may not make the tables, and says who must.
    QCOMPARE(Database::openServer("roles"), Database::State::Broken);
    QVERIFY2(Database::serverError().contains(Dialect::ownerRole()),
             qPrintable(Database::serverError()));
    // IT's login migrates the database, and no table may be owned by anyone but the owner role.
    QCOMPARE(Database::openServer("roles-it"), Database::State::Ready);
    QVERIFY(ServerLogin::hasSchoolRoles());
    QCOMPARE(scalar("SELECT count(*) FROM pg_tables WHERE schemaname = current_schema() AND "
                    "tableowner <> '"
                    + Dialect::ownerRole() + "'")
                 .toInt(),
             0);
    // A table of a later step gets its rights at IT's next start without being named.
    QSqlQuery owner;
    // The table is made as the owner role and named nowhere, so only IT's next start can give it
    // rights.
    QVERIFY(owner.exec("SET ROLE " + Dialect::ownerRole()));
    QVERIFY(owner.exec("CREATE TABLE later_step (id integer)"));
    QVERIFY(owner.exec("RESET ROLE"));
    const int letter = insertRow("INSERT INTO letter (name, id_language) VALUES ('M', 1)", {});
    QVERIFY(letter > 0);
    const int word = insertRow("INSERT INTO word (name, fullName, image, sign, lips, id_letter) "
                               "VALUES ('mesa', 'mesa', '', '', '', :letter)",
                               {{":letter", letter}});
    QVERIFY(word > 0);
    QCOMPARE(Database::openServer("roles-it"), Database::State::Ready);

    // The classroom PC can now open the database IT prepared.
    QCOMPARE(Database::openServer("roles"), Database::State::Ready);
    // No teacher login is open on this connection yet.
    QVERIFY(!ServerLogin::isOpen());
    QCOMPARE(Word::WordList::fullNamesByLetter(letter).size(), 1);
    // The classroom may read the new table, which shows IT's start granted on it.
    QCOMPARE(scalar("SELECT count(*) FROM later_step").toInt(), 0);
    // The server itself refuses what the teacher's tools do.
    const QStringList refused = {
        "INSERT INTO word (name, fullName, id_letter) VALUES ('mono', 'mono', 1)",
        "UPDATE word SET name = 'x'",
        "DELETE FROM letter",
        "INSERT INTO \"user\" (name) VALUES ('Ana')",
        "INSERT INTO config (key, data, id_user, id_language) VALUES ('letter', 1, 1, 1)",
        "INSERT INTO category (name, id_language) VALUES ('animales', 1)",
        "DELETE FROM attempt",
        "SELECT * FROM teacher",
        "SELECT * FROM change_log",
        "INSERT INTO later_step VALUES (1)",
        "CREATE TABLE mine (id integer)",
    };
    // Each statement must fail with PostgreSQL's insufficient-privilege SQLSTATE, not some other
    // error.
    for (const QString &statement : refused) {
        QSqlQuery query;
        QVERIFY2(!query.exec(statement), qPrintable(statement));
        QVERIFY2(query.lastError().nativeErrorCode() == "42501",
                 qPrintable(statement + ": " + query.lastError().text()));
    }
    // A finished item is written, and its trigger moves the review box.
    ItemResult result;
    result.activity = 21;
    result.letterId = letter;
    result.wordId = word;
    result.answered = true;
    result.wrongAnswers = 1;
    result.finishedAt = QDateTime(QDate(2026, 3, 10), QTime(9, 30));
    // The classroom may record attempts, and the trigger gives the same boxes as the store tests:
    // box 1 due the next day, then box 2.
    QVERIFY2(AttemptStore::record(3, result), qPrintable(Sql::lastError().text()));
    QCOMPARE(scalar("SELECT box || ' ' || due_on FROM review_box").toString(), "1 2026-03-11");
    result.wrongAnswers = 0;
    result.finishedAt = QDateTime(QDate(2026, 3, 11), QTime(9, 30));
    QVERIFY(AttemptStore::record(3, result));
    QCOMPARE(scalar("SELECT box FROM review_box").toInt(), 2);

    // A teacher's login writes words.
    QCOMPARE(ServerLogin::open("marta", "clave-marta"), "marta");
    Letter::Letter m;
    QVERIFY(m.loadById(letter));
    Word::Word mono;
    mono.name = mono.fullName = "mono";
    mono.letter = &m;
    QVERIFY2(mono.save(), qPrintable(Sql::lastError().text()));
    ServerLogin::close();
    // mesa from IT plus mono from the teacher.
    QCOMPARE(scalar("SELECT count(*) FROM word").toInt(), 2);
}

void TestServer::teacherLoginOpensTheToolsOnItsOwnConnection()
{
    if (!m_server)
        QSKIP(qPrintable(m_cluster.skipReason()));
    QVERIFY2(setUpSchool("tools"), qPrintable(m_cluster.skipReason()));
    QCOMPARE(Database::openServer("tools-it"), Database::State::Ready);
    const int letter = insertRow("INSERT INTO letter (name, id_language) VALUES ('M', 1)", {});
    QCOMPARE(Database::openServer("tools"), Database::State::Ready);

    TeacherSession session;
    qint64 now = 0;
    // The session takes its time from this counter in milliseconds, so waits end by moving now
    // forward instead of sleeping.
    session.setClock([&now] { return now; });
    // IT makes the teachers: nobody is asked to create the first one.
    QVERIFY(session.hasTeachers());
    // The teachers are the server's logins, so creating the first one is refused.
    QCOMPARE(session.createFirst("Nuevo", "clave-nueva"), Teacher::Result::NotFirst);
    // Only the teacher role's login is listed, not the IT or classroom login.
    QCOMPARE(ServerLogin::teacherLogins(), QStringList({"marta"}));

    // Wrong password, an empty one, and a login that is no teacher's: refused alike, each
    // followed by a longer wait.
    const struct
    {
        const char *name, *password;
    } wrong[] = {{"marta", "clave-mala"}, {"marta", ""}, {"aula", "clave-aula"}, {"nadie", "x"}};
    int failures = 0;
    for (const auto &attempt : wrong) {
        QCOMPARE(session.logIn(attempt.name, attempt.password), TeacherSession::Result::Refused);
        QCOMPARE(session.secondsToWait(), TeacherSession::waitAfter(++failures));
        QVERIFY(!ServerLogin::isOpen());
        QCOMPARE(session.logIn("marta", "clave-marta"), TeacherSession::Result::Waiting);
        // Moves the clock to the end of the wait so the next attempt is taken.
        now += qint64(session.secondsToWait()) * 1000;
    }
    Letter::Letter m;
    QVERIFY(m.loadById(letter));
    // Saves a word inside a change-log entry; commit returns whether the whole change was kept.
    const auto addWord = [&m](const QString &name) {
        Word::Word word;
        word.name = word.fullName = name;
        word.letter = &m;
        ChangeLog::Change change("Palabra agregada: " + name);
        return change.commit(word.save());
    };
    // Without a teacher login the classroom connection may not add words.
    QVERIFY(!addWord("mesa"));

    QCOMPARE(session.logIn("marta", "clave-marta"), TeacherSession::Result::Granted);
    QCOMPARE(session.teacher(), "marta");
    QVERIFY2(addWord("mesa"), qPrintable(Sql::lastError().text()));
    const QList<ChangeLog::Entry> log = ChangeLog::entries();
    // The one saved word gives one entry, carrying the logged-in teacher and the note.
    QCOMPARE(log.size(), 1);
    QCOMPARE(log.first().teacher, "marta");
    QCOMPARE(log.first().what, "Palabra agregada: mesa");

    // The end of the session is the end of the teacher's rights on this PC.
    session.end();
    QVERIFY(!ServerLogin::isOpen());
    // After end the same add is refused by the server with the insufficient-privilege code.
    QVERIFY(!addWord("mono"));
    QCOMPARE(Sql::lastError().nativeErrorCode(), "42501");
    QCOMPARE(scalar("SELECT count(*) FROM word").toInt(), 1);

    // A forgotten password is the IT's to reset: the terminal changes nothing.
    writeSchoolSettings("tools");
    // The same new password typed twice, as the tool would ask for it.
    QString typed = QStringLiteral("otra-clave-1\notra-clave-1\n");
    QString said;
    QTextStream in(&typed);
    QTextStream out(&said);
    // The run fails, points the user to IT and never asks for a new password.
    QCOMPARE(TeacherReset::run(QString(), "marta", in, out), 1);
    QVERIFY2(said.contains("encargado de informática"), qPrintable(said));
    QVERIFY2(!said.contains("Contraseña nueva"), qPrintable(said));
}

int main(int argc, char *argv[])
{
    // Built before the child check, since the child also needs the application object for its SQL
    // connection.
    QCoreApplication app(argc, argv);
    // A child runs only its migration and exits before any test is set up.
    if (qEnvironmentVariableIsSet(childService))
        return migrateAsChild(qEnvironmentVariable(childService));
    TestServer test;
    // Lets QtTest find data files relative to this source file.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_server.moc"
