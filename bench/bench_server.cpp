// The school server beside the SQLite file, at 100 000 words and 1 000 000 attempt rows over
// 30 children (50 000 of them child 1's): wall time, median and 95th percentile, of every draw
// kind, of a key to the next word through the activity engine (all its store calls), of one
// finished item on the GUI thread (the outbox on the server, the row itself in the file) and
// of the record "Progreso" reads. The server is a throwaway cluster on a Unix socket, started
// here (initdb and pg_ctl, as the postgres user when run as root).
//
// The engine's lines at a child's pace give the GUI thread's time from a key to the next word
// (median, p95, max), the figure a server's worker keeps short.
//
//   QT_QPA_PLATFORM=offscreen bench_server [draws] [words] [attempts] [sqlite|server]

#include "activities/activityengine.h"
#include "activities/attemptrecorder.h"
#include "admin/progresswindow.h"
#include "app/appsources.h"
#include "data/config.h"
#include "data/database.h"
#include "data/itemresult.h"
#include "data/language.h"
#include "data/letter.h"
#include "data/migrations.h"
#include "data/progressreport.h"
#include "data/review.h"
#include "data/sql.h"
#include "data/user.h"
#include "data/word.h"
#include "fakestage.h"
#include "pgcluster.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

QTextStream out(stdout);

struct Figure
{
    double median;
    double p95;
    double max;
};

// pauseMs: the child's pace, events running between two runs (not in the figure).
Figure timed(int runs, const std::function<void()> &run, int pauseMs = 0)
{
    QVector<qint64> times;
    times.reserve(runs);
    QElapsedTimer clock;
    for (int i = 0; i < runs; ++i) {
        if (pauseMs > 0) {
            clock.start();
            while (clock.elapsed() < pauseMs)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        clock.start();
        run();
        times << clock.nsecsElapsed();
    }
    std::sort(times.begin(), times.end());
    return {times.at(times.size() / 2) / 1e6,
            times.at(qMin(times.size() - 1, times.size() * 95 / 100)) / 1e6, times.last() / 1e6};
}

bool exec(const QString &statement)
{
    QSqlQuery query;
    if (query.exec(statement))
        return true;
    out << "failed: " << statement.left(120) << "\n  " << query.lastError().text() << "\n";
    out.flush();
    return false;
}

// The rows of both stores made by statements over a table of numbers, so the server is not
// filled one round trip per row. Words and attempts spread as bench_draws' do.
bool fill(bool server, int words, int attempts)
{
    const QString days = server
        ? QStringLiteral("to_char(now() - (i % 120) * interval '1 day' - (i % 600) * interval "
                         "'1 minute', 'YYYY-MM-DD\"T\"HH24:MI:SS')")
        : QStringLiteral("strftime('%Y-%m-%dT%H:%M:%S', 'now', '-' || (i % 120) || ' days', "
                         "'-' || (i % 600) || ' minutes')");
    QStringList statements = {"CREATE TABLE nums (i integer PRIMARY KEY)"};
    statements << (server ? QStringLiteral("INSERT INTO nums SELECT generate_series(1, %1)")
                          : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + "
                                           "1 FROM n WHERE i < %1) INSERT INTO nums SELECT i FROM "
                                           "n"))
                      .arg(qMax(words, attempts));
    statements << "INSERT INTO language (id, name) VALUES (1, 'Bench')";
    // A to Z and four more: each letter a key of its own.
    const QStringList names
        = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L",  "M",  "N",  "O",
           "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "CH", "LL", "RR", "Ñ"};
    for (int i = 0; i < names.size(); ++i)
        statements << QString("INSERT INTO letter (id, name, id_language) VALUES (%1, '%2', 1)")
                          .arg(i + 1)
                          .arg(names.at(i));
    statements << "INSERT INTO category (id, name, id_language) SELECT i, 'C' || i, 1 FROM nums "
                  "WHERE i <= 50";
    statements << QString("INSERT INTO word (id, name, fullName, image, sign, lips, id_letter) "
                          "SELECT i, 'w' || i, 'w' || i, 'p.png', 's.avi', 'l.avi', 1 + i %% 30 "
                          "FROM nums WHERE i <= %1")
                      .arg(words)
                      .replace("%%", "%");
    statements << QString("INSERT INTO word_x_category (id_word, id_category) SELECT i, 1 + i %% "
                          "50 FROM nums WHERE i <= %1")
                      .arg(words)
                      .replace("%%", "%");
    statements << "INSERT INTO \"user\" (id, name) SELECT i, 'Niño ' || i FROM nums WHERE i <= 30";
    // Child 1 has 50 000 rows, the others share the rest; 70 % right, 20 % after help, 10 %
    // revealed, each row's review box moved by the trigger.
    statements << QString("INSERT INTO attempt (id_user, id_word, id_letter, activity, "
                          "started_at, finished_at, wrong_answers, revealed, media, outcome) "
                          "SELECT CASE WHEN i <= 50000 THEN 1 ELSE 2 + i %% 29 END, w, 1 + w %% "
                          "30, 21, %2, %2, CASE WHEN r < 7 THEN 0 WHEN r < 9 THEN 1 ELSE 3 END, "
                          "CASE WHEN r = 9 THEN 1 ELSE 0 END, CASE WHEN r >= 5 THEN 'sign,lips' "
                          "ELSE 'sign' END, CASE WHEN r < 7 THEN 'right' WHEN r < 9 THEN "
                          "'right-after-help' ELSE 'revealed' END FROM (SELECT i, 1 + (CAST(i AS "
                          "bigint) * 7919) "
                          "%% %3 AS w, (i * 31 + i / 7) %% 10 AS r FROM nums WHERE i <= %1) s "
                          "ORDER BY i")
                      .arg(attempts)
                      .arg(days)
                      .arg(words)
                      .replace("%%", "%");
    statements << "DROP TABLE nums";
    QSqlDatabase db = QSqlDatabase::database();
    if (!db.transaction())
        return false;
    for (const QString &statement : statements) {
        if (!exec(statement))
            return false;
    }
    // As autovacuum leaves a server after a while: the visibility map set, so the covering
    // indexes of the record are read without the table.
    return db.commit() && exec(server ? "VACUUM ANALYZE" : "ANALYZE");
}

void line(const QString &store, const QString &what, const Figure &figure)
{
    out << QString("%1  %2  median %3 ms  p95 %4 ms  max %5 ms\n")
               .arg(store, -7)
               .arg(what, -44)
               .arg(figure.median, 8, 'f', 3)
               .arg(figure.p95, 8, 'f', 3)
               .arg(figure.max, 8, 'f', 3);
    out.flush();
}

void run(const QString &store, int draws, const QString &outbox)
{
    Language::Language language;
    language.loadById(1);
    User::User child;
    child.loadById(1);
    Letter::Letter letter;
    letter.loadById(13);
    Letter::LetterList letters;
    Word::WordList wordList;
    QRandomGenerator random(7);

    struct Case
    {
        QString name;
        QString letters;
        QString categories;
    };
    // The floor of every figure: one statement that asks nothing of the store, alone and with
    // a bound value as the data layer sends it (on the server, each trip through the socket).
    line(store, "SELECT 1, one round trip", timed(draws, [&] {
             QSqlQuery query;
             query.exec(QStringLiteral("SELECT 1"));
             query.next();
         }));
    line(store, "SELECT 1 WHERE 1 = :one, prepared and run", timed(draws, [&] {
             QSqlQuery query;
             query.prepare(QStringLiteral("SELECT 1 WHERE 1 = :one"));
             query.bindValue(QStringLiteral(":one"), 1);
             query.exec();
             query.next();
         }));
    line(store, "SELECT 1 WHERE 1 = :one, through Sql::exec", timed(draws, [&] {
             QSqlQuery query;
             Sql::exec(query, QStringLiteral("SELECT 1 WHERE 1 = :one"), {{":one", 1}});
             query.next();
         }));

    const QList<Case> cases = {{"no filter", "", ""},
                               {"5 letters", "1,5,9,13,17", ""},
                               {"3 categories", "", "3,17,42"},
                               {"5 letters + 3 categories", "1,5,9,13,17", "3,17,42"}};
    for (const Case &c : cases) {
        Config::Config config;
        config.language = &language;
        config.letterIds = c.letters;
        config.categoryIds = c.categories;
        line(store, "letter draw, " + c.name,
             timed(draws, [&] { letters.loadRandom(&config, &language, true); }));
        if (c.letters.isEmpty())
            line(store, "word draw, " + c.name,
                 timed(draws, [&] { wordList.loadRandom(&config, &letter, true); }));
    }
    Config::Config config;
    config.language = &language;
    line(store, "letters available",
         timed(draws, [&] { letters.hasAvailable(&config, &language); }));
    Review::setOn(&config, 1, true);
    line(store, "question word with review (child 1)",
         timed(draws, [&] { Review::loadWord(wordList, &config, 1, &letter, true, random); }));
    line(store, "letter by name", timed(draws, [&] {
             Letter::Letter found;
             found.findByName("m", &language);
         }));

    // The engine with the program's sources on a stage that only records: every store call
    // between a key and the next word is in the figure.
    {
        Language::Language *currentLanguage = &language;
        User::User *currentUser = &child;
        Config::Config engineConfig;
        engineConfig.language = &language;
        engineConfig.load(1);
        AppSources sources(&engineConfig, &letters, &wordList, &currentLanguage, &currentUser);
        FakeStage stage;
        ActivityEngine engine(&stage, &sources, &sources);
        engine.start(20);
        line(store, "key -> next word (presentation 20)", timed(draws, [&] {
                 stage.calls.clear();
                 engine.letterKey("m");
             }));
        engine.start(21);
        line(store, "answer -> next word (question 21)", timed(draws, [&] { engine.nextItem(); }));
        engine.reset();

        // At a child's pace (a key every 200 ms at the most, an item every 600 ms), the GUI
        // thread's whole time, and how often the stage said "Sin conexión con el servidor".
        const auto offline
            = [&] { return int(stage.calls.count(QStringLiteral("warning offline"))); };
        const QStringList keys = {"m", "a", "s", "p", "e", "l"};
        int key = 0;
        engine.start(20);
        stage.calls.clear();
        int shown = 0;
        Figure figure = timed(
            draws,
            [&] {
                const int before = offline();
                engine.letterKey(keys.at(key++ % keys.size()));
                shown += offline() == before;
            },
            200);
        line(store, "GUI thread: key -> word, child's pace (20)", figure);
        out << QString("%1  %2 of %3 keys showed a word\n").arg(store, -7).arg(shown).arg(draws);
        engine.start(21);
        stage.calls.clear();
        shown = 0;
        figure = timed(
            draws,
            [&] {
                const int before = offline();
                engine.nextItem();
                shown += offline() == before;
            },
            600);
        line(store, "GUI thread: answer -> item, child's pace (21)", figure);
        out << QString("%1  %2 of %3 items came at once\n").arg(store, -7).arg(shown).arg(draws);
        engine.reset();
    }

    {
        AttemptRecorder recorder(nullptr, outbox);
        recorder.setUserId(2);
        ItemResult result;
        result.activity = 21;
        result.letterId = 13;
        result.media = {"sign", "lips"};
        int word = 0;
        const Figure figure = timed(draws, [&] {
            result.wordId = 13 + 30 * (word++ % 3000);
            result.wrongAnswers = word % 3;
            result.startedAt = QDateTime::currentDateTime().addSecs(-20);
            result.finishedAt = QDateTime::currentDateTime();
            recorder.onItemEnded(result);
        });
        line(store,
             recorder.usesOutbox() ? "one item on the GUI thread (outbox)"
                                   : "one item on the GUI thread (row)",
             figure);
        QElapsedTimer clock;
        clock.start();
        while (recorder.pending() > 0 && clock.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        out << QString("%1  %2 items in the store %3 ms after the last one\n")
                   .arg(store, -7)
                   .arg(draws)
                   .arg(clock.elapsed());
    }

    line(store, "Progreso: the record of 50 000 rows read", timed(qMax(5, draws / 20), [&] {
             ProgressReport report;
             report.load(1);
         }));
    line(store, "Progreso: the window opened on them", timed(qMax(5, draws / 20), [&] {
             ProgressWindow window;
             window.showUser(1);
         }));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int draws = argc > 1 ? QString(argv[1]).toInt() : 200;
    const int words = argc > 2 ? QString(argv[2]).toInt() : 100000;
    const int attempts = argc > 3 ? QString(argv[3]).toInt() : 1000000;
    const QString only = argc > 4 ? QString(argv[4]) : QString();
    QTemporaryDir dir;
    out << QString("%1 words, 30 letters, 50 categories, %2 attempt rows over 30 children "
                   "(50 000 of child 1); wall time of %3 runs\n")
               .arg(words)
               .arg(attempts)
               .arg(draws);

    PgCluster cluster;
    for (const QString &store : {QStringLiteral("sqlite"), QStringLiteral("server")}) {
        if (!only.isEmpty() && store != only)
            continue;
        if (store == "server") {
            if (!cluster.start() || !cluster.createDatabase("bench")
                || !cluster.addService("bench", "bench")) {
                out << "no server: " << cluster.skipReason() << "\n";
                return 1;
            }
            if (Database::openServer("bench") != Database::State::Ready) {
                out << "cannot open the server: " << Database::serverError() << "\n";
                return 1;
            }
        } else {
            const QString path = dir.filePath("bd");
            {
                QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "plain");
                db.setDatabaseName(path);
                db.open();
                QSqlQuery query(db);
                for (const QString &statement : Migrations::baseTables())
                    query.exec(statement);
                db.close();
            }
            QSqlDatabase::removeDatabase("plain");
            if (Database::openDefault(path) != Database::State::Ready) {
                out << "cannot open " << path << "\n";
                return 1;
            }
        }
        QElapsedTimer clock;
        clock.start();
        if (!fill(store == "server", words, attempts))
            return 1;
        out << QString("%1  filled in %2 s\n")
                   .arg(store, -7)
                   .arg(clock.elapsed() / 1000.0, 0, 'f', 1);
        run(store, draws, dir.filePath(store + "-salida.db"));
    }
    return 0;
}
