/*
 * Qt Test suite for moving a school's data into PostgreSQL: a SQLite `data/bd` holding seven
 * tables plus a tree of word media files goes onto a server through `ServerTransfer::importFolder`
 * and `ImportCommand::run`, and backup copies made with `Backup::create` are restored and imported
 * back. `initTestCase` starts the local cluster, writes a small shipped package tree and points
 * `DataLocation` at it. Each server test then builds its own source folder with `makeSpecFolder`
 * and a new empty database with `openEmptyServer`, which leaves that database open as the default
 * connection. `cleanup` closes that connection after each test. Row-by-row comparison uses
 * `rowsOf` with column names read from the server by `columnsOf`, so SQLite files and server
 * databases are read with the same columns. Every test that needs the server skips when the
 * cluster did not start.
 */
#include "pgcluster.h"

#include "app/importcommand.h"
#include "data/backup.h"
#include "data/database.h"
#include "data/datalocation.h"
#include "data/migrations.h"
#include "data/servertransfer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QTranslator>
#include <QtTest>

#include <memory>
#include <sys/resource.h>

namespace {

// The tables held by a source folder's SQLite file; comparing these against the server shows that
// the import kept every row and id.
const QStringList sevenTableNames
    = {"language", "letter", "category", "word", "word_x_category", "user", "config"};
// Everything the program keeps, derived tables included.
const QStringList everyTable
    = sevenTableNames + QStringList {"teacher",           "change_log", "attempt",  "review_box",
                                     "letter_x_category", "word_slot",  "link_slot"};

// Ids with gaps, texts with quotes, a backslash, accents and an empty or missing value: what
// a school's file of years holds.
const QStringList sevenTableRows = {
    "INSERT INTO language VALUES (1, 'Castellano')",
    "INSERT INTO letter VALUES (1, 'C', 1), (4, 'Ñ', 1), (9, 'O', 1)",
    "INSERT INTO category VALUES (2, 'Casa', 1), (5, 'Animales', 1)",
    "INSERT INTO word VALUES (3, 'casa', 'casa', 'casa.png', 'casa.avi', 'casa-labios.avi', 1), "
    "(7, 'ñandú', 'ñandú', 'nandu.png', '', NULL, 4), "
    "(12, 'oso', 'oso', 'oso.png', 'oso.avi', '', 9), "
    "(42, 'o''clock', 'o''clock \\ 2', 'reloj.png', '', '', 9), "
    "(43, 'ola', 'ola', 'ola.png', '', '', 9)",
    "INSERT INTO word_x_category VALUES (1, 3, 2), (6, 7, 5), (8, 12, 5), (9, 42, 2)",
    "INSERT INTO user VALUES (4, 'Ana', '2019-03-01 10:00:00', '2019-03-01 10:00:00'), "
    "(9, 'José ''Pepe''', NULL, '2020-01-02 09:30:00')",
    "INSERT INTO config VALUES (1, 'use-caps', 1, 0, 1), (2, 'letters', 1, 4, 1), "
    "(3, 'letters', 4, 4, 1), (10, 'categories', 5, 9, 1), (11, 'show-order', NULL, 9, 1)",
};

// Hex-encoded so the result can be compared directly with the server's `encode(sha256(...),
// 'hex')` text.
QByteArray sha256(const QByteArray &content)
{
    return QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
}

// Parent folders are made first, so a deep media path can be written in one call. A failed open
// records a test failure and returns from this helper only.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// An unreadable or missing file gives an empty array, so a comparison against it fails in the
// caller rather than here.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every row of a table, each as one text, sorted: two stores hold the same rows when these
// are equal. Column names in lower case, as the server has them.
QStringList rowsOf(QSqlDatabase db, const QString &table, const QStringList &columns)
{
    // Quoting keeps reserved names such as `user` usable as columns; the table name is quoted
    // below for the same reason.
    QStringList quoted;
    for (const QString &column : columns)
        quoted << '"' + column + '"';
    QSqlQuery query(db);
    // A failing query yields a single `error: ...` row, so the caller's equality check fails with
    // the message in view instead of matching an empty table.
    if (!query.exec("SELECT " + quoted.join(", ") + " FROM \"" + table + "\""))
        return {"error: " + query.lastError().text()};
    QStringList rows;
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < columns.size(); ++i)
            values << (query.isNull(i) ? QStringLiteral("<null>") : query.value(i).toString());
        rows << values.join('|');
    }
    // Sorting makes the result independent of the order in which either store returns its rows.
    rows.sort();
    return rows;
}

// Reads the columns in declared order from the connection passed in; callers pass the server, so
// both sides of a comparison use the server's names. A table the server lacks gives an empty list.
QStringList columnsOf(QSqlDatabase server, const QString &table)
{
    QSqlQuery query(server);
    query.prepare("SELECT column_name FROM information_schema.columns WHERE table_schema = "
                  "current_schema() AND table_name = :t ORDER BY ordinal_position");
    query.bindValue(":t", table);
    query.exec();
    QStringList columns;
    while (query.next())
        columns << query.value(0).toString();
    return columns;
}

// Returns the first column of the first row, or -1 when the statement fails or returns no row; -1
// never equals a count, so such a failure also fails the comparison.
qint64 scalar(QSqlDatabase db, const QString &statement)
{
    QSqlQuery query(db);
    return query.exec(statement) && query.next() ? query.value(0).toLongLong() : -1;
}

// A SQLite connection of the test's own to a file, closed with it.
class File
{
public:
    // The counter gives each instance its own connection name, so several files can be open at
    // once next to the program's default connection.
    explicit File(const QString &path) : m_name("file-" + QString::number(++s_count))
    {
        m_db = QSqlDatabase::addDatabase("QSQLITE", m_name);
        m_db.setDatabaseName(path);
        m_db.open();
    }
    // The handle is dropped before `removeDatabase`, since Qt keeps a connection in use while a
    // `QSqlDatabase` copy still refers to it.
    ~File()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase db() const { return m_db; }
    // Logs the failing statement with its error and returns whether the query ran.
    bool exec(const QString &statement)
    {
        QSqlQuery query(m_db);
        if (!query.exec(statement))
            qWarning() << statement << query.lastError().text();
        return query.isActive();
    }

private:
    // Shared by all instances and only incremented, so names are never reused within a run.
    static inline int s_count = 0;
    QString m_name;
    QSqlDatabase m_db;
};

} // namespace

// Slots run in declared order; the fixtures below carry the cluster, the temporary tree and
// counters that keep database and folder names unique across tests and data rows.
class TestImport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void filePlaceFollowsTheShippedTree_data();
    void filePlaceFollowsTheShippedTree();

    void sevenTableFolderKeepsEveryRowIdAndFile_data();
    void sevenTableFolderKeepsEveryRowIdAndFile();
    void commandPrintsSummaryAndRefusesASecondImport();
    void nonEmptyDatabaseIsRefused_data();
    void nonEmptyDatabaseIsRefused();
    void folderThatIsNotADataFolderIsRefused_data();
    void folderThatIsNotADataFolderIsRefused();
    void linksInTheSourceAreSkippedAndNamed();
    void manyWordFoldersStayWithinTheOpenFileLimit();
    void newRowsGetIdsPastTheImportedOnes_data();
    void newRowsGetIdsPastTheImportedOnes();

    void serverCopyRestoresIntoAFileAndImportsBack();
    void restoreOnServerReplacesItsData();

private:
    // A data folder of the original program: data/bd with the seven tables only and the words'
    // media tree. Returns the folder.
    QString makeSpecFolder(const QString &name);
    // A new empty database on the cluster, opened by the program as the default connection;
    // returns its service, empty when it could not be made.
    QString openEmptyServer(const QString &name);
    QSqlDatabase server() const { return QSqlDatabase::database(); }
    QString shippedMedia() const { return m_dir.path() + "/shipped/media"; }
    void compareTables(QSqlDatabase source, QSqlDatabase target, const QStringList &tables);

    // Started once in `initTestCase`; `m_server` records whether that worked, and each server test
    // skips when it is false.
    PgCluster m_cluster;
    bool m_server = false;
    // Holds every folder the tests write, including the shipped tree, the settings and all copies.
    QTemporaryDir m_dir;
    // Both counters only grow, so each test and each data row gets a new database and a new
    // folder.
    int m_databases = 0;
    int m_folders = 0;
};

// Runs once before all tests. The file setup below happens even without a server, because
// `filePlaceFollowsTheShippedTree` needs none.
void TestImport::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // System-scope settings are redirected into the temporary folder, so anything the program
    // reads or writes there stays inside the test tree.
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, m_dir.path() + "/xdg");
    m_server = m_cluster.start();
    if (!m_server)
        qWarning("PostgreSQL tests skipped: %s", qPrintable(m_cluster.skipReason()));
    // What the package installs: a demo word's video, and a picture a teacher later changed.
    const QString letters = shippedMedia() + "/languages/Castellano/Letras/";
    // The shipped `casa.avi` is byte-for-byte the same as the one in each source folder, while the
    // shipped `nandu.png` differs from the source's copy. The two files therefore land in
    // different places on import.
    writeFile(letters + "C/casa/casa.avi", "video de casa del paquete");
    writeFile(letters + "Ñ/ñandú/nandu.png", "ñandú del paquete");
    writeFile(m_dir.path() + "/shipped/data/bd", "");
    // Installed: the package's files lie in the shipped folder, as the program finds them.
    DataLocation::Folders folders;
    // The three folders are resolved into the current location before any import runs.
    folders.appDir = m_dir.path() + "/app";
    folders.shippedDir = m_dir.path() + "/shipped";
    folders.accountDir = m_dir.path() + "/account";
    // The comparison confirms that the resolved shipped folder is the one given here, since the
    // imports later pass `shippedMedia()` directly.
    DataLocation::setCurrent(DataLocation::resolve(folders));
    QCOMPARE(DataLocation::current().shippedDir() + "/media", shippedMedia());
}

// Closes the default connection without opening it, so the next test's `openServer` starts from a
// closed connection.
void TestImport::cleanup()
{
    if (QSqlDatabase::contains(QSqlDatabase::defaultConnection))
        QSqlDatabase::database(QSqlDatabase::defaultConnection, false).close();
}

// Returns an empty path if any schema or row statement fails. The inner scope closes the SQLite
// connection before the media files are written and before any import reads the file.
QString TestImport::makeSpecFolder(const QString &name)
{
    const QString folder = m_dir.path() + "/" + name + QString::number(++m_folders);
    QDir().mkpath(folder + "/data");
    {
        File bd(folder + "/data/bd");
        // The base tables first, then the rows, so every insert finds its table.
        for (const QString &statement : Migrations::baseTables() + sevenTableRows) {
            if (!bd.exec(statement))
                return QString();
        }
    }
    const QString letters = folder + "/media/languages/Castellano/Letras/";
    // The shipped tree has no `casa.png`, so this file goes to the server as image of word 3.
    writeFile(letters + "C/casa/casa.png", "casa de la maestra");
    // The same as the package's: stays a file.
    writeFile(letters + "C/casa/casa.avi", "video de casa del paquete");
    // casa-labios.avi is named but missing.
    writeFile(letters + "Ñ/ñandú/nandu.png", "ñandú que la maestra cambió");
    writeFile(letters + "O/oso/oso.png", "oso");
    // The largest file of the folder, filled with one repeated byte, so its content can be rebuilt
    // exactly in later comparisons.
    writeFile(letters + "O/oso/oso.avi", QByteArray(300000, 'v'));
    // The folder name keeps the apostrophe and backslash of word 42's text, which checks path
    // building from row values.
    writeFile(letters + "O/o'clock \\ 2/reloj.png", "reloj");
    // The same picture for two words: one content on the server.
    writeFile(letters + "O/ola/ola.png", "oso");
    // Not named by any word: not a word's file.
    writeFile(letters + "O/ola/notas.txt", "suelto");
    return folder;
}

// The three steps are chained, so the first failure stops the rest. The service is named like the
// database, and success leaves the program's default connection open on it.
QString TestImport::openEmptyServer(const QString &name)
{
    const QString database = QStringLiteral("%1%2").arg(name).arg(++m_databases);
    const bool ok = m_cluster.createDatabase(database) && m_cluster.addService(database, database)
        && Database::openServer(database) == Database::State::Ready;
    return ok ? database : QString();
}

// Column names come from `server()`, so the default connection must be open on a database with the
// program's schema when this runs.
void TestImport::compareTables(QSqlDatabase source, QSqlDatabase target, const QStringList &tables)
{
    for (const QString &table : tables) {
        const QStringList columns = columnsOf(server(), table);
        QVERIFY2(!columns.isEmpty(), qPrintable(table));
        const QStringList expected = rowsOf(source, table, columns);
        const QStringList found = rowsOf(target, table, columns);
        // On mismatch the message gives both row counts and the start of each side's first row.
        QVERIFY2(found == expected,
                 qPrintable(table + ": " + QString::number(found.size()) + " rows, "
                            + QString::number(expected.size()) + " expected; first: "
                            + found.value(0).left(80) + " / " + expected.value(0).left(80)));
    }
}

// Cases for `placeOf`: a file absent from the source goes nowhere; a file identical to the shipped
// one stays a shipped file; anything else goes to the server.
void TestImport::filePlaceFollowsTheShippedTree_data()
{
    QTest::addColumn<bool>("inSource");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<bool>("inShipped");
    QTest::addColumn<QByteArray>("shipped");
    QTest::addColumn<int>("place");
    QTest::newRow("absent") << false << QByteArray() << true << QByteArray("x")
                            << int(ServerTransfer::Place::Nowhere);
    QTest::newRow("the package's own") << true << QByteArray("x") << true << QByteArray("x")
                                       << int(ServerTransfer::Place::Shipped);
    QTest::newRow("changed by a teacher")
        << true << QByteArray("y") << true << QByteArray("x") << int(ServerTransfer::Place::Server);
    // `xy` and `yx` have the same size, so only the hash can tell them apart; the expected place
    // is the server.
    QTest::newRow("same size, other content")
        << true << QByteArray("xy") << true << QByteArray("yx")
        << int(ServerTransfer::Place::Server);
    QTest::newRow("a teacher's word")
        << true << QByteArray("y") << false << QByteArray() << int(ServerTransfer::Place::Server);
    // Two empty files count as identical, so the file stays shipped.
    QTest::newRow("empty, shipped empty")
        << true << QByteArray() << true << QByteArray() << int(ServerTransfer::Place::Shipped);
}

void TestImport::filePlaceFollowsTheShippedTree()
{
    QFETCH(bool, inSource);
    QFETCH(QByteArray, source);
    QFETCH(bool, inShipped);
    QFETCH(QByteArray, shipped);
    QFETCH(int, place);
    // The raw binary digest, not hex, is what `placeOf` is given. In the `absent` row the hash of
    // empty data is passed but ignored because `inSource` is false.
    const QByteArray hash = QCryptographicHash::hash(source, QCryptographicHash::Sha256);
    QCOMPARE(int(ServerTransfer::placeOf(inSource, hash, source.size(), shipped, inShipped)),
             place);
}

// Both rows must end with every trigger enabled again.
void TestImport::sevenTableFolderKeepsEveryRowIdAndFile_data()
{
    // The tables' owner switches the triggers off for the import; another role cannot, and
    // the triggers run.
    QTest::addColumn<bool>("owner");
    QTest::newRow("owner of the tables") << true;
    QTest::newRow("role that does not own them") << false;
}

void TestImport::sevenTableFolderKeepsEveryRowIdAndFile()
{
    QFETCH(bool, owner);
    // Each server test skips with the cluster's reason when no server started.
    if (!m_server)
        QSKIP(qPrintable(m_cluster.skipReason()));
    const QString folder = makeSpecFolder("spec");
    QVERIFY(!folder.isEmpty());
    // Kept to prove later that the import did not change the source file.
    const QByteArray before = readFile(folder + "/data/bd");
    QVERIFY(!openEmptyServer("spec").isEmpty());
    QSqlDatabase db = server();
    // Roles live cluster-wide and outlive each test database, so `aula` is created only when an
    // earlier row has not made it. Grants are given again on each new database.
    if (!owner) {
        QSqlQuery role(db);
        QVERIFY(role.exec("SELECT count(*) FROM pg_roles WHERE rolname = 'aula'") && role.next());
        if (role.value(0).toInt() == 0)
            QVERIFY(role.exec("CREATE ROLE aula"));
        QVERIFY(role.exec("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public "
                          "TO aula"));
        QVERIFY(role.exec("GRANT SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA public TO aula"));
        // From here the connection acts as `aula` until the reset below, so the import runs
        // without owning the tables.
        QVERIFY(role.exec("SET ROLE aula"));
    }

    const ServerTransfer::Summary summary
        = ServerTransfer::importFolder(db, folder, shippedMedia());
    // The role is reset before any check that could end the test, so the trigger counts below run
    // with the owner's rights. A count of 0 for `tgenabled <> 'O'` means no user trigger was left
    // disabled.
    QVERIFY(QSqlQuery(db).exec("RESET ROLE"));
    QVERIFY2(summary.ok, qPrintable(summary.error));
    // Whoever imported, every trigger works again afterwards.
    QCOMPARE(scalar(db,
                    "SELECT count(*) FROM pg_trigger WHERE NOT tgisinternal AND tgenabled <> "
                    "'O'"),
             0);
    // Guards the previous check: with no user triggers at all, a zero count would prove nothing.
    QVERIFY(scalar(db, "SELECT count(*) FROM pg_trigger WHERE NOT tgisinternal") > 0);

    // Migrated on a copy: the source is as it was, with nothing beside it.
    QCOMPARE(readFile(folder + "/data/bd"), before);
    // No work file or journal may remain beside `bd`.
    QCOMPARE(QDir(folder + "/data").entryList(QDir::Files), QStringList({"bd"}));
    {
        File source(folder + "/data/bd");
        // The source is opened only after the import, inside its own scope, so its connection is
        // closed again before the test ends.
        compareTables(source.db(), db, sevenTableNames);
    }
    // Derived on the server from the imported rows. The pairs in `word_x_category` give letter and
    // category C-2, Ñ-5, O-5 and O-2, which makes 4 rows; the 5 words give 5 `word_slot` rows.
    QCOMPARE(scalar(db, "SELECT count(*) FROM letter_x_category"), 4);
    QCOMPARE(scalar(db, "SELECT count(*) FROM word_slot"), 5);

    // Every file that is not the package's is on the server, each word's under its kind.
    const QString letters = folder + "/media/languages/Castellano/Letras/";
    // Keys are `id kind`. `casa.avi` is missing because it matches the package, and
    // `casa-labios.avi` because it does not exist. Words 12 and 43 share the content `oso`.
    const QMap<QString, QString> expected = {
        {"3 image", sha256("casa de la maestra")},
        {"7 image", sha256("ñandú que la maestra cambió")},
        {"12 image", sha256("oso")},
        {"12 sign", sha256(readFile(letters + "O/oso/oso.avi"))},
        {"42 image", sha256("reloj")},
        {"43 image", sha256("oso")},
    };
    QMap<QString, QString> found;
    QSqlQuery query(db);
    // Each row also recomputes the content's hash and length, so a stored hash or size that
    // disagrees with the content fails below.
    QVERIFY(query.exec("SELECT f.id_word, f.kind, f.sha256, encode(sha256(m.content), 'hex'), "
                       "m.size, octet_length(m.content) FROM word_file f JOIN media_file m ON "
                       "m.sha256 = f.sha256"));
    while (query.next()) {
        QCOMPARE(query.value(3).toString(), query.value(2).toString());
        QCOMPARE(query.value(4).toLongLong(), query.value(5).toLongLong());
        found.insert(query.value(0).toString() + " " + query.value(1).toString(),
                     query.value(2).toString());
    }
    QCOMPARE(found, expected);
    // Six word files but five contents, since words 12 and 43 point at the same content.
    QCOMPARE(scalar(db, "SELECT count(*) FROM media_file"), 5);
    // 6 files stored, 1 left as a shipped file (`casa.avi`), and 1 missing (`casa-labios.avi`).
    // `notas.txt` is named by no word and counted nowhere.
    QCOMPARE(summary.files, 6);
    QCOMPARE(summary.shippedFiles, 1);
    QCOMPARE(summary.missingFiles, 1);
    QVERIFY(summary.skipped.isEmpty());
    // The sum runs over the six stored word files and counts the shared `oso` content twice.
    // `summary.bytes` is therefore per word file, not per distinct content.
    qint64 bytes = 0;
    for (const char *file : {"C/casa/casa.png", "Ñ/ñandú/nandu.png", "O/oso/oso.png",
                             "O/oso/oso.avi", "O/o'clock \\ 2/reloj.png", "O/ola/ola.png"})
        bytes += QFileInfo(letters + QString::fromUtf8(file)).size();
    QCOMPARE(summary.bytes, bytes);
    // `summary.rows` pairs a table name with its imported row count.
    const auto words = std::find_if(summary.rows.cbegin(), summary.rows.cend(),
                                    [](const auto &row) { return row.first == "word"; });
    QVERIFY(words != summary.rows.cend());
    QCOMPARE(words->second, 5);
}

// The database and service are made here but not opened; `ImportCommand::run` connects through the
// service itself.
void TestImport::commandPrintsSummaryAndRefusesASecondImport()
{
    if (!m_server)
        QSKIP(qPrintable(m_cluster.skipReason()));
    const QString folder = makeSpecFolder("command");
    const QString service = QStringLiteral("command%1").arg(++m_databases);
    QVERIFY(m_cluster.createDatabase(service));
    QVERIFY(m_cluster.addService(service, service));
    QString output;
    QString errors;
    QTextStream out(&output);
    QTextStream err(&errors);
    // An exit code of 0 and no error output; the summary is printed in Spanish.
    QCOMPARE(ImportCommand::run(folder, service, out, err), 0);
    QVERIFY2(errors.isEmpty(), qPrintable(errors));
    QVERIFY2(output.contains("Filas por tabla"), qPrintable(output));
    // A summary line with the table name, padding spaces, its count and a newline.
    QVERIFY2(output.contains(QRegularExpression("word +5\\n")), qPrintable(output));
    QVERIFY2(output.contains("Archivos de palabras guardados en el servidor: 6"),
             qPrintable(output));
    QVERIFY2(output.contains("siguen siendo archivos: 1"), qPrintable(output));
    // The server was empty and is now migrated to this program's schema.
    QCOMPARE(Migrations::version(server()), Migrations::currentVersion);

    output.clear();
    // The second run finds the database filled: it exits with 1, prints nothing to standard output
    // and leaves the 5 words as they were.
    QCOMPARE(ImportCommand::run(folder, service, out, err), 1);
    QVERIFY2(errors.contains("no está vacía"), qPrintable(errors));
    QVERIFY(output.isEmpty());
    QCOMPARE(scalar(server(), "SELECT count(*) FROM word"), 5);

    // The refusal comes from the transfer's own class: in Catalan it is worded whole.
    {
        // The scope guard removes the translator even when a check below returns early, so later
        // tests see the untranslated texts again.
        QTranslator catalan;
        QVERIFY(catalan.load(QStringLiteral(QV_BUILD_DIR "/translations/QV_catala.qm")));
        QCoreApplication::installTranslator(&catalan);
        const auto untranslate = qScopeGuard([&] { QCoreApplication::removeTranslator(&catalan); });
        errors.clear();
        QCOMPARE(ImportCommand::run(folder, service, out, err), 1);
        QVERIFY2(errors.contains("No s'ha importat res") && errors.contains("no és buida"),
                 qPrintable(errors));
    }

    errors.clear();
    // With no service given, the error text includes `Driver=QPSQL`.
    QCOMPARE(ImportCommand::run(folder, QString(), out, err), 1);
    QVERIFY2(errors.contains("Driver=QPSQL"), qPrintable(errors));
}

// Each row puts one row into one table of an otherwise empty migrated database. The refusal must
// name that table.
void TestImport::nonEmptyDatabaseIsRefused_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("statement");
    QTest::newRow("a child") << "user"
                             << "INSERT INTO \"user\" (name) VALUES ('Eva')";
    QTest::newRow("a switch") << "config"
                              << "INSERT INTO config (key, data, id_user, id_language) VALUES "
                                 "('use-caps', 1, 0, 1)";
    QTest::newRow("a word") << "word"
                            << "INSERT INTO word (name, id_letter) VALUES ('x', 1)";
    QTest::newRow("a record") << "attempt"
                              << "INSERT INTO attempt (id_user, id_word, id_letter, activity) "
                                 "VALUES (1, 1, 1, 20)";
    QTest::newRow("a teacher") << "teacher"
                               << "INSERT INTO teacher (name, password_hash, created_at) VALUES "
                                  "('Rosa', 'x', '2024-01-01')";
}

void TestImport::nonEmptyDatabaseIsRefused()
{
    QFETCH(QString, table);
    QFETCH(QString, statement);
    if (!m_server)
        QSKIP(qPrintable(m_cluster.skipReason()));
    const QString folder = makeSpecFolder("full");
    QVERIFY(!openEmptyServer("full").isEmpty());
    QSqlDatabase db = server();
    // Inserted after the database is opened and before the import; the count is taken so that it
    // can be checked unchanged afterwards.
    QVERIFY(QSqlQuery(db).exec(statement));
    const qint64 rows = scalar(db, "SELECT count(*) FROM \"" + table + "\"");

    const ServerTransfer::Summary summary
        = ServerTransfer::importFolder(db, folder, shippedMedia());
    QVERIFY(!summary.ok);
    QVERIFY2(summary.error.contains("no está vacía") && summary.error.contains(table),
             qPrintable(summary.error));
    // The table keeps its count and `language` stays empty, so the refusal came before any row was
    // written.
    QCOMPARE(scalar(db, "SELECT count(*) FROM \"" + table + "\""), rows);
    QCOMPARE(scalar(db, "SELECT count(*) FROM language"), 0);
}

// Each row builds a folder of one shape and expects a piece of the error text.
void TestImport::folderThatIsNotADataFolderIsRefused_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QString>("said");
    QTest::newRow("missing folder") << "missing"
                                    << "No se puede abrir";
    QTest::newRow("empty folder") << "empty"
                                  << "no es una carpeta de datos";
    QTest::newRow("bd is text") << "text"
                                << "no es una base de datos";
    QTest::newRow("bd is a link") << "link"
                                  << "no es una carpeta de datos";
    QTest::newRow("media is a link") << "media link"
                                     << "media no es una carpeta";
    QTest::newRow("other tables") << "other tables"
                                  << "le faltan tablas";
    QTest::newRow("newer schema") << "newer"
                                  << "más nueva";
    QTest::newRow("copy that does not match its manifest") << "bad copy"
                                                           << "no sirve";
}

void TestImport::folderThatIsNotADataFolderIsRefused()
{
    QFETCH(QString, shape);
    QFETCH(QString, said);
    if (!m_server)
        QSKIP(qPrintable(m_cluster.skipReason()));
    // Spaces in the shape become dashes in the folder name. For `missing` the folder is never
    // created.
    const QString folder = m_dir.path() + "/not-" + QString(shape).replace(' ', '-');
    if (shape != "missing")
        QVERIFY(QDir().mkpath(folder));
    // `data/bd` holds plain text, next to an existing media folder.
    if (shape == "text") {
        writeFile(folder + "/data/bd", "no soy una base de datos");
        QVERIFY(QDir().mkpath(folder + "/media"));
    } else if (shape == "link" || shape == "media link") {
        // A full spec folder serves as the link target. `link` makes `bd` a symbolic link, while
        // `media link` moves the real data folder in and links only `media`.
        const QString real = makeSpecFolder("real-" + QString(shape).replace(' ', '-'));
        if (shape == "link") {
            QVERIFY(QDir().mkpath(folder + "/data"));
            QVERIFY(QFile::link(real + "/data/bd", folder + "/data/bd"));
            QVERIFY(QDir().mkpath(folder + "/media"));
        } else {
            QVERIFY(QDir().rename(real + "/data", folder + "/data"));
            QVERIFY(QFile::link(real + "/media", folder + "/media"));
        }
    } else if (shape == "other tables" || shape == "newer") {
        // `other tables` holds one unrelated table. `newer` holds the right tables but a
        // `user_version` one past the program's current version.
        QVERIFY(QDir().mkpath(folder + "/data"));
        QVERIFY(QDir().mkpath(folder + "/media"));
        File bd(folder + "/data/bd");
        if (shape == "other tables") {
            QVERIFY(bd.exec("CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT)"));
        } else {
            for (const QString &statement : Migrations::baseTables())
                QVERIFY(bd.exec(statement));
            QVERIFY(bd.exec(
                QStringLiteral("PRAGMA user_version = %1").arg(Migrations::currentVersion + 1)));
        }
    } else if (shape == "bad copy") {
        // A backup-shaped folder: `bd` at the top and `media` holding the language folders
        // directly.
        const QString real = makeSpecFolder("real-copy");
        QVERIFY(QDir().rename(real + "/data/bd", folder + "/bd"));
        QVERIFY(QDir().rename(real + "/media/languages", folder + "/media"));
        QVERIFY(Backup::writeManifest(folder));
        // The file is changed after the manifest was written, so the folder no longer matches its
        // manifest.
        writeFile(folder + "/media/Castellano/Letras/O/oso/oso.png", "otro oso");
    }
    // The server database is made only after the folder, since building the folder does not need
    // it.
    QVERIFY(!openEmptyServer("refused").isEmpty());
    const ServerTransfer::Summary summary
        = ServerTransfer::importFolder(server(), folder, shippedMedia());
    QVERIFY(!summary.ok);
    QVERIFY2(summary.error.contains(said), qPrintable(summary.error));
    // Every table, derived ones included, must still be empty after the refusal.
    for (const QString &table : everyTable)
        QCOMPARE(scalar(server(), "SELECT count(*) FROM \"" + table + "\""), 0);
}

// Symbolic links in a source folder must be left out and listed by their path relative to the
// folder.
void TestImport::linksInTheSourceAreSkippedAndNamed()
{
    if (!m_server)
        QSKIP(qPrintable(m_cluster.skipReason()));
    const QString folder = makeSpecFolder("links");
    const QString letters = folder + "/media/languages/Castellano/Letras/";
    // A file outside the school folder, so that its content can be looked for on the server
    // afterwards.
    writeFile(m_dir.path() + "/secret", "lo que no es de la escuela");
    // A word's picture that leads elsewhere, and a whole letter folder that does.
    QVERIFY(QFile::remove(letters + "C/casa/casa.png"));
    QVERIFY(QFile::link(m_dir.path() + "/secret", letters + "C/casa/casa.png"));
    // The whole Ñ letter folder is moved out and linked back, so only the link itself is listed,
    // not the files behind it.
    QVERIFY(QDir().rename(letters + "Ñ", m_dir.path() + "/elsewhere-Ñ"));
    QVERIFY(QFile::link(m_dir.path() + "/elsewhere-Ñ", letters + "Ñ"));
    QVERIFY(!openEmptyServer("links").isEmpty());

    const ServerTransfer::Summary summary
        = ServerTransfer::importFolder(server(), folder, shippedMedia());
    QVERIFY2(summary.ok, qPrintable(summary.error));
    QCOMPARE(summary.skipped,
             QStringList({"media/languages/Castellano/Letras/C/casa/casa.png",
                          "media/languages/Castellano/Letras/Ñ"}));
    // Words 3 and 7 get no image, because their pictures lay behind links.
    QCOMPARE(scalar(server(),
                    "SELECT count(*) FROM word_file WHERE id_word IN (3, 7) AND kind "
                    "= 'image'"),
             0);
    // The content behind the file link never reaches the server.
    QCOMPARE(scalar(server(),
                    "SELECT count(*) FROM media_file m WHERE m.content = "
                    "convert_to('lo que no es de la escuela', 'UTF8')"),
             0);
    // The words themselves are there.
    QCOMPARE(scalar(server(), "SELECT count(*) FROM word"), 5);
}

// The import must not keep one open handle per word folder: 400 word folders are imported under a
// soft limit of 200.
void TestImport::manyWordFoldersStayWithinTheOpenFileLimit()
{
    if (!m_server)
        QSKIP(qPrintable(m_cluster.skipReason()));
    // More word folders than the process may hold open (a desktop's limit is often 1 024).
    const int words = 400;
    const QString folder = makeSpecFolder("many");
    {
        File bd(folder + "/data/bd");
        // The recursive query counts from 1000 while `i < 1399`, which makes 400 words with ids
        // 1000 to 1399, all past the spec folder's ids.
        QVERIFY(bd.exec("WITH RECURSIVE n(i) AS (SELECT 1000 UNION ALL SELECT i + 1 FROM n WHERE "
                        "i < 999 + "
                        + QString::number(words)
                        + ") INSERT INTO word (id, name, "
                          "fullName, image, id_letter) SELECT i, 'w' || i, 'w' || i, 'f.png', 1 "
                          "FROM n"));
    }
    // Each word folder gets its own `f.png`, holding the word's number, so no two contents are the
    // same.
    for (int i = 1000; i < 1000 + words; ++i)
        writeFile(
            QStringLiteral("%1/media/languages/Castellano/Letras/C/w%2/f.png").arg(folder).arg(i),
            QByteArray::number(i));
    QVERIFY(!openEmptyServer("many").isEmpty());
    // Only the soft limit is lowered, so it can be raised back right after the import, before any
    // check can end the test.
    rlimit before {};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &before), 0);
    rlimit lower = before;
    lower.rlim_cur = 200;
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &lower), 0);
    const ServerTransfer::Summary summary
        = ServerTransfer::importFolder(server(), folder, shippedMedia());
    ::setrlimit(RLIMIT_NOFILE, &before);
    QVERIFY2(summary.ok, qPrintable(summary.error));
    // 6 files from the spec folder plus 400 new ones.
    QCOMPARE(summary.files, 6 + words);
    QCOMPARE(summary.missingFiles, 1);
}

// `highest` is the largest id imported into each table, for example 43 for `word` and 11 for
// `config`. `change_log` imports nothing, so it gives 0.
void TestImport::newRowsGetIdsPastTheImportedOnes_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("highest");
    QTest::newRow("language") << "language" << 1;
    QTest::newRow("letter") << "letter" << 9;
    QTest::newRow("category") << "category" << 5;
    QTest::newRow("word") << "word" << 43;
    QTest::newRow("word_x_category") << "word_x_category" << 9;
    QTest::newRow("user") << "user" << 9;
    QTest::newRow("config") << "config" << 11;
    QTest::newRow("change_log, empty") << "change_log" << 0;
}

void TestImport::newRowsGetIdsPastTheImportedOnes()
{
    QFETCH(QString, table);
    QFETCH(int, highest);
    if (!m_server)
        QSKIP(qPrintable(m_cluster.skipReason()));
    // Each data row imports a fresh spec folder into a new database.
    QVERIFY(!openEmptyServer("ids").isEmpty());
    const ServerTransfer::Summary summary
        = ServerTransfer::importFolder(server(), makeSpecFolder("ids"), shippedMedia());
    QVERIFY2(summary.ok, qPrintable(summary.error));
    QSqlQuery query(server());
    // Most tables accept default values; `change_log` and `word` need their required columns
    // filled.
    const QString values = table == "change_log"
        ? " (teacher, changed_at, what) VALUES ('Rosa', '2024-01-01', 'x')"
        : table == "word" ? " (name, id_letter) VALUES ('nuevo', 1)"
                          : " DEFAULT VALUES";
    QVERIFY2(query.exec("INSERT INTO \"" + table + "\"" + values + " RETURNING id"),
             qPrintable(query.lastError().text()));
    QVERIFY(query.next());
    // The server's id generator must have moved past the imported ids: word 43 gives 44 next, and
    // the empty `change_log` gives 1.
    QCOMPARE(query.value(0).toInt(), highest + 1);
}

// A server copy is restored into a single PC's file and imported back. The changes below make the
// kept tables differ from what the triggers would build from the raw rows.
void TestImport::serverCopyRestoresIntoAFileAndImportsBack()
{
    if (!m_server)
        QSKIP(qPrintable(m_cluster.skipReason()));
    const QString school = openEmptyServer("school");
    QVERIFY(!school.isEmpty());
    ServerTransfer::Summary summary
        = ServerTransfer::importFolder(server(), makeSpecFolder("school"), shippedMedia());
    QVERIFY2(summary.ok, qPrintable(summary.error));
    // A record, a review box moved by hand and a word gone, so that the kept tables are not
    // what their triggers would make from scratch.
    QSqlQuery query(server());
    QVERIFY(query.exec("INSERT INTO attempt (id_user, id_word, id_letter, activity, started_at, "
                       "finished_at, wrong_answers, revealed, media, outcome) VALUES (4, 12, 9, "
                       "21, '2024-05-01 10:00:00', '2024-05-01 10:00:20', 2, 0, 'sign', "
                       "'right-after-help')"));
    // This moves the one review box that exists after the attempt above.
    QVERIFY(query.exec("UPDATE review_box SET box = 5, due_on = '2030-01-01'"));
    // Word 3 is removed, so its picture is no longer used by any word.
    QVERIFY(query.exec("DELETE FROM word WHERE id = 3"));
    QVERIFY(query.exec("INSERT INTO teacher (name, password_hash, created_at) VALUES ('Rosa', "
                       "'hash', '2024-01-01')"));
    QCOMPARE(scalar(server(), "SELECT count(*) FROM review_box"), 1);
    // Releases the query before the backup runs.
    query.finish();

    // This PC's own media folder: the package's files, as an installed program has them.
    const QString pc = m_dir.path() + "/pc/media/languages";
    QVERIFY(QDir().mkpath(pc));
    // The PC's media folder starts as a plain copy of the package's files.
    QVERIFY(QProcess::execute("cp", {"-r", shippedMedia() + "/languages/Castellano", pc}) == 0);
    const QString place = m_dir.path() + "/copies";
    QVERIFY(QDir().mkpath(place));
    int reported = -1;
    Backup::Progress progress;
    // Keeps the highest percent reported, which must reach 100.
    progress.report = [&reported](int percent) { reported = qMax(reported, percent); };
    // On a thread of its own, as the administrator runs it.
    Backup::Result made;
    // `made` is captured by reference and read only after the thread has ended within the
    // two-minute wait.
    std::unique_ptr<QThread> thread(QThread::create([&] {
        made = Backup::create(place, QString(), pc + "/Castellano", "quelvanto-copia",
                              QDate(2024, 6, 1), progress);
    }));
    thread->start();
    QVERIFY(thread->wait(120000));
    QVERIFY2(made.ok, qPrintable(made.error));
    QCOMPARE(reported, 100);
    // An empty text from `checkCopy` means the copy passed its check.
    QCOMPARE(Backup::checkCopy(made.folder, "Castellano"), QString());
    // The copy holds the teacher's changed picture, the large video and the odd path, all taken
    // from the server. It also holds `casa.avi`, which the server never stored and which came from
    // the PC's media folder.
    const QString copyLetters = made.folder + "/media/Castellano/Letras/";
    QCOMPARE(readFile(copyLetters + "Ñ/ñandú/nandu.png"),
             QByteArray("ñandú que la maestra cambió"));
    QCOMPARE(readFile(copyLetters + "O/oso/oso.avi"), QByteArray(300000, 'v'));
    QCOMPARE(readFile(copyLetters + "O/o'clock \\ 2/reloj.png"), QByteArray("reloj"));
    QCOMPARE(readFile(copyLetters + "C/casa/casa.avi"), QByteArray("video de casa del paquete"));

    // Restored on a single PC, into the file of a data folder.
    const QString single = m_dir.path() + "/single";
    // A single PC's data folder with the base tables only, opened as the program's default
    // database.
    QVERIFY(QDir().mkpath(single + "/data"));
    QVERIFY(QDir().mkpath(single + "/media/languages/Castellano/Letras"));
    {
        File bd(single + "/data/bd");
        for (const QString &statement : Migrations::baseTables())
            QVERIFY(bd.exec(statement));
    }
    QCOMPARE(Database::openDefault(single + "/data/bd"), Database::State::Ready);
    QVERIFY(!Database::isServer());
    // Restores the copy into that file and its media folder; the default connection is then closed
    // so the file can be read on its own.
    const Backup::Result restored = Backup::restore(made.folder, single + "/data/bd",
                                                    single + "/media/languages/Castellano", place);
    QVERIFY2(restored.ok, qPrintable(restored.error));
    QSqlDatabase::database().close();
    {
        // A separate connection to the school's server holds the reference data while the default
        // connection moves to other databases.
        ServerTransfer::Connection schoolServer(school);
        QVERIFY2(schoolServer.isOpen(), qPrintable(schoolServer.error()));
        File restoredFile(single + "/data/bd");
        // Columns as the server names them.
        QCOMPARE(Database::openServer(school), Database::State::Ready);
        // The restored file must equal the server in every table, derived ones included.
        compareTables(schoolServer.database(), restoredFile.db(), everyTable);
        // The large video comes back into the single PC's media tree.
        QCOMPARE(readFile(single + "/media/languages/Castellano/Letras/O/oso/oso.avi"),
                 QByteArray(300000, 'v'));

        // And that copy, imported back into an empty server, is the same school again.
        QVERIFY(!openEmptyServer("back").isEmpty());
        // The copy folder itself is imported into a new empty server and compared with the school,
        // `word_file` included.
        summary = ServerTransfer::importFolder(server(), made.folder, shippedMedia());
        QVERIFY2(summary.ok, qPrintable(summary.error));
        compareTables(schoolServer.database(), server(), everyTable + QStringList {"word_file"});
        // The words' files; a content no word uses any more is not carried.
        const QString media = "SELECT string_agg(m.sha256 || ' ' || m.size || ' ' || "
                              "encode(sha256(m.content), 'hex'), ',' ORDER BY m.sha256) FROM "
                              "media_file m WHERE m.sha256 IN (SELECT sha256 FROM word_file)";
        // Checks hash, size and recomputed hash of every content still used by a word, so the same
        // contents arrive with their bytes intact.
        QSqlQuery before(schoolServer.database());
        QSqlQuery after(server());
        QVERIFY(before.exec(media) && before.next() && after.exec(media) && after.next());
        QCOMPARE(after.value(0).toString(), before.value(0).toString());
        // Five contents before, less `casa.png` of the deleted word 3, makes 4.
        QCOMPARE(scalar(server(), "SELECT count(*) FROM media_file"), 4);
    }
}

// Restoring a single PC's copy on a server replaces the server's rows but keeps its teachers, and
// a cancelled restore leaves the server as it was.
void TestImport::restoreOnServerReplacesItsData()
{
    if (!m_server)
        QSKIP(qPrintable(m_cluster.skipReason()));
    // A copy made on a single PC of the spec folder.
    const QString folder = makeSpecFolder("pc-copy");
    {
        // The spec file is first upgraded to the program's schema in place, then opened and copied
        // with its media.
        File bd(folder + "/data/bd");
        QSqlDatabase db = bd.db();
        QCOMPARE(Migrations::upgrade(db, folder + "/data/bd"), Migrations::Result::Upgraded);
    }
    QCOMPARE(Database::openDefault(folder + "/data/bd"), Database::State::Ready);
    const QString place = m_dir.path() + "/pc-copies";
    QVERIFY(QDir().mkpath(place));
    const Backup::Result made
        = Backup::create(place, folder + "/data/bd", folder + "/media/languages/Castellano");
    QVERIFY2(made.ok, qPrintable(made.error));
    // Closed so the next step can open a server as the default connection.
    QSqlDatabase::database().close();

    // A server with other data, and teachers the copy does not have.
    QVERIFY(!openEmptyServer("replaced").isEmpty());
    // Rows the copy lacks: word 99 under letter 30, user 50 and a teacher.
    QSqlQuery query(server());
    QVERIFY(query.exec("INSERT INTO language (id, name) VALUES (1, 'Castellano')"));
    QVERIFY(query.exec("INSERT INTO letter (id, name, id_language) VALUES (30, 'Z', 1)"));
    QVERIFY(query.exec("INSERT INTO word (id, name, fullName, id_letter) VALUES (99, 'zorro', "
                       "'zorro', 30)"));
    QVERIFY(query.exec("INSERT INTO \"user\" (id, name) VALUES (50, 'Otro')"));
    QVERIFY(query.exec("INSERT INTO teacher (name, password_hash, created_at) VALUES ('Rosa', "
                       "'hash', '2024-01-01')"));
    const QString pc = m_dir.path() + "/pc2/media/languages";
    QVERIFY(QDir().mkpath(pc + "/Castellano/Letras"));

    // Cancelled half-way through the rows: the server is as it was.
    std::atomic_bool cancel(false);
    // The report callback sets the cancel flag once progress reaches 65 percent.
    Backup::Progress progress;
    progress.cancel = &cancel;
    progress.report = [&cancel](int percent) {
        if (percent >= 65)
            cancel = true;
    };
    // An empty database path restores onto the server behind the default connection.
    const Backup::Result cancelled
        = Backup::restore(made.folder, QString(), pc + "/Castellano", place, progress);
    QVERIFY(cancelled.cancelled);
    QVERIFY(!cancelled.ok);
    // After the cancel, the server still has only word 99 with its slot, and every trigger is
    // enabled again.
    QCOMPARE(scalar(server(), "SELECT count(*) FROM word"), 1);
    QCOMPARE(scalar(server(), "SELECT count(*) FROM word_slot WHERE id_word = 99"), 1);
    QCOMPARE(scalar(server(),
                    "SELECT count(*) FROM pg_trigger WHERE NOT tgisinternal AND "
                    "tgenabled <> 'O'"),
             0);

    Backup::Result restored;
    // The real restore runs on its own thread and is awaited for up to two minutes.
    std::unique_ptr<QThread> thread(QThread::create(
        [&] { restored = Backup::restore(made.folder, QString(), pc + "/Castellano", place); }));
    thread->start();
    QVERIFY(thread->wait(120000));
    QVERIFY2(restored.ok, qPrintable(restored.error));
    // The previous state is kept as a copy of its own.
    QCOMPARE(Backup::checkCopy(restored.folder, "Castellano"), QString());
    {
        // `restored.folder` is a copy of the server as it was before the restore, so word 99
        // survives there.
        File kept(restored.folder + "/bd");
        QCOMPARE(scalar(kept.db(), "SELECT count(*) FROM word WHERE id = 99"), 1);
    }
    {
        File copy(made.folder + "/bd");
        // The server's seven tables and word slots now match the copy exactly.
        compareTables(copy.db(), server(), sevenTableNames + QStringList {"word_slot"});
    }
    // The teacher, absent from the copy, is still there once.
    QCOMPARE(scalar(server(), "SELECT count(*) FROM teacher WHERE name = 'Rosa'"), 1);
    // The six word files of the spec folder are on the server after the restore.
    QCOMPARE(scalar(server(), "SELECT count(*) FROM word_file"), 6);
}

// Runs the suite without a GUI application object; the moc output is included because the class is
// declared in this file.
QTEST_GUILESS_MAIN(TestImport)
#include "tst_import.moc"
