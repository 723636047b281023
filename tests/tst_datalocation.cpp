/*
 * Tests where the database and media are used from, and how shipped and teacher-added files
 * combine. DataLocation::resolve chooses a portable, account or school root from the folders it is
 * given; prepare copies only the database there and refuses unsafe school folders; readable lets a
 * path under the media root fall back to the shipped tree. Each test builds a fake install under a
 * temporary folder. Word saves, deletions and backups are checked against the current location,
 * and two tests run this binary as a child in "--account" mode to act as another user.
 */
#include "data/backup.h"
#include "data/database.h"
#include "data/datalocation.h"
#include "data/language.h"
#include "data/letter.h"
#include "data/safedir.h"
#include "data/word.h"
#include "data/wordsave.h"
#include "demodatabase.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

// Where the database and the media tree are used from: beside a portable program, or, from an
// installed one, the database copied into the account's folder (or the school's shared folder)
// and the shipped media read where they are installed, under what teachers add.
class TestDataLocation : public QObject
{
    Q_OBJECT

private slots:
    // Gives each test a new temporary root with an empty program folder, so every resolve sees the
    // same starting layout.
    void init();
    // Makes the default location current again and closes the default connection, so a test that
    // opened a database does not leave its path for the next.
    void cleanup();

    void dataIsUsedFromTheRightFolder_data();
    void dataIsUsedFromTheRightFolder();
    void firstStartCopiesOnlyTheDatabase();
    void olderFullCopyIsKeptAndReadFirst();
    void interruptedCopyIsMadeAgain();
    void teachersChangesGoOnlyToTheWritableTree_data();
    void teachersChangesGoOnlyToTheWritableTree();
    void schoolCopyIsGroupSharedNeverWorldWritable();
    void unsafeSchoolFolderIsRefused_data();
    void unsafeSchoolFolderIsRefused();
    void twoAccountsChangeEachOthersWords();
    void copyThatCannotBeMadeIsReportedInSpanish();
    void programPathsFollowTheLocation();
    void schoolSettingNamesTheSharedFolder_data();
    void schoolSettingNamesTheSharedFolder();
    void schoolFileIsTheFirstInTheConfigDirs_data();
    void schoolFileIsTheFirstInTheConfigDirs();

private:
    // Joins a name onto the temporary root, so all paths stay inside it.
    QString dir(const QString &name) const { return m_dir->path() + "/" + name; }
    // Creates parent folders as needed and fails the calling test if the file cannot be opened.
    static void writeFile(const QString &path, const QByteArray &content)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Gives an empty array when the file cannot be opened, so a missing file compares like an
    // empty one.
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Every file below a folder with its content, to see that nothing changed there.
    static QMap<QString, QByteArray> tree(const QString &root)
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files.insert(QDir(root).relativeFilePath(path), readFile(path));
        }
        return files;
    }
    // Keeps the permission bits plus setuid, setgid and sticky, e.g. 02770; gives -1 when stat
    // fails.
    static int modeOf(const QString &path)
    {
        struct stat status;
        return ::stat(QFile::encodeName(path).constData(), &status) == 0
            ? int(status.st_mode & 07777)
            : -1;
    }
    // The shipped database here is plain text, enough for tests that only check which bytes are
    // copied and where.
    void makeShipped()
    {
        writeFile(dir("usr/share/quelvanto/data/bd"), "demo database");
        writeFile(dir("usr/share/quelvanto/media/system/ui/background.png"), "background");
        writeFile(dir("usr/share/quelvanto/media/languages/Español/Letras/Ñ/ñu/ñu.png"), "ñu");
    }
    // A shipped database with the word "avion" of letter A, and its three files.
    void makeShippedWords();
    // The program, shipped, account and school folders. The school entry is empty unless asked
    // for, which resolve must read as no school setting.
    DataLocation::Folders installedFolders(bool school = false) const
    {
        return {dir("usr/bin"), dir("usr/share/quelvanto"), dir("home/.local/share/Quelvanto"),
                school ? dir("srv/aula") : QString()};
    }

    // Recreated in init, so each test's QTemporaryDir is removed when the next replaces it or the
    // object is destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestDataLocation::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QDir().mkpath(dir("usr/bin"));
}

void TestDataLocation::cleanup()
{
    // A default-made DataLocation is current again; programPathsFollowTheLocation shows it makes
    // paths follow the program folder.
    DataLocation::setCurrent(DataLocation());
    if (QSqlDatabase::contains(QSqlDatabase::defaultConnection))
        QSqlDatabase::database(QSqlDatabase::defaultConnection, false).close();
    WordSave::setSharedModes(false);
}

void TestDataLocation::makeShippedWords()
{
    const QString shipped = dir("usr/share/quelvanto");
    QVERIFY(QDir().mkpath(shipped + "/data"));
    // A real demo database, so words can be loaded and saved through it.
    QVERIFY(DemoDatabase::create(shipped + "/data/bd"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "shipped");
        db.setDatabaseName(shipped + "/data/bd");
        QVERIFY(db.open());
        // Language 1, letter 1 and the word with fullName "avion" and its three files, which later
        // lookups by id and full name expect.
        for (const char *statement :
             {"INSERT INTO language (name) VALUES ('Español')",
              "INSERT INTO letter (name, id_language) VALUES ('A', 1)",
              "INSERT INTO word (name, fullName, image, sign, lips, id_letter) VALUES ('avión', "
              "'avion', 'avion.png', 'avion-senas.avi', 'avion-labial.avi', 1)"})
            QVERIFY(QSqlQuery(db).exec(statement));
        db.close();
    }
    QSqlDatabase::removeDatabase("shipped");
    // The shipped files hold "shipped " plus their name, so later reads can tell them from copies.
    const QString word = shipped + "/media/languages/Español/Letras/A/avion/";
    for (const char *file : {"avion.png", "avion-senas.avi", "avion-labial.avi"})
        writeFile(word + file, QByteArray("shipped ") + file);
    // A shipped language file outside Letras, which the backup must still include.
    writeFile(shipped + "/media/languages/Español/UI/menu.png", "menu");
}

void TestDataLocation::dataIsUsedFromTheRightFolder_data()
{
    QTest::addColumn<bool>("besideProgram");
    QTest::addColumn<bool>("shipped");
    QTest::addColumn<bool>("school");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("shippedDir");

    // Kind is compared as int so the data rows can hold it.
    const int portable = int(DataLocation::Kind::Portable);
    QTest::newRow("portable folder") << true << false << false << portable << "usr/bin"
                                     << "usr/bin";
    QTest::newRow("portable wins over shipped data and the school setting")
        << true << true << true << portable << "usr/bin"
        << "usr/bin";
    // With no data anywhere and a school setting, the program folder is used as if portable.
    QTest::newRow("nothing anywhere: beside the program, as always")
        << false << false << true << portable << "usr/bin"
        << "usr/bin";
    QTest::newRow("installed: the account's folder")
        << false << true << false << int(DataLocation::Kind::Account)
        << "home/.local/share/Quelvanto"
        << "usr/share/quelvanto";
    QTest::newRow("installed in a school: the shared folder")
        << false << true << true << int(DataLocation::Kind::School) << "srv/aula"
        << "usr/share/quelvanto";
}

// Each row lays out some of the possible data and checks the kind, root and shipped folder resolve
// picks.
void TestDataLocation::dataIsUsedFromTheRightFolder()
{
    QFETCH(bool, besideProgram);
    QFETCH(bool, shipped);
    QFETCH(bool, school);
    if (besideProgram)
        writeFile(dir("usr/bin/data/bd"), "portable database");
    if (shipped)
        makeShipped();
    const DataLocation location = DataLocation::resolve(installedFolders(school));
    QTEST(int(location.kind()), "kind");
    QFETCH(QString, root);
    QCOMPARE(location.root(), dir(root));
    QFETCH(QString, shippedDir);
    QCOMPARE(location.shippedDir(), dir(shippedDir));
    // The database and media paths are always taken from the root, whichever kind was chosen.
    QCOMPARE(location.databasePath(), location.root() + "/data/bd");
    // The media root ends with a slash, so callers append relative names straight to it.
    QCOMPARE(location.mediaRoot(), location.root() + "/media/");
}

void TestDataLocation::firstStartCopiesOnlyTheDatabase()
{
    makeShipped();
    // Taken before resolve and prepare, to show that neither writes to the installed tree.
    const auto before = tree(dir("usr"));
    const DataLocation location = DataLocation::resolve(installedFolders());
    QString error;
    QVERIFY2(location.prepare(&error), qPrintable(error));

    // The account's database is a byte copy of the shipped one.
    QCOMPARE(readFile(location.databasePath()), QByteArray("demo database"));
    QVERIFY(!QFileInfo::exists(location.root() + "/media"));
    QCOMPARE(tree(dir("usr")), before);
    // The copy is written to a ".part" file first; none may be left after success.
    QVERIFY(!QFileInfo::exists(location.databasePath() + ".part"));
    // The shipped media are read where they are installed; a name nothing has stays writable.
    const QString picture = "languages/Español/Letras/Ñ/ñu/ñu.png";
    // A file under the media root that only the shipped tree has resolves to the shipped path; a
    // folder that exists there does too.
    QCOMPARE(location.readable(location.mediaRoot() + picture),
             dir("usr/share/quelvanto/media/") + picture);
    QCOMPARE(location.readable(location.mediaRoot() + "system/ui/"),
             dir("usr/share/quelvanto/media/system/ui/"));
    // A name found in neither tree keeps its media-root path, so a new file is written on the
    // account's side.
    QCOMPARE(location.readable(location.mediaRoot() + "system/ui/nada.png"),
             location.mediaRoot() + "system/ui/nada.png");
    // Paths outside the media root come back unchanged.
    QCOMPARE(location.readable(dir("elsewhere.png")), dir("elsewhere.png"));
}

void TestDataLocation::olderFullCopyIsKeptAndReadFirst()
{
    makeShipped();
    const DataLocation location = DataLocation::resolve(installedFolders());
    // What an older version copied on its first start, with the teacher's changes.
    writeFile(location.databasePath(), "with the teacher's users");
    writeFile(location.mediaRoot() + "system/ui/background.png", "the account's own");
    writeFile(dir("usr/share/quelvanto/data/bd"), "newer demo database");

    // prepare must succeed with these files present and leave them alone.
    QVERIFY(location.prepare());
    QCOMPARE(readFile(location.databasePath()), QByteArray("with the teacher's users"));
    // A file present in the account's media tree is read there first.
    QCOMPARE(location.readable(location.mediaRoot() + "system/ui/background.png"),
             location.mediaRoot() + "system/ui/background.png");
    QCOMPARE(readFile(location.mediaRoot() + "system/ui/background.png"),
             QByteArray("the account's own"));
    // Whatever the older copy lacks comes from the shipped tree.
    QCOMPARE(location.readable(location.mediaRoot() + "languages/Español/Letras/Ñ/ñu/ñu.png"),
             dir("usr/share/quelvanto/media/languages/Español/Letras/Ñ/ñu/ñu.png"));
}

void TestDataLocation::interruptedCopyIsMadeAgain()
{
    makeShipped();
    const DataLocation location = DataLocation::resolve(installedFolders());
    // An older version's interrupted media copy goes too: nothing reads it.
    writeFile(location.root() + "/media.part/system/ui/half.png", "half");
    // A leftover ".part" database is not taken for a finished copy.
    writeFile(location.databasePath() + ".part", "half");
    QVERIFY(location.prepare());
    // The leftover is replaced by a fresh copy of the shipped database, and both leftovers are
    // gone.
    QCOMPARE(readFile(location.databasePath()), QByteArray("demo database"));
    QVERIFY(!QFileInfo::exists(location.databasePath() + ".part"));
    QVERIFY(!QFileInfo::exists(location.root() + "/media.part"));
}

void TestDataLocation::schoolCopyIsGroupSharedNeverWorldWritable()
{
    makeShipped();
    // The shipped database is read-only, so any write bits on the copy must come from prepare, not
    // from the source.
    QFile::setPermissions(dir("usr/share/quelvanto/data/bd"),
                          QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    QVERIFY(QDir().mkpath(dir("srv/aula")));
    // The school folder itself is setgid and group writable, as a shared folder is set up.
    QCOMPARE(::chmod(QFile::encodeName(dir("srv/aula")).constData(), 02770), 0);
    const DataLocation location = DataLocation::resolve(installedFolders(true));
    QCOMPARE(location.kind(), DataLocation::Kind::School);
    // Whatever the account's umask: the group may write, no one else may even read.
    const mode_t old = ::umask(077);
    QString error;
    const bool prepared = location.prepare(&error);
    ::umask(old);
    QVERIFY2(prepared, qPrintable(error));
    QCOMPARE(modeOf(location.databasePath()), 0660);
    QCOMPARE(modeOf(location.root() + "/data"), 02770);
    // Even for a school, only the database is copied and no media folder is created.
    QVERIFY(!QFileInfo::exists(location.mediaRoot()));
}

void TestDataLocation::unsafeSchoolFolderIsRefused_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("reason");
    // Each setup spoils the school folder in one way; reason is a word prepare's Spanish error
    // must contain.
    QTest::newRow("writable by every account (1777)") << "1777"
                                                      << "Cualquier cuenta";
    QTest::newRow("missing") << "missing"
                             << "No existe";
    QTest::newRow("a link where the data goes") << "link data"
                                                << "enlace";
    QTest::newRow("the database of another group") << "foreign bd"
                                                   << "otro grupo";
    QTest::newRow("the folder itself a link") << "link root"
                                              << "no es una carpeta";
}

// prepare must refuse each unsafe school folder and leave the private folder, its files and its
// mode as they were.
void TestDataLocation::unsafeSchoolFolderIsRefused()
{
    QFETCH(QString, setup);
    QFETCH(QString, reason);
    makeShipped();
    const QString school = dir("srv/aula");
    // An account's private folder, which a planted link must never open to others.
    const QString own = dir("home/privado");
    writeFile(own + "/diario.txt", "mine");
    QCOMPARE(::chmod(QFile::encodeName(own).constData(), 0700), 0);
    if (setup == "link root") {
        QVERIFY(QDir().mkpath(dir("srv")));
        // The school path itself is a link to the private folder.
        QVERIFY(QFile::link(own, school));
    } else if (setup != "missing") {
        QVERIFY(QDir().mkpath(school));
        // 1777 leaves the folder open to every account; every other setup gets the usual 02770.
        QCOMPARE(::chmod(QFile::encodeName(school).constData(), setup == "1777" ? 01777 : 02770),
                 0);
    }
    if (setup == "link data")
        QVERIFY(QFile::link(own, school + "/data"));
    if (setup == "foreign bd") {
        writeFile(school + "/data/bd", "planted");
        // Only the group changes, to id 4243, so the planted database belongs to a group other
        // than the school folder's.
        QCOMPARE(::chown(QFile::encodeName(school + "/data/bd").constData(), -1, 4243), 0);
    }
    const QMap<QString, QByteArray> before = tree(own);
    QString error;
    // resolve is given the school folder, and prepare must fail before writing anything.
    QVERIFY(!DataLocation::resolve(installedFolders(true)).prepare(&error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(tree(own), before);
    // A copy into a linked folder could have changed the private folder's mode; it stays 0700.
    QCOMPARE(modeOf(own), 0700);
}

void TestDataLocation::twoAccountsChangeEachOthersWords()
{
    // Acting as other accounts means changing user ids, which only root may do.
    if (::geteuid() != 0)
        QSKIP("needs root to act as two accounts");
    // Folders the two accounts can reach: QTemporaryDir's own is private.
    const QString base = QDir::tempPath() + "/qv-aula-" + QString::number(::getpid());
    QDir(base).removeRecursively();
    const QString shipped = base + "/usr/share/quelvanto";
    const QString school = base + "/srv/aula";
    QVERIFY(QDir().mkpath(shipped + "/data"));
    QVERIFY(QDir().mkpath(shipped + "/media/languages/Español/Letras/A"));
    QVERIFY(QDir().mkpath(school));
    QVERIFY(DemoDatabase::create(shipped + "/data/bd"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "shipped");
        db.setDatabaseName(shipped + "/data/bd");
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec("INSERT INTO language (name) VALUES ('Español')"));
        QVERIFY(QSqlQuery(db).exec("INSERT INTO letter (name, id_language) VALUES ('A', 1)"));
        db.close();
    }
    QSqlDatabase::removeDatabase("shipped");
    writeFile(base + "/foto.png", "picture");
    // Read and search for everyone along the path to the shipped tree and the picture, so the
    // child accounts can reach them.
    for (const QString &path :
         {base, base + "/srv", base + "/usr", base + "/usr/share", shipped, base + "/foto.png"})
        ::chmod(QFile::encodeName(path).constData(), QFileInfo(path).isDir() ? 0755 : 0644);
    const gid_t group = 4242;
    // The school folder belongs to root and group 4242, setgid, with no access for others.
    QCOMPARE(::chown(QFile::encodeName(school).constData(), 0, group), 0);
    QCOMPARE(::chmod(QFile::encodeName(school).constData(), 02770), 0);
    DataLocation::Folders folders {base + "/usr/bin", shipped, base + "/home", school};
    QString error;
    // prepare runs as root here and copies the database before any child account acts.
    QVERIFY2(DataLocation::resolve(folders).prepare(&error), qPrintable(error));

    // Each account with a private umask, as a teacher's usually is.
    const auto as = [&](int uid, const QStringList &args) {
        QProcess child;
        // The shell sets the umask and execs "$0" with "$@", so this binary takes the shell's
        // place with the remaining arguments.
        child.start(
            "setpriv",
            QStringList {"--reuid=" + QString::number(uid), "--regid=" + QString::number(uid),
                         "--groups=" + QString::number(group), "--", "sh", "-c",
                         "umask 077; exec \"$0\" \"$@\"", QCoreApplication::applicationFilePath(),
                         "--account", school, base + "/foto.png"}
                + args);
        child.waitForFinished(60000);
        return QString::number(child.exitCode()) + " " + child.readAllStandardError().trimmed();
    };
    // One account adds a word and the other deletes it; the folder is gone, so group modes let the
    // second account remove what the first wrote.
    QCOMPARE(as(65534, {"add", "ardilla"}), QString("0 "));
    QCOMPARE(as(1, {"delete", "ardilla"}), QString("0 "));
    QVERIFY(!QFileInfo::exists(school + "/media/languages/Español/Letras/A/ardilla"));
    // Each account then adds a word and deletes the other's, checking removal in both directions.
    QCOMPARE(as(1, {"add", "buho"}), QString("0 "));
    QCOMPARE(as(65534, {"add", "buho2"}), QString("0 "));
    QCOMPARE(as(65534, {"delete", "buho"}), QString("0 "));
    QCOMPARE(as(1, {"delete", "buho2"}), QString("0 "));
    // After the cross deletions, no folder or file is left under letter A.
    QCOMPARE(QDir(school + "/media/languages/Español/Letras/A")
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
    QDir(base).removeRecursively();
}

// Run as "tst_datalocation --account SCHOOL PICTURE add|delete NAME" by another account.
static int actAsAccount(const QStringList &args)
{
    const QString school = args.at(2);
    // The school folder is base/srv/aula, so two steps up give the base that
    // twoAccountsChangeEachOthersWords built.
    const QString base = QDir::cleanPath(school + "/../..");
    DataLocation::setCurrent(DataLocation::resolve(
        {base + "/usr/bin", base + "/usr/share/quelvanto", base + "/home", school}));
    // As in the school setup, saved files get the shared group modes under the private umask.
    WordSave::setSharedModes(true);
    // Each failing step has its own exit code, 3 to 7, so the parent's message shows which one
    // failed.
    if (Database::openDefault(school + "/data/bd") != Database::State::Ready)
        return 3;
    Language::Language language;
    Letter::Letter letter;
    if (!language.loadById(1) || !letter.findByName("A", &language))
        return 4;
    const QString letters = school + "/media/languages/Español/Letras";
    if (args.at(4) == "add") {
        WordSave::Request request;
        request.letter = &letter;
        request.name = args.at(5);
        request.fullName = args.at(5);
        request.sources[0] = args.at(3);
        const WordSave::Outcome outcome = WordSave::save(request);
        if (outcome.result != WordSave::Result::Saved) {
            QTextStream(stderr) << "save " << int(outcome.result) << " " << outcome.detail;
            return 5;
        }
        return 0;
    }
    // Any action other than "add" deletes: first the word's row, then its folder through SafeDir.
    Word::Word word;
    if (!word.findByFullName(args.at(5), &letter) || !word.removeWithLinks())
        return 6;
    QStringList left;
    // Whatever could not be removed is named on stderr for the parent to show.
    if (!SafeDir::open(letters, "A").removeTree(args.at(5), &left)) {
        QTextStream(stderr) << "left " << left.join(",");
        return 7;
    }
    return 0;
}

void TestDataLocation::teachersChangesGoOnlyToTheWritableTree_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("school");
    // The files below the account's letters folder afterwards.
    QTest::addColumn<QStringList>("written");
    // Where the word's picture and sign are read from: "shipped", "own" or "" (no word).
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("sign");

    // A new word has no shipped files, so its picture is written to and read from the account's
    // tree.
    QTest::newRow("a new word") << "new" << false << QStringList {"A/barco/barco.png"} << "own"
                                << "own";
    QTest::newRow("a new word in the school folder")
        << "new" << true << QStringList {"A/barco/barco.png"} << "own"
        << "own";
    // A new picture for a shipped word is written to the account's tree, while the sign is still
    // read from the shipped one.
    QTest::newRow("a shipped word, new picture")
        << "picture" << false << QStringList {"A/avion/nuevo.png"} << "own"
        << "shipped";
    // A picture with the shipped name is written to the account's tree and hides the shipped file
    // of that name.
    QTest::newRow("a shipped word, same picture name")
        << "same name" << false << QStringList {"A/avion/avion.png"} << "own"
        << "shipped";
    // A renamed word no longer matches the shipped folder, so all three files are copied to the
    // account's tree under the new name.
    QTest::newRow("a shipped word renamed takes its files along")
        << "rename" << false
        << QStringList {"A/avion grande/avion-labial.avi", "A/avion grande/avion-senas.avi",
                        "A/avion grande/avion.png"}
        << "own"
        << "own";
    // A deleted shipped word writes nothing, and no word is left to read from.
    QTest::newRow("a shipped word deleted") << "delete" << false << QStringList() << ""
                                            << "";
}

// Each row changes the shipped word "avion", or adds one, and checks that only the account's tree
// is written, where each file is read from, and that a backup and restore keep the result whole.
void TestDataLocation::teachersChangesGoOnlyToTheWritableTree()
{
    QFETCH(QString, change);
    QFETCH(bool, school);
    makeShippedWords();
    if (school) {
        QVERIFY(QDir().mkpath(dir("srv/aula")));
        QCOMPARE(::chmod(QFile::encodeName(dir("srv/aula")).constData(), 02770), 0);
    }
    // Taken before prepare, so the last checks show the shipped media never changed.
    const QMap<QString, QByteArray> shipped = tree(dir("usr/share/quelvanto/media"));
    const DataLocation location = DataLocation::resolve(installedFolders(school));
    QString error;
    QVERIFY2(location.prepare(&error), qPrintable(error));
    // Made current so word paths, saves and readable use this location.
    DataLocation::setCurrent(location);
    QCOMPARE(Database::openDefault(location.databasePath()), Database::State::Ready);
    Language::Language language;
    Letter::Letter letter;
    QVERIFY(language.loadById(1));
    QVERIFY(letter.findByName("A", &language));
    Word::Word avion;
    QVERIFY(avion.findByFullName("avion", &letter));
    const QString shippedWord = dir("usr/share/quelvanto/media/languages/Español/Letras/A/avion/");
    // Before any change, the word's files resolve to the shipped tree.
    QCOMPARE(avion.imagePath(), shippedWord + "avion.png");
    QCOMPARE(avion.signPath(), shippedWord + "avion-senas.avi");

    const QString picture = dir("nuevo.png");
    writeFile(picture, "the teacher's picture");
    WordSave::Request request;
    request.letter = &letter;
    request.name = avion.name;
    request.fullName = avion.fullName;
    // Each change starts as an edit of avion; "new" clears before below to make it an addition.
    request.before = &avion;
    Word::Word saved;
    if (change == "new") {
        request.before = nullptr;
        request.name = request.fullName = "barco";
        // Renamed so the source file carries the name the saved picture should get.
        QVERIFY(QFile::rename(picture, dir("barco.png")));
        request.sources[0] = dir("barco.png");
    } else if (change == "picture") {
        request.sources[0] = picture;
    } else if (change == "same name") {
        QVERIFY(QFile::rename(picture, dir("avion.png")));
        request.sources[0] = dir("avion.png");
    } else if (change == "rename") {
        request.fullName = "avion grande";
    }
    if (change == "delete") {
        QVERIFY(avion.removeWithLinks());
        // saved stays unloaded with id 0, which the checks below read as no word.
        QVERIFY(!saved.findByFullName("avion", &letter));
    } else {
        const WordSave::Outcome outcome = WordSave::save(request);
        QCOMPARE(int(outcome.result), int(WordSave::Result::Saved));
        // The saved word is reloaded by its new full name, so its paths come from the database.
        QVERIFY(saved.findByFullName(request.fullName, &letter));
    }

    const QString letters = location.mediaRoot() + "languages/Español/Letras/";
    QFETCH(QStringList, written);
    QCOMPARE(tree(letters).keys(), written);
    QCOMPARE(tree(dir("usr/share/quelvanto/media")), shipped);
    // Classifies a path as the account's tree, the shipped word's folder or neither.
    const auto from = [&](const QString &path) {
        return path.startsWith(letters) ? "own" : path.startsWith(shippedWord) ? "shipped" : "";
    };
    QTEST(QString(saved.id ? from(saved.imagePath()) : ""), "picture");
    QTEST(QString(saved.id ? from(saved.signPath()) : ""), "sign");
    // For every change but "new", the sign and lips still hold the shipped bytes, wherever they
    // are read from.
    if (saved.id && change != "new") {
        QCOMPARE(readFile(saved.signPath()), QByteArray("shipped avion-senas.avi"));
        QCOMPARE(readFile(saved.lipsPath()), QByteArray("shipped avion-labial.avi"));
    }
    if (change == "picture" || change == "same name")
        QCOMPARE(readFile(saved.imagePath()), QByteArray("the teacher's picture"));
    if (school) {
        // In the school folder, the letter folder and new files get the shared modes.
        QCOMPARE(modeOf(letters + "A"), 02770);
        QCOMPARE(modeOf(letters + "A/barco/barco.png"), 0660);
    }

    // A copy stands on its own: every file a word names, wherever it is read from, and
    // nothing of a word that is gone.
    QVERIFY(QDir().mkpath(dir("copias")));
    // The copy is made from the language's media path, and the loop below checks that it holds
    // each file a word names.
    const Backup::Result copy
        = Backup::create(dir("copias"), location.databasePath(), language.mediaPath());
    QVERIFY2(copy.ok, qPrintable(copy.error));
    QStringList expected {"UI/menu.png"};
    // For each word left in letter A, the copy holds every file it names with the same bytes
    // readable gives, e.g. Letras/A/avion/avion-senas.avi from the shipped tree.
    for (const auto &entry : Word::WordList::fullNamesByLetter(letter.id)) {
        Word::Word word;
        QVERIFY(word.loadById(entry.first));
        for (const QString &file : {word.image, word.sign, word.lips}) {
            if (file.isEmpty())
                continue;
            expected << "Letras/A/" + word.fullName + "/" + file;
            QCOMPARE(
                readFile(copy.folder + "/media/Español/Letras/A/" + word.fullName + "/" + file),
                readFile(DataLocation::current().readable(word.mediaPath() + file)));
        }
    }
    // Sorted to match tree's keys, which QMap returns in order.
    expected.sort();
    QCOMPARE(tree(copy.folder + "/media/Español").keys(), expected);
    QCOMPARE(Backup::checkCopy(copy.folder, "Español"), QString());
    // Restored, the copy becomes the account's own language tree, read before the shipped one.
    const Backup::Result restored = Backup::restore(copy.folder, location.databasePath(),
                                                    language.mediaPath(), dir("copias"));
    QVERIFY2(restored.ok, qPrintable(restored.error));
    // After restore, the account's language tree holds exactly the copy's files, so words no
    // longer need the shipped tree.
    QCOMPARE(tree(language.mediaPath()), tree(copy.folder + "/media/Español"));
    QCOMPARE(tree(dir("usr/share/quelvanto/media")), shipped);
}

void TestDataLocation::copyThatCannotBeMadeIsReportedInSpanish()
{
    makeShipped();
    // A regular file where a parent folder should be, so making the account folder must fail.
    writeFile(dir("blocked"), "a file where the folder should be");
    DataLocation::Folders folders = installedFolders();
    folders.accountDir = dir("blocked/Quelvanto");
    QString error;
    QVERIFY(!DataLocation::resolve(folders).prepare(&error));
    // The error is in Spanish and names the folder that could not be made.
    QVERIFY2(error.startsWith("No se pudo"), qPrintable(error));
    QVERIFY(error.contains("Quelvanto"));
}

void TestDataLocation::programPathsFollowTheLocation()
{
    makeShipped();
    const DataLocation location = DataLocation::resolve(installedFolders());
    DataLocation::setCurrent(location);
    Language::Language language;
    language.name = QStringLiteral("Español");
    QCOMPARE(language.mediaPath(), dir("home/.local/share/Quelvanto/media/languages/Español/"));
    QCOMPARE(DataLocation::current().databasePath(), dir("home/.local/share/Quelvanto/data/bd"));

    // With the default location, media paths are taken from the program's own folder.
    DataLocation::setCurrent(DataLocation());
    QCOMPARE(language.mediaPath(),
             QCoreApplication::applicationDirPath() + "/media/languages/Español/");
}

// Each row gives a config file text and the folder schoolDataDir must return, empty when none.
void TestDataLocation::schoolSettingNamesTheSharedFolder_data()
{
    QTest::addColumn<QByteArray>("conf");
    QTest::addColumn<QString>("expected");
    QTest::newRow("shared folder") << QByteArray("DataDir=/srv/quelvanto\n") << "/srv/quelvanto";
    // Blanks around the value and a trailing slash are dropped, giving the same folder as the
    // plain row.
    QTest::newRow("trailing slash and blanks")
        << QByteArray("DataDir = /srv/quelvanto/ \n") << "/srv/quelvanto";
    // Only absolute paths are taken; a relative one counts as no setting.
    QTest::newRow("relative path is ignored") << QByteArray("DataDir=quelvanto\n") << QString();
    QTest::newRow("empty") << QByteArray("DataDir=\n") << QString();
    QTest::newRow("no such key") << QByteArray("Other=/srv\n") << QString();
    QTest::newRow("no file") << QByteArray() << QString();
}

void TestDataLocation::schoolSettingNamesTheSharedFolder()
{
    QFETCH(QByteArray, conf);
    QFETCH(QString, expected);
    // Points the system-scope settings at the temporary etc/xdg, so schoolDataDir reads the file
    // written below.
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, dir("etc/xdg"));
    if (!conf.isEmpty())
        writeFile(dir("etc/xdg/Quelvanto/quelvanto.conf"), conf);
    QCOMPARE(DataLocation::schoolDataDir(), expected);
}

// dirs is a colon-separated list, where "@" stands for the temporary root plus "xdg-".
void TestDataLocation::schoolFileIsTheFirstInTheConfigDirs_data()
{
    QTest::addColumn<QString>("dirs");
    QTest::addColumn<QString>("expected");
    // "site" and "school" hold a quelvanto.conf, "empty" does not.
    QTest::newRow("unset") << QString() << "/etc/xdg";
    // Of empty, school and site, school is the first that holds the file.
    QTest::newRow("first with the file") << "@empty:@school:@site"
                                         << "@school";
    QTest::newRow("relative entry skipped") << "xdg-rel:@site"
                                            << "@site";
    QTest::newRow("none holds it") << "@empty"
                                   << "/etc/xdg";
    // Empty entries are skipped and the trailing slash is dropped in the result.
    QTest::newRow("blanks between colons") << "::@site/:"
                                           << "@site";
}

// The first listed folder holding Quelvanto/quelvanto.conf is chosen; relative and empty entries
// are skipped.
void TestDataLocation::schoolFileIsTheFirstInTheConfigDirs()
{
    QFETCH(QString, dirs);
    QFETCH(QString, expected);
    for (const char *name : {"site", "school"})
        writeFile(dir(QString("xdg-%1/Quelvanto/quelvanto.conf").arg(name)), "Kiosk=true\n");
    QVERIFY(QDir().mkpath(dir("xdg-empty/Quelvanto")));
    // A relative entry that would name a real file from the working directory.
    writeFile(dir("xdg-rel/Quelvanto/quelvanto.conf"), "Kiosk=true\n");
    const QString before = QDir::currentPath();
    // The working directory is the temporary root, where "xdg-rel" would name a real file, so the
    // skip cannot come from the file being missing.
    QDir::setCurrent(dir(""));
    const QString root = dir("");
    // Takes text by value, so replace changes only the copy; e.g. "@site" becomes the root
    // followed by "xdg-site".
    const auto place = [&](QString text) { return text.replace("@", root + "xdg-"); };
    const QString found = DataLocation::schoolConfigDir(place(dirs));
    // The working directory is restored before the compare, so a failure cannot leave it changed.
    QDir::setCurrent(before);
    QCOMPARE(found, place(expected));
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Six arguments starting with "--account" mean this run is a child started by
    // twoAccountsChangeEachOthersWords.
    if (args.size() == 6 && args.at(1) == "--account")
        return actAsAccount(args);
    TestDataLocation test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_datalocation.moc"
