// A school moved onto its server: "quelvanto --import-to-server" of a data folder with 100 000
// words (30 letters, every word in one of 50 categories, 30 children) into an empty database
// of a throwaway PostgreSQL cluster on its Unix socket, then "Copia de seguridad" of that
// server beside the same copy of the SQLite folder. With --attempts N the folder also holds N
// attempt rows; with --files every word has its own 2 kB picture.
//
//   bench_import [words] [--attempts N] [--files]

#include "benchdata.h"
#include "data/backup.h"
#include "data/database.h"
#include "data/migrations.h"
#include "data/servertransfer.h"
#include "pgcluster.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

QTextStream out(stdout);

// The base tables are made on a separate "build" connection. That connection is closed and dropped
// before openDefault opens the same file and brings it to the current schema.
bool buildFolder(const QString &root, int words, int attempts, bool files)
{
    const QString path = root + "/data/bd";
    QDir().mkpath(root + "/data");
    QDir().mkpath(root + "/media/languages/Bench/Letras");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "build");
        db.setDatabaseName(path);
        bool ok = db.open();
        for (const QString &statement : Migrations::baseTables())
            ok = ok && QSqlQuery(db).exec(statement);
        db.close();
        if (!ok)
            return false;
    }
    // Called after the braces close, so no QSqlDatabase handle to "build" is left alive.
    QSqlDatabase::removeDatabase("build");
    // Brought to the current schema as the program would, so the import copies every table.
    if (Database::openDefault(path) != Database::State::Ready)
        return false;
    QSqlDatabase db = QSqlDatabase::database();
    QSqlQuery query(db);
    db.transaction();
    BenchData::insertLetters();
    BenchData::insertWords(words);
    // Recursive CTEs count 1..50 and 1..30. Each word joins category 1 + id % 50, and config gets
    // one 'letters' row for every pair of user and letter.
    bool ok = query.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i "
                         "< 50) INSERT INTO category (id, name, id_language) SELECT i, 'C' || i, "
                         "1 FROM n")
        && query.exec("INSERT INTO word_x_category (id_word, id_category) SELECT id, 1 + id % 50 "
                      "FROM word")
        && query.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i "
                      "< 30) INSERT INTO user (id, name, created_in) SELECT i, 'Niño ' || i, "
                      "'2024-09-01 09:00:00' FROM n")
        && query.exec("INSERT INTO config (key, data, id_user, id_language) SELECT 'letters', "
                      "l.id, u.id, 1 FROM user u, letter l");
    if (attempts > 0)
        ok = ok
            && BenchData::insertAttempts(QList<int>(30, attempts / 30), words,
                                         BenchData::Media::Sign);
    if (files)
        ok = ok && query.exec("UPDATE word SET image = 'foto.png'");
    // The commit runs even when a step failed; the result is true only if both the commit and
    // every step succeeded.
    ok = db.commit() && ok;
    db.close();
    // Returns here on failure and when no files were asked for.
    if (!ok || !files)
        return ok;
    const QString letters = root + "/media/languages/Bench/Letras";
    for (int i = 1; i <= words; ++i) {
        const QString folder
            = QString("%1/L%2/palabra%3").arg(letters).arg(BenchData::letterOf(i) - 1).arg(i);
        QDir().mkpath(folder);
        QFile file(folder + "/foto.png");
        if (!file.open(QIODevice::WriteOnly))
            return false;
        // Each picture starts with the id's digits and is padded with 'x' to 2048 bytes: id 42
        // gives "42" followed by 2046 x.
        QByteArray content = QByteArray::number(i);
        content.append(2048 - content.size(), 'x');
        file.write(content);
    }
    return true;
}

// Adds the per-table counts of the summary into one total.
qint64 rowsOf(const ServerTransfer::Summary &summary)
{
    qint64 rows = 0;
    for (const auto &table : summary.rows)
        rows += table.second;
    return rows;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool files = args.removeAll("--files") > 0;
    int attempts = 0;
    // Removes the flag together with its value, so the word count stays at position 0.
    const int at = args.indexOf("--attempts");
    if (at >= 0 && at + 1 < args.size()) {
        attempts = args.at(at + 1).toInt();
        args.remove(at, 2);
    }
    const int words = args.value(0, "100000").toInt();
    QTemporaryDir dir;
    const QString folder = dir.path() + "/escuela";
    QElapsedTimer clock;
    clock.start();
    if (!buildFolder(folder, words, attempts, files)) {
        out << "could not build the data folder\n";
        return 1;
    }
    out << words << " words, " << attempts << " attempt rows" << (files ? ", a picture each" : "")
        << "; folder built in " << clock.elapsed() << " ms\n";

    PgCluster cluster;
    if (!cluster.start() || !cluster.createDatabase("escuela")
        || !cluster.addService("escuela", "escuela")) {
        out << "no PostgreSQL cluster: " << cluster.skipReason() << "\n";
        return 1;
    }
    clock.restart();
    // Opening the empty database is timed as the server's migration.
    if (Database::openServer("escuela") != Database::State::Ready) {
        out << "server: " << Database::serverError() << "\n";
        return 1;
    }
    const qint64 migrated = clock.elapsed();

    // The stages by their share of the progress: source copied and migrated by 5 %, rows by
    // 60 %, files by 95 %, then the checks and the id counters.
    qint64 rowsAt = 0;
    qint64 filesAt = 0;
    qint64 checksAt = 0;
    Backup::Progress progress;
    // Each time is taken at the first report at or above its share, measured from the clock
    // restarted just before the import.
    progress.report = [&](int percent) {
        if (percent >= 5 && !rowsAt)
            rowsAt = clock.elapsed();
        if (percent >= 60 && !filesAt)
            filesAt = clock.elapsed();
        if (percent >= 95 && !checksAt)
            checksAt = clock.elapsed();
    };
    clock.restart();
    const ServerTransfer::Summary summary = ServerTransfer::importFolder(
        QSqlDatabase::database(), folder, dir.path() + "/none", progress);
    const qint64 imported = clock.elapsed();
    if (!summary.ok) {
        out << "import failed: " << summary.error << "\n";
        return 1;
    }
    const qint64 rows = rowsOf(summary);

    // The same copy from the SQLite folder and from the server.
    const QString copies = dir.path() + "/copias";
    QDir().mkpath(copies);
    const QString pcMedia = folder + "/media/languages/Bench";
    clock.restart();
    const Backup::Result fromServer
        = Backup::create(copies, QString(), pcMedia, "servidor", QDate::currentDate());
    const qint64 serverCopy = clock.elapsed();
    // Closes the server connection before the folder's file is opened as the default database.
    QSqlDatabase::database().close();
    if (Database::openDefault(folder + "/data/bd") != Database::State::Ready) {
        out << "cannot open the folder again\n";
        return 1;
    }
    clock.restart();
    const Backup::Result fromFile
        = Backup::create(copies, folder + "/data/bd", pcMedia, "archivo", QDate::currentDate());
    const qint64 fileCopy = clock.elapsed();
    if (!fromServer.ok || !fromFile.ok) {
        out << "backup failed: " << fromServer.error << fromFile.error << "\n";
        return 1;
    }

    // The C locale formats rows per second as rows × 1000 / ms, with qMax keeping the divisor at
    // least 1: 1 200 000 rows in 4 000 ms give 300 000.
    const QLocale c = QLocale::c();
    out << "empty server migrated:        " << migrated << " ms\n"
        << "import (" << rows << " rows, " << summary.files << " files, " << summary.bytes
        << " bytes): " << imported << " ms, "
        << c.toString(qRound64(rows * 1000.0 / qMax<qint64>(1, imported))) << " rows/s\n";
    if (summary.missingFiles || !summary.skipped.isEmpty())
        out << "  " << summary.missingFiles
            << " files missing, skipped: " << summary.skipped.mid(0, 5).join(", ") << "\n";
    // Each stage is the gap between two recorded shares; the last one runs from 95 % to the end of
    // the import.
    out << "  copy and migrate the source: " << rowsAt << " ms\n"
        << "  rows into the server:        " << filesAt - rowsAt << " ms\n"
        << "  words' files:                " << checksAt - filesAt << " ms\n"
        << "  checks, id counters, commit: " << imported - checksAt << " ms\n";
    // The table names are padded to 18 characters, so the row counts line up in a column.
    for (const auto &table : summary.rows)
        out << "  " << table.first.leftJustified(18) << table.second << "\n";
    out << "Backup::create on the server: " << serverCopy << " ms\n"
        << "Backup::create on the file:   " << fileCopy << " ms\n";
    return 0;
}
