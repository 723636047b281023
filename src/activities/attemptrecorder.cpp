#include "attemptrecorder.h"

#include "data/attemptstore.h"
#include "data/database.h"
#include "data/sql.h"

#include <QDebug>

namespace {

bool isBusy(const QSqlError &error)
{
    const int code = error.nativeErrorCode().toInt() & 0xff;
    return code == 5 || code == 6; // SQLITE_BUSY, SQLITE_LOCKED
}

} // namespace

AttemptRecorder::AttemptRecorder(QObject *parent) : QObject(parent)
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(retryMs);
    connect(&m_retry, &QTimer::timeout, this, &AttemptRecorder::flush);
}

AttemptRecorder::~AttemptRecorder()
{
    while (!m_pending.isEmpty() && write(m_pending.first(), Database::busyTimeout()))
        m_pending.removeFirst();
    if (!m_pending.isEmpty())
        qWarning() << "Quelvanto:" << m_pending.size()
                   << "items could not be written to the record before leaving";
}

void AttemptRecorder::onItemEnded(const ItemResult &result)
{
    if (m_userId <= 0)
        return;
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
    if (file)
        Sql::exec(query, QStringLiteral("PRAGMA busy_timeout = %1").arg(waitMs), {});
    Sql::clearLastError();
    const bool ok = AttemptStore::record(item.userId, item.result);
    const QSqlError error = Sql::lastError();
    if (file)
        Sql::exec(query, QStringLiteral("PRAGMA busy_timeout = %1").arg(Database::busyTimeout()),
                  {});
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
            m_retry.start();
            return;
        }
        m_pending.removeFirst();
    }
}
