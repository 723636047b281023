/*
 * Qt Test cases for the child's attempt record kept in an SQLite file. They cover how a plain
 * seven-table file is migrated to the current schema with a byte-for-byte backup, and how
 * AttemptStore and AttemptRecorder write one row per finished item and derive its outcome. They
 * also cover how review boxes move and steer word draws, how per-child supports become config
 * rows, and how ProgressReport sums the record and writes CSV. The code under test and the helper
 * queries here both use the default QSqlDatabase connection, which cleanup closes and resets after
 * every test. Random draws use seeded generators and are checked against statistical tolerances.
 */
#include "testdatabase.h"

#include "activities/attemptrecorder.h"
#include "data/attemptstore.h"
#include "data/config.h"
#include "data/database.h"
#include "data/dialect.h"
#include "data/itemresult.h"
#include "data/language.h"
#include "data/letter.h"
#include "data/migrations.h"
#include "data/progressreport.h"
#include "data/randomdraw.h"
#include "data/review.h"
#include "data/supports.h"
#include "data/user.h"
#include "data/word.h"
#include "demodatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Every row of a table, in id order, each as the text of its values.
QStringList rowsOf(const QString &table)
{
    // Each row becomes one string of its column values joined by '|', so whole tables can be
    // compared with one QCOMPARE; a NULL reads as an empty field.
    QStringList rows;
    QSqlQuery query;
    // On a failed read the list holds a single marker entry instead of being empty, so comparing
    // against a table that does have rows still fails visibly.
    if (!query.exec("SELECT * FROM " + table + " ORDER BY id"))
        return {"cannot read " + table};
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < query.record().count(); ++i)
            values << query.value(i).toString();
        // Rows come out in id order, which keeps the comparison stable across a migration that may
        // rebuild a table.
        rows << values.join('|');
    }
    return rows;
}

// The objects of the open database and the columns of its tables.
QStringList schemaOf()
{
    // Lists every index, table and trigger of the file, sorted by type then name, and appends each
    // table's columns in declared order.
    QStringList objects;
    QSqlQuery query;
    // Names starting with sqlite_ are SQLite's own, such as the sequence table that AUTOINCREMENT
    // creates, and are left out so only the application's objects are compared.
    query.exec("SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY 1, 2");
    while (query.next()) {
        QString entry = query.value(0).toString() + " " + query.value(1).toString();
        if (query.value(0).toString() == "table") {
            QSqlQuery columns;
            columns.exec("PRAGMA table_info(" + query.value(1).toString() + ")");
            QStringList names;
            while (columns.next())
                names << columns.value(1).toString();
            entry += " (" + names.join(',') + ")";
        }
        objects << entry;
    }
    return objects;
}

// Reads the first value of a statement as an int; most count and box checks below go through it.
int scalarInt(const QString &statement)
{
    return TestDatabase::scalar(statement).toInt();
}

// Builds an ItemResult for one letter and word that finished at the given moment.
ItemResult item(int activity, int letterId, int wordId, int wrong, bool revealed,
                const QStringList &media, const QDateTime &finished)
{
    ItemResult result;
    result.activity = activity;
    result.letterId = letterId;
    result.wordId = wordId;
    // Activities 20, 22 and 24 are the presentation items (the data tables call them "seen");
    // every other code counts as answered unless a test clears the flag afterwards.
    result.answered = activity != 20 && activity != 22 && activity != 24;
    result.wrongAnswers = wrong;
    result.revealed = revealed;
    result.media = media;
    // The start is always 20 seconds before the finish, so a finish of 10:15:30 is stored with a
    // start of 10:15:10.
    result.startedAt = finished.addSecs(-20);
    result.finishedAt = finished;
    return result;
}

// The seven tables as another tool would make them, at version 0.
bool makePlainTables(const QString &path)
{
    // Delegates to DemoDatabase to build a version-0 file without this program's extra tables,
    // indexes or triggers.
    return DemoDatabase::createPlain(path);
}

} // namespace

// Each private slot is one QtTest case; a slot ending in _data supplies the rows for the slot of
// the same name without the suffix.
class TestRecord : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void schemaFileIsTheCurrentVersion();
    void plainDatabaseIsUpgradedKeepingEveryRow();
    void upgradedDatabaseIsNotUpgradedAgain();
    void readOnlyDatabaseIsNeitherMigratedNorRecorded();
    void olderRecordGetsOutcomesAndDueOnlyReview();

    void recorderWritesOneRowPerItem_data();
    void recorderWritesOneRowPerItem();
    void rowTellsOutcomeHintsAndSpeeds_data();
    void rowTellsOutcomeHintsAndSpeeds();
    void failedWriteReturnsFalse();
    void deleteForUserLeavesOtherChildren();
    void removedUserKeepsOrLosesTheRecord_data();
    void removedUserKeepsOrLosesTheRecord();
    void formerUsersAreTheIdsWithRowsAndNoUser_data();
    void formerUsersAreTheIdsWithRowsAndNoUser();

    void reviewBoxesFollowAnswers_data();
    void reviewBoxesFollowAnswers();
    void reviewPicksDueWordsOneTimeInThree();
    void reviewNeverLeavesTheFilters();
    void duePickIsUniformWithFewOrManyLinks_data();
    void duePickIsUniformWithFewOrManyLinks();
    void reviewOffIsTheUniformDraw();
    void reviewSwitchIsOnForNewUsers();
    void drawOverNoCandidateReturnsAtOnce();
    void supportsAreRowsOfTheChild();

    void reportSumsWordsLettersDaysAndSupports();
    void reportAgreesWithThePlainStatements();
    void csvQuotesWhatASpreadsheetWouldSplit_data();
    void csvQuotesWhatASpreadsheetWouldSplit();
    void csvKeepsAccentsForLibreOffice();
};

// QtTest calls this after every test function, so no connection state leaks from one case into the
// next.
void TestRecord::cleanup()
{
    if (QSqlDatabase::contains(QSqlDatabase::defaultConnection)) {
        // Passing false fetches the connection without opening it, so a connection that is already
        // closed is not reopened just to be closed.
        QSqlDatabase db = QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
        db.close();
        // Clearing the options matters after the read-only case: otherwise the next test would
        // open its file with QSQLITE_OPEN_READONLY still set.
        db.setConnectOptions(QString());
    }
}

// A file built from the schema must already carry the version Migrations would bring it to, so a
// new file is never migrated on first open.
void TestRecord::schemaFileIsTheCurrentVersion()
{
    TestDatabase db;
    QVERIFY(db.isOpen());
    QCOMPARE(scalarInt("PRAGMA user_version"), Migrations::currentVersion);
}

// Writes rows into a version-0 file, opens it with Database so it is migrated, and checks that
// every row, the full schema and a backup of the old bytes all come through.
void TestRecord::plainDatabaseIsUpgradedKeepingEveryRow()
{
    QStringList expectedSchema;
    {
        // The schema of a freshly made file is captured inside its own scope, so that database is
        // gone before the temporary file is opened.
        TestDatabase fresh;
        expectedSchema = schemaOf();
    }

    QTemporaryDir dir;
    const QString path = dir.filePath("bd");
    QVERIFY(makePlainTables(path));
    {
        // The default connection is reused when it already exists, since adding a second
        // connection under the same name would replace it.
        QSqlDatabase db = QSqlDatabase::contains(QSqlDatabase::defaultConnection)
            ? QSqlDatabase::database(QSqlDatabase::defaultConnection, false)
            : QSqlDatabase::addDatabase("QSQLITE");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        // Ids with gaps, as a file that has lived through deletions has them.
        const QStringList rows
            = {"INSERT INTO language VALUES (1, 'Espanol')",
               "INSERT INTO letter VALUES (3, 'A', 1)",
               "INSERT INTO letter VALUES (8, 'Ñ', 1)",
               "INSERT INTO category VALUES (4, 'ANIMALES', 1)",
               "INSERT INTO category VALUES (9, 'COMIDA', 1)",
               "INSERT INTO word VALUES (11, 'árbol', 'árbol', 'a.png', 'a.avi', 'b.avi', 3)",
               "INSERT INTO word VALUES (17, 'ñandú', 'ñandú', 'n.png', 'n.avi', 'm.avi', 8)",
               "INSERT INTO word VALUES (23, 'ajo', 'ajo', '', '', '', 3)",
               "INSERT INTO word_x_category VALUES (5, 17, 4)",
               "INSERT INTO word_x_category VALUES (6, 23, 9)",
               "INSERT INTO word_x_category VALUES (12, 11, 4)",
               "INSERT INTO user VALUES (7, 'Ana', '2024-01-02 10:00:00', '2024-01-02 10:00:00')",
               "INSERT INTO config VALUES (30, 'letter', 3, 7, 1)",
               "INSERT INTO config VALUES (31, 'use-ch', 1, 0, 1)"};
        // Each insert is reported by its own text on failure, which points straight at the row a
        // changed plain schema no longer accepts.
        for (const QString &row : rows)
            QVERIFY2(TestDatabase::exec(row), qPrintable(row));
        db.close();
    }
    // The raw bytes are read after the connection is closed, so they are what the backup must
    // reproduce exactly.
    QFile original(path);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();

    const QStringList tables
        = {"language", "letter", "category", "word", "word_x_category", "user", "config"};
    QHash<QString, QStringList> expectedRows;
    {
        // The expected rows are read back through SQLite rather than written out by hand, so they
        // already have the exact text form rowsOf produces.
        QSqlDatabase db = QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
        db.open();
        for (const QString &table : tables)
            expectedRows[table] = rowsOf(table);
        db.close();
    }

    // Opening through Database runs the migration on this file.
    Database database(path);
    QVERIFY(database.isUsable());
    QCOMPARE(scalarInt("PRAGMA user_version"), Migrations::currentVersion);
    for (const QString &table : tables)
        QCOMPARE(rowsOf(table), expectedRows.value(table));
    // Our indexes, tables and triggers, the same as a file made from the schema.
    QCOMPARE(schemaOf(), expectedSchema);

    // The copy beside it is the file as it was.
    QFile backup(Migrations::backupPath(path, 0));
    // The copy at version 0 must exist beside the file and match the pre-migration bytes exactly.
    QVERIFY(backup.open(QIODevice::ReadOnly));
    QCOMPARE(backup.readAll(), before);

    // The link letters and positions are filled from the rows that were there.
    QCOMPARE(scalarInt("SELECT count(*) FROM letter_x_category"), 3);
    // Word 11 and word 23 both belong to letter 3, but only word 11 is linked to category 4, so
    // letter 3 has one link slot there and two word slots overall.
    QCOMPARE(scalarInt("SELECT count(*) FROM link_slot WHERE id_letter = 3 AND id_category = 4"),
             1);
    QCOMPARE(scalarInt("SELECT count(*) FROM word_slot WHERE id_letter = 3"), 2);
    Config::Config config;
    Language::Language language;
    QVERIFY(language.loadById(1));
    config.language = &language;
    config.categoryIds = "4";
    // A fixed seed keeps the 20 draws repeatable from run to run.
    QRandomGenerator random(7);
    for (int i = 0; i < 20; ++i) {
        // With the third argument true, only word 11 (letter 3 and category 4) may come; with
        // false, the check also admits word 23 from category 9.
        QCOMPARE(Word::WordList::randomId(&config, 3, true, random), 11);
        const int any = Word::WordList::randomId(&config, 3, false, random);
        QVERIFY(any == 11 || any == 23);
    }
    // And the child's items can now be kept.
    QVERIFY(
        AttemptStore::record(7, item(21, 3, 11, 0, false, {"sign"}, QDateTime::currentDateTime())));
    QCOMPARE(scalarInt("SELECT count(*) FROM attempt WHERE id_user = 7"), 1);
}

// A file that is already current must come through a second open and an explicit upgrade without a
// new backup being written.
void TestRecord::upgradedDatabaseIsNotUpgradedAgain()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("bd");
    QVERIFY(makePlainTables(path));
    {
        Database database(path);
        QVERIFY(database.isUsable());
    }
    // Removing the first backup makes any backup that reappears proof that a second migration ran.
    QVERIFY(QFile::remove(Migrations::backupPath(path, 0)));
    Database again(path);
    QVERIFY(again.isUsable());
    QSqlDatabase db = QSqlDatabase::database();
    // Calling upgrade directly on the open connection must report UpToDate rather than migrating
    // again.
    QCOMPARE(Migrations::upgrade(db, path), Migrations::Result::UpToDate);
    QVERIFY(!QFile::exists(Migrations::backupPath(path, 0)));
    // Neither the version-0 backup nor a backup named after the current version may appear.
    QVERIFY(!QFile::exists(Migrations::backupPath(path, Migrations::currentVersion)));
}

// A file opened read-only must refuse the migration and the record writes, and its bytes must be
// unchanged afterwards.
void TestRecord::readOnlyDatabaseIsNeitherMigratedNorRecorded()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("bd");
    QVERIFY(makePlainTables(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    QSqlDatabase db = QSqlDatabase::contains(QSqlDatabase::defaultConnection)
        ? QSqlDatabase::database(QSqlDatabase::defaultConnection, false)
        : QSqlDatabase::addDatabase("QSQLITE");
    db.close();
    db.setDatabaseName(path);
    // This option reaches the next test unless it is cleared, which is why both the test and
    // cleanup reset it.
    db.setConnectOptions("QSQLITE_OPEN_READONLY");
    QVERIFY(db.open());
    // The upgrade reports Failed and writes no backup, because nothing could be changed in the
    // file.
    QCOMPARE(Migrations::upgrade(db, path), Migrations::Result::Failed);
    QVERIFY(!QFile::exists(Migrations::backupPath(path, 0)));
    // A write through AttemptStore returns false; the recorder does not stop on that error but
    // adds one to its failure count.
    QVERIFY(!AttemptStore::record(1, item(21, 1, 1, 0, false, {}, QDateTime::currentDateTime())));
    AttemptRecorder recorder;
    recorder.setUserId(1);
    recorder.onItemEnded(item(21, 1, 1, 0, false, {}, QDateTime::currentDateTime()));
    QCOMPARE(recorder.failures(), 1);
    db.close();
    // The options are cleared before the file is reread, so later tests open their files normally.
    db.setConnectOptions(QString());

    // The file bytes are compared with those read before the connection opened, which shows the
    // read-only session wrote nothing.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

// Builds a version-3 file by hand: the record table has no outcome, hints or speed columns, and
// there is one review box. The test then checks how the migration fills the new columns and how
// review now behaves.
void TestRecord::olderRecordGetsOutcomesAndDueOnlyReview()
{
    // A file of the version before: the plain tables and the record without outcomes.
    QTemporaryDir dir;
    const QString path = dir.filePath("bd");
    QVERIFY(makePlainTables(path));
    {
        QSqlDatabase db = QSqlDatabase::contains(QSqlDatabase::defaultConnection)
            ? QSqlDatabase::database(QSqlDatabase::defaultConnection, false)
            : QSqlDatabase::addDatabase("QSQLITE");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        // The trigger body only selects 1, so at version 3 the migration must supply the real
        // trigger itself.
        const QStringList statements = {
            "CREATE TABLE attempt (id INTEGER PRIMARY KEY AUTOINCREMENT, id_user INTEGER NOT "
            "NULL, id_word INTEGER NOT NULL, id_letter INTEGER NOT NULL, activity INTEGER NOT "
            "NULL, started_at TEXT, finished_at TEXT, wrong_answers INTEGER, revealed INTEGER, "
            "media TEXT NOT NULL DEFAULT '')",
            "CREATE INDEX attempt_user ON attempt (id_user, finished_at, wrong_answers, revealed, "
            "media)",
            "CREATE INDEX attempt_word ON attempt (id_user, id_word, id_letter, wrong_answers, "
            "revealed, finished_at)",
            "CREATE TABLE review_box (id_user INTEGER NOT NULL, id_word INTEGER NOT NULL, "
            "id_letter INTEGER NOT NULL, box INTEGER NOT NULL, due_on TEXT NOT NULL, PRIMARY "
            "KEY (id_user, id_word)) WITHOUT ROWID",
            "CREATE TRIGGER attempt_answered AFTER INSERT ON attempt BEGIN SELECT 1; END",
            // What the first step made, which later steps index.
            "CREATE TABLE letter_x_category (id_letter INTEGER NOT NULL, id_category INTEGER "
            "NOT NULL, id_word INTEGER NOT NULL, PRIMARY KEY (id_letter, id_category, id_word)) "
            "WITHOUT ROWID",
            "INSERT INTO attempt (id_user, id_word, id_letter, activity, finished_at, "
            "wrong_answers, revealed, media) VALUES "
            "(1, 5, 2, 20, '2025-01-01T10:00:00', NULL, NULL, 'sign'), "
            "(1, 5, 2, 21, '2025-01-01T10:01:00', 0, 0, 'sign'), "
            "(1, 5, 2, 23, '2025-01-01T10:02:00', 2, 0, 'lips'), "
            "(1, 5, 2, 25, '2025-01-01T10:03:00', 3, 1, 'hands'), "
            "(1, 5, 2, 21, '2025-01-01T10:04:00', 0, 0, ''), "
            "(1, 5, 2, 31, '2025-01-01T10:05:00', 2, 0, '')",
            "INSERT INTO review_box VALUES (1, 5, 2, 2, '2025-01-10')", "PRAGMA user_version = 3"};
        // Setting user_version to 3 at the end makes the migration run only the later steps.
        for (const QString &statement : statements)
            QVERIFY2(TestDatabase::exec(statement), qPrintable(statement));
        db.close();
    }
    Database database(path);
    QVERIFY(database.isUsable());
    QCOMPARE(scalarInt("PRAGMA user_version"), Migrations::currentVersion);
    QStringList outcomes;
    QSqlQuery query;
    // sign_speed is read through coalesce, so a NULL can be told apart from an empty string in the
    // check below.
    QVERIFY(query.exec("SELECT outcome, hints, coalesce(sign_speed, 'NULL') FROM attempt ORDER "
                       "BY id"));
    while (query.next()) {
        outcomes << query.value(0).toString();
        QCOMPARE(query.value(1).toString(), QString());
        QCOMPARE(query.value(2).toString(), QString("NULL"));
    }
    // Derived from the old rows: activity 20 gives seen, no wrong answers gives right, 2 wrong
    // gives right-after-help, revealed gives revealed, and both rows with empty media give left.
    QCOMPARE(outcomes,
             (QStringList {"seen", "right", "right-after-help", "revealed", "left", "left"}));

    // The review now promotes only a due word, and a left item moves nothing.
    QVERIFY(AttemptStore::record(
        1, item(21, 2, 5, 0, false, {"sign"}, QDateTime(QDate(2025, 1, 5), QTime(9, 0)))));
    // Day 5 is before the 1-10 due day, so a right answer leaves the word in box 2; the item on
    // day 6 is marked unanswered, so it moves nothing either.
    ItemResult left = item(21, 2, 5, 2, false, {}, QDateTime(QDate(2025, 1, 6), QTime(9, 0)));
    left.answered = false;
    QVERIFY(AttemptStore::record(1, left));
    QCOMPARE(scalarInt("SELECT box FROM review_box WHERE id_user = 1 AND id_word = 5"), 2);
    QCOMPARE(TestDatabase::scalar("SELECT due_on FROM review_box").toString(),
             QString("2025-01-10"));
    // On the due day a right answer raises box 2 to box 3 and sets the next due day four days
    // later, 1-10 to 1-14.
    QVERIFY(AttemptStore::record(
        1, item(21, 2, 5, 0, false, {"sign"}, QDateTime(QDate(2025, 1, 10), QTime(9, 0)))));
    QCOMPARE(scalarInt("SELECT box FROM review_box WHERE id_user = 1 AND id_word = 5"), 3);
    QCOMPARE(TestDatabase::scalar("SELECT due_on FROM review_box").toString(),
             QString("2025-01-14"));
}

// Each row sets the answered flag, wrong answers, revealed flag, hints and two speeds of one item,
// and gives the expected outcome, hints, sign speed, lips speed and hands pace joined by '|'.
void TestRecord::rowTellsOutcomeHintsAndSpeeds_data()
{
    QTest::addColumn<int>("activity");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<int>("wrong");
    QTest::addColumn<bool>("revealed");
    QTest::addColumn<QList<int>>("hints");
    QTest::addColumn<int>("signSpeed");
    QTest::addColumn<int>("handsPace");
    QTest::addColumn<QString>("expected"); // outcome|hints|sign_speed|lips_speed|hands_pace

    // A sign speed of 100 is stored as 100; speeds or paces given as 0 come out as NULL.
    QTest::newRow("right") << 21 << true << 0 << false << QList<int> {} << 100 << 0
                           << "right||100|NULL|NULL";
    QTest::newRow("after help, slow") << 21 << true << 2 << false << QList<int> {1, 3} << 50 << 0
                                      << "right-after-help|1,3|50|NULL|NULL";
    QTest::newRow("revealed by hands")
        << 25 << true << 1 << true << QList<int> {} << 0 << 2000 << "revealed||NULL|NULL|2000";
    // Activity 30 with answered cleared gives left even after a wrong answer; hints are kept as a
    // comma list.
    QTest::newRow("left") << 30 << false << 1 << false << QList<int> {2} << 0 << 0
                          << "left|2|NULL|NULL|NULL";
    // A presentation gives seen and still keeps its hands pace of 400.
    QTest::newRow("seen") << 24 << false << 0 << false << QList<int> {} << 0 << 400
                          << "seen||NULL|NULL|400";
}

void TestRecord::rowTellsOutcomeHintsAndSpeeds()
{
    QFETCH(int, activity);
    QFETCH(bool, answered);
    QFETCH(int, wrong);
    QFETCH(bool, revealed);
    QFETCH(QList<int>, hints);
    QFETCH(int, signSpeed);
    QFETCH(int, handsPace);
    QFETCH(QString, expected);
    TestDatabase db;
    QVERIFY(db.isOpen());
    // The item is built and then adjusted, since item() sets only the answered flag, media and
    // times.
    ItemResult result = item(activity, 2, 5, wrong, revealed, {}, QDateTime::currentDateTime());
    result.answered = answered;
    result.hints = hints;
    result.signSpeed = signSpeed;
    result.handsPace = handsPace;
    QVERIFY(AttemptStore::record(4, result));
    // In SQLite, || with a NULL operand yields NULL, so every nullable column is coalesced;
    // outcome and hints are not, and so must be stored as non-NULL text.
    QCOMPARE(TestDatabase::scalar("SELECT outcome || '|' || hints || '|' || coalesce(sign_speed, "
                                  "'NULL') || '|' || coalesce(lips_speed, 'NULL') || '|' || "
                                  "coalesce(hands_pace, 'NULL') FROM attempt")
                 .toString(),
             expected);
}

// Each row gives an activity code and its answer, and then how wrong_answers, revealed and media
// read back from the single attempt row.
void TestRecord::recorderWritesOneRowPerItem_data()
{
    QTest::addColumn<int>("activity");
    QTest::addColumn<int>("wrong");
    QTest::addColumn<bool>("revealed");
    QTest::addColumn<QStringList>("media");
    // What the row says: wrong_answers and revealed, "NULL" for a presentation.
    QTest::addColumn<QString>("expectedWrong");
    QTest::addColumn<QString>("expectedRevealed");
    QTest::addColumn<QString>("expectedMedia");

    QTest::newRow("21 right at once") << 21 << 0 << false << QStringList {"sign"} << "0"
                                      << "0"
                                      << "sign";
    QTest::newRow("23 one wrong") << 23 << 1 << false << QStringList {"lips"} << "1"
                                  << "0"
                                  << "lips";
    QTest::newRow("25 revealed") << 25 << 3 << true << QStringList {"hands", "flus"} << "3"
                                 << "1"
                                 << "hands,flus";
    QTest::newRow("30 nothing shown") << 30 << 0 << false << QStringList {} << "0"
                                      << "0"
                                      << "";
    QTest::newRow("31 two wrong") << 31 << 2 << false << QStringList {} << "2"
                                  << "0"
                                  << "";
    // For the presentation codes 20, 22 and 24, wrong_answers and revealed are stored as NULL,
    // while media is still kept.
    QTest::newRow("20 seen") << 20 << 0 << false << QStringList {"sign"} << "NULL"
                             << "NULL"
                             << "sign";
    QTest::newRow("22 seen") << 22 << 0 << false << QStringList {"lips"} << "NULL"
                             << "NULL"
                             << "lips";
    QTest::newRow("24 seen") << 24 << 0 << false << QStringList {"hands", "flus"} << "NULL"
                             << "NULL"
                             << "hands,flus";
}

// Feeds one item to an AttemptRecorder before and after a child is set, and checks every column of
// the single row it writes.
void TestRecord::recorderWritesOneRowPerItem()
{
    QFETCH(int, activity);
    QFETCH(int, wrong);
    QFETCH(bool, revealed);
    QFETCH(QStringList, media);
    QFETCH(QString, expectedWrong);
    QFETCH(QString, expectedRevealed);
    QFETCH(QString, expectedMedia);

    TestDatabase db;
    QVERIFY(db.isOpen());
    AttemptRecorder recorder;
    const QDateTime finished(QDate(2025, 3, 4), QTime(10, 15, 30));
    // No child chosen: nothing is kept.
    recorder.onItemEnded(item(activity, 2, 5, wrong, revealed, media, finished));
    // With no user id set, the recorder drops the item without writing a row.
    QCOMPARE(scalarInt("SELECT count(*) FROM attempt"), 0);

    // After the id is set, the same item gives exactly one row and no failure is counted.
    recorder.setUserId(4);
    recorder.onItemEnded(item(activity, 2, 5, wrong, revealed, media, finished));
    QCOMPARE(recorder.failures(), 0);
    QSqlQuery query;
    QVERIFY(query.exec("SELECT id_user, id_word, id_letter, activity, started_at, finished_at, "
                       "coalesce(wrong_answers, 'NULL'), coalesce(revealed, 'NULL'), media FROM "
                       "attempt"));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 4);
    QCOMPARE(query.value(1).toInt(), 5);
    QCOMPARE(query.value(2).toInt(), 2);
    QCOMPARE(query.value(3).toInt(), activity);
    // The start time follows item(): 20 seconds before the finish, written in ISO form with a 'T'.
    QCOMPARE(query.value(4).toString(), QString("2025-03-04T10:15:10"));
    QCOMPARE(query.value(5).toString(), QString("2025-03-04T10:15:30"));
    QCOMPARE(query.value(6).toString(), expectedWrong);
    QCOMPARE(query.value(7).toString(), expectedRevealed);
    QCOMPARE(query.value(8).toString(), expectedMedia);
    QVERIFY(!query.next());
}

// A write must return false both for an unknown activity code and when the record table is gone;
// the recorder counts one failure for each item it could not write.
void TestRecord::failedWriteReturnsFalse()
{
    TestDatabase db;
    QVERIFY(db.isOpen());
    // A code that is no activity, and a file whose record table went missing.
    QVERIFY(!AttemptStore::record(4, item(27, 1, 1, 0, false, {}, QDateTime::currentDateTime())));
    // Dropping the table makes every later write fail at the database level.
    QVERIFY(TestDatabase::exec("DROP TABLE attempt"));
    QVERIFY(!AttemptStore::record(4, item(21, 1, 1, 0, false, {}, QDateTime::currentDateTime())));
    AttemptRecorder recorder;
    recorder.setUserId(4);
    recorder.onItemEnded(item(21, 1, 1, 0, false, {}, QDateTime::currentDateTime()));
    recorder.onItemEnded(item(23, 1, 1, 0, false, {}, QDateTime::currentDateTime()));
    // Two failed items give a count of two, so the count adds up over calls and nothing is
    // written.
    QCOMPARE(recorder.failures(), 2);
}

// Deleting one child's record must remove that child's attempts and review boxes and leave another
// child's untouched.
void TestRecord::deleteForUserLeavesOtherChildren()
{
    TestDatabase db;
    QVERIFY(db.isOpen());
    const QDateTime when = QDateTime::currentDateTime();
    // For each child, one answer with a wrong try (which creates a review box) and one
    // presentation (which creates none), so there are two boxes in all.
    for (int user : {1, 2}) {
        QVERIFY(AttemptStore::record(user, item(21, 1, 10, 1, false, {}, when)));
        QVERIFY(AttemptStore::record(user, item(20, 1, 11, 0, false, {}, when)));
    }
    QCOMPARE(scalarInt("SELECT count(*) FROM review_box"), 2);
    // Afterwards child 2 still has both attempt rows and its one box.
    QVERIFY(AttemptStore::deleteForUser(1));
    QCOMPARE(scalarInt("SELECT count(*) FROM attempt WHERE id_user = 1"), 0);
    QCOMPARE(scalarInt("SELECT count(*) FROM review_box WHERE id_user = 1"), 0);
    QCOMPARE(scalarInt("SELECT count(*) FROM attempt WHERE id_user = 2"), 2);
    QCOMPARE(scalarInt("SELECT count(*) FROM review_box WHERE id_user = 2"), 1);
}

void TestRecord::removedUserKeepsOrLosesTheRecord_data()
{
    QTest::addColumn<bool>("keep");
    QTest::newRow("record kept") << true;
    QTest::newRow("record removed") << false;
}

// Removes user 2 with the record either kept or dropped. Both ways the user row and that user's
// settings must go. A new user must then get an id above every id used before, so the new user
// inherits no old record or settings.
void TestRecord::removedUserKeepsOrLosesTheRecord()
{
    QFETCH(bool, keep);
    // A file made elsewhere: its user ids are reused once the highest is deleted.
    QTemporaryDir dir;
    const QString path = dir.filePath("bd");
    QVERIFY(makePlainTables(path));
    Database database(path);
    QVERIFY(database.isUsable());
    // The user rows are inserted directly, as a file made by another tool would hold them.
    QVERIFY(TestDatabase::exec("INSERT INTO user VALUES (1, 'Ana', '', '')"));
    QVERIFY(TestDatabase::exec("INSERT INTO user VALUES (2, 'Luis', '', '')"));
    // In config the fourth value is the user id, so this is a setting of user 2 that the removal
    // must delete.
    QVERIFY(TestDatabase::exec("INSERT INTO config VALUES (1, 'show-order', 3, 2, 1)"));
    const QDateTime when = QDateTime::currentDateTime();
    for (int user : {1, 2})
        QVERIFY(AttemptStore::record(user, item(21, 1, 10, 1, false, {}, when)));
    // Before the removal, user 2 has the one attempt written just above.
    QCOMPARE(AttemptStore::countForUser(2), 1);

    // The Record argument decides whether the attempts and review box stay behind the removed
    // user.
    QVERIFY(User::UserList::remove(
        2, keep ? User::UserList::Record::Keep : User::UserList::Record::Remove));
    QCOMPARE(scalarInt("SELECT count(*) FROM user WHERE id = 2"), 0);
    QCOMPARE(scalarInt("SELECT count(*) FROM config WHERE id_user = 2"), 0);
    // A kept record stays countable under the old id, and the id is listed among the former users;
    // a dropped one leaves no trace.
    QCOMPARE(AttemptStore::countForUser(2), keep ? 1 : 0);
    QCOMPARE(scalarInt("SELECT count(*) FROM review_box WHERE id_user = 2"), keep ? 1 : 0);
    QCOMPARE(AttemptStore::formerUsers(), keep ? QList<int> {2} : QList<int> {});
    QCOMPARE(AttemptStore::countForUser(1), 1);

    // Settings left behind by an older program under a deleted id are not inherited either.
    QVERIFY(TestDatabase::exec("INSERT INTO config VALUES (2, 'first-caps', 1, 5, 1)"));
    // This settings row belongs to id 5, which has no user, so a new user who took id 5 would
    // wrongly inherit it.
    User::User eva;
    eva.name = "Eva";
    QVERIFY(eva.save());
    // The new user's id must be above 5, above both the deleted id 2 and the orphaned settings id.
    QVERIFY2(eva.id > 5, qPrintable(QString::number(eva.id)));
    QCOMPARE(AttemptStore::countForUser(eva.id), 0);
    QCOMPARE(AttemptStore::formerUsers(), keep ? QList<int> {2} : QList<int> {});
}

// Each row gives the id_user of the attempt rows, the users that exist, and the ids expected back:
// every distinct attempt id with no user, in ascending order.
void TestRecord::formerUsersAreTheIdsWithRowsAndNoUser_data()
{
    QTest::addColumn<QList<int>>("rowsOf"); // the id_user of each attempt row, in order
    QTest::addColumn<QList<int>>("users");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("no record") << QList<int> {} << QList<int> {1, 2} << QList<int> {};
    QTest::newRow("everyone still here")
        << QList<int> {1, 2, 1, 2} << QList<int> {1, 2} << QList<int> {};
    QTest::newRow("gone, rows interleaved")
        << QList<int> {7, 1, 3, 7, 9, 3, 1, 7} << QList<int> {1, 9} << QList<int> {3, 7};
    QTest::newRow("nobody left") << QList<int> {40, 2, 40} << QList<int> {} << QList<int> {2, 40};
    // Zero, negative and the largest int ids must be handled like any other id, and the duplicates
    // of 0 give one entry.
    QTest::newRow("ids at the ends")
        << QList<int> {0, -1, 5, 2147483647, 0} << QList<int> {5} << QList<int> {-1, 0, 2147483647};
}

// Attempt rows are inserted directly as presentations with no outcome, and
// AttemptStore::formerUsers is compared with both the expected list and a plain SELECT DISTINCT.
void TestRecord::formerUsersAreTheIdsWithRowsAndNoUser()
{
    QFETCH(QList<int>, rowsOf);
    QFETCH(QList<int>, users);
    QFETCH(QList<int>, expected);
    TestDatabase db;
    QVERIFY(db.isOpen());
    // Users are inserted with explicit ids, so gaps and negative ids are exactly as listed.
    for (int user : users)
        QVERIFY(TestDatabase::exec(
            QString("INSERT INTO user (id, name) VALUES (%1, 'u%1')").arg(user)));
    for (int user : rowsOf)
        QVERIFY(TestDatabase::exec(QString("INSERT INTO attempt (id_user, id_word, id_letter, "
                                           "activity) VALUES (%1, 1, 1, 20)")
                                       .arg(user)));
    QCOMPARE(AttemptStore::formerUsers(), expected);
    // The same as reading every row.
    QList<int> scanned;
    // The reference statement scans every attempt row, so any shortcut formerUsers takes must give
    // the same list.
    QSqlQuery query("SELECT DISTINCT id_user FROM attempt WHERE id_user NOT IN (SELECT id FROM "
                    "user) ORDER BY id_user");
    while (query.next())
        scanned << query.value(0).toInt();
    QCOMPARE(AttemptStore::formerUsers(), scanned);
}

// Each data row lists one character per day and gives the word's final box and due day for child
// 3.
void TestRecord::reviewBoxesFollowAnswers_data()
{
    // Answers to one word on consecutive days from 2025-05-01: "r" right at the first try,
    // "w" a wrong first answer, "x" revealed, "s" only seen, "l" left with no answer, "L" left
    // after a wrong answer, "." no item that day. Then the box and the due day.
    QTest::addColumn<QString>("answers");
    QTest::addColumn<int>("box"); // 0: no box, never missed
    QTest::addColumn<QString>("due");

    // Answers that are never wrong create no box; the test reads that as box 0 and an empty due
    // day.
    QTest::newRow("never missed") << "rr" << 0 << "";
    QTest::newRow("only seen") << "ss" << 0 << "";
    QTest::newRow("wrong: box 1, due the next day") << "w" << 1 << "2025-05-02";
    QTest::newRow("revealed: box 1") << "x" << 1 << "2025-05-02";
    QTest::newRow("then right: box 2, two days") << "wr" << 2 << "2025-05-04";
    QTest::newRow("right before due: nothing changes") << "wrr" << 2 << "2025-05-04";
    QTest::newRow("right when due again: box 3, four days") << "wr.r" << 3 << "2025-05-08";
    // Box 1 came due on 5-02 but the right answer comes only on 5-06; it moves up one box, to box
    // 2, and is due two days after that answer, on 5-08.
    QTest::newRow("right long after due: one box up") << "w....r" << 2 << "2025-05-08";
    // Days 5-01 to 5-10: w gives box 1 due 5-02; r on 5-02 gives box 2 due 5-04; r on 5-04 gives
    // box 3 due 5-08; r on 5-08 gives box 4 due 5-16. Answers on days that are not due change
    // nothing.
    QTest::newRow("ten days of right answers: due ones only") << "wrrrrrrrrr" << 4 << "2025-05-16";
    QTest::newRow("left: no box") << "ll" << 0 << "";
    QTest::newRow("left after a wrong answer: no box") << "L" << 0 << "";
    QTest::newRow("left moves nothing") << "wrLl" << 2 << "2025-05-04";
    // The presentation on 5-02 is ignored, so the right answer on 5-03 is the one that moves the
    // word to box 2, due 5-05.
    QTest::newRow("a presentation changes nothing") << "wsr" << 2 << "2025-05-05";
    // The wrong answer on 5-04 sends the word back to box 1, due the next day.
    QTest::newRow("missed again: back to box 1") << "wrrw" << 1 << "2025-05-05";
}

// Replays the answer string one day at a time against word 8 of letter 1, then reads child 3's box
// and due day.
void TestRecord::reviewBoxesFollowAnswers()
{
    QFETCH(QString, answers);
    QFETCH(int, box);
    QFETCH(QString, due);
    TestDatabase db;
    QVERIFY(db.isOpen());
    QDateTime when(QDate(2025, 5, 1), QTime(9, 0));
    for (const QChar answer : answers) {
        const int activity = answer == 's' ? 20 : 21;
        // w and L carry one wrong answer and x carries three wrong answers and the revealed flag;
        // every other answer has no wrong answer.
        const int wrong = answer == 'w' || answer == 'L' ? 1 : (answer == 'x' ? 3 : 0);
        ItemResult result = item(activity, 1, 8, wrong, answer == 'x', {}, when);
        // Both l and L clear the answered flag, so these items are stored as left.
        if (answer.toLower() == 'l')
            result.answered = false;
        // A '.' writes nothing, but the day still advances below, so that day has no item.
        if (answer != '.')
            QVERIFY(AttemptStore::record(3, result));
        when = when.addDays(1);
    }
    // max() over no rows is NULL, so coalesce turns "no box" into the 0 the data rows use.
    QCOMPARE(scalarInt("SELECT coalesce(max(box), 0) FROM review_box WHERE id_user = 3"), box);
    QCOMPARE(TestDatabase::scalar("SELECT due_on FROM review_box WHERE id_user = 3").toString(),
             due);
}

namespace {

// Letter A with 30 words (3 of them missed by child 1 ten days ago), and letter B.
struct ReviewFixture
{
    // The fixture's members are built in declaration order, so the test database exists before the
    // constructor adds rows to it.
    TestDatabase db;
    Language::Language language;
    Config::Config config;
    // Ids of the two letters and two categories the constructor creates.
    int a = 0, b = 0, animals = 0, food = 0;
    // words holds letter A's 30 word ids in creation order; missed holds the three of them
    // (indices 0, 1 and 2) that child 1 got wrong ten days ago.
    QList<int> words;
    QList<int> missed;

    // Builds the fixture: the language, letters A and B, two categories, 30 words of A, plus
    // misses recorded for child 1 in the past and today.
    ReviewFixture()
    {
        TestDatabase::addLanguage("Test");
        language.loadById(1);
        config.language = &language;
        a = TestDatabase::addLetter("A");
        b = TestDatabase::addLetter("B");
        animals = TestDatabase::addCategory("ANIMALES");
        food = TestDatabase::addCategory("COMIDA");
        for (int i = 0; i < 30; ++i) {
            words << TestDatabase::addWord(QString("a%1").arg(i), a);
            // Odd indices are linked to animals and even ones to food, so a category filter passes
            // 15 words of A.
            TestDatabase::link(words.last(), i % 2 ? animals : food);
        }
        const int other = TestDatabase::addWord("b0", b);
        const QDateTime past = QDateTime::currentDateTime().addDays(-10);
        // a0 and a2 are food, a1 is an animal; b0 is missed too, in another letter.
        for (int i : {0, 1, 2}) {
            missed << words.at(i);
            // Two wrong answers ten days ago put each of these words into a review box that is
            // already due.
            AttemptStore::record(1, item(21, a, words.at(i), 2, false, {}, past));
        }
        AttemptStore::record(1, item(21, b, other, 2, false, {}, past));
        // Missed today: not due before tomorrow.
        AttemptStore::record(1,
                             item(21, a, words.at(5), 1, false, {}, QDateTime::currentDateTime()));
    }
};

} // namespace

// With three of 30 words due for child 1, the draw must come from the due words one time in three
// and otherwise be uniform over all 30.
void TestRecord::reviewPicksDueWordsOneTimeInThree()
{
    ReviewFixture f;
    // Words a0, a1 and a2 are due; a5, missed today, and b0, of letter B, are not counted.
    QCOMPARE(Review::dueCount(&f.config, 1, f.a, true), 3);
    QRandomGenerator random(2024);
    // 6000 draws give a standard deviation near 0.0063 for a share of 0.4.
    const int draws = 6000;
    int due = 0;
    for (int i = 0; i < draws; ++i) {
        const int word = Review::drawWordId(&f.config, 1, f.a, true, random);
        QVERIFY(f.words.contains(word));
        due += f.missed.contains(word);
    }
    // One time in three a due word, and the uniform draw's own 3 in 30 of the rest:
    // 1/3 + 2/3 * 1/10 = 0.4. Five standard deviations are about 0.032.
    const double share = double(due) / draws;
    // 0.032 is about five standard deviations, so a correct draw fails only very rarely, while a
    // missing review share (0.1) fails every time.
    QVERIFY2(qAbs(share - 0.4) < 0.032, qPrintable(QString::number(share)));

    // Another child has no missed words: only the uniform draw.
    due = 0;
    for (int i = 0; i < draws; ++i)
        due += f.missed.contains(Review::drawWordId(&f.config, 2, f.a, true, random));
    // For child 2 the 3 missed words come up at the uniform share of 3/30 = 0.1; with 6000 draws
    // the standard deviation is near 0.0039, so 0.02 is about five of them.
    QVERIFY2(qAbs(double(due) / draws - 0.1) < 0.02, qPrintable(QString::number(due)));
}

// With a category filter, both the general draw and the due pick must stay inside it: only
// odd-indexed words pass animals and only even ones pass food.
void TestRecord::reviewNeverLeavesTheFilters()
{
    ReviewFixture f;
    // Only a1 of the three due words is an animal, so the due count drops to 1.
    f.config.categoryIds = QString::number(f.animals);
    QCOMPARE(Review::dueCount(&f.config, 1, f.a, true), 1);
    QRandomGenerator random(99);
    QSet<int> drawn;
    for (int i = 0; i < 3000; ++i) {
        const int word = Review::drawWordId(&f.config, 1, f.a, true, random);
        // Every drawn word has an odd index in the words list, so it is one of the 15 animal
        // words.
        QCOMPARE(f.words.indexOf(word) % 2, 1);
        drawn << word;
        // The due pick under the animals filter can only be a1, the second missed word.
        QCOMPARE(Review::dueWordId(&f.config, 1, f.a, true, random), f.missed.at(1));
    }
    // All 15 animal words turn up in 3000 draws, so the filter does not narrow the draw further.
    QCOMPARE(drawn.size(), 15);
    // Two due words pass the food filter: each comes half the time.
    f.config.categoryIds = QString::number(f.food);
    int first = 0;
    for (int i = 0; i < 2000; ++i) {
        const int word = Review::dueWordId(&f.config, 1, f.a, true, random);
        QVERIFY(word == f.missed.at(0) || word == f.missed.at(2));
        first += word == f.missed.at(0);
    }
    // With a0 and a2 both due for food, 2000 picks give about 1000 each; the standard deviation is
    // about 22, so 115 is about five of them.
    QVERIFY2(qAbs(first - 1000) < 115, qPrintable(QString::number(first)));
    // Letter B's missed word never comes for letter A, nor a word missed only today.
    f.config.categoryIds.clear();
    QSet<int> due;
    for (int i = 0; i < 300; ++i)
        due << Review::dueWordId(&f.config, 1, f.a, true, random);
    // With no filter the due picks are exactly the three missed words: b0 is in letter B and a5 is
    // not yet due.
    QCOMPARE(due, QSet<int>(f.missed.begin(), f.missed.end()));
    // Tomorrow the word missed today is due as well.
    QCOMPARE(Review::dueCount(&f.config, 1, f.a, true, QDate::currentDate().addDays(1)), 4);
}

// Switching review off for child 1 must leave the plain uniform draw over all 30 words, even
// though three are due.
void TestRecord::reviewOffIsTheUniformDraw()
{
    ReviewFixture f;
    // setOn writes the switch and isOn reads it back at once.
    QVERIFY(Review::setOn(&f.config, 1, false));
    QVERIFY(!Review::isOn(&f.config, 1));
    QRandomGenerator random(5);
    QHash<int, int> counts;
    const int draws = 9000;
    for (int i = 0; i < draws; ++i)
        ++counts[Review::drawWordId(&f.config, 1, f.a, true, random)];
    // All 30 words appear, so the off switch does not hide the due words either.
    QCOMPARE(counts.size(), 30);
    // 300 each; five standard deviations are about 85.
    for (int word : f.words)
        QVERIFY2(qAbs(counts.value(word) - 300) < 85,
                 qPrintable(QString::number(counts.value(word))));
}

// The review switch is on by default for any child with an id. Turning it off and on again affects
// only that child, and when it is back on no review-missed row is left.
void TestRecord::reviewSwitchIsOnForNewUsers()
{
    ReviewFixture f;
    QVERIFY(Review::isOn(&f.config, 1));
    // Child 42 has no rows at all, yet review is on for it.
    QVERIFY(Review::isOn(&f.config, 42));
    QVERIFY(Review::setOn(&f.config, 1, false));
    QVERIFY(!Review::isOn(&f.config, 1));
    QVERIFY(Review::isOn(&f.config, 42));
    QVERIFY(Review::setOn(&f.config, 1, true));
    QVERIFY(Review::isOn(&f.config, 1));
    // Switching back on deletes the row instead of storing an "on" value, so the default state
    // keeps no rows.
    QCOMPARE(scalarInt("SELECT count(*) FROM config WHERE key = 'review-missed'"), 0);
    // No child, no review.
    QVERIFY(!Review::isOn(&f.config, 0));
}

// Two sizes of category filter exercise both ways the due pick can search, as the comment below
// describes.
void TestRecord::duePickIsUniformWithFewOrManyLinks_data()
{
    QTest::addColumn<bool>("small");
    // 10 links: read from the links' side; 150 links: drawn among the letter's due words.
    QTest::newRow("10 links, 3 pass") << true;
    QTest::newRow("150 links, 5 pass") << false;
}

// Makes 300 words of one letter with two category filters of different size, records seven misses
// ten days back, and checks that the due pick is uniform over exactly the due words that pass each
// filter.
void TestRecord::duePickIsUniformWithFewOrManyLinks()
{
    QFETCH(bool, small);
    TestDatabase db;
    QVERIFY(db.isOpen());
    TestDatabase::addLanguage("Test");
    Language::Language language;
    QVERIFY(language.loadById(1));
    Config::Config config;
    config.language = &language;
    const int a = TestDatabase::addLetter("A");
    const int big = TestDatabase::addCategory("GRANDE");
    const int few = TestDatabase::addCategory("PEQUEÑA");
    // One transaction around the 300 words and their links keeps setup fast, since SQLite would
    // otherwise commit each insert on its own.
    QVERIFY(TestDatabase::exec("BEGIN"));
    QList<int> words;
    for (int i = 0; i < 300; ++i) {
        words << TestDatabase::addWord(QString("a%1").arg(i), a);
        // Even words go into the big category (150 links); even words below 20 also go into the
        // small one (10 links: words 0, 2 and up to 18).
        if (i % 2 == 0)
            TestDatabase::link(words.last(), big);
        if (i % 2 == 0 && i < 20)
            TestDatabase::link(words.last(), few);
    }
    QVERIFY(TestDatabase::exec("COMMIT"));
    const QDateTime past = QDateTime::currentDateTime().addDays(-10);
    // Words 1 and 3 are odd and so in no category; they are due but must never pass either filter.
    for (int i : {0, 2, 4, 100, 102, 1, 3})
        QVERIFY(AttemptStore::record(1, item(21, a, words.at(i), 1, false, {}, past)));
    config.categoryIds = QString::number(small ? few : big);
    QList<int> expected;
    // The small filter passes due words 0, 2 and 4; the big one also passes 100 and 102.
    for (int i : small ? QList<int> {0, 2, 4} : QList<int> {0, 2, 4, 100, 102})
        expected << words.at(i);

    QRandomGenerator random(5);
    QHash<int, int> counts;
    const int draws = 1500;
    for (int i = 0; i < draws; ++i) {
        const int word = Review::dueWordId(&config, 1, a, true, random);
        QVERIFY2(expected.contains(word), qPrintable(QString::number(word)));
        ++counts[word];
    }
    for (int word : expected) {
        // A share is a word's count over its fair count (500 with three words, 300 with five), and
        // it must stay within 20 percent; that is about 5.5 standard deviations with three words
        // and about 3.9 with five.
        const double share = double(counts.value(word)) / (draws / expected.size());
        QVERIFY2(share > 0.8 && share < 1.2, qPrintable(QString::number(share)));
    }
}

// Every draw over an empty candidate set must return at once with a sentinel instead of reaching
// the random generator.
void TestRecord::drawOverNoCandidateReturnsAtOnce()
{
    // bounded(0) of a 64-bit bound never returns: no draw may reach it.
    QRandomGenerator random(3);
    // Counts of 0 or below give -1, and a count of 1 gives position 0 without any real choice.
    QCOMPARE(RandomDraw::position(random, 0), qint64(-1));
    QCOMPARE(RandomDraw::position(random, -4), qint64(-1));
    QCOMPARE(RandomDraw::position(random, 1), qint64(0));

    // In the fixture, letter B's only word is linked to no category.
    ReviewFixture f;
    // Letter B's only word is in no category; a filter leaves nothing to draw from.
    f.config.categoryIds = QString::number(f.animals);
    // With the animals filter, letter B has no candidate word, so both the plain draw and the due
    // pick return 0.
    QCOMPARE(Word::WordList::randomId(&f.config, f.b, true, random), 0);
    QCOMPARE(Review::dueWordId(&f.config, 1, f.b, true, random), 0);
    // Child 2 has nothing due, so the due pick returns 0 whether the fourth argument is true or
    // false.
    QCOMPARE(Review::dueWordId(&f.config, 2, f.a, true, random), 0);
    QCOMPARE(Review::dueWordId(&f.config, 2, f.a, false, random), 0);
}

// Supports live as config rows of one child: defaults when there are none, one row per value that
// differs, values out of range brought back into range on load, and no rows once the defaults are
// saved.
void TestRecord::supportsAreRowsOfTheChild()
{
    ReviewFixture f;
    // No rows: the plain behaviour.
    const Supports plain = Supports::load(&f.config, 1);
    // These are the values a child with no rows gets.
    QCOMPARE(plain.triesBeforeReveal, 3);
    QCOMPARE(plain.hintAfter(1), int(Supports::Arrow));
    QCOMPARE(plain.signSpeed, 100);
    QCOMPARE(plain.videoRepeats, 1);
    QVERIFY(!plain.mirrorSign);
    QCOMPARE(plain.handsPace, 800);
    QCOMPARE(plain.revealHold, 2500);

    Supports mine;
    mine.triesBeforeReveal = 1;
    mine.hints = {Supports::HandShape, Supports::SlowSign, Supports::NoHint, Supports::FirstLetter,
                  Supports::Arrow};
    mine.signSpeed = 50;
    mine.lipsSpeed = 75;
    mine.videoRepeats = 3;
    mine.mirrorSign = true;
    mine.handsPace = 2000;
    mine.revealHold = 4000;
    // Saving twice must leave one row per key, so the row count below also checks that a save
    // replaces the rows instead of adding more.
    QVERIFY(mine.save(&f.config, 1));
    QVERIFY(mine.save(&f.config, 1));
    QCOMPARE(Supports::load(&f.config, 1), mine);
    // A row for each value other than the plain one (the fifth hint is the arrow).
    QCOMPARE(scalarInt("SELECT count(*) FROM config WHERE id_user = 1"),
             int(Supports::keys().size()) - 1);
    // Keys are numbered from 1, so hint-4 holds the fourth hint of the list, FirstLetter.
    QCOMPARE(scalarInt("SELECT data FROM config WHERE id_user = 1 AND key = 'hint-4'"),
             int(Supports::FirstLetter));
    // Another child keeps its own.
    QCOMPARE(Supports::load(&f.config, 2), plain);
    // Asking beyond the five stored hints falls back to the arrow.
    QCOMPARE(mine.hintAfter(6), int(Supports::Arrow));

    // Rows out of range, as a hand-edited file may have them, come back within range.
    QVERIFY(TestDatabase::exec("UPDATE config SET data = 9 WHERE key = 'tries-before-reveal'"));
    QVERIFY(TestDatabase::exec("UPDATE config SET data = 60 WHERE key = 'sign-speed'"));
    QVERIFY(TestDatabase::exec("UPDATE config SET data = 5 WHERE key = 'hands-pace'"));
    QVERIFY(TestDatabase::exec("UPDATE config SET data = 77 WHERE key = 'hint-1'"));
    // Each edited value comes back in range: 9 tries become 5, a sign speed of 60 becomes 50, a
    // hands pace of 5 becomes 400, and the unknown hint 77 becomes the arrow.
    const Supports clamped = Supports::load(&f.config, 1);
    QCOMPARE(clamped.triesBeforeReveal, 5);
    QCOMPARE(clamped.signSpeed, 50);
    QCOMPARE(clamped.handsPace, 400);
    QCOMPARE(clamped.hintAfter(1), int(Supports::Arrow));

    // Back to the plain behaviour: no rows at all.
    QVERIFY(Supports().save(&f.config, 1));
    // Saving a default Supports removes every row of the child.
    QCOMPARE(scalarInt("SELECT count(*) FROM config WHERE id_user = 1"), 0);
}

// Builds a small record for child 1 plus one item of child 2 and checks the report's word, letter,
// day and support sums for child 1 alone.
void TestRecord::reportSumsWordsLettersDaysAndSupports()
{
    TestDatabase db;
    QVERIFY(db.isOpen());
    TestDatabase::addLanguage("Test");
    const int a = TestDatabase::addLetter("A");
    const int n = TestDatabase::addLetter("Ñ");
    const int arbol = TestDatabase::addWord("árbol", a);
    const int ajo = TestDatabase::addWord("ajo", a);
    const int nandu = TestDatabase::addWord("ñandú", n);
    const QDateTime day1(QDate(2025, 2, 3), QTime(9, 0));
    const QDateTime day2(QDate(2025, 2, 5), QTime(9, 0));
    // árbol is right at once on day 1 and then revealed after three wrong answers on the same day.
    AttemptStore::record(1, item(21, a, arbol, 0, false, {"sign"}, day1));
    AttemptStore::record(1, item(21, a, arbol, 3, true, {"sign"}, day1));
    AttemptStore::record(1, item(23, a, ajo, 1, false, {"lips"}, day2));
    AttemptStore::record(1, item(25, n, nandu, 0, false, {"hands", "flus"}, day2));
    // A presentation one minute later is not a try, but it counts as seen and moves ñandú's
    // last-seen time to 09:01.
    AttemptStore::record(1, item(20, n, nandu, 0, false, {"sign"}, day2.addSecs(60)));
    AttemptStore::record(2, item(21, a, ajo, 0, false, {"sign"}, day2));

    // Child 2's item on ajo must not appear in any of child 1's sums.
    ProgressReport report;
    QVERIFY(report.load(1));
    QCOMPARE(report.words.size(), 3);
    // The words come sorted so that ajo comes before árbol and ñandú last, so an accented first
    // letter sorts next to its plain letter.
    const ProgressReport::WordRow &first = report.words.at(0); // ajo
    QCOMPARE(first.word, QString("ajo"));
    QCOMPARE(first.tries, 1);
    QCOMPARE(first.firstRight, 0);
    const ProgressReport::WordRow &tree = report.words.at(1);
    QCOMPARE(tree.word, QString("árbol"));
    QCOMPARE(tree.tries, 2);
    QCOMPARE(tree.firstRight, 1);
    QCOMPARE(tree.revealed, 1);
    // árbol was last seen on day 1 and is shown in "yyyy-MM-dd HH:mm" form.
    QCOMPARE(tree.lastSeen, QString("2025-02-03 09:00"));
    const ProgressReport::WordRow &nanduRow = report.words.at(2);
    QCOMPARE(nanduRow.tries, 1);
    QCOMPARE(nanduRow.seen, 1);
    QCOMPARE(nanduRow.lastSeen, QString("2025-02-05 09:01"));

    QCOMPARE(report.letters.size(), 2);
    QCOMPARE(report.letters.at(0).letter, QString("A"));
    QCOMPARE(report.letters.at(0).words, 2);
    // Letter A has ajo and árbol, three tries in all, and only árbol's first item was right at
    // once.
    QCOMPARE(report.letters.at(0).tries, 3);
    QCOMPARE(report.letters.at(0).firstRight, 1);

    // Two days with items, 2-03 and 2-05: each has two tries and one right at once (árbol's first,
    // then ñandú).
    QCOMPARE(report.days.size(), 2);
    QCOMPARE(report.days.at(0).day, QDate(2025, 2, 3));
    QCOMPARE(report.days.at(0).tries, 2);
    QCOMPARE(report.days.at(0).firstRight, 1);
    QCOMPARE(report.days.at(1).tries, 2);
    QCOMPARE(report.days.at(1).firstRight, 1);

    // Supports of the question items: the sign twice (once with help), lips once with help.
    QHash<QString, QPair<int, int>> supports;
    for (const ProgressReport::SupportRow &row : report.supports)
        supports[row.support] = {row.shown, row.needed};
    // Each pair is (shown, needed help). The sign was shown on two question items, and the
    // revealed one needed help; the presentation's sign is not counted.
    QCOMPARE(supports.value("sign"), qMakePair(2, 1));
    QCOMPARE(supports.value("lips"), qMakePair(1, 1));
    QCOMPARE(supports.value("hands"), qMakePair(1, 0));
    QCOMPARE(supports.value("flus"), qMakePair(1, 0));

    // A child with no items still loads and gets an empty word list.
    QVERIFY(report.load(3));
    QVERIFY(report.words.isEmpty());
}

// The report groups per word and letter and per kind of item before summing; the plain
// statements it replaced sum every item. Both read the same on a record with a word moved
// to another letter, items finished at the same second, items with no finish or outcome, a
// removed word and other children's items.
void TestRecord::reportAgreesWithThePlainStatements()
{
    // Inserts rows with fixed outcomes straight into the record, deletes one word, and for
    // children 1 to 3 compares each part of ProgressReport with a plain SQL statement over every
    // item.
    TestDatabase db;
    QVERIFY(db.isOpen());
    TestDatabase::addLanguage("Test");
    const int a = TestDatabase::addLetter("A");
    const int b = TestDatabase::addLetter("B");
    const int moved = TestDatabase::addWord("ala", a);
    const int tied = TestDatabase::addWord("bota", b);
    const int unfinished = TestDatabase::addWord("barco", b);
    const int late = TestDatabase::addWord("arco", a);
    const int removed = TestDatabase::addWord("bici", b);
    // One attempt row as inserted; a null pointer for finished or outcome becomes SQL NULL.
    struct Row
    {
        int user, word, letter;
        const char *finished, *outcome, *media, *hints;
        int signSpeed, lipsSpeed; // 0: no value
    };
    // Includes ala moved from A to B, bota with three items at the same second, barco with no
    // finish, arco with one dated item, bici (deleted below) and two rows of child 2.
    const Row rows[] = {
        {1, moved, a, "2025-03-01T09:00:00", "right", "sign", "", 0, 0},
        {1, moved, a, "2025-03-02T09:00:00", "revealed", "sign,lips", "1,2", 75, 0},
        {1, moved, b, "2025-03-04T10:30:00", "right-after-help", "lips", "2", 0, 50},
        {1, moved, a, "2025-03-03T09:00:00", "left", "", "", 0, 0},
        {1, tied, b, "2025-03-02T09:00:00", "right", "hands,flus", "", 100, 100},
        {1, tied, b, "2025-03-02T09:00:00", "revealed", "hands", "4", 0, 0},
        {1, tied, b, "2025-03-02T09:00:00", "seen", "", "", 0, 0},
        {1, unfinished, b, nullptr, "right", "sign", "3", 0, 0},
        {1, unfinished, b, nullptr, "seen", "", "", 0, 0},
        {1, unfinished, b, nullptr, nullptr, "", "", 0, 0},
        {1, late, b, nullptr, "right", "sign", "", 0, 0},
        {1, late, a, "2025-03-01T08:00:00", "right-after-help", "sign,hands", "1,1,3", 80, 80},
        {1, removed, b, "2025-03-05T12:00:00", "revealed", "flus", "4", 0, 0},
        {2, moved, b, "2025-03-09T09:00:00", "right", "sign", "1", 0, 0},
        {2, tied, a, "2025-03-01T09:00:00", "revealed", "lips", "2", 0, 0},
    };
    // Every row is inserted as activity 21 with zero wrong answers, so only the given outcome
    // decides how it counts.
    for (const Row &row : rows) {
        auto text = [](const char *value) {
            return value ? "'" + QString::fromLatin1(value) + "'" : QStringLiteral("NULL");
        };
        // A speed of 0 becomes NULL, which the slow-sign and slow-lips checks below read as 100.
        auto speed = [](int value) { return value ? QString::number(value) : "NULL"; };
        QVERIFY(TestDatabase::exec(
            QString("INSERT INTO attempt (id_user, id_word, id_letter, activity, started_at, "
                    "finished_at, wrong_answers, revealed, media, outcome, hints, sign_speed, "
                    "lips_speed) VALUES (%1, %2, %3, 21, %4, %4, 0, 0, '%5', %6, '%7', %8, %9)")
                .arg(row.user)
                .arg(row.word)
                .arg(row.letter)
                .arg(text(row.finished), QString::fromLatin1(row.media), text(row.outcome),
                     QString::fromLatin1(row.hints), speed(row.signSpeed), speed(row.lipsSpeed))));
    }
    // Deleting the word keeps its attempts, so the LEFT JOIN gives it no name and the report must
    // show it with an empty word.
    QVERIFY(TestDatabase::exec(QString("DELETE FROM word WHERE id = %1").arg(removed)));

    // Builds a sum of 1 for each row matching the condition, so one pass over the rows gives many
    // counts.
    auto count = [](const QString &condition) {
        return "sum(CASE WHEN " + condition + " THEN 1 ELSE 0 END)";
    };
    // Wrapping both the list and the item in commas matches whole entries only; for example
    // ",1,1,3," matches ",3," but "11" would not match ",1,".
    auto holds = [](const QString &column, const QString &item) {
        return "(',' || " + column + " || ',' LIKE '%," + item + ",%')";
    };
    // The value of column in the row of the latest orderColumn, as the old statement read it.
    auto latestOf = [](const QString &column, const QString &orderColumn) {
        // On SQLite, a bare column in a query that also selects max() takes its value from the row
        // holding that max, so the plain column name is enough there; the server dialect needs an
        // explicit ordered aggregate.
        return Dialect::isServer()
            ? "(array_agg(" + column + " ORDER BY " + orderColumn + " DESC NULLS LAST))[1]"
            : column;
    };
    // Only these outcomes count as tries; seen and left are counted separately.
    const QString answered = "(a.outcome IN ('right', 'right-after-help', 'revealed'))";
    const QString needsHelp = "(a.outcome IN ('right-after-help', 'revealed'))";
    // Child 3 has no rows, so its report and the plain statement must both be empty.
    for (int user : {1, 2, 3}) {
        ProgressReport report;
        QVERIFY(report.load(user));

        QSqlQuery plain;
        // The columns read by index below are: word id, name, letter, tries, right, revealed,
        // seen, last finish, helped, left and the concatenated hints.
        QVERIFY(plain.exec(
            QString("SELECT a.id_word, coalesce(%1, ''), coalesce(%2, ''), %3, %4, %5, %6, "
                    "max(a.finished_at), %7, %8, %9 FROM attempt a LEFT JOIN word w ON w.id = "
                    "a.id_word LEFT JOIN letter l ON l.id = a.id_letter WHERE a.id_user = %10 "
                    "GROUP BY a.id_word")
                .arg(latestOf("w.name", "a.finished_at"), latestOf("l.name", "a.finished_at"),
                     count(answered), count("(a.outcome = 'right')"),
                     count("a.outcome = 'revealed'"), count("a.outcome = 'seen'"),
                     count("a.outcome = 'right-after-help'"), count("a.outcome = 'left'"),
                     Dialect::groupConcat("nullif(a.hints, '')"))
                .arg(user)));
        QMap<int, QString> expected, got;
        while (plain.next()) {
            QMap<int, int> hints;
            // Every hint code is counted over all the word's items: ala's "1,2" and "2" give code
            // 1 once and code 2 twice.
            for (const QString &code : plain.value(10).toString().split(',', Qt::SkipEmptyParts))
                ++hints[code.toInt()];
            QStringList parts;
            for (auto it = hints.cbegin(); it != hints.cend(); ++it)
                parts << QString("%1 ×%2").arg(ProgressReport::hintName(it.key())).arg(it.value());
            // The parts are sorted on both sides, so the order in which the report lists hints
            // does not matter.
            parts.sort();
            // The last finish is cut to "yyyy-MM-dd HH:mm" after the 'T' is replaced, which is the
            // form of the report's lastSeen.
            expected[plain.value(0).toInt()]
                = QStringList {plain.value(1).toString(),
                               plain.value(2).toString(),
                               plain.value(3).toString(),
                               plain.value(4).toString(),
                               plain.value(5).toString(),
                               plain.value(6).toString(),
                               plain.value(7).toString().replace('T', ' ').left(16),
                               plain.value(8).toString(),
                               plain.value(9).toString(),
                               parts.join("; ")}
                      .join(" | ");
        }
        for (const ProgressReport::WordRow &row : report.words) {
            // The report joins its hint entries with ", ", so they are split here and rejoined in
            // the same form as the expected list.
            QStringList parts = row.hints.split(", ", Qt::SkipEmptyParts);
            parts.sort();
            got[row.wordId] = QStringList {row.word,
                                           row.letter,
                                           QString::number(row.tries),
                                           QString::number(row.firstRight),
                                           QString::number(row.revealed),
                                           QString::number(row.seen),
                                           row.lastSeen,
                                           QString::number(row.helped),
                                           QString::number(row.left),
                                           parts.join("; ")}
                                  .join(" | ");
        }
        QCOMPARE(got, expected);

        // The support keys checked are the four media kinds, the two slowed speeds and the four
        // hint codes.
        const QStringList supportKeys = {"sign",      "lips",   "hands",  "flus",   "slow-sign",
                                         "slow-lips", "hint-1", "hint-2", "hint-3", "hint-4"};
        QString columns;
        for (const QString &key : supportKeys) {
            // hint-N looks for code N in hints, the slow keys look for a speed below 100, and the
            // other keys look for a media entry.
            const QString condition = key.startsWith("hint-") ? holds("a.hints", key.mid(5))
                : key == "slow-sign" ? QString("coalesce(a.sign_speed, 100) < 100")
                : key == "slow-lips" ? QString("coalesce(a.lips_speed, 100) < 100")
                                     : holds("a.media", key);
            // Three sums per key, matching the totals below: items that showed it, those among
            // them that needed help, and those revealed.
            columns += ", " + count(condition) + ", " + count(needsHelp + " AND " + condition)
                + ", " + count("a.outcome = 'revealed' AND " + condition);
        }
        // Rows are grouped by calendar day, and only answered outcomes are counted; an item with
        // no finish falls into a NULL day group.
        QVERIFY(plain.exec(QString("SELECT substr(a.finished_at, 1, 10), count(*), %1%2 FROM "
                                   "attempt a WHERE a.id_user = %3 AND %4 GROUP BY 1 ORDER BY 1")
                               .arg(count("(a.outcome = 'right')"), columns)
                               .arg(user)
                               .arg(answered)));
        QStringList expectedDays, gotDays;
        QVector<int> totals(3 * supportKeys.size());
        while (plain.next()) {
            // The NULL day is left out of the expected day rows, yet its support sums are still
            // added to the totals below, so the report must count supports of undated items too.
            if (!plain.value(0).isNull())
                expectedDays << QString("%1 %2 %3")
                                    .arg(plain.value(0).toString(), plain.value(1).toString(),
                                         plain.value(2).toString());
            for (int i = 0; i < totals.size(); ++i)
                totals[i] += plain.value(3 + i).toInt();
        }
        for (const ProgressReport::DayRow &day : report.days)
            gotDays << QString("%1 %2 %3")
                           .arg(day.day.toString(Qt::ISODate))
                           .arg(day.tries)
                           .arg(day.firstRight);
        QCOMPARE(gotDays, expectedDays);
        QStringList expectedSupports, gotSupports;
        for (int i = 0; i < supportKeys.size(); ++i) {
            // Supports never shown are left out, as the report omits them as well.
            if (totals.at(3 * i) > 0)
                expectedSupports << QString("%1 %2 %3 %4")
                                        .arg(supportKeys.at(i))
                                        .arg(totals.at(3 * i))
                                        .arg(totals.at(3 * i + 1))
                                        .arg(totals.at(3 * i + 2));
        }
        for (const ProgressReport::SupportRow &row : report.supports)
            gotSupports << QString("%1 %2 %3 %4")
                               .arg(row.support)
                               .arg(row.shown)
                               .arg(row.needed)
                               .arg(row.revealed);
        QCOMPARE(gotSupports, expectedSupports);
        // Guards against a fixture that compares equal only because it misses its cases.
        if (user == 1) {
            // The fixture reaches what it means to: the moved word under its latest letter,
            // the one finished only without a date under the letter of its dated item.
            QCOMPARE(report.words.size(), 5);
            QVERIFY(got.value(moved).startsWith("ala | B | "));
            QVERIFY(got.value(late).startsWith("arco | A | "));
            QVERIFY(got.value(removed).startsWith(" | B | "));
            QVERIFY(!report.supports.isEmpty());
        }
    }
}

// Semicolon is the separator, so only a semicolon, a double quote or a line break forces quotes; a
// quote inside is doubled.
void TestRecord::csvQuotesWhatASpreadsheetWouldSplit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::newRow("plain") << "Ana"
                           << "Ana";
    QTest::newRow("accents and ñ stay as they are") << "Begoña Núñez"
                                                    << "Begoña Núñez";
    QTest::newRow("separator") << "Ana; Luis"
                               << "\"Ana; Luis\"";
    QTest::newRow("quote doubled") << "Juan \"Juanito\""
                                   << "\"Juan \"\"Juanito\"\"\"";
    QTest::newRow("line break") << "Ana\nMaría"
                                << "\"Ana\nMaría\"";
    // A comma is not the separator here, so it needs no quotes.
    QTest::newRow("comma needs nothing") << "Pérez, Ana"
                                         << "Pérez, Ana";
}

void TestRecord::csvQuotesWhatASpreadsheetWouldSplit()
{
    QFETCH(QString, text);
    QFETCH(QString, field);
    // csvField is static, so it is checked without any database.
    QCOMPARE(ProgressReport::csvField(text), field);
}

// Writes a one-word report with a child name that needs quoting, and checks the byte order mark,
// the line endings, the number of fields and the data line.
void TestRecord::csvKeepsAccentsForLibreOffice()
{
    ProgressReport report;
    ProgressReport::WordRow row;
    row.word = "ñandú";
    row.letter = "Ñ";
    row.tries = 3;
    row.firstRight = 2;
    row.lastSeen = "2025-02-05 09:01";
    report.words << row;
    const QByteArray csv = report.toCsv("Begoña \"la; pequeña\"");
    // The three bytes checked are the UTF-8 byte order mark, which lets a spreadsheet read the
    // accents as UTF-8.
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
    // Lines end in CRLF, and the body after the mark is decoded as UTF-8.
    const QStringList lines = QString::fromUtf8(csv.mid(3)).split("\r\n");
    // The last line ends in CRLF, so splitting leaves an empty entry after the data line.
    QCOMPARE(lines.size(), 3); // header, one word, the empty end
    // Ten separators make eleven columns in the header line.
    QCOMPARE(lines.at(0).count(';'), 10);
    // The data line starts with the quoted child name, counts that were not set print as 0, and
    // the empty hints field leaves a trailing separator.
    QCOMPARE(lines.at(1),
             QString("\"Begoña \"\"la; pequeña\"\"\";ñandú;Ñ;3;2;0;0;2025-02-05 09:01;0;0;"));
}

// QTEST_GUILESS_MAIN makes a QCoreApplication and runs every private slot in turn, calling cleanup
// after each one.
QTEST_GUILESS_MAIN(TestRecord)
#include "tst_record.moc"
