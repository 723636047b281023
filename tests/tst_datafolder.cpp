/*
 * Tests how word saves, journal recovery, backups and restores behave when the media tree holds
 * links, pipes, planted files or damaged copies. Each test gets a fresh database with language 1,
 * letter A and the word "casa", a media tree holding casa's three files, and a private folder
 * `outside` that nothing may change. Snapshots of `outside` and of the letters tree, taken before
 * and after each call, show that no step touched them. Two tests run this same binary as a child
 * process in backup mode, chosen in main by its arguments, so a copy can be killed half way or run
 * beside live writes.
 */
#include "activities/attemptrecorder.h"
#include "data/backup.h"
#include "data/database.h"
#include "data/itemresult.h"
#include "data/language.h"
#include "data/letter.h"
#include "data/migrations.h"
#include "data/safedir.h"
#include "data/word.h"
#include "data/wordsave.h"
#include "mediatreefixture.h"
#include "testdatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString languageName = QStringLiteral("Español");

// Every entry below a folder with its content, links by their target: what must not change.
QMap<QString, QByteArray> snapshot(const QString &root)
{
    // Keyed by the relative names that MediaTreeFixture::listTree returns; QMap keeps them sorted,
    // so two snapshots compare equal only when every name and its value match.
    QMap<QString, QByteArray> state;
    for (const QString &entry : MediaTreeFixture::listTree(root)) {
        const QFileInfo info(root + "/" + entry);
        // Links are checked first because QFileInfo follows them for isDir. A linked folder is
        // recorded by its target and never entered, so the snapshot itself cannot read outside the
        // tree.
        state.insert(entry,
                     info.isSymLink()   ? "-> " + info.symLinkTarget().toUtf8()
                         : info.isDir() ? QByteArray("dir")
                                        : MediaTreeFixture::readFile(info.filePath()));
    }
    return state;
}

// Runs statements on a database file through a connection of its own, leaving the test's default
// connection alone; used to tamper with copies made by Backup.
bool execOn(const QString &databasePath, const QStringList &statements)
{
    // Once one statement fails, the && skips the rest and the call returns false. With an empty
    // list the result is just whether the file opened.
    bool ok = true;
    {
        // The inner block ends the QSqlDatabase handle before removeDatabase below, since Qt only
        // removes a connection cleanly once no handle to it is left.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
        other.setDatabaseName(databasePath);
        ok = other.open();
        for (const QString &statement : statements)
            ok = ok && QSqlQuery(other).exec(statement);
        other.close();
    }
    QSqlDatabase::removeDatabase("other");
    return ok;
}

// Run as "tst_datafolder --backup DB MEDIA PLACE": makes a copy and stops for good once a
// tenth of it is written, so the test can kill it there.
int backupInChild(const QStringList &args)
{
    // args holds the program, the mode flag, the database, the media folder and the place, in that
    // order, which main checks by requiring five arguments.
    const bool whole = args.at(1) == "--backup-whole";
    Backup::Progress progress;
    // Unless in whole mode, the first report at 10 percent or more prints one line, which wakes
    // the parent's waitForReadyRead, and then sleeps for good so the parent can kill the process
    // mid-copy.
    progress.report = [whole](int percent) {
        if (whole || percent < 10)
            return;
        QTextStream(stdout) << "at " << percent << Qt::endl;
        for (;;)
            QThread::msleep(100);
    };
    // The place comes from args[4] and the database from args[2], matching the parameter order
    // that makeCopy uses.
    const Backup::Result result
        = Backup::create(args.at(4), args.at(2), args.at(3), QStringLiteral("quelvanto-copia"),
                         QDate::currentDate(), progress);
    // 0 tells the parent the copy finished; main returns 3 when the database did not open.
    return result.ok ? 0 : 1;
}

} // namespace

class TestDataFolder : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test, so every test starts from the same database and tree.
    void init();
    // Turns shared modes back off, then frees the tree before the database it was made for.
    void cleanup();

    void safeDirNeverFollowsLinks();
    void plantedJournalNeverActsOutside();
    void foreignIntentFilesAreIgnored();
    void copyWithPlantedIntentAndLinkIsRefused();
    void badCopyIsRefusedAndChangesNothing_data();
    void badCopyIsRefusedAndChangesNothing();
    void backupKilledHalfWayIsRefused();
    void cancelledBackupLeavesNothing();
    void pipesAndLinksInTheTreeAreSkippedAndNamed();
    void changedTriggerInAMigrationIsCaught();
    void recordRowsWaitOutABusyDatabase();
    void backupInAnotherProcessLosesNoRecordRow();
    void editorNeverLosesAFile_data();
    void editorNeverLosesAFile();
    void savedFilesGetTheSharedModesWhateverTheUmask();
    void saveIntoALinkedFolderIsRefused_data();
    void saveIntoALinkedFolderIsRefused();

private:
    // The language folder is the parent of the letters root; Backup::create and restore take this
    // folder, not the letters root.
    QString languageDir() const { return QFileInfo(tree->lettersRoot()).absolutePath(); }
    // Copies the live database and language folder into place with Backup's default name and date.
    Backup::Result makeCopy(const QString &place);
    // Overwrites casa's sign video with the given number of megabytes of one byte, e.g. 48 gives
    // 50331648 bytes, so a backup spends time copying.
    void makeSignVideoLarge(int megabytes);
    // An item of activity 21 on "casa", ended now.
    ItemResult answered(int wrong) const;

    // Created in init and reset in cleanup; its path is what copies and restores read and replace.
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<MediaTreeFixture> tree;
    // Language 1, loaded in init; the linked-folder test looks up letters in it.
    Language::Language language;
    // The letter A that holds "casa"; requests and journal rows use its id.
    Letter::Letter letterA;
    // A folder outside the media tree, holding a private picture, a file that restores or
    // recoveries might remove, and a planted stage file named for token 777.
    QString outside;
};

void TestDataFolder::init()
{
    db = std::make_unique<TestDatabase>();
    QVERIFY(db->isOpen());
    tree = std::make_unique<MediaTreeFixture>(languageName);
    // The test expects the new language to get id 1; loadById below and journal rows rely on that.
    QCOMPARE(TestDatabase::addLanguage(languageName), 1);
    QVERIFY(language.loadById(1));
    const int a = TestDatabase::addLetter("A");
    QVERIFY(letterA.loadById(a));
    TestDatabase::addWord("casa", a);
    // Sets the same three file names on every word, which here is only "casa", to match the folder
    // made next.
    TestDatabase::exec("UPDATE word SET image = 'casa.png', sign = 'casa-senas.avi', lips = "
                       "'casa-labial.avi'");
    tree->addWordFolder("A", "casa", {"casa.png", "casa-senas.avi", "casa-labial.avi"});
    // A private folder of the account, which nothing of the program may touch.
    outside = QFileInfo(tree->sourceFile("privado/foto.png", "mine")).absolutePath();
    MediaTreeFixture::writeFile(outside + "/obsolete.png", "keep me");
    // The token 777 in this name matches the journal rows and intent files planted later, so a
    // recovery that followed a link would find a real file to move.
    MediaTreeFixture::writeFile(outside + "/.qv-stage-777-image", "planted");
}

void TestDataFolder::cleanup()
{
    WordSave::setSharedModes(false);
    tree.reset();
    db.reset();
}

Backup::Result TestDataFolder::makeCopy(const QString &place)
{
    return Backup::create(place, db->path(), languageDir());
}

void TestDataFolder::safeDirNeverFollowsLinks()
{
    // A link inside letter A's folder, pointing at the private folder.
    QVERIFY(QFile::link(outside, tree->lettersRoot() + "/A/enlace"));
    const SafeDir letter = SafeDir::open(tree->lettersRoot(), "A");
    QVERIFY(letter.isValid());
    // typeOf reports the link as a link instead of following it to a folder.
    QCOMPARE(letter.typeOf("enlace"), SafeDir::Type::Link);
    QVERIFY(!letter.child("enlace").isValid());
    // Opening through the link or through a ".." step is refused even though both paths would lead
    // to a real folder.
    QVERIFY(!SafeDir::open(tree->lettersRoot(), "A/enlace").isValid());
    QVERIFY(!SafeDir::open(tree->lettersRoot(), "A/../A").isValid());
    // Removing a missing name may succeed or fail, but success is only accepted when nothing stood
    // there.
    QVERIFY(!letter.removeTree("nada") || letter.typeOf("nada") == SafeDir::Type::Missing);
    // A link is removed as a link.
    QVERIFY(letter.removeTree("enlace"));
    // The link's target and its file are still there after the link was removed.
    QVERIFY(QFileInfo(outside + "/foto.png").isFile());
    // The name limit counts bytes: 255 ASCII letters pass and 256 fail.
    QVERIFY(!SafeDir::isPlainName(QString(256, 'x')));
    QVERIFY(SafeDir::isPlainName(QString(255, 'x')));
    QVERIFY(!SafeDir::isPlainName(QString(128, QChar(0xf1)))); // 256 bytes in UTF-8
}

void TestDataFolder::plantedJournalNeverActsOutside()
{
    // A word folder and a letter folder that lead outside, and journal rows that name them:
    // committed, with a record that matches, so only the links stand in the way.
    QVERIFY(QFile::link(outside, tree->lettersRoot() + "/A/ardilla"));
    // A letter folder Z that is itself a link outside, so row 778 reaches outside through the
    // letter, not the word.
    QVERIFY(QFile::link(outside, tree->lettersRoot() + "/Z"));
    TestDatabase::exec("INSERT INTO letter (name, id_language) VALUES ('Z', 1)");
    const int z = TestDatabase::scalar("SELECT id FROM letter WHERE name = 'Z'").toInt();
    TestDatabase::exec(QString("INSERT INTO word (name, fullName, image, sign, lips, id_letter) "
                               "VALUES ('ardilla', 'ardilla', 'foto.png', 's', 'l', %1), "
                               "('oso', 'oso', 'foto.png', 's', 'l', %2)")
                           .arg(letterA.id)
                           .arg(z));
    // Writes a stage file for token in outside and returns an intent that would move it to
    // foto.png in the named folder and delete obsolete.png, both of which exist in outside.
    const auto intent = [&](int token, int letter, const QString &folder) {
        MediaTreeFixture::writeFile(outside + QString("/.qv-stage-%1-image").arg(token), "x");
        return QString(R"({"letter": %1, "oldFolder": "", "newFolder": "%2",
            "stagingFolder": "%2", "createdFolder": true,
            "staged": [{"staging": ".qv-stage-%3-image", "final": "foto.png"}],
            "obsolete": ["obsolete.png"]})")
            .arg(letter)
            .arg(folder)
            .arg(token);
    };
    // Rows 777 and 778 carry 1 in the third column and row 779 carries 0, so recovery meets each
    // case through a link.
    QVERIFY(TestDatabase::exec(
        QString("INSERT INTO save_journal VALUES (777, 'A', 1, '%1'), (778, 'Z', 1, '%2'), "
                "(779, 'A', 0, '%3')")
            .arg(intent(777, letterA.id, "ardilla"), intent(778, z, "oso"),
                 intent(779, letterA.id, "ardilla"))));
    const QMap<QString, QByteArray> before = snapshot(outside);
    // All three planted rows are in place before recovery runs.
    QCOMPARE(TestDatabase::scalar("SELECT COUNT(*) FROM save_journal").toInt(), 3);

    WordSave::recoverAll(tree->lettersRoot());
    // Recovery may drop or keep the rows, but nothing in outside was moved, created or deleted.
    QCOMPARE(snapshot(outside), before);
    // A save this program never could have written, naming ".." or a path, is dropped.
    QVERIFY(
        TestDatabase::exec("INSERT INTO save_journal VALUES (780, 'A', 1, '{\"newFolder\": \"..\", "
                           "\"stagingFolder\": \"..\", \"obsolete\": [\"../../x\"]}')"));
    WordSave::recoverAll(tree->lettersRoot());
    QCOMPARE(snapshot(outside), before);
    // The malformed row is deleted from the journal, not only skipped, so it does not come back at
    // each start.
    QCOMPARE(TestDatabase::scalar("SELECT COUNT(*) FROM save_journal WHERE token = 780").toInt(),
             0);
}

void TestDataFolder::foreignIntentFilesAreIgnored()
{
    // What an older version journaled in the media tree, planted by another account: the
    // intent file, the marker row and a word folder leading outside.
    const QMap<QString, QByteArray> before = snapshot(outside);
    // A word folder link to outside, named like the intent's newFolder.
    QVERIFY(QFile::link(outside, tree->lettersRoot() + "/A/ardilla"));
    MediaTreeFixture::writeFile(
        tree->lettersRoot() + "/A/.qv-intent-777",
        R"({"token": 777, "oldFolder": "", "newFolder": "ardilla", "stagingFolder": "ardilla",
            "staged": [{"staging": ".qv-stage-777-image", "final": "foto.png"}],
            "obsolete": ["obsolete.png", "foto.png"]})");
    // A qv-save row with token 777, as if a save were pending under that token.
    TestDatabase::exec("INSERT INTO config (key, data, id_user, id_language) VALUES ('qv-save', "
                       "777, -1, 0)");
    // Recovery runs both before and after openDefault, so neither the state before the database is
    // opened and upgraded nor the state after it acts on the planted intent.
    WordSave::recoverAll(tree->lettersRoot());
    // The planted config row must not stop the database from opening.
    QCOMPARE(Database::openDefault(db->path()), Database::State::Ready);
    WordSave::recoverAll(tree->lettersRoot());
    QCOMPARE(snapshot(outside), before);
}

void TestDataFolder::copyWithPlantedIntentAndLinkIsRefused()
{
    QTemporaryDir place;
    // A valid copy in a temporary place; the lines below change it inside its folder.
    const Backup::Result made = makeCopy(place.path());
    QVERIFY2(made.ok, qPrintable(made.error));
    const QString copyLetters = made.folder + "/media/" + languageName + "/Letras";
    // The copy's own letter A gets a link to outside, plus an intent file and journal and config
    // rows for token 777.
    QVERIFY(QFile::link(outside, copyLetters + "/A/ardilla"));
    MediaTreeFixture::writeFile(copyLetters + "/A/.qv-intent-777", "{\"token\": 777}");
    QVERIFY(execOn(made.folder + "/bd",
                   {"INSERT INTO config (key, data, id_user, id_language) VALUES ('qv-save', "
                    "777, -1, 0)",
                    "INSERT INTO save_journal VALUES (777, 'A', 1, '{}')"}));
    // Even sealed again, as a careful attacker would.
    QVERIFY(Backup::writeManifest(made.folder));
    const QMap<QString, QByteArray> before = snapshot(outside);
    const QMap<QString, QByteArray> live = snapshot(tree->lettersRoot());

    const Backup::Result restored
        = Backup::restore(made.folder, db->path(), languageDir(), place.path());
    QVERIFY(!restored.ok);
    // The error must contain the Spanish word the check puts in its message for links.
    QVERIFY2(restored.error.contains("enlaces"), qPrintable(restored.error));
    QCOMPARE(snapshot(outside), before);
    // A refused restore leaves both the private folder and the live letters tree as they were.
    QCOMPARE(snapshot(tree->lettersRoot()), live);
}

void TestDataFolder::badCopyIsRefusedAndChangesNothing_data()
{
    // damage chooses how the copy is spoiled, and reason is a word the restore error must contain.
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no manifest") << "remove manifest"
                                 << "manifiesto";
    QTest::newRow("a file cut short") << "truncate"
                                      << "no coincide";
    QTest::newRow("a file nobody listed") << "extra file"
                                          << "no figura";
    QTest::newRow("foreign trigger") << "trigger"
                                     << "objeto";
    QTest::newRow("newer version") << "newer"
                                   << "más nueva";
    QTest::newRow("missing column") << "column"
                                    << "columnas";
    QTest::newRow("corrupt page that still opens") << "corrupt"
                                                   << "dañada";
    QTest::newRow("named pipe") << "fifo"
                                << "tuberías";
}

// Each row spoils a fresh copy in one way and expects restore to refuse it and leave the live data
// as it was.
void TestDataFolder::badCopyIsRefusedAndChangesNothing()
{
    QFETCH(QString, damage);
    QFETCH(QString, reason);
    QTemporaryDir place;
    const Backup::Result made = makeCopy(place.path());
    QVERIFY2(made.ok, qPrintable(made.error));
    const QString bd = made.folder + "/bd";
    const QString word = made.folder + "/media/" + languageName + "/Letras/A/casa";
    // Damage to files is left unsealed so the manifest check catches it. Damage inside the
    // database is resealed, so schema and content checks must catch it on their own.
    bool reseal = true;
    if (damage == "remove manifest") {
        QVERIFY(QFile::remove(made.folder + "/manifiesto"));
        reseal = false;
    } else if (damage == "truncate") {
        QVERIFY(QFile::resize(word + "/casa.png", 2));
        reseal = false;
    } else if (damage == "extra file") {
        MediaTreeFixture::writeFile(word + "/extra.png", "x");
        reseal = false;
    } else if (damage == "trigger") {
        // A trigger the program never creates; if restore accepted it, every later attempt row
        // would wipe users and words.
        QVERIFY(execOn(bd,
                       {"CREATE TRIGGER wipe AFTER INSERT ON attempt BEGIN DELETE FROM "
                        "user; DELETE FROM word; END"}));
    } else if (damage == "newer") {
        // A schema version one past the newest migration this build knows.
        QVERIFY(
            execOn(bd, {QString("PRAGMA user_version = %1").arg(Migrations::currentVersion + 1)}));
    } else if (damage == "column") {
        QVERIFY(execOn(bd, {"ALTER TABLE user DROP COLUMN last_login"}));
    } else if (damage == "corrupt") {
        // Garbage in the middle of the word table's page: the file opens, the data is bad.
        QVERIFY(execOn(bd,
                       {"INSERT INTO word (name, fullName, id_letter) SELECT 'w' || value, "
                        "'w' || value, 1 FROM generate_series(1, 400)"})
                || execOn(bd,
                          {"WITH RECURSIVE n(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM "
                           "n WHERE v < 400) INSERT INTO word (name, fullName, id_letter) "
                           "SELECT 'w' || v, 'w' || v, 1 FROM n"}));
        int page = 0;
        {
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
            other.setDatabaseName(bd);
            QVERIFY(other.open());
            QSqlQuery query(other);
            // rootpage is the 1-based page number of the word table's b-tree.
            QVERIFY(query.exec("SELECT rootpage FROM sqlite_master WHERE name = 'word'"));
            QVERIFY(query.next());
            page = query.value(0).toInt();
            other.close();
        }
        QSqlDatabase::removeDatabase("other");
        QFile file(bd);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // With 4096-byte pages, page N starts at (N-1)*4096; for root page 5 the write starts at
        // byte 16392, past the first 8 header bytes.
        QVERIFY(file.seek(qint64(page - 1) * 4096 + 8));
        file.write(QByteArray(200, '\x7f'));
        file.close();
    } else if (damage == "fifo") {
        // Mode 0644 makes a readable pipe; a copy that opened it as a file would block on the
        // read.
        QCOMPARE(::mkfifo(QFile::encodeName(word + "/tuberia").constData(), 0644), 0);
    }
    if (reseal)
        QVERIFY(Backup::writeManifest(made.folder));
    // A user added to the live database after the copy; a restore that replaced the database would
    // lose it.
    TestDatabase::exec("INSERT INTO user (name) VALUES ('Luis')");
    const QMap<QString, QByteArray> live = snapshot(tree->lettersRoot());

    const Backup::Result restored
        = Backup::restore(made.folder, db->path(), languageDir(), place.path());
    QVERIFY(!restored.ok);
    QVERIFY2(restored.error.contains(reason), qPrintable(restored.error));
    // The user row added after the copy is still in the live database, so the live database was
    // not replaced.
    QCOMPARE(TestDatabase::scalar("SELECT COUNT(*) FROM user WHERE name = 'Luis'").toInt(), 1);
    QCOMPARE(snapshot(tree->lettersRoot()), live);
    // No set-aside folder of the live data is left in place, so the refusal happened before
    // anything was moved.
    QCOMPARE(QDir(place.path()).entryList({"quelvanto-anterior-*"}, QDir::Dirs), QStringList());
}

void TestDataFolder::makeSignVideoLarge(int megabytes)
{
    // Enough media that the copy takes a while.
    QFile large(tree->lettersRoot() + "/A/casa/casa-senas.avi");
    QVERIFY(large.open(QIODevice::WriteOnly));
    large.write(QByteArray(megabytes * 1024 * 1024, 'v'));
}

ItemResult TestDataFolder::answered(int wrong) const
{
    ItemResult result;
    // Activity number and answer count are all the tests vary; the word id is looked up, not
    // assumed.
    result.activity = 21;
    result.letterId = letterA.id;
    result.wordId = TestDatabase::scalar("SELECT id FROM word WHERE fullName = 'casa'").toInt();
    result.answered = true;
    result.wrongAnswers = wrong;
    result.finishedAt = QDateTime::currentDateTime();
    return result;
}

void TestDataFolder::backupKilledHalfWayIsRefused()
{
    // 48 MB makes the copy slow enough that the child's report at 10 percent comes well before the
    // end.
    makeSignVideoLarge(48);
    QTemporaryDir place;
    QProcess child;
    // Runs this binary in "--backup" mode, which stops for good at its first report of 10 percent
    // or more.
    child.start(QCoreApplication::applicationFilePath(),
                {"--backup", db->path(), languageDir(), place.path()});
    // The child prints its "at" line only when it stops, so ready-read means the copy is part
    // written.
    QVERIFY(child.waitForReadyRead(60000));
    // QProcess::kill ends the child at once, with no chance to tidy up.
    child.kill();
    QVERIFY(child.waitForFinished(60000));
    const QStringList left = QDir(place.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Exactly one folder is left behind.
    QCOMPARE(left.size(), 1);
    // Never under the name of a whole copy.
    QVERIFY2(left.first().endsWith(".qv-parcial"), qPrintable(left.first()));
    // checkCopy must refuse the partial folder, with an error naming the manifest it lacks.
    const QString problem = Backup::checkCopy(place.path() + "/" + left.first(), languageName);
    QVERIFY2(problem.contains("manifiesto"), qPrintable(problem));
}

void TestDataFolder::cancelledBackupLeavesNothing()
{
    QTemporaryDir place;
    // The flag is set before create starts, so the copy is cancelled at its first check.
    std::atomic_bool cancel(true);
    Backup::Progress progress;
    progress.cancel = &cancel;
    const Backup::Result result = Backup::create(place.path(), db->path(), languageDir(),
                                                 "quelvanto-copia", QDate::currentDate(), progress);
    QVERIFY(!result.ok);
    QVERIFY(result.cancelled);
    // Hidden entries are listed too, so no staging or partial folder is left behind.
    QCOMPARE(QDir(place.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

void TestDataFolder::pipesAndLinksInTheTreeAreSkippedAndNamed()
{
    const QString word = tree->lettersRoot() + "/A/casa";
    QCOMPARE(::mkfifo(QFile::encodeName(word + "/tuberia").constData(), 0644), 0);
    QVERIFY(QFile::link(outside, word + "/enlace"));
    QTemporaryDir place;
    // A pipe read as a file would wait for ever.
    const Backup::Result made = makeCopy(place.path());
    QVERIFY2(made.ok, qPrintable(made.error));
    // Both skipped entries are listed by path below the language folder, in sorted order; the link
    // is neither followed nor copied.
    QCOMPARE(made.skipped, QStringList({"Letras/A/casa/enlace", "Letras/A/casa/tuberia"}));
    const QString copied = made.folder + "/media/" + languageName + "/Letras/A/casa";
    // System is included so a copied pipe would show up in the listing.
    QCOMPARE(QDir(copied).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
             QStringList({"casa-labial.avi", "casa-senas.avi", "casa.png"}));
    // The copy restores: it holds only what this program wrote.
    QCOMPARE(Backup::checkCopy(made.folder, languageName), QString());
}

void TestDataFolder::changedTriggerInAMigrationIsCaught()
{
    // A file of another tool with only the seven plain tables, migrated by this program, then
    // copied: restorable.
    QTemporaryDir place;
    // A database built by another tool from only the base tables, then upgraded by this program's
    // migrations.
    const QString plain = place.path() + "/plain";
    QVERIFY(execOn(plain, Migrations::baseTables()));
    {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "plain");
        other.setDatabaseName(plain);
        QVERIFY(other.open());
        QCOMPARE(Migrations::upgrade(other, plain), Migrations::Result::Upgraded);
        other.close();
    }
    // The handle was closed in the block above, so the named connection can be removed.
    QSqlDatabase::removeDatabase("plain");
    const Backup::Result made
        = Backup::create(place.path(), plain, languageDir(), "copia", QDate(2026, 1, 1));
    QVERIFY2(made.ok, qPrintable(made.error));
    // An empty string from checkCopy means no problem was found.
    QCOMPARE(Backup::checkCopy(made.folder, languageName), QString());
    // The same trigger with one word changed is no longer ours.
    QVERIFY(execOn(made.folder + "/bd",
                   {"DROP TRIGGER review_word_removed",
                    "CREATE TRIGGER review_word_removed AFTER DELETE ON word BEGIN DELETE FROM "
                    "review_box; END"}));
    // Resealed so only the schema comparison can refuse the copy.
    QVERIFY(Backup::writeManifest(made.folder));
    QVERIFY(Backup::checkCopy(made.folder, languageName).contains("review_word_removed"));
}

void TestDataFolder::recordRowsWaitOutABusyDatabase()
{
    // User 1 is set before any item ends, since each attempt row is recorded for it.
    AttemptRecorder recorder;
    recorder.setUserId(1);
    {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
        other.setDatabaseName(db->path());
        QVERIFY(other.open());
        QSqlQuery lock(other);
        // BEGIN IMMEDIATE with a write holds SQLite's write lock on this connection, so the
        // recorder's inserts meet a busy database.
        QVERIFY(lock.exec("BEGIN IMMEDIATE"));
        QVERIFY(lock.exec("UPDATE user SET name = name"));
        for (int wrong = 0; wrong < 3; ++wrong)
            recorder.onItemEnded(answered(wrong));
        // All three items are queued, not dropped, while the lock is held.
        QCOMPARE(recorder.pending(), 3);
        QVERIFY(lock.exec("COMMIT"));
        other.close();
    }
    QSqlDatabase::removeDatabase("other");
    // After the commit the queue must drain within 10 seconds without failures.
    QTRY_COMPARE_WITH_TIMEOUT(recorder.pending(), 0, 10000);
    QCOMPARE(recorder.failures(), 0);
    // Rows are read in id order, so "0,1,2" shows the queued items were written in the order they
    // ended.
    QCOMPARE(TestDatabase::scalar("SELECT group_concat(wrong_answers, ',') FROM (SELECT "
                                  "wrong_answers FROM attempt ORDER BY id)")
                 .toString(),
             QString("0,1,2"));
}

void TestDataFolder::backupInAnotherProcessLosesNoRecordRow()
{
    // 96 MB keeps the child copying while the loop below records items.
    makeSignVideoLarge(96);
    QTemporaryDir place;
    QProcess child;
    // "--backup-whole" never blocks in the progress callback, so the child copies to the end.
    child.start(QCoreApplication::applicationFilePath(),
                {"--backup-whole", db->path(), languageDir(), place.path()});
    QVERIFY(child.waitForStarted());
    AttemptRecorder recorder;
    recorder.setUserId(1);
    int items = 0;
    // Items are recorded until the child has exited and at least 9 have been sent; the 20 ms wait
    // runs the event loop, so queued writes are tried meanwhile.
    while (child.state() != QProcess::NotRunning || items < 9) {
        recorder.onItemEnded(answered(0));
        ++items;
        QTest::qWait(20);
    }
    QVERIFY(child.state() == QProcess::NotRunning || child.waitForFinished(60000));
    // The child's copy must succeed despite the writes going on beside it.
    QCOMPARE(child.exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(recorder.pending(), 0, 10000);
    // Every item ended during the backup became a row; none was lost to a busy database.
    QCOMPARE(TestDatabase::scalar("SELECT COUNT(*) FROM attempt").toInt(), items);
}

void TestDataFolder::editorNeverLosesAFile_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("inFolder"); // "dir" or "file" of the chosen name already there
    // A folder takes the chosen name, so the new picture must go elsewhere while the folder stays.
    QTest::newRow("a folder named like the chosen picture") << "nueva.png"
                                                            << "dir";
    // 251 letters plus ".png" make 255 bytes, the longest plain name, so a new name cannot simply
    // grow the taken one.
    QTest::newRow("a taken name of 255 bytes") << QString(251, 'n') + ".png"
                                               << "file";
    QTest::newRow("a taken name of 255 bytes in two-byte letters")
        << QString(125, QChar(0xf1)) + "x.png"
        << "file";
}

// Whatever stands under the chosen name, the save picks another plain name, keeps the old entry
// and leaves state that a later recovery does not undo.
void TestDataFolder::editorNeverLosesAFile()
{
    QFETCH(QString, chosen);
    QFETCH(QString, inFolder);
    const QString folder = tree->lettersRoot() + "/A/casa";
    if (inFolder == "dir")
        QVERIFY(QDir().mkpath(folder + "/" + chosen + "/dentro"));
    else
        MediaTreeFixture::writeFile(folder + "/" + chosen, "taken");
    const QString source = tree->sourceFile(chosen, "new picture");
    Word::Word before;
    QVERIFY(before.findByFullName("casa", &letterA));
    WordSave::Request request;
    request.letter = &letterA;
    request.before = &before;
    request.name = "casa";
    request.fullName = "casa";
    // Only the first source, the picture, is replaced.
    request.sources[0] = source;
    const WordSave::Outcome outcome = WordSave::save(request);
    QCOMPARE(int(outcome.result), int(WordSave::Result::Saved));
    const QString saved = outcome.word.image;
    // The saved name differs from the chosen one and still passes the byte limit.
    QVERIFY(saved != chosen);
    QVERIFY(SafeDir::isPlainName(saved));
    QCOMPARE(MediaTreeFixture::readFile(folder + "/" + saved), QByteArray("new picture"));
    // What stood there stays, and nothing is lost at the next start either.
    if (inFolder == "dir")
        QVERIFY(QFileInfo(folder + "/" + chosen + "/dentro").isDir());
    else
        QCOMPARE(MediaTreeFixture::readFile(folder + "/" + chosen), QByteArray("taken"));
    // A recovery after the save must neither undo it nor touch the new file.
    WordSave::recoverAll(tree->lettersRoot());
    QCOMPARE(MediaTreeFixture::readFile(folder + "/" + saved), QByteArray("new picture"));
    QCOMPARE(TestDatabase::scalar("SELECT image FROM word WHERE fullName = 'casa'").toString(),
             saved);
}

void TestDataFolder::savedFilesGetTheSharedModesWhateverTheUmask()
{
    // Shared modes are turned off again in cleanup.
    WordSave::setSharedModes(true);
    // umask 077 would strip group bits from default modes, so the modes checked below must be set
    // on purpose.
    const mode_t old = ::umask(077);
    WordSave::Request request;
    request.letter = &letterA;
    request.name = "leche";
    request.fullName = "leche";
    request.sources[0] = tree->sourceFile("leche.png", "milk");
    const WordSave::Outcome outcome = WordSave::save(request);
    ::umask(old);
    QCOMPARE(int(outcome.result), int(WordSave::Result::Saved));
    struct stat folder;
    struct stat file;
    QCOMPARE(::stat(QFile::encodeName(tree->lettersRoot() + "/A/leche").constData(), &folder), 0);
    QCOMPARE(
        ::stat(QFile::encodeName(tree->lettersRoot() + "/A/leche/leche.png").constData(), &file),
        0);
    // The folder gets the setgid bit with read, write and search for owner and group; the file
    // gets read and write for owner and group only.
    QCOMPARE(int(folder.st_mode & 07777), 02770);
    QCOMPARE(int(file.st_mode & 07777), 0660);
}

void TestDataFolder::saveIntoALinkedFolderIsRefused_data()
{
    // A path below the letters root that is replaced by a link to outside.
    QTest::addColumn<QString>("linked");
    QTest::newRow("letter folder") << "Z";
    QTest::newRow("word folder being edited") << "A/casa";
}

// Saves into a letter folder or an edited word folder that is a link must be refused, leaving
// outside and the word table unchanged.
void TestDataFolder::saveIntoALinkedFolderIsRefused()
{
    QFETCH(QString, linked);
    // As a restore of an older version, or another account, could have left it.
    const QString path = tree->lettersRoot() + "/" + linked;
    // Removing first lets the link take the place of casa's folder; for Z nothing was there.
    QDir(path).removeRecursively();
    QVERIFY(QFile::link(outside, path));
    // Letter Z exists in both rows; its folder is a link only in the first.
    TestDatabase::exec("INSERT INTO letter (name, id_language) VALUES ('Z', 1)");
    Letter::Letter letter;
    // The first character of the linked path is the letter's name, Z or A.
    QVERIFY(letter.findByName(linked.left(1), &language));
    Word::Word before;
    // The word folder row edits "casa" into "casona"; the letter row adds a new word "zorro" to Z.
    const bool edit = linked.contains('/');
    QVERIFY(!edit || before.findByFullName("casa", &letter));
    const QMap<QString, QByteArray> kept = snapshot(outside);
    WordSave::Request request;
    request.letter = &letter;
    request.before = edit ? &before : nullptr;
    request.name = edit ? "casona" : "zorro";
    request.fullName = request.name;
    request.sources[0] = tree->sourceFile("nueva.png", "new");
    const WordSave::Outcome outcome = WordSave::save(request);
    QCOMPARE(int(outcome.result), int(WordSave::Result::UnsafeFolder));
    QCOMPARE(snapshot(outside), kept);
    // No new or renamed word reached the table; "casa" is the only row.
    QCOMPARE(TestDatabase::scalar("SELECT group_concat(fullName) FROM word").toString(),
             QString("casa"));
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Five arguments whose first starts with "--backup" run the child mode, for both "--backup"
    // and "--backup-whole".
    if (args.size() == 5 && args.at(1).startsWith("--backup")) {
        if (Database::openDefault(args.at(2)) != Database::State::Ready)
            return 3;
        return backupInChild(args);
    }
    TestDataFolder test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_datafolder.moc"
