#include "sourceworker.h"

#include "data/sql.h"

#include <QAtomicInt>
#include <QDebug>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

namespace {

QAtomicInt workers;

// Long enough for a statement in flight on a live server; a silent one is left behind.
constexpr int stopWaitMs = 2000;

} // namespace

SourceWorker::SourceWorker()
    : m_connection(QStringLiteral("qv-source-%1").arg(workers.fetchAndAddRelaxed(1)))
{
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("Quelvanto item source"));
    m_context = new QObject;
    m_context->moveToThread(m_thread);
    const QString connection = m_connection;
    // Direct: runs on the ending thread, which owns the connection.
    QObject::connect(
        m_thread, &QThread::finished, m_context,
        [connection] {
            if (QSqlDatabase::contains(connection)) {
                QSqlDatabase::database(connection, false).close();
                QSqlDatabase::removeDatabase(connection);
            }
        },
        Qt::DirectConnection);
    QObject::connect(m_thread, &QThread::finished, m_context, &QObject::deleteLater);
    m_thread->start();
}

SourceWorker::~SourceWorker()
{
    m_thread->requestInterruption();
    m_thread->quit();
    if (m_thread->wait(stopWaitMs)) {
        delete m_thread;
        return;
    }
    // Held by a silent network: the program is ending, the thread goes with it.
    qWarning() << "Quelvanto: the item source still waits for the server; leaving it";
}

void SourceWorker::post(std::function<void()> work, std::function<void(bool reached)> done)
{
    QMetaObject::invokeMethod(
        m_context, [this, work = std::move(work), done = std::move(done)] { run(work, done); },
        Qt::QueuedConnection);
}

bool SourceWorker::connect()
{
    if (!QSqlDatabase::contains(m_connection))
        QSqlDatabase::cloneDatabase(QSqlDatabase::defaultConnection, m_connection);
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    return db.isOpen() || db.open();
}

void SourceWorker::drop()
{
    if (!QSqlDatabase::contains(m_connection))
        return;
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

void SourceWorker::run(const std::function<void()> &work, const std::function<void(bool)> &done)
{
    if (QThread::currentThread()->isInterruptionRequested())
        return;
    bool reached = connect();
    if (reached) {
        Sql::useThreadConnection(m_connection);
        Sql::clearLastError();
        work();
        // A statement failed: the server may be gone, and a lost connection stays dead.
        if (Sql::lastError().isValid()) {
            QSqlQuery ping(QSqlDatabase::database(m_connection, false));
            reached = ping.exec(QStringLiteral("SELECT 1"));
        }
        Sql::useThreadConnection(QString());
    }
    if (!reached)
        drop();
    done(reached);
}
