/*
 * Records each finished item of the current child. With a server store, an item goes into an
 * outbox file, and a sender on its own thread delivers it. With the file database, or when the
 * outbox refuses an item, it joins m_pending, and items are written in the order they finished. A
 * busy database leaves the head of the queue in place and arms a one-second retry. The destructor
 * stops the sender before it makes a last, longer try at what is still queued.
 */
#include "attemptrecorder.h"

#include "data/attemptstore.h"
#include "data/database.h"
#include "data/outboxsender.h"
#include "data/recordoutbox.h"
#include "data/sql.h"

#include <QAtomicInt>
#include <QDebug>
#include <QThread>

namespace {

bool isBusy(const QSqlError &error)
{
    // Masks to the primary result code, since extended codes keep it in the low byte: 517 & 0xff
    // is 5.
    const int code = error.nativeErrorCode().toInt() & 0xff;
    return code == 5 || code == 6; // SQLITE_BUSY, SQLITE_LOCKED
}

// Counts every outbox opened in the process, so each gets its own connection name, "qv-outbox-0",
// "qv-outbox-1" and so on.
QAtomicInt outboxes;

} // namespace

AttemptRecorder::AttemptRecorder(QObject *parent, const QString &outboxPath)
    : QObject(parent), m_outboxPath(outboxPath.isEmpty() ? RecordOutbox::defaultPath() : outboxPath)
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(retryMs);
    connect(&m_retry, &QTimer::timeout, this, &AttemptRecorder::flush);
    // Items an earlier session left in the outbox go now.
    if (Database::isServer())
        startOutbox();
}

AttemptRecorder::~AttemptRecorder()
{
    stopOutbox();
    // Stops at the first item that still cannot be written, so the rest stay behind it in order.
    while (!m_pending.isEmpty() && write(m_pending.first(), Database::busyTimeout()))
        m_pending.removeFirst();
    if (!m_pending.isEmpty())
        qWarning() << "Quelvanto:" << m_pending.size()
                   << "items could not be written to the record before leaving";
}

int AttemptRecorder::pending() const
{
    return int(m_pending.size()) + (m_outbox ? m_outbox->count(m_store) : 0);
}

bool AttemptRecorder::startOutbox()
{
    const QString store = Database::serverService();
    if (m_outbox && store == m_store)
        return true;
    // A failed open is never tried again; items then take the in-memory path.
    if (m_outboxBroken)
        return false;
    stopOutbox();
    m_store = store;
    const int number = outboxes.fetchAndAddRelaxed(1);
    m_outbox
        = std::make_unique<RecordOutbox>(m_outboxPath, QStringLiteral("qv-outbox-%1").arg(number));
    if (!m_outbox->open()) {
        qWarning().noquote() << "Quelvanto: the outbox cannot be opened, items go straight to "
                                "the server:"
                             << m_outboxPath;
        m_outbox.reset();
        m_outboxBroken = true;
        return false;
    }
    m_thread = new QThread(this);
    // The sender has no parent so it can move to the thread; deleteLater frees it once the thread
    // finishes.
    m_sender = new OutboxSender(m_outboxPath, m_store);
    m_sender->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_sender, &QObject::deleteLater);
    connect(m_sender, &OutboxSender::sent, this, &AttemptRecorder::delivered);
    connect(m_sender, &OutboxSender::unreachable, this, &AttemptRecorder::deliveryFailed);
    m_thread->start();
    // Queued, so the send runs on the sender's thread and first delivers what an earlier session
    // left.
    QMetaObject::invokeMethod(m_sender, &OutboxSender::send, Qt::QueuedConnection);
    return true;
}

void AttemptRecorder::stopOutbox()
{
    if (!m_thread)
        return;
    // The interruption and the queued stop come before quit, and wait blocks until the thread has
    // ended.
    m_thread->requestInterruption();
    QMetaObject::invokeMethod(m_sender, &OutboxSender::stop, Qt::QueuedConnection);
    m_thread->quit();
    // A send under way ends with its statement; the server's connect timeout bounds it.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_sender = nullptr;
    m_outbox.reset();
}

void AttemptRecorder::onItemEnded(const ItemResult &result)
{
    if (m_userId <= 0)
        return;
    if (Database::isServer() && startOutbox()) {
        if (m_outbox->add(m_store, m_userId, result)) {
            QMetaObject::invokeMethod(m_sender, &OutboxSender::send, Qt::QueuedConnection);
            return;
        }
        // Only the first failure is logged; m_failures counts them all.
        if (m_failures++ == 0)
            qWarning() << "Quelvanto: the item could not be put in the outbox";
    }
    m_pending.append({m_userId, result});
    // Behind older items: the record keeps the order they were finished in.
    if (!m_retry.isActive())
        flush();
}

bool AttemptRecorder::write(const Pending &item, int waitMs)
{
    // A server has no file lock to wait for.
    const bool file = !Database::isServer();
    QSqlQuery query;
    // The busy timeout is set to waitMs for this one write and restored after it.
    if (file)
        Sql::exec(query, QStringLiteral("PRAGMA busy_timeout = %1").arg(waitMs), {});
    Sql::clearLastError();
    const bool ok = AttemptStore::record(item.userId, item.result);
    const QSqlError error = Sql::lastError();
    if (file)
        Sql::exec(query, QStringLiteral("PRAGMA busy_timeout = %1").arg(Database::busyTimeout()),
                  {});
    // Returns true for a permanent refusal too, so the caller drops the item; only busy or locked
    // returns false.
    if (!ok && !isBusy(error)) {
        // Refused for good: logged once, a read-only file fails every time.
        if (m_failures++ == 0)
            qWarning() << "Quelvanto: the item could not be written to the record";
        return true;
    }
    return ok;
}

void AttemptRecorder::flush()
{
    while (!m_pending.isEmpty()) {
        if (!write(m_pending.first(), writeWaitMs)) {
            // The head item stays queued, and the timer calls flush again after retryMs.
            m_retry.start();
            return;
        }
        m_pending.removeFirst();
    }
}
