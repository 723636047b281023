// Backup and restore of a school's data at 100 000 words and 1 000 000 attempt rows, against
// sqlite3's own .backup / .restore and cp of the same file. With --folders every word also
// has its folder with a picture, as a school that added them all would.
//
//   bench_backup [words] [attempt rows] [--folders]

#include "benchdata.h"
#include "data/backup.h"
#include "data/database.h"
#include "demodatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

QTextStream out(stdout);

// Splits the rows into 30 equal shares, 33 333 each for 1 000 000 (999 990 in all). The && skips
// the commit if the attempts fail.
bool fill(int words, int rows)
{
    QSqlDatabase db = QSqlDatabase::database();
    db.transaction();
    BenchData::insertLetters();
    BenchData::insertWords(words);
    QList<int> perChild(30, rows / 30);
    QSqlQuery(db).exec("INSERT INTO user (id, name) SELECT value, 'Niño ' || value FROM "
                       "generate_series(1, 30)");
    return BenchData::insertAttempts(perChild, words, BenchData::Media::Sign) && db.commit();
}

// Each word's picture is 2048 bytes filled with char(i), the low byte of its id, so neighbouring
// pictures differ.
void makeFolders(const QString &letters, int words)
{
    for (int i = 0; i < 30; ++i)
        QDir().mkpath(QString("%1/L%2").arg(letters).arg(i));
    for (int i = 1; i <= words; ++i) {
        const QString folder
            = QString("%1/L%2/palabra%3").arg(letters).arg(BenchData::letterOf(i) - 1).arg(i);
        QDir().mkpath(folder);
        QFile file(folder + "/foto.png");
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray(2048, char(i)));
    }
}

// Measures wall time in milliseconds.
qint64 timed(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.elapsed();
}

// QProcess::execute blocks until the program ends, so the figure includes process start; the exit
// code is not looked at.
qint64 run(const QString &program, const QStringList &args)
{
    return timed([&] { QProcess::execute(program, args); });
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // The flag is removed first, so the counts are read from their positions whether or not it was
    // given.
    const bool folders = args.removeAll("--folders") > 0;
    const int words = args.value(0, "100000").toInt();
    const int rows = args.value(1, "1000000").toInt();
    QTemporaryDir dir;
    const QString live = dir.path() + "/data/bd";
    const QString media = dir.path() + "/media/languages/Bench";
    QDir().mkpath(dir.path() + "/data");
    QDir().mkpath(media + "/Letras");
    if (!DemoDatabase::create(live) || Database::openDefault(live) != Database::State::Ready
        || !fill(words, rows)) {
        out << "could not build the database\n";
        return 1;
    }
    if (folders)
        makeFolders(media + "/Letras", words);
    out << words << " words, " << rows << " attempt rows, database "
        << QFileInfo(live).size() / (1024 * 1024) << " MB" << (folders ? ", a folder each" : "")
        << "\n";

    const QString copies = dir.path() + "/copias";
    QDir().mkpath(copies);
    // cp and sqlite3 .backup of the same file serve as the references for Backup::create.
    const qint64 cp = run("cp", {live, copies + "/cp-bd"});
    const qint64 sqliteBackup = run("sqlite3", {live, ".backup '" + copies + "/sqlite-bd'"});
    Backup::Result made;
    const qint64 create
        = timed([&] { made = Backup::create(copies, live, media, "quelvanto-copia"); });
    if (!made.ok) {
        out << "backup failed: " << made.error << "\n";
        return 1;
    }
    QString problem;
    QByteArray seal;
    const qint64 check
        = timed([&] { problem = Backup::checkCopy(made.folder, "Bench", {}, &seal); });
    const qint64 sqliteRestore = run("sqlite3", {live, ".restore '" + made.folder + "/bd'"});
    Backup::Result restored;
    // The stages by their share of the progress bar: check to 30, the kept copy to 60, the
    // media to 95, then the database.
    QElapsedTimer stages;
    qint64 keptAt = 0;
    qint64 mediaAt = 0;
    Backup::Progress progress;
    // Only the first report at or above each share records a time, because a stored value is no
    // longer zero. Both are measured from stages.start.
    progress.report = [&](int percent) {
        if (percent >= 60 && !keptAt)
            keptAt = stages.elapsed();
        if (percent >= 95 && !mediaAt)
            mediaAt = stages.elapsed();
    };
    stages.start();
    const qint64 restore = timed(
        [&] { restored = Backup::restore(made.folder, live, media, copies, progress, seal); });
    if (!problem.isEmpty() || !restored.ok) {
        out << "restore failed: " << problem << restored.error << "\n";
        return 1;
    }
    // The database line is the restore time less the moment the progress reached 95 %. The two
    // clocks start a few statements apart.
    out << "cp of the file:            " << cp << " ms\n"
        << "sqlite3 .backup:           " << sqliteBackup << " ms\n"
        << "Backup::create:            " << create << " ms (snapshot, media, manifest)\n"
        << "sqlite3 .restore:          " << sqliteRestore << " ms\n"
        << "Backup::checkCopy:         " << check << " ms (hashes, integrity, schema)\n"
        << "Backup::restore:           " << restore
        << " ms (files against the checked manifest, keep the current state, media, "
           "database)\n"
        << "  of which the database:   " << restore - mediaAt << " ms\n"
        << "  keeping the current state: " << keptAt << " ms from the start\n";
    return 0;
}
