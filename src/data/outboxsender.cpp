/*
 * Moves records from a local outbox to the store on the sender's thread. send() opens the outbox
 * on first use, then reads batches oldest first, delivers each item over a store connection cloned
 * from the default one, and removes it only after delivery. A failed round goes through
 * retryLater, which arms a single-shot timer that calls send() again after retryMs. stop() deletes
 * the timer, closes the outbox and removes the store connection.
 */
#include "outboxsender.h"

#include "attemptstore.h"
#include "recordoutbox.h"
#include "sql.h"

#include <QAtomicInt>
#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>

namespace {

// Shared by every sender in the process; each constructor takes the next number, so the connection
// names of two senders never clash.
QAtomicInt senders;

} // namespace

OutboxSender::OutboxSender(const QString &outboxPath, const QString &store)
    : m_outboxPath(outboxPath), m_store(store)
{
    const int number = senders.fetchAndAddRelaxed(1);
    m_storeConnection = QStringLiteral("qv-outbox-store-%1").arg(number);
    m_outboxConnection = QStringLiteral("qv-outbox-sender-%1").arg(number);
}

OutboxSender::~OutboxSender()
{
    stop();
}

void OutboxSender::stop()
{
    // Deleting the timer first means no pending timeout can call send() after the outbox and store
    // are gone.
    delete m_retry;
    m_retry = nullptr;
    m_outbox.reset();
    dropStore();
}

bool OutboxSender::connectStore(QString *reason)
{
    // An open connection is reused; one left closed by a failed open is opened again below.
    if (QSqlDatabase::contains(m_storeConnection)) {
        QSqlDatabase db = QSqlDatabase::database(m_storeConnection, false);
        if (db.isOpen())
            return true;
    } else {
        // Made here, so the connection belongs to this thread.
        QSqlDatabase::cloneDatabase(QSqlDatabase::defaultConnection, m_storeConnection);
    }
    QSqlDatabase db = QSqlDatabase::database(m_storeConnection, false);
    if (db.open())
        return true;
    *reason = db.lastError().databaseText().simplified();
    // Falls back to the driver's general error text when the database itself gives no message.
    if (reason->isEmpty())
        *reason = db.lastError().text();
    return false;
}

void OutboxSender::dropStore()
{
    if (!QSqlDatabase::contains(m_storeConnection))
        return;
    QSqlDatabase::database(m_storeConnection, false).close();
    QSqlDatabase::removeDatabase(m_storeConnection);
}

void OutboxSender::retryLater(const QString &reason)
{
    // Only the first failure since the last round that ended without error is logged; later ones
    // only emit unreachable.
    if (!m_warned)
        qWarning().noquote() << "Quelvanto: the record waits in the outbox:" << reason;
    m_warned = true;
    if (!m_retry) {
        m_retry = new QTimer(this);
        m_retry->setSingleShot(true);
        connect(m_retry, &QTimer::timeout, this, &OutboxSender::send);
    }
    m_retry->start(retryMs);
    emit unreachable(reason);
}

void OutboxSender::send()
{
    // A failed open leaves m_outbox empty, so the next call to send() tries to open it again.
    if (!m_outbox) {
        m_outbox = std::make_unique<RecordOutbox>(m_outboxPath, m_outboxConnection);
        if (!m_outbox->open()) {
            m_outbox.reset();
            return;
        }
    }
    // Stops a pending retry, since this call is already sending.
    if (m_retry)
        m_retry->stop();
    int delivered = 0;
    // Rounds go on until no item waits for this store or the thread is asked to stop; 120 waiting
    // items go as 50, 50 and 20.
    while (!QThread::currentThread()->isInterruptionRequested()) {
        const QList<RecordOutbox::Item> items = m_outbox->oldest(m_store, batch);
        if (items.isEmpty())
            break;
        QString reason;
        if (!connectStore(&reason)) {
            retryLater(reason);
            return;
        }
        bool lost = false;
        {
            const QSqlDatabase db = QSqlDatabase::database(m_storeConnection, false);
            for (const RecordOutbox::Item &item : items) {
                // Such an item is dropped without delivery and is not counted in delivered.
                if (!AttemptStore::isRecordable(item.userId, item.result)) {
                    qWarning() << "Quelvanto: an item of no recorded activity left the outbox";
                    m_outbox->remove(item.seq);
                    continue;
                }
                // One statement: the row and the review boxes its trigger moves commit
                // together.
                if (!AttemptStore::deliver(db, item.userId, item.result, item.uid)) {
                    reason = Sql::lastError().databaseText().simplified();
                    if (reason.isEmpty())
                        reason = QStringLiteral("the store refused the item");
                    // Marks a store failure, as opposed to an outbox write failure, which leaves
                    // the store connection in use.
                    lost = true;
                    break;
                }
                ++delivered;
                // Lost before this delete, the item is sent again and its id keeps it single.
                if (!m_outbox->remove(item.seq)) {
                    reason = QStringLiteral("the outbox cannot be written");
                    break;
                }
            }
        }
        // A reason means the round stopped early; delivered still reports the items that went
        // before it.
        if (!reason.isEmpty()) {
            // The connection may be dead for good: the next round opens a new one.
            if (lost)
                dropStore();
            retryLater(reason);
            emit sent(delivered, m_outbox->count(m_store));
            return;
        }
    }
    m_warned = false;
    emit sent(delivered, m_outbox->count(m_store));
}
