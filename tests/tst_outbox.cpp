#include "pgcluster.h"

#include "activities/activityengine.h"
#include "activities/attemptrecorder.h"
#include "app/appsources.h"
#include "data/attemptstore.h"
#include "data/config.h"
#include "data/database.h"
#include "data/itemresult.h"
#include "data/language.h"
#include "data/letter.h"
#include "data/migrations.h"
#include "data/recordoutbox.h"
#include "data/user.h"
#include "data/word.h"
#include "fakestage.h"
#include "testdatabase.h"

#include <QProcess>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Set in the environment of the client processes of twentyClientsEachRecordAnItemASecond.
const char *clientService = "QV_OUTBOX_CLIENT";
// Set by the CTest entry that runs the minute-long load test.
const char *loadTest = "QV_OUTBOX_LOAD";

ItemResult item(int wordId, int wrong = 0)
{
    ItemResult result;
    result.activity = 21;
    result.letterId = 1;
    result.wordId = wordId;
    result.answered = true;
    result.wrongAnswers = wrong;
    result.media = {"sign"};
    result.startedAt = QDateTime::currentDateTime().addSecs(-5);
    result.finishedAt = QDateTime::currentDateTime();
    return result;
}

QVariant scalar(const QString &statement)
{
    QSqlQuery query;
    return query.exec(statement) && query.next() ? query.value(0) : QVariant();
}

// A client PC: records one item every interval for its child, then waits until the outbox
// has reached the server. Prints how many items it finished.
int runClient(const QString &service)
{
    const int userId = qEnvironmentVariableIntValue("QV_OUTBOX_USER");
    const int items = qEnvironmentVariableIntValue("QV_OUTBOX_ITEMS");
    const int interval = qEnvironmentVariableIntValue("QV_OUTBOX_INTERVAL");
    if (Database::openServer(service) != Database::State::Ready)
        return 2;
    AttemptRecorder recorder(nullptr, qEnvironmentVariable("QV_OUTBOX_PATH"));
    recorder.setUserId(userId);
    int done = 0;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, &recorder, [&] {
        recorder.onItemEnded(item(++done));
        if (done == items)
            clock.stop();
    });
    clock.start(interval);
    QDeadlineTimer deadline(items * qint64(interval) + 60000);
    while (!deadline.hasExpired() && (done < items || recorder.pending() > 0))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QTextStream(stdout) << done << Qt::endl;
    return recorder.pending() == 0 && done == items ? 0 : 1;
}

} // namespace

class TestOutbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void fileStoreWritesStraightThrough();
    void outboxKeepsItemsInOrderWithUniqueIds();
    void resentItemIsRecordedOnce_data();
    void resentItemIsRecordedOnce();
    void serverStoppedMidSessionLosesNothing();
    void outboxOutlivesTheProgram();
    void drawsWaitForALostServerAndTheItemGoesOn();
    void serverDrawsComeFromTheWorkerAndFollowTheSelection();
    void aSilentServerNeverHoldsTheDraw();
    void questionWaitsForASilentServerAndGoesOn();
    void twentyClientsEachRecordAnItemASecond();

private:
    // A new empty server database, migrated and opened as the default connection.
    bool openServer();
    QString outboxPath() const { return m_dir.filePath("salida.db"); }

    PgCluster m_cluster;
    bool m_server = false;
    QTemporaryDir m_dir;
    QString m_service;
    int m_databases = 0;
};

void TestOutbox::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, m_dir.path() + "/xdg");
    m_server = m_cluster.start();
    if (!m_server)
        qWarning("PostgreSQL tests skipped: %s", qPrintable(m_cluster.skipReason()));
}

void TestOutbox::cleanup()
{
    if (QSqlDatabase::contains(QSqlDatabase::defaultConnection))
        QSqlDatabase::database(QSqlDatabase::defaultConnection, false).close();
    QFile::remove(outboxPath());
    QFile::remove(outboxPath() + "-wal");
    QFile::remove(outboxPath() + "-shm");
    if (m_server && !m_cluster.isRunning())
        QVERIFY(m_cluster.resume());
}

bool TestOutbox::openServer()
{
    m_service = QStringLiteral("outbox%1").arg(++m_databases);
    return m_cluster.createDatabase(m_service) && m_cluster.addService(m_service, m_service)
        && Database::openServer(m_service) == Database::State::Ready;
}

void TestOutbox::fileStoreWritesStraightThrough()
{
    // A SQLite file on this PC: the row is there at once, and no outbox file appears.
    const QString path = m_dir.filePath("bd");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "plain");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        for (const QString &statement : Migrations::baseTables())
            QVERIFY(query.exec(statement));
        db.close();
    }
    QSqlDatabase::removeDatabase("plain");
    QCOMPARE(Database::openDefault(path), Database::State::Ready);
    AttemptRecorder recorder(nullptr, outboxPath());
    recorder.setUserId(3);
    recorder.onItemEnded(item(5));
    QVERIFY(!recorder.usesOutbox());
    QCOMPARE(recorder.pending(), 0);
    QCOMPARE(scalar("SELECT count(*) FROM attempt WHERE id_user = 3 AND uid IS NULL").toInt(), 1);
    QVERIFY(!QFile::exists(outboxPath()));
}

void TestOutbox::outboxKeepsItemsInOrderWithUniqueIds()
{
    RecordOutbox outbox(outboxPath(), "order");
    QVERIFY(outbox.open());
    QStringList uids;
    for (int word = 1; word <= 5; ++word) {
        QString uid;
        ItemResult result = item(word, word % 3);
        result.hints = {word, 2};
        QVERIFY(outbox.add(word == 3 ? "other" : "school", 7, result, &uid));
        uids << uid;
    }
    QCOMPARE(QSet<QString>(uids.begin(), uids.end()).size(), 5);
    QCOMPARE(outbox.count(), 5);
    QCOMPARE(outbox.count("school"), 4);
    // Only the store's own items, oldest first, as they went in.
    const QList<RecordOutbox::Item> items = outbox.oldest("school", 10);
    QCOMPARE(items.size(), 4);
    QList<int> words;
    for (const RecordOutbox::Item &entry : items)
        words << entry.result.wordId;
    QCOMPARE(words, QList<int>({1, 2, 4, 5}));
    QCOMPARE(items.at(1).uid, uids.at(1));
    QCOMPARE(items.at(1).userId, 7);
    QCOMPARE(items.at(1).result.wrongAnswers, 2);
    QCOMPARE(items.at(1).result.hints, QList<int>({2, 2}));
    QCOMPARE(items.at(1).result.media, QStringList {"sign"});
    QCOMPARE(items.at(1).result.finishedAt.toString(Qt::ISODate),
             item(2).finishedAt.toString(Qt::ISODate));
    QVERIFY(outbox.remove(items.at(0).seq));
    QCOMPARE(outbox.oldest("school", 1).at(0).result.wordId, 2);
}

void TestOutbox::resentItemIsRecordedOnce_data()
{
    QTest::addColumn<QString>("store");
    QTest::newRow("sqlite") << "sqlite";
    QTest::newRow("server") << "server";
}

void TestOutbox::resentItemIsRecordedOnce()
{
    QFETCH(QString, store);
    if (store == "server") {
        if (!m_server)
            QSKIP(qPrintable(m_cluster.skipReason()));
        QVERIFY(openServer());
    } else {
        const QString path = m_dir.filePath("resend.db");
        QFile::remove(path);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "plain");
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery query(db);
            for (const QString &statement : Migrations::baseTables())
                QVERIFY(query.exec(statement));
            db.close();
        }
        QSqlDatabase::removeDatabase("plain");
        QCOMPARE(Database::openDefault(path), Database::State::Ready);
    }
    const QSqlDatabase db = QSqlDatabase::database();
    // A miss puts the word in box 1; the same miss again must not count as a second one, and
    // a right answer sent twice on a due word moves it up one box only.
    ItemResult missed = item(9, 2);
    missed.finishedAt = QDateTime(QDate(2025, 5, 1), QTime(10, 0));
    QVERIFY(AttemptStore::deliver(db, 4, missed, "11111111-aaaa"));
    QVERIFY(AttemptStore::deliver(db, 4, missed, "11111111-aaaa"));
    ItemResult right = item(9, 0);
    right.finishedAt = QDateTime(QDate(2025, 5, 2), QTime(10, 0));
    for (int copy = 0; copy < 3; ++copy)
        QVERIFY(AttemptStore::deliver(db, 4, right, "22222222-bbbb"));
    QCOMPARE(scalar("SELECT count(*) FROM attempt").toInt(), 2);
    QCOMPARE(scalar("SELECT box FROM review_box WHERE id_word = 9").toInt(), 2);
    // Without an id there is nothing to tell copies apart: each is an item of its own.
    QVERIFY(AttemptStore::record(4, missed));
    QVERIFY(AttemptStore::record(4, missed));
    QCOMPARE(scalar("SELECT count(*) FROM attempt").toInt(), 4);

    if (store != "server")
        return;
    // The answer of a delivery was lost: the item is still in the outbox and goes again.
    RecordOutbox outbox(outboxPath(), "lost-answer");
    QVERIFY(outbox.open());
    QString uid;
    QVERIFY(outbox.add(m_service, 4, item(12), &uid));
    QVERIFY(AttemptStore::deliver(db, 4, item(12), uid));
    AttemptRecorder recorder(nullptr, outboxPath());
    QVERIFY(recorder.usesOutbox());
    QTRY_COMPARE(recorder.pending(), 0);
    QCOMPARE(scalar("SELECT count(*) FROM attempt WHERE id_word = 12").toInt(), 1);
}

void TestOutbox::serverStoppedMidSessionLosesNothing()
{
    if (!m_server)
        QSKIP(qPrintable(m_cluster.skipReason()));
    QVERIFY(openServer());
    AttemptRecorder recorder(nullptr, outboxPath());
    QSignalSpy failed(&recorder, &AttemptRecorder::deliveryFailed);
    recorder.setUserId(2);
    int word = 0;
    for (; word < 5; ++word)
        recorder.onItemEnded(item(word + 1, word % 2));
    QVERIFY(recorder.usesOutbox());
    QTRY_COMPARE(recorder.pending(), 0);
    QCOMPARE(scalar("SELECT count(*) FROM attempt").toInt(), 5);

    // The server crashes; the child goes on, and each item is taken at once.
    QVERIFY(m_cluster.stop(true));
    QElapsedTimer slowest;
    qint64 worst = 0;
    for (; word < 17; ++word) {
        slowest.start();
        recorder.onItemEnded(item(word + 1, word % 2));
        worst = qMax(worst, slowest.nsecsElapsed());
        QTest::qWait(50);
    }
    QTRY_VERIFY(!failed.isEmpty());
    const int queued = recorder.pending();
    QCOMPARE(queued, 12);
    qInfo("%d items queued while the server was down (slowest enqueue %.2f ms)", queued,
          worst / 1e6);
    QVERIFY(m_cluster.resume());
    QTRY_COMPARE_WITH_TIMEOUT(recorder.pending(), 0, 20000);

    QCOMPARE(Database::openServer(m_service), Database::State::Ready);
    QCOMPARE(scalar("SELECT count(*) FROM attempt").toInt(), 17);
    QCOMPARE(scalar("SELECT count(DISTINCT uid) FROM attempt").toInt(), 17);
    // In the order the child finished them.
    QCOMPARE(
        scalar("SELECT string_agg(CAST(id_word AS text), ',' ORDER BY id) FROM attempt").toString(),
        "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17");
    // The misses' boxes came with their rows.
    QCOMPARE(scalar("SELECT count(*) FROM review_box").toInt(), 8);
    qInfo("%d items arrived after the restart", 17 - 5);
}

void TestOutbox::outboxOutlivesTheProgram()
{
    if (!m_server)
        QSKIP(qPrintable(m_cluster.skipReason()));
    QVERIFY(openServer());
    QVERIFY(m_cluster.stop(true));
    {
        AttemptRecorder recorder(nullptr, outboxPath());
        recorder.setUserId(6);
        for (int word = 1; word <= 4; ++word)
            recorder.onItemEnded(item(word));
        QCOMPARE(recorder.pending(), 4);
    }
    // The next start of the program, with the server back.
    QVERIFY(m_cluster.resume());
    QCOMPARE(Database::openServer(m_service), Database::State::Ready);
    {
        RecordOutbox left(outboxPath(), "left");
        QVERIFY(left.open());
        QCOMPARE(left.count(m_service), 4);
    }
    AttemptRecorder recorder(nullptr, outboxPath());
    QTRY_COMPARE(recorder.pending(), 0);
    QCOMPARE(scalar("SELECT count(*) FROM attempt WHERE id_user = 6").toInt(), 4);
}

void TestOutbox::drawsWaitForALostServerAndTheItemGoesOn()
{
    if (!m_server)
        QSKIP(qPrintable(m_cluster.skipReason()));
    QVERIFY(openServer());
    Language::Language language;
    language.id = TestDatabase::addLanguage("Español");
    const int m = TestDatabase::addLetter("M", language.id);
    TestDatabase::addWord("mesa", m);
    User::User child;
    child.id = 1;
    Language::Language *currentLanguage = &language;
    User::User *currentUser = &child;
    Config::Config config;
    config.language = &language;
    Letter::LetterList letters;
    Word::WordList words;
    AppSources sources(&config, &letters, &words, &currentLanguage, &currentUser);
    QVERIFY(sources.letterByName("m"));
    // A busy machine may answer the first ping later than the GUI waits for it.
    QTRY_VERIFY(!sources.isOffline());

    QVERIFY(m_cluster.stop(true));
    // The letters the child types for the item on screen are still known.
    const std::optional<Letter::Letter> typed = sources.letterByName("m");
    QVERIFY(typed);
    QCOMPARE(typed->id, m);
    QVERIFY(sources.isOffline());
    // Draws give nothing at once, without waiting on the server.
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!sources.hasAvailable());
    QVERIFY(!sources.drawLetter(DrawFilter()));
    QVERIFY(clock.elapsed() < 1000);

    // The connection the server dropped is opened anew once it answers.
    QVERIFY(m_cluster.resume());
    QTRY_VERIFY_WITH_TIMEOUT(!sources.isOffline(), 15000);
    QVERIFY(sources.hasAvailable());
    const std::optional<Letter::Letter> drawn = sources.drawLetter(DrawFilter());
    QVERIFY(drawn);
    QCOMPARE(drawn->id, m);
    QCOMPARE(sources.drawWord(*drawn, DrawFilter())->name, QString("mesa"));
}

namespace {

// A small school on the server: M with two words, S with one.
struct DrawFixture
{
    DrawFixture()
    {
        language.id = TestDatabase::addLanguage("Español");
        m = TestDatabase::addLetter("M", language.id);
        s = TestDatabase::addLetter("S", language.id);
        TestDatabase::addWord("mesa", m);
        TestDatabase::addWord("mano", m);
        TestDatabase::addWord("sol", s);
        child.id = 1;
        config.language = &language;
    }

    Language::Language language;
    int m = 0;
    int s = 0;
    User::User child;
    Language::Language *currentLanguage = &language;
    User::User *currentUser = &child;
    Config::Config config;
    Letter::LetterList letters;
    Word::WordList words;
};

// The next answer of the worker: a call that could not wait for it gives nothing, later
// calls take it once it is there.
std::optional<Letter::Letter> nextLetter(AppSources &sources, const DrawFilter &filter)
{
    std::optional<Letter::Letter> letter;
    QDeadlineTimer deadline(10000);
    while (!(letter = sources.drawLetter(filter)) && !deadline.hasExpired())
        QTest::qWait(10);
    return letter;
}

} // namespace

void TestOutbox::serverDrawsComeFromTheWorkerAndFollowTheSelection()
{
    if (!m_server)
        QSKIP(qPrintable(m_cluster.skipReason()));
    QVERIFY(openServer());
    DrawFixture f;
    AppSources sources(&f.config, &f.letters, &f.words, &f.currentLanguage, &f.currentUser);
    DrawFilter filter;
    filter.userId = f.child.id;
    filter.review = true;

    // Each item a letter of the language with one of its own words; both letters and both
    // words of M come.
    QSet<QString> seen;
    for (int i = 0; i < 40; ++i) {
        const std::optional<Letter::Letter> letter = nextLetter(sources, filter);
        QVERIFY(letter);
        QCOMPARE(letter->language, &f.language);
        const std::optional<Word::Word> word = sources.drawWord(*letter, filter);
        QVERIFY(word);
        QVERIFY(letter->id == f.m ? word->name == "mesa" || word->name == "mano"
                                  : word->name == "sol" && letter->id == f.s);
        seen << word->name;
        QCOMPARE(sources.wordById(word->id)->name, word->name);
        QCOMPARE(sources.letterById(letter->id)->name, letter->name);
    }
    QCOMPARE(seen, QSet<QString>({"mesa", "mano", "sol"}));

    // The teacher keeps only S: the item prepared for the old selection never comes.
    f.config.letterIds = QString::number(f.s);
    for (int i = 0; i < 5; ++i) {
        const std::optional<Letter::Letter> letter = nextLetter(sources, filter);
        QVERIFY(letter);
        QCOMPARE(letter->id, f.s);
        QCOMPARE(sources.drawWord(*letter, filter)->name, QString("sol"));
    }

    // A presentation draws a word per key of the letter.
    DrawFilter plain;
    plain.letters = false;
    const std::optional<Letter::Letter> m = sources.letterByName("m");
    QVERIFY(m);
    QCOMPARE(m->id, f.m);
    std::optional<Word::Word> word;
    QTRY_VERIFY((word = sources.drawWord(*m, plain)).has_value());
    QVERIFY(word->name == "mesa" || word->name == "mano");
    QVERIFY(!sources.letterByName("x"));
    QTRY_VERIFY(!sources.isOffline());
}

void TestOutbox::aSilentServerNeverHoldsTheDraw()
{
    if (!m_server)
        QSKIP(qPrintable(m_cluster.skipReason()));
    QVERIFY(openServer());
    DrawFixture f;
    AppSources sources(&f.config, &f.letters, &f.words, &f.currentLanguage, &f.currentUser);
    DrawFilter filter;
    filter.userId = f.child.id;
    QVERIFY(nextLetter(sources, filter));
    QTRY_VERIFY(!sources.isOffline());
    // A setting changed here is read again from the server.
    QVERIFY(!sources.languageSwitch("use-ch"));
    QVERIFY(f.config.insert("use-ch", 1, 0));
    QTRY_VERIFY(sources.languageSwitch("use-ch"));

    // Packets dropped, not refused: the server and its backends stop answering.
    struct Voice
    {
        PgCluster &cluster;
        ~Voice() { cluster.silence(false); }
    } voice {m_cluster};
    QVERIFY(m_cluster.silence(true));
    // A new selection needs a new draw, which the silent server never answers: the calls
    // give "not yet" rather than wait for it, and say the server cannot be reached.
    f.config.letterIds = QString::number(f.s);
    QVERIFY(!sources.drawLetter(filter));
    QVERIFY(sources.isOffline());
    QVERIFY(!sources.drawLetter(filter));
    QVERIFY(!sources.hasAvailable());
    DrawFilter plain;
    plain.letters = false;
    const std::optional<Letter::Letter> m = sources.letterByName("m");
    QVERIFY(m);
    QVERIFY(!sources.drawWord(*m, plain));
    QVERIFY(sources.isOffline());
    // The settings of the item come from the worker's copy, not from the silent server.
    QVERIFY(sources.languageSwitch("use-ch"));
    QCOMPARE(sources.showOrder(), Config::Config::showOrderCode(0));

    // Heard again: the item asked for comes, under the new selection.
    QVERIFY(m_cluster.silence(false));
    const std::optional<Letter::Letter> drawn = nextLetter(sources, filter);
    QVERIFY(drawn);
    QCOMPARE(drawn->id, f.s);
    QCOMPARE(sources.drawWord(*drawn, filter)->name, QString("sol"));
    QTRY_VERIFY(!sources.isOffline());
}

void TestOutbox::questionWaitsForASilentServerAndGoesOn()
{
    if (!m_server)
        QSKIP(qPrintable(m_cluster.skipReason()));
    QVERIFY(openServer());
    DrawFixture f;
    AppSources sources(&f.config, &f.letters, &f.words, &f.currentLanguage, &f.currentUser);
    FakeStage stage;
    ActivityEngine engine(&stage, &sources, &sources);
    engine.start(21);
    QTRY_VERIFY(engine.currentWord());

    struct Voice
    {
        PgCluster &cluster;
        ~Voice() { cluster.silence(false); }
    } voice {m_cluster};
    QVERIFY(m_cluster.silence(true));
    f.config.letterIds = QString::number(f.s);
    stage.calls.clear();
    engine.nextItem();
    QVERIFY(!engine.currentWord());
    QVERIFY(stage.calls.contains("warning offline"));
    QVERIFY(engine.offlineTimer()->isActive());

    // The answer the draw asked for ends the wait: the item is on stage, of the new selection.
    QVERIFY(m_cluster.silence(false));
    QTRY_VERIFY(engine.currentWord());
    QCOMPARE(engine.currentLetter()->id, f.s);
    QCOMPARE(engine.currentWord()->name, QString("sol"));
}

void TestOutbox::twentyClientsEachRecordAnItemASecond()
{
    if (!qEnvironmentVariableIsSet(loadTest))
        QSKIP("a minute long: run by the CTest entry tst_outbox_twenty_clients_60s");
    if (!m_server)
        QSKIP(qPrintable(m_cluster.skipReason()));
    QVERIFY(openServer());
    const int clients = 20;
    const int items = 60;
    std::unique_ptr<QProcess> children[clients];
    for (int client = 0; client < clients; ++client) {
        auto &child = children[client];
        child = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(clientService, m_service);
        environment.insert("QV_OUTBOX_USER", QString::number(client + 1));
        environment.insert("QV_OUTBOX_ITEMS", QString::number(items));
        environment.insert("QV_OUTBOX_INTERVAL", "1000");
        environment.insert("QV_OUTBOX_PATH", m_dir.filePath(QString("client%1.db").arg(client)));
        child->setProcessEnvironment(environment);
        child->start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child->waitForStarted());
    }
    for (auto &child : children) {
        QVERIFY(child->waitForFinished(180000));
        QCOMPARE(child->exitCode(), 0);
        QCOMPARE(QString::fromLatin1(child->readAllStandardOutput()).trimmed().toInt(), items);
    }
    QCOMPARE(scalar("SELECT count(*) FROM attempt").toInt(), clients * items);
    QCOMPARE(scalar("SELECT count(DISTINCT uid) FROM attempt").toInt(), clients * items);
    // Every child's words once each, in order.
    QCOMPARE(scalar("SELECT count(*) FROM (SELECT id_user FROM attempt GROUP BY id_user HAVING "
                    "count(DISTINCT id_word) = "
                    + QString::number(items)
                    + " AND string_agg(CAST(id_word AS text), ',' ORDER BY id) = (SELECT "
                      "string_agg(CAST(n AS text), ',' ORDER BY n) FROM generate_series(1, "
                    + QString::number(items) + ") n)) complete")
                 .toInt(),
             clients);
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(clientService))
        return runClient(qEnvironmentVariable(clientService));
    TestOutbox test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_outbox.moc"
