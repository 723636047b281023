// Time to open "Progreso" for a child with 50 000 attempt rows, among 30 children with
// 1 000 000 rows and 100 000 words: the window built, the record read and the tables and
// chart filled. With --show it keeps a small record of one child on screen (for a look at
// the chart) until closed, or for the given seconds.
//
//   bench_progress [rows of the child] [opens]
//   bench_progress --show [seconds]

#include "admin/progresswindow.h"
#include "benchdata.h"
#include "data/attemptstore.h"
#include "data/itemresult.h"
#include "data/progressreport.h"
#include "demodatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <ctime>

namespace {

QTextStream out(stdout);

// Fills the store in one transaction. It inserts letters, `words` words, and `children` users
// named "Niño N". Then it inserts attempt rows: busyRows for child 1 and rowsPerChild for each
// other child. With main's defaults, (1000000 - 50000) / 29 = 32758 rows each, so 29 × 32758 +
// 50000 = 999 982 rows in all. Returns false if the attempts or the commit fail.
bool fill(int words, int children, int rowsPerChild, int busyRows)
{
    QSqlDatabase db = QSqlDatabase::database();
    db.transaction();
    BenchData::insertLetters();
    BenchData::insertWords(words);
    QSqlQuery query;
    query.prepare("INSERT INTO user (id, name) VALUES (?, ?)");
    for (int user = 1; user <= children; ++user) {
        query.addBindValue(user);
        query.addBindValue(QString("Niño %1").arg(user));
        query.exec();
    }
    // Child 1 has the busy record the window is timed on.
    QList<int> rows(children, rowsPerChild);
    rows[0] = busyRows;
    return BenchData::insertAttempts(rows, words, BenchData::Media::HalfWithLips) && db.commit();
}

// A child who gets better over two weeks, for a look at the window.
void fillShowcase()
{
    // Builds a small showcase with fixed content for `--show`.
    QSqlQuery query;
    query.exec("INSERT INTO language (id, name) VALUES (1, 'Espanol')");
    const QStringList letters = {"A", "B", "C", "M", "Ñ"};
    const QStringList words = {"árbol", "barco", "casa", "mamá", "ñandú", "abeja", "cama"};
    for (const QString &letter : letters)
        query.exec(QString("INSERT INTO letter (name, id_language) VALUES ('%1', 1)").arg(letter));
    // Gives each word, by position, the letter id stored with it. For example, casa and cama both
    // map to 3.
    const QList<int> letterOf = {1, 2, 3, 4, 5, 1, 3};
    for (int i = 0; i < words.size(); ++i)
        query.exec(QString("INSERT INTO word (name, fullName, id_letter) VALUES ('%1', '%1', %2)")
                       .arg(words.at(i))
                       .arg(letterOf.at(i)));
    query.exec("INSERT INTO user (name) VALUES ('Begoña')");
    query.exec("INSERT INTO user (name) VALUES ('Luis')");
    // A fixed seed makes the showcase the same on every run.
    QRandomGenerator random(3);
    const QDate first = QDate::currentDate().addDays(-14);
    // The step is 1 + day % 2, so the days are 0, 1, 3, 5, 7, 9, 11 and 13: eight days with 12
    // items each, 96 attempts in all for child 1.
    for (int day = 0; day <= 14; day += 1 + day % 2) {
        for (int i = 0; i < 12; ++i) {
            ItemResult result;
            // The five activities take turns by item index.
            result.activity = QList<int> {21, 23, 25, 30, 31}.at(i % 5);
            const int word = random.bounded(words.size());
            result.wordId = word + 1;
            result.letterId = letterOf.at(word);
            // The chance of a right answer grows by day, from 30 % on day 0 to 30 + 13 × 4 = 82 %
            // on day 13.
            const bool right = random.bounded(100) < 30 + day * 4;
            // A wrong item has 1 to 3 wrong answers, and exactly 3 counts as revealed.
            result.wrongAnswers = right ? 0 : 1 + random.bounded(3);
            result.revealed = result.wrongAnswers == 3;
            result.media = result.activity == 23 ? QStringList {"lips"}
                : result.activity == 25          ? QStringList {"hands", "flus"}
                                                 : QStringList {"sign"};
            // Items finish at 10:00, 10:01 and so on up to 10:11, each started 25 s before.
            result.finishedAt = QDateTime(first.addDays(day), QTime(10, i));
            result.startedAt = result.finishedAt.addSecs(-25);
            AttemptStore::record(1, result);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const bool show = args.value(0) == QLatin1String("--show");

    QTemporaryDir dir;
    const QString path = dir.filePath("bd");
    // The demo schema is built in a temporary file. The default connection opened on it is the one
    // that unnamed QSqlQuery objects and BenchData use.
    if (!DemoDatabase::create(path)) {
        out << "cannot create " << path << "\n";
        return 1;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE");
    db.setDatabaseName(path);
    db.open();

    if (show) {
        fillShowcase();
        auto *window = new ProgressWindow;
        window->showUser(1);
        // With --show, the second argument gives the seconds on screen (60 by default). The third
        // gives the tab shown (2 by default).
        window->findChild<QTabWidget *>()->setCurrentIndex(args.value(2, "2").toInt());
        window->show();
        QTimer::singleShot(args.value(1, "60").toInt() * 1000, &app, &QApplication::quit);
        // The window has no parent, so it is deleted by hand once the loop ends.
        const int code = app.exec();
        delete window;
        return code;
    }

    // The first argument gives child 1's rows (50 000 by default), and the second gives the number
    // of opens (10 by default).
    const int busyRows = args.value(0, "50000").toInt();
    const int opens = args.value(1, "10").toInt();
    QElapsedTimer timer;
    timer.start();
    if (!fill(100000, 30, (1000000 - busyRows) / 29, busyRows)) {
        out << "cannot fill " << path << "\n";
        return 1;
    }
    // ANALYZE gathers SQLite's table statistics so the planner chooses indexes as it would on a
    // database in use.
    QSqlQuery("ANALYZE").exec();
    out << QString("100000 words, 30 children, 1000000 attempt rows (%1 of child 1) written in "
                   "%2 s\n")
               .arg(busyRows)
               .arg(timer.elapsed() / 1000.0, 0, 'f', 1);

    QVector<qint64> reads, windows, walls;
    for (int i = 0; i < opens; ++i) {
        // The read and the window are measured with BenchData::threadNanoseconds, which the output
        // reports as CPU time. The timer restarts after the read, so the wall figure covers the
        // window alone.
        qint64 start = BenchData::threadNanoseconds();
        ProgressReport report;
        report.load(1);
        reads << BenchData::threadNanoseconds() - start;
        timer.restart();
        start = BenchData::threadNanoseconds();
        ProgressWindow window;
        window.showUser(1);
        windows << BenchData::threadNanoseconds() - start;
        walls << timer.nsecsElapsed();
    }
    // The medians take index size / 2. With 10 opens that is index 5, the upper of the two middle
    // values.
    std::sort(walls.begin(), walls.end());
    std::sort(reads.begin(), reads.end());
    std::sort(windows.begin(), windows.end());
    out << QString("median CPU time of %1 opens\n").arg(opens);
    out << QString("record read (ProgressReport::load)     median %1 ms\n")
               .arg(reads.at(reads.size() / 2) / 1e6, 0, 'f', 1);
    // A separate load supplies the word count for the printed line.
    ProgressReport report;
    report.load(1);
    out << QString("Progreso opened for child 1 (%1 words) median %2 ms\n")
               .arg(report.words.size())
               .arg(windows.at(windows.size() / 2) / 1e6, 0, 'f', 1);
    out << QString("  (wall clock on this shared machine      median %1 ms)\n")
               .arg(walls.at(walls.size() / 2) / 1e6, 0, 'f', 1);
    out.flush();
    return 0;
}
