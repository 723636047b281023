/*
 * Tests how the pictures and videos saved with a word go into the server's media_file and
 * word_file tables and reach each PC through a MediaCache folder, using a PostgreSQL cluster
 * started once per run. Before each test, init makes a new database and service, a fixture media
 * tree, language 1 and letter A, and installs a cache for the first PC as the current one; cleanup
 * undoes all of this so no test sees another's state. A second PC is played by the "pc2"
 * connection, by a second MediaCache, or by child processes that run this same executable with
 * --save. WordSave::stepHook runs test code at named steps of a save ("intent", "copied") so that
 * races can be forced at a chosen moment.
 */
#include "admin/mediawidget.h"
#include "data/category.h"
#include "data/database.h"
#include "data/datalocation.h"
#include "data/language.h"
#include "data/letter.h"
#include "data/mediacache.h"
#include "data/migrations.h"
#include "data/sql.h"
#include "data/word.h"
#include "data/wordsave.h"
#include "mediatreefixture.h"
#include "pgcluster.h"
#include "promptrecorder.h"
#include "testdatabase.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>
#include <sys/stat.h>

// The pictures and videos teachers add on a school's server: written with the word, read on
// every PC through a cache of its own, removed with the last word that uses them.
class TestServerMedia : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void stepEightMakesTheMediaTables();
    void wordSavedOnOnePcIsReadThroughAnothersCache();
    void otherPcFetchesANewWordsFilesWithoutBeingAsked();
    void corruptedCacheFileIsRefilled();
    void failedSaveLeavesNoMediaRows();
    void deletingWordsRemovesUnusedMedia();
    void twoPcsAddingTheSameWordAtOnceSaveItOnce();
    void twoPcsSavingTheSameWordOneIsTold_data();
    void twoPcsSavingTheSameWordOneIsTold();
    void wordWithoutServerFilesIsReadFromTheTree();
    void cacheWhereOthersMayWriteIsNeverRead();

private:
    // The table name is pasted straight into the SQL, so only the fixed table names used by these
    // tests are passed here.
    static int count(const QString &table)
    {
        return TestDatabase::scalar("SELECT count(*) FROM " + table).toInt();
    }
    // Saves a new word of letter A with the given files (name -> content) for image, sign
    // and lips; empty names are left out.
    WordSave::Outcome saveWord(const QString &fullName, const QStringList &names,
                               const QList<QByteArray> &contents);
    // Another PC: a connection of its own to the same service.
    QSqlDatabase otherPc();
    // Keeps only the permission bits, so a folder made with mode 0700 gives 0700 (448) whatever
    // its file type; a failed stat gives -1, which matches no expected mode.
    static int modeOf(const QString &path)
    {
        struct stat status;
        return ::stat(QFile::encodeName(path).constData(), &status) == 0
            ? int(status.st_mode & 07777)
            : -1;
    }
    // Lowercase hex digest, 64 characters; the tests build the cache file name from it plus the
    // extension, e.g. "<hash>.png".
    static QString sha256(const QByteArray &content)
    {
        return QString::fromLatin1(
            QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex());
    }

    QTemporaryDir m_dir;
    // Started once in initTestCase; m_server records whether that worked, and init skips every
    // test when it did not.
    PgCluster m_cluster;
    bool m_server = false;
    // Counts the databases made so far, so each test gets a new database and service name: media1,
    // media2, and so on.
    int m_databases = 0;
    QString m_service;
    std::unique_ptr<MediaTreeFixture> m_tree;
    std::unique_ptr<MediaCache> m_cache;
    Language::Language m_language;
    Letter::Letter m_letter;
};

void TestServerMedia::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A failed start is only a warning, so a run on a machine without PostgreSQL ends with skipped
    // tests rather than failures.
    m_server = m_cluster.start();
    if (!m_server)
        qWarning("PostgreSQL tests skipped: %s", qPrintable(m_cluster.skipReason()));
}

void TestServerMedia::init()
{
    if (!m_server)
        QSKIP("no PostgreSQL server to test with");
    // The database is never reused, so rows and files left by one test cannot affect the next.
    m_service = QStringLiteral("media%1").arg(++m_databases);
    QVERIFY(m_cluster.createDatabase(m_service));
    QVERIFY(m_cluster.addService(m_service, m_service));
    QCOMPARE(Database::openServer(m_service), Database::State::Ready);
    m_tree = std::make_unique<MediaTreeFixture>(QStringLiteral("Español"));
    m_tree->addLetterFolder("A");
    // The database is new, so the first language gets id 1; saveAsAnotherPc also loads language 1.
    QCOMPARE(TestDatabase::addLanguage("Español"), 1);
    QVERIFY(m_language.loadById(1));
    // Reset before loading so that no field from the previous test's letter survives a partial
    // load.
    m_letter = Letter::Letter();
    QVERIFY(m_letter.loadById(TestDatabase::addLetter("A")));
    // The first PC's cache folder; once it is current, the path getters on Word resolve server
    // files through it, as the later checks on imagePath show.
    m_cache = std::make_unique<MediaCache>(m_dir.path() + "/pc1/cache/medios");
    MediaCache::setCurrent(m_cache.get());
}

void TestServerMedia::cleanup()
{
    // The current cache is cleared before the unique_ptr frees it, so the global never points at a
    // destroyed cache.
    MediaCache::setCurrent(nullptr);
    m_cache.reset();
    m_tree.reset();
    // Hooks capture test locals by reference (the other connection, the SQL text), so they must be
    // removed before those locals go out of scope.
    WordSave::stepHook = {};
    if (QSqlDatabase::contains("pc2")) {
        // Fetched without opening, then closed and removed, so the next test's otherPc builds a
        // connection for its own service.
        QSqlDatabase::database("pc2", false).close();
        QSqlDatabase::removeDatabase("pc2");
    }
    if (QSqlDatabase::contains(QSqlDatabase::defaultConnection))
        QSqlDatabase::database(QSqlDatabase::defaultConnection, false).close();
}

// Slot 0 is the image, 1 the sign video and 2 the lips video; names.value returns an empty string
// past the end, so {"barco.png"} saves only an image, and contents must have an entry for every
// non-empty name.
WordSave::Outcome TestServerMedia::saveWord(const QString &fullName, const QStringList &names,
                                            const QList<QByteArray> &contents)
{
    WordSave::Request request;
    request.letter = &m_letter;
    request.name = fullName;
    request.fullName = fullName;
    for (int i = 0; i < 3; ++i) {
        if (!names.value(i).isEmpty())
            request.sources[i] = m_tree->sourceFile(fullName + "/" + names.at(i), contents.at(i));
    }
    return WordSave::save(request);
}

// Reuses "pc2" if it already exists; the service is set each time because every test uses a
// different one. The open result is not checked here, so callers check isOpen.
QSqlDatabase TestServerMedia::otherPc()
{
    QSqlDatabase db = QSqlDatabase::contains("pc2") ? QSqlDatabase::database("pc2", false)
                                                    : QSqlDatabase::addDatabase("QPSQL", "pc2");
    db.setConnectOptions("service=" + m_service);
    db.open();
    return db;
}

void TestServerMedia::stepEightMakesTheMediaTables()
{
    QCOMPARE(Migrations::version(QSqlDatabase::database()), Migrations::currentVersion);
    QSqlQuery query;
    // Ordered by ordinal_position, so the comparison below also checks the order of the columns.
    QVERIFY(query.exec("SELECT table_name, column_name, data_type FROM "
                       "information_schema.columns WHERE table_name IN ('media_file', "
                       "'word_file') ORDER BY table_name, ordinal_position"));
    QStringList columns;
    while (query.next())
        columns << query.value(0).toString() + "." + query.value(1).toString() + " "
                + query.value(2).toString();
    QCOMPARE(
        columns,
        QStringList({"media_file.sha256 text", "media_file.size bigint", "media_file.content bytea",
                     "word_file.id_word integer", "word_file.kind text", "word_file.sha256 text"}));
    // A single PC keeps its files in its media tree: nothing changes in the file.
    QVERIFY(Migrations::statements(8).isEmpty());
}

void TestServerMedia::wordSavedOnOnePcIsReadThroughAnothersCache()
{
    const QList<QByteArray> contents {"a picture", "a sign video", "a lips video"};
    // Three distinct contents give three media_file rows and three word_file links.
    const WordSave::Outcome saved
        = saveWord("barco", {"barco.png", "barco-senas.avi", "barco-labial.avi"}, contents);
    QCOMPARE(int(saved.result), int(WordSave::Result::Saved));
    QCOMPARE(count("media_file"), 3);
    QCOMPARE(count("word_file"), 3);
    // The row keeps its file names; no folder is written on this PC.
    QCOMPARE(TestDatabase::scalar("SELECT sign FROM word WHERE fullName = 'barco'").toString(),
             QString("barco-senas.avi"));
    // Nothing is written into the letters tree on the saving PC; the cache folder is made with
    // mode 0700.
    QVERIFY(!QFileInfo::exists(m_tree->lettersRoot() + "/A/barco"));
    QCOMPARE(modeOf(m_cache->folder()), 0700);

    // The saving PC has its files at once.
    Word::Word mine;
    QVERIFY(mine.findByFullName("barco", &m_letter));
    QCOMPARE(MediaTreeFixture::readFile(mine.imagePath()), contents.at(0));
    QVERIFY(mine.imagePath().startsWith(m_cache->folder()));

    // Another PC: another cache folder, filled off the calling thread.
    MediaCache other(m_dir.path() + "/pc2/cache/medios");
    MediaCache::setCurrent(&other);
    QVERIFY(!QFileInfo::exists(other.folder() + sha256(contents.at(0)) + ".png"));
    QSignalSpy refreshed(&other, &MediaCache::refreshed);
    // The refresh runs off the calling thread; the spy waits up to 10 s for its refreshed signal
    // before the word is read.
    other.refresh();
    QVERIFY(refreshed.wait(10000));
    Word::Word theirs;
    QVERIFY(theirs.findByFullName("barco", &m_letter));
    const QStringList paths {theirs.imagePath(), theirs.signPath(), theirs.lipsPath()};
    for (int i = 0; i < 3; ++i) {
        QVERIFY2(paths.at(i).startsWith(other.folder()), qPrintable(paths.at(i)));
        // Each file is checked by the hash of its content, and the image file is named after that
        // hash.
        QCOMPARE(MediaCache::hashOf(paths.at(i)), sha256(contents.at(i)));
    }
    QCOMPARE(QFileInfo(paths.at(0)).fileName(), sha256(contents.at(0)) + ".png");
    QCOMPARE(modeOf(other.folder()), 0700);
}

void TestServerMedia::otherPcFetchesANewWordsFilesWithoutBeingAsked()
{
    // Another PC whose list is read already, before the word exists.
    MediaCache other(m_dir.path() + "/pc2/cache/medios");
    QSignalSpy refreshed(&other, &MediaCache::refreshed);
    other.refresh();
    QVERIFY(refreshed.wait(10000));
    const QList<QByteArray> contents {"a new picture", "a new sign video", "a new lips video"};
    QCOMPARE(int(saveWord("barco", {"barco.png", "barco-senas.avi", "barco-labial.avi"}, contents)
                     .result),
             int(WordSave::Result::Saved));
    // Nothing asks that PC's cache again: the server tells it.
    const QString picture = other.fileFor(sha256(contents.at(0)), "png");
    // Polls for up to 10 s until the notice has been handled and the file written.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(picture), 10000);
    QCOMPARE(MediaCache::hashOf(picture), sha256(contents.at(0)));
}

void TestServerMedia::corruptedCacheFileIsRefilled()
{
    QCOMPARE(int(saveWord("barco", {"barco.png"}, {"a picture"}).result),
             int(WordSave::Result::Saved));
    Word::Word word;
    QVERIFY(word.findByFullName("barco", &m_letter));
    const QString cached = word.imagePath();
    QCOMPARE(MediaTreeFixture::readFile(cached), QByteArray("a picture"));

    // The cached copy now holds different bytes, so its hash no longer matches the row's sha256.
    MediaTreeFixture::writeFile(cached, "damaged on disk");
    // Checked by hash before use: the damaged file is never given (meanwhile the word shows
    // as with a missing file), and comes back quietly.
    const QString meanwhile = word.imagePath();
    QVERIFY(!QFileInfo::exists(meanwhile));
    QTRY_COMPARE(MediaTreeFixture::readFile(cached), QByteArray("a picture"));
    QCOMPARE(word.imagePath(), cached);

    // A missing file is handled the same way as a damaged one.
    QVERIFY(QFile::remove(cached));
    QVERIFY(!QFileInfo::exists(word.imagePath()));
    QTRY_COMPARE(MediaTreeFixture::readFile(cached), QByteArray("a picture"));
    QCOMPARE(word.imagePath(), cached);
}

void TestServerMedia::failedSaveLeavesNoMediaRows()
{
    WordSave::Request request;
    request.letter = &m_letter;
    request.name = request.fullName = "barco";
    request.sources[0] = m_tree->sourceFile("barco.png", "a picture");
    // A link step that fails makes the whole save fail; zero rows in all three tables shows that
    // nothing from the attempt was kept.
    request.writeLinks = [](Word::Word &) { return false; };
    QCOMPARE(int(WordSave::save(request).result), int(WordSave::Result::RecordFailed));
    QCOMPARE(count("word"), 0);
    QCOMPARE(count("media_file"), 0);
    QCOMPARE(count("word_file"), 0);
}

void TestServerMedia::deletingWordsRemovesUnusedMedia()
{
    // Two words share one picture; the second has a video of its own.
    QCOMPARE(int(saveWord("barco", {"barco.png"}, {"the same picture"}).result),
             int(WordSave::Result::Saved));
    QCOMPARE(
        int(saveWord("bote", {"bote.png", "bote.avi"}, {"the same picture", "a video"}).result),
        int(WordSave::Result::Saved));
    QCOMPARE(count("media_file"), 2);
    QCOMPARE(count("word_file"), 3);

    Word::Word bote;
    QVERIFY(bote.findByFullName("bote", &m_letter));
    // Removing bote drops its two links and the video, which no other word names; the shared
    // picture stays because barco still links it.
    QVERIFY(bote.removeWithLinks());
    QCOMPARE(count("word_file"), 1);
    QCOMPARE(TestDatabase::scalar("SELECT sha256 FROM media_file").toString(),
             sha256("the same picture"));

    // A picture replaced goes when nothing else names it.
    Word::Word barco;
    QVERIFY(barco.findByFullName("barco", &m_letter));
    // before points at the stored word, so this is an edit that replaces barco's picture rather
    // than a new word.
    WordSave::Request request;
    request.letter = &m_letter;
    request.before = &barco;
    request.name = request.fullName = "barco";
    request.sources[0] = m_tree->sourceFile("nuevo.png", "a new picture");
    // The spy exists before the save starts, so a refresh the save triggers is recorded even if it
    // finishes at once.
    QSignalSpy savedRefresh(m_cache.get(), &MediaCache::refreshed);
    QCOMPARE(int(WordSave::save(request).result), int(WordSave::Result::Saved));
    QCOMPARE(TestDatabase::scalar("SELECT sha256 FROM media_file").toString(),
             sha256("a new picture"));
    const QString cached = m_cache->fileFor(sha256("a new picture"), "png");
    QVERIFY(QFileInfo::exists(cached));
    // The refresh the save asked for reads the list before the words go: it ends first, so
    // that the one awaited below is the one after them.
    QVERIFY(!savedRefresh.isEmpty() || savedRefresh.wait(10000));

    // Removing the letter removes its words, their links and, with no links left, every media_file
    // row.
    QVERIFY(m_letter.removeWithWords());
    QCOMPARE(count("word_file"), 0);
    QCOMPARE(count("media_file"), 0);
    // The PC's copies follow at its next refresh; what is not a cached copy stays.
    MediaTreeFixture::writeFile(m_cache->folder() + "notes.txt", "not ours");
    // A refresh the saves' notices started may still be reading the list from before.
    m_cache->refresh();
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(cached), 10000);
    QVERIFY(QFileInfo::exists(m_cache->folder() + "notes.txt"));
}

void TestServerMedia::twoPcsAddingTheSameWordAtOnceSaveItOnce()
{
    // Two processes, the second checking while the first has written but not committed.
    const QString picture = m_tree->sourceFile("velero.png", "a picture");
    QList<QProcess *> pcs;
    for (int pc = 0; pc < 2; ++pc) {
        auto *process = new QProcess(this);
        process->start(QCoreApplication::applicationFilePath(),
                       {"--save", m_service, "velero", picture});
        pcs << process;
    }
    QList<int> results;
    for (QProcess *process : pcs) {
        QVERIFY(process->waitForFinished(30000));
        // Each child prints its result as an integer; output that is not a number reads as 0
        // through toInt.
        results << process->readAllStandardOutput().trimmed().toInt();
        delete process;
    }
    // Sorted because either process may win; the expected list is in ascending order, so it
    // depends on Saved having the lower value.
    std::sort(results.begin(), results.end());
    QCOMPARE(results,
             QList<int>({int(WordSave::Result::Saved), int(WordSave::Result::DuplicateFullName)}));
    QCOMPARE(count("word"), 1);
    QCOMPARE(count("word_file"), 1);
    QCOMPARE(count("media_file"), 1);
}

void TestServerMedia::twoPcsSavingTheSameWordOneIsTold_data()
{
    // Each row gives the SQL the other PC runs at the "intent" step, the result this PC's save
    // must get, and the message its user must be shown.
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("told");
    QTest::newRow("both edit the word")
        << "UPDATE word SET image = 'otro.png' WHERE fullName = 'barco'"
        << int(WordSave::Result::Conflict)
        << "Otro equipo cambió o eliminó la palabra barco mientras usted la editaba; no se ha "
           "cambiado nada. Ábrala de nuevo para ver cómo quedó.";
    QTest::newRow("one deletes it")
        << "DELETE FROM word WHERE fullName = 'barco'" << int(WordSave::Result::Conflict)
        << "Otro equipo cambió o eliminó la palabra barco mientras "
           "usted la editaba; no se ha cambiado nada. Ábrala de "
           "nuevo para ver cómo quedó.";
    QTest::newRow("both add the same name")
        << "INSERT INTO word (name, fullName, image, sign, lips, id_letter) VALUES ('velero', "
           "'velero', '', '', '', 1)"
        << int(WordSave::Result::DuplicateFullName)
        << "Ya existe una palabra con la descripción velero en la letra A; no se ha cambiado "
           "nada.";
}

void TestServerMedia::twoPcsSavingTheSameWordOneIsTold()
{
    QFETCH(QString, meanwhile);
    QFETCH(int, result);
    QFETCH(QString, told);
    QCOMPARE(int(saveWord("barco", {"barco.png"}, {"a picture"}).result),
             int(WordSave::Result::Saved));
    const int wordsBefore = count("word");
    // An INSERT row makes this PC add a new word named velero; the other rows make it edit barco.
    const bool adding = meanwhile.startsWith("INSERT");

    // The other PC's save lands between this one's checks and its transaction.
    QSqlDatabase other = otherPc();
    QVERIFY(other.isOpen());
    // Runs the other PC's statement after this save's checks but before its transaction. A failed
    // QVERIFY here records the failure and returns from the lambda only.
    WordSave::stepHook = [&](const char *step) {
        if (QByteArray(step) == "intent")
            QVERIFY(QSqlQuery(other).exec(meanwhile));
    };
    Word::Word barco;
    QVERIFY(barco.findByFullName("barco", &m_letter));
    WordSave::Request request;
    request.letter = &m_letter;
    request.before = adding ? nullptr : &barco;
    request.name = request.fullName = adding ? "velero" : "barco";
    request.sources[0] = m_tree->sourceFile("mio.png", "mine");
    QCOMPARE(int(WordSave::save(request).result), result);
    // The bool subtracts 1 only for the DELETE row: "one deletes it" gives 1 - 1 = 0 words, while
    // "both add the same name" gives 1 + 1 = 2, the other PC's velero.
    QCOMPARE(count("word"), wordsBefore + (adding ? 1 : 0) - (meanwhile.startsWith("DELETE")));
    // The losing save must not leave the "mine" content on the server.
    QCOMPARE(TestDatabase::scalar("SELECT count(*) FROM media_file WHERE sha256 = '"
                                  + sha256("mine") + "'")
                 .toInt(),
             0);

    // The teacher of the PC that lost reads why, in Spanish.
    if (adding)
        QVERIFY(QSqlQuery(other).exec("DELETE FROM word WHERE fullName = 'velero'"));
    else
        QVERIFY(QSqlQuery(other).exec(
            "INSERT INTO word (id, name, fullName, image, sign, lips, id_letter) VALUES ("
            + QString::number(barco.id)
            + ", 'barco', 'barco', 'barco.png', '', '', 1) ON CONFLICT (id) DO UPDATE SET "
              "image = 'barco.png'"));
    // The branch above puts the database back as it was (velero removed, or barco's row restored
    // or re-created with its id), so the same race can be run again through the dialog; the
    // recorder captures the prompt text and supplies the chosen files.
    PromptRecorder prompts;
    Category::CategoryList categories;
    WordSave::stepHook = [&](const char *step) {
        if (QByteArray(step) == "intent")
            QVERIFY(QSqlQuery(other).exec(meanwhile));
    };
    // A null word makes the dialog add a new word; otherwise it edits barco.
    MediaWidget dialog(&m_language, &m_letter, &categories, adding ? nullptr : &barco);
    if (adding) {
        dialog.findChild<QLineEdit *>("nameField")->setText("velero");
        dialog.findChild<QLineEdit *>("fullNameField")->setText("velero");
        dialog.findChild<QLineEdit *>("imageField")->setText(m_tree->sourceFile("v.png", "v"));
        dialog.findChild<QLineEdit *>("signField")->setText(m_tree->sourceFile("v.avi", "s"));
        dialog.findChild<QLineEdit *>("lipsField")->setText(m_tree->sourceFile("l.avi", "l"));
    } else {
        // Answers the file picker that slotBrowseWordImage opens with this file.
        prompts.files << m_tree->sourceFile("mio.png", "mine");
        dialog.slotBrowseWordImage();
        dialog.findChild<QLineEdit *>("signField")->setText(m_tree->sourceFile("s.avi", "s"));
        dialog.findChild<QLineEdit *>("lipsField")->setText(m_tree->sourceFile("l.avi", "l"));
    }
    // Runs the save; the last prompt recorded is the message the user sees.
    dialog.slotDoIt();
    QCOMPARE(prompts.lastText(), told);
}

void TestServerMedia::wordWithoutServerFilesIsReadFromTheTree()
{
    // A demo word: its files are in the media tree, the server holds none for it.
    const int id = TestDatabase::addWord("casa", m_letter.id);
    m_tree->addWordFolder("A", "casa", {"casa.png", "casa-senas.avi", "casa-labial.avi"});
    Word::Word casa;
    QVERIFY(casa.loadById(id));
    QCOMPARE(casa.imagePath(), m_tree->lettersRoot() + "/A/casa/casa.png");

    // Renamed, it takes its files into the server: the tree has none under the new name.
    WordSave::Request request;
    request.letter = &m_letter;
    request.before = &casa;
    request.name = "casa";
    request.fullName = "casa grande";
    // No sources are given, yet the rename carries the three tree files into the server, since
    // none exist under the new name.
    QCOMPARE(int(WordSave::save(request).result), int(WordSave::Result::Saved));
    QCOMPARE(count("word_file"), 3);
    QVERIFY(casa.loadById(id));
    QCOMPARE(casa.fullName, QString("casa grande"));
    // The fixture writes each file's name as its content, so the sign file read through the cache
    // holds "casa-senas.avi".
    QCOMPARE(MediaTreeFixture::readFile(casa.signPath()), QByteArray("casa-senas.avi"));
    QVERIFY(casa.signPath().startsWith(m_cache->folder()));
    // The tree keeps the old folder and files unchanged.
    QCOMPARE(MediaTreeFixture::listTree(m_tree->lettersRoot() + "/A"),
             QStringList({"casa", "casa/casa-labial.avi", "casa/casa-senas.avi", "casa/casa.png"}));
}

void TestServerMedia::cacheWhereOthersMayWriteIsNeverRead()
{
    QCOMPARE(int(saveWord("barco", {"barco.png"}, {"a picture"}).result),
             int(WordSave::Result::Saved));
    const QString shared = m_dir.path() + "/tmp";
    QVERIFY(QDir().mkpath(shared));
    // World-writable with the sticky bit, so a cache folder made inside it is not usable.
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    MediaCache other(shared + "/medios");
    QVERIFY(!other.isUsable());
    MediaCache::setCurrent(&other);
    QSignalSpy refreshed(&other, &MediaCache::refreshed);
    other.refresh();
    // An unusable cache never reports a refresh, so the wait times out after 500 ms.
    QVERIFY(!refreshed.wait(500));
    Word::Word barco;
    QVERIFY(barco.findByFullName("barco", &m_letter));
    // Planted under the name the file would have: never given, never written over.
    const QString planted = other.fileFor(sha256("a picture"), "png");
    MediaTreeFixture::writeFile(planted, "planted");
    // Storing through the unusable cache leaves the planted file untouched, and the word's image
    // path falls back to the letters tree.
    other.store(barco.id, "image", sha256("a picture"), "png", "a picture");
    QCOMPARE(barco.imagePath(), m_tree->lettersRoot() + "/A/barco/barco.png");
    QCOMPARE(MediaTreeFixture::readFile(planted), QByteArray("planted"));
}

// Run as "tst_servermedia --save SERVICE NAME PICTURE" by twoPcsAddingTheSameWordAtOnce...:
// prints the save's result.
static int saveAsAnotherPc(const QStringList &args)
{
    // Arguments: 2 is the service, 3 the word name, 4 the picture path. Returns 2 or 3 without
    // printing when setup fails.
    if (Database::openServer(args.at(2)) != Database::State::Ready)
        return 2;
    Language::Language language;
    Letter::Letter letter;
    if (!language.loadById(1) || !letter.findByName("A", &language))
        return 3;
    const QString picture = args.at(4);
    // Each holds its transaction open a moment: the other arrives meanwhile.
    WordSave::stepHook = [](const char *step) {
        if (QByteArray(step) == "copied")
            QThread::msleep(1500);
    };
    WordSave::Request request;
    request.letter = &letter;
    request.name = request.fullName = args.at(3);
    request.sources[0] = picture;
    // The parent test reads this line from standard output as the save's result.
    QTextStream(stdout) << int(WordSave::save(request).result) << Qt::endl;
    return 0;
}

int main(int argc, char **argv)
{
    // A QApplication rather than a core application, since a test builds a MediaWidget dialog.
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Exactly five arguments with --save first make this process a second PC; any other command
    // line runs the tests.
    if (args.size() == 5 && args.at(1) == "--save")
        return saveAsAnotherPc(args);
    TestServerMedia test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_servermedia.moc"
