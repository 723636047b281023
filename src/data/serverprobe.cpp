/*
 * Keeps trying a server connection on a worker thread, so a slow or dead server never blocks the
 * GUI. start() creates the thread and its ProbeWorker the first time, then queues tryOnce(). Each
 * failed try rearms a single-shot timer, and the first success emits answered, which ServerProbe
 * turns into reachable() while clearing m_probing, so a later start() probes again. The thread is
 * stopped, and the worker deleted, when ServerProbe is destroyed.
 */
#include "serverprobe.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>

namespace {

// Numbers each worker's connection name, so two probes never register the same name.
QAtomicInt probes;

// Lives on the probe's thread; tries once per tick until the server answers.
class ProbeWorker : public QObject
{
    Q_OBJECT

public:
    ProbeWorker()
        : m_connection(QStringLiteral("qv-probe-%1").arg(probes.fetchAndAddRelaxed(1))) { }
    ~ProbeWorker() override
    {
        if (QSqlDatabase::contains(m_connection))
            QSqlDatabase::removeDatabase(m_connection);
    }

    void tryOnce()
    {
        bool ok = false;
        {
            // A new clone on every try; nothing from a failed try is kept.
            QSqlDatabase db
                = QSqlDatabase::cloneDatabase(QSqlDatabase::defaultConnection, m_connection);
            ok = db.open() && QSqlQuery(db).exec(QStringLiteral("SELECT 1"));
            db.close();
        }
        // Removed once the block has ended the handle, so no connection stays registered between
        // tries.
        QSqlDatabase::removeDatabase(m_connection);
        if (ok) {
            emit answered();
            return;
        }
        if (!m_timer) {
            // Created here, on the worker's thread, so the timer belongs to that thread's event
            // loop; its parent deletes it with the worker.
            m_timer = new QTimer(this);
            m_timer->setSingleShot(true);
            connect(m_timer, &QTimer::timeout, this, &ProbeWorker::tryOnce);
        }
        m_timer->start(ServerProbe::retryMs);
    }

signals:
    void answered();

private:
    QString m_connection;
    QTimer *m_timer = nullptr;
};

} // namespace

ServerProbe::ServerProbe(QObject *parent) : QObject(parent) { }

ServerProbe::~ServerProbe()
{
    if (m_thread) {
        m_thread->quit();
        // One try is bounded by the server's connect timeout.
        m_thread->wait();
    }
}

void ServerProbe::start()
{
    if (m_probing)
        return;
    m_probing = true;
    if (!m_thread) {
        m_thread = new QThread(this);
        auto *worker = new ProbeWorker;
        worker->moveToThread(m_thread);
        // The worker has no parent, so this deleteLater is what frees it when the thread stops.
        connect(m_thread, &QThread::finished, worker, &QObject::deleteLater);
        connect(worker, &ProbeWorker::answered, this, &ServerProbe::answered);
        m_worker = worker;
        m_thread->start();
    }
    // Queued, so tryOnce runs on the worker's thread and not on the caller's.
    QMetaObject::invokeMethod(static_cast<ProbeWorker *>(m_worker), &ProbeWorker::tryOnce,
                              Qt::QueuedConnection);
}

void ServerProbe::answered()
{
    m_probing = false;
    emit reachable();
}

#include "serverprobe.moc"
