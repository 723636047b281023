// Process start → user chooser shown, against a bare Qt window that loads 40 of the same
// pictures, alternated in one run. The program runs from a tree beside this bench holding the
// demo content without the opening videos (they would add their own length), and quits on
// QV_BENCH_EXIT_ON_CHOOSER. With a number of words, a second tree holds the demo content and
// that many more words, a folder each, and both starts are timed in the same run.
//   DISPLAY=:N bench_startup [runs] [words]
#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <unistd.h>

namespace {

const QString realBin = QStringLiteral(QV_BIN_DIR);

QStringList pictures()
{
    QStringList list;
    QDirIterator it(realBin + "/media/languages", {"*.png"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        list << it.next();
    list.sort();
    return list.mid(0, 40);
}

class QuitOnShow : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            QTimer::singleShot(0, qApp, [] { std::_Exit(0); });
        return false;
    }
};

int bareWindow(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1024, 768);
    auto *grid = new QGridLayout(&window);
    int i = 0;
    for (const QString &path : pictures()) {
        auto *label = new QLabel(&window);
        label->setPixmap(QPixmap(path).scaled(120, 90, Qt::KeepAspectRatio));
        grid->addWidget(label, i / 8, i % 8);
        ++i;
    }
    window.installEventFilter(new QuitOnShow(&window));
    window.show();
    return app.exec();
}

// The program beside its content, less the opening videos.
QString prepareTree()
{
    const QString tree = QCoreApplication::applicationDirPath() + "/startup-tree";
    QDir(tree).removeRecursively();
    QDir dir;
    dir.mkpath(tree + "/data");
    dir.mkpath(tree + "/media/system/ui");
    QFile::copy(realBin + "/data/bd", tree + "/data/bd");
    // A hard link: the program finds its content beside the real path of its executable.
    ::link(QFile::encodeName(realBin + "/quelvanto").constData(),
           QFile::encodeName(tree + "/quelvanto").constData());
    QFile::link(realBin + "/media/languages", tree + "/media/languages");
    for (const QFileInfo &entry :
         QDir(realBin + "/media/system").entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
        if (entry.fileName() != "ui")
            QFile::link(entry.absoluteFilePath(), tree + "/media/system/" + entry.fileName());
    for (const QFileInfo &entry : QDir(realBin + "/media/system/ui").entryInfoList(QDir::Files))
        if (!entry.fileName().startsWith("splash-"))
            QFile::link(entry.absoluteFilePath(), tree + "/media/system/ui/" + entry.fileName());
    return tree;
}

// The demo tree and `words` more words of the first language's letters, each with a folder
// holding its picture; the demo's own folders are linked in.
QString prepareLargeTree(int words)
{
    const QString tree = QCoreApplication::applicationDirPath() + "/startup-tree-large";
    QDir(tree).removeRecursively();
    QDir dir;
    dir.mkpath(tree + "/data");
    QFile::copy(realBin + "/data/bd", tree + "/data/bd");
    QFile::setPermissions(tree + "/data/bd", QFile::ReadOwner | QFile::WriteOwner);
    ::link(QFile::encodeName(realBin + "/quelvanto").constData(),
           QFile::encodeName(tree + "/quelvanto").constData());
    // The system pictures without the opening videos, as in the demo tree.
    dir.mkpath(tree + "/media");
    QFile::link(QCoreApplication::applicationDirPath() + "/startup-tree/media/system",
                tree + "/media/system");

    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "large");
    db.setDatabaseName(tree + "/data/bd");
    if (!db.open())
        return QString();
    QSqlQuery query(db);
    query.exec("SELECT name FROM language WHERE id = 1");
    const QString language = query.next() ? query.value(0).toString() : QString();
    const QString realLanguage = realBin + "/media/languages/" + language;
    const QString languageDir = tree + "/media/languages/" + language;
    dir.mkpath(languageDir + "/Letras");
    for (const QFileInfo &entry :
         QDir(realLanguage).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
        if (entry.fileName() != "Letras")
            QFile::link(entry.absoluteFilePath(), languageDir + "/" + entry.fileName());
    QList<QPair<int, QString>> letters;
    query.exec("SELECT id, name FROM letter WHERE id_language = 1 ORDER BY id");
    while (query.next())
        letters.append({query.value(0).toInt(), query.value(1).toString()});
    for (const auto &letter : letters) {
        const QString letterDir = languageDir + "/Letras/" + letter.second;
        dir.mkpath(letterDir);
        for (const QFileInfo &entry : QDir(realLanguage + "/Letras/" + letter.second)
                                          .entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
            QFile::link(entry.absoluteFilePath(), letterDir + "/" + entry.fileName());
    }
    QList<int> categories;
    query.exec("SELECT id FROM category WHERE id_language = 1");
    while (query.next())
        categories << query.value(0).toInt();
    db.transaction();
    QSqlQuery link(db);
    link.prepare("INSERT INTO word_x_category (id_word, id_category) VALUES (?, ?)");
    query.prepare("INSERT INTO word (name, fullName, image, sign, lips, id_letter) VALUES (?, ?, "
                  "?, ?, ?, ?)");
    for (int i = 0; i < words; ++i) {
        const auto &letter = letters.at(i % letters.size());
        const QString name = QString("%1palabra%2").arg(letter.second.toLower()).arg(i);
        query.addBindValue(name);
        query.addBindValue(name);
        query.addBindValue(name + ".png");
        query.addBindValue(name + "-senas.avi");
        query.addBindValue(name + "-labial.avi");
        query.addBindValue(letter.first);
        query.exec();
        if (!categories.isEmpty()) {
            link.addBindValue(query.lastInsertId());
            link.addBindValue(categories.at(i % categories.size()));
            link.exec();
        }
        const QString folder = languageDir + "/Letras/" + letter.second + "/" + name;
        dir.mkdir(folder);
        QFile picture(folder + "/" + name + ".png");
        picture.open(QIODevice::WriteOnly);
    }
    db.commit();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("large");
    return tree;
}

double timedRun(const QString &program, const QStringList &args)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QV_BENCH_EXIT_ON_CHOOSER", "1");
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    process.start(program, args);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return -1;
    return t.nsecsElapsed() / 1e6;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? -1 : v.at(v.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "--bare")
        return bareWindow(argc, argv);
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? QString(argv[1]).toInt() : 10;
    const int words = argc > 2 ? QString(argv[2]).toInt() : 0;
    const QString tree = prepareTree();
    QTextStream out(stdout);
    QString large;
    if (words > 0) {
        QElapsedTimer t;
        t.start();
        large = prepareLargeTree(words);
        if (large.isEmpty())
            return 1;
        out << QString("%1 more words, a folder each, written in %2 s\n")
                   .arg(words)
                   .arg(t.elapsed() / 1000.0, 0, 'f', 1);
        out.flush();
    }
    QList<double> program, bare, largeProgram;
    for (int i = 0; i < runs; ++i) {
        program << timedRun(tree + "/quelvanto", {});
        bare << timedRun(QCoreApplication::applicationFilePath(), {"--bare"});
        if (!large.isEmpty())
            largeProgram << timedRun(large + "/quelvanto", {});
    }
    out << QString("program to chooser: median %1 ms; bare window with 40 pictures: median %2 "
                   "ms; ratio %3 (runs %4)\n")
               .arg(median(program), 0, 'f', 0)
               .arg(median(bare), 0, 'f', 0)
               .arg(median(program) / median(bare), 0, 'f', 2)
               .arg(runs);
    if (!large.isEmpty())
        out << QString("program to chooser with %1 more words: median %2 ms; ratio to the demo "
                       "content %3\n")
                   .arg(words)
                   .arg(median(largeProgram), 0, 'f', 0)
                   .arg(median(largeProgram) / median(program), 0, 'f', 2);
    return 0;
}
