/*
 * Gives each test a database opened as Qt's default connection. Normally it is a file created by
 * DemoDatabase::create in a temporary folder of its own. When QV_TEST_STORE is "server" and no
 * path is given, it is a new database on one PostgreSQL cluster that the whole test process
 * shares. That cluster is created lazily by sharedCluster and destroyed through qAddPostRoutine
 * when the application object goes. A failed start is kept in clusterProblem for skipReason. The
 * static helpers run SQL on the default connection, and insertReturningId reads a new row's id the
 * way each backend returns it.
 */
#include "testdatabase.h"

#include "data/database.h"
#include "data/dialect.h"
#include "demodatabase.h"
#include "pgcluster.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

namespace {

// These globals live for the whole process. serverDatabases numbers the server databases, so
// successive TestDatabase objects get test1, test2 and so on.
PgCluster *cluster = nullptr;
QString clusterProblem;
int serverDatabases = 0;

void stopCluster()
{
    delete cluster;
    cluster = nullptr;
}

// Started on first use and stopped when the application object goes.
PgCluster *sharedCluster()
{
    // tried makes the start happen at most once. After a failure, cluster stays null and later
    // calls return null without retrying, so every later server TestDatabase finds no server and
    // reads the same skipReason.
    static bool tried = false;
    if (!tried) {
        tried = true;
        cluster = new PgCluster;
        if (cluster->start()) {
            // The routine is registered only after a successful start. On failure the cluster is
            // deleted at once instead.
            qAddPostRoutine(stopCluster);
        } else {
            clusterProblem = cluster->skipReason();
            stopCluster();
        }
    }
    return cluster;
}

} // namespace

bool TestDatabase::onServer()
{
    return qEnvironmentVariable("QV_TEST_STORE") == QLatin1String("server");
}

QString TestDatabase::skipReason()
{
    return clusterProblem;
}

TestDatabase::TestDatabase(const QString &path)
{
    if (path.isEmpty() && onServer()) {
        PgCluster *server = sharedCluster();
        const QString name = QStringLiteral("test%1").arg(++serverDatabases);
        // The && chain stops at the first step that fails and leaves m_open false. m_dir stays
        // empty on this path, so the destructor removes no folder.
        m_open = server && server->createDatabase(name) && server->addService(name, name)
            && Database::openServer(name) == Database::State::Ready;
        return;
    }
    if (path.isEmpty()) {
        // The process id and this object's address keep the folder name unique across concurrent
        // test processes and live instances. An example is /tmp/qv-db-4242-7ffd5a10.
        m_dir = QDir::tempPath() + "/qv-db-" + QString::number(QCoreApplication::applicationPid())
            + "-" + QString::number(reinterpret_cast<quintptr>(this), 16);
        QDir().mkpath(m_dir);
        m_path = m_dir + "/bd";
    } else {
        m_path = path;
        QDir().mkpath(QFileInfo(path).absolutePath());
    }
    // Any file already at the path is deleted first, so DemoDatabase::create never starts from a
    // file left by an earlier run, such as one beside the executable from a MainWindow test.
    QFile::remove(m_path);
    m_open = DemoDatabase::create(m_path);
    if (m_open) {
        // An existing default connection is reused without being opened, then closed and pointed
        // at the new file. This keeps a single default connection registered across tests.
        QSqlDatabase db = QSqlDatabase::contains(QSqlDatabase::defaultConnection)
            ? QSqlDatabase::database(QSqlDatabase::defaultConnection, false)
            : QSqlDatabase::addDatabase("QSQLITE");
        db.close();
        db.setDatabaseName(m_path);
        m_open = db.open();
    }
}

TestDatabase::~TestDatabase()
{
    // Only the connection is closed. It stays registered, so the next TestDatabase can reuse it.
    if (QSqlDatabase::contains(QSqlDatabase::defaultConnection))
        QSqlDatabase::database(QSqlDatabase::defaultConnection, false).close();
    if (!m_dir.isEmpty())
        QDir(m_dir).removeRecursively();
}

bool TestDatabase::exec(const QString &statement)
{
    QSqlQuery query;
    return query.exec(statement);
}

QVariant TestDatabase::scalar(const QString &statement)
{
    QSqlQuery query;
    if (query.exec(statement) && query.next())
        return query.value(0);
    return QVariant();
}

static int insertReturningId(const QString &statement, const QVariantList &values)
{
    QSqlQuery query;
    // With the server dialect, the new id is read as the first column of a result row; otherwise
    // lastInsertId is used. Any failure returns 0.
    query.prepare(statement + Dialect::returningId());
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        return 0;
    if (Dialect::isServer())
        return query.next() ? query.value(0).toInt() : 0;
    return query.lastInsertId().toInt();
}

int TestDatabase::addLanguage(const QString &name)
{
    return insertReturningId("INSERT INTO language (name) VALUES (?)", {name});
}

int TestDatabase::addLetter(const QString &name, int languageId)
{
    return insertReturningId("INSERT INTO letter (name, id_language) VALUES (?, ?)",
                             {name, languageId});
}

int TestDatabase::addCategory(const QString &name, int languageId)
{
    return insertReturningId("INSERT INTO category (name, id_language) VALUES (?, ?)",
                             {name, languageId});
}

int TestDatabase::addWord(const QString &name, int letterId, const QString &fullName)
{
    // An empty fullName falls back to name, and the media names derive from it. For example,
    // addWord("queso", 3) stores queso.png, queso-senas.avi and queso-labial.avi.
    const QString full = fullName.isEmpty() ? name : fullName;
    return insertReturningId(
        "INSERT INTO word (name, fullName, image, sign, lips, id_letter) "
        "VALUES (?, ?, ?, ?, ?, ?)",
        {name, full, full + ".png", full + "-senas.avi", full + "-labial.avi", letterId});
}

void TestDatabase::link(int wordId, int categoryId)
{
    QSqlQuery query;
    // ON CONFLICT DO NOTHING makes linking an existing pair a no-op instead of an error. The
    // outcome of exec is not reported.
    query.prepare("INSERT INTO word_x_category (id_word, id_category) VALUES (?, ?) ON CONFLICT "
                  "DO NOTHING");
    query.addBindValue(wordId);
    query.addBindValue(categoryId);
    query.exec();
}

void TestDatabase::setSwitch(const QString &key, int data, int userId, int languageId)
{
    // The insert helper is used only for its value binding. The returned id is dropped.
    insertReturningId("INSERT INTO config (key, data, id_user, id_language) VALUES (?, ?, ?, ?)",
                      {key, data, userId, languageId});
}
