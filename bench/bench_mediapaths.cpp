// What finding a word's file costs on the GUI thread, on the way from a key to the next word:
// installed, a file read from the shipped tree (the writable one looked at first); on a server,
// a cached copy already checked. And what checking a copy costs, which is why the cache does it
// on its own thread (at start for every copy, later for one met unchecked).
//
//   bench_mediapaths [rounds]

#include "data/datalocation.h"
#include "data/mediacache.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <functional>

namespace {

QTextStream out(stdout);

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(path.section('/', 0, -2));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

// Median and 95th percentile in microseconds of `rounds` calls.
void time(const QString &label, int rounds, const std::function<void(int)> &call)
{
    QList<qint64> spent;
    QElapsedTimer clock;
    for (int i = 0; i < rounds; ++i) {
        clock.start();
        call(i);
        spent << clock.nsecsElapsed();
    }
    std::sort(spent.begin(), spent.end());
    out << label << ": median " << spent.at(spent.size() / 2) / 1000.0 << " µs, p95 "
        << spent.at(spent.size() * 95 / 100) / 1000.0 << " µs (" << rounds << " calls)" << Qt::endl;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? QString(argv[1]).toInt() : 10000;
    QTemporaryDir dir;

    writeFile(dir.path() + "/share/data/bd", "database");
    writeFile(dir.path() + "/share/media/languages/Español/Letras/A/avion/avion.png", "picture");
    QDir().mkpath(dir.path() + "/bin");
    const DataLocation location = DataLocation::resolve(
        {dir.path() + "/bin", dir.path() + "/share", dir.path() + "/home", QString()});
    const QString word = location.mediaRoot() + "languages/Español/Letras/A/avion/avion.png";
    time("installed, shipped file", rounds, [&](int) { location.readable(word); });

    MediaCache cache(dir.path() + "/home/cache/medios");
    const QByteArray picture(200 * 1024, 'p');
    const QString sha = QString::fromLatin1(
        QCryptographicHash::hash(picture, QCryptographicHash::Sha256).toHex());
    cache.store(1, "image", sha, "png", picture);
    time("server, cached copy checked", rounds,
         [&](int) { cache.path(1, "image", QStringLiteral("/nowhere.png")); });

    // Checking a copy: reading its hash.
    for (int megabytes : {1, 10}) {
        const QString file = dir.path() + QString("/video-%1.avi").arg(megabytes);
        writeFile(file, QByteArray(megabytes * 1024 * 1024, 'v'));
        time(QString("checking a %1 MB copy (its hash, off the GUI thread)").arg(megabytes), 20,
             [&](int) { MediaCache::hashOf(file); });
    }
    return 0;
}
