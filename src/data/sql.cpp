#include "sql.h"

#include "dialect.h"

#include <QThread>

namespace Sql {

namespace {

// Per thread: the record's sender runs statements on a connection of its own.
QSqlError &lastFailure()
{
    thread_local QSqlError error;
    return error;
}

struct Current
{
    QString name;
    QThread *thread = nullptr;
};

Current &current()
{
    static Current connection;
    return connection;
}

// A worker thread's own connection, used by everything that thread runs.
QString &threadConnection()
{
    thread_local QString name;
    return name;
}

bool isRedirected()
{
    return !current().name.isEmpty() && QThread::currentThread() == current().thread;
}

bool run(const QString &statement)
{
    QSqlQuery query(connection());
    if (query.exec(statement))
        return true;
    lastFailure() = query.lastError();
    return false;
}

// Open transactions on the default connection, the outermost first.
int &depth()
{
    static int open = 0;
    return open;
}

} // namespace

void useConnection(const QString &name)
{
    current().name = name;
    current().thread = name.isEmpty() ? nullptr : QThread::currentThread();
}

void useThreadConnection(const QString &name)
{
    threadConnection() = name;
}

QSqlDatabase connection()
{
    if (!threadConnection().isEmpty())
        return QSqlDatabase::database(threadConnection(), false);
    return QSqlDatabase::database(
        isRedirected() ? current().name : QString::fromLatin1(QSqlDatabase::defaultConnection),
        false);
}

bool exec(QSqlQuery &query, const QString &statement, std::initializer_list<Binding> bindings)
{
    // Callers make their queries on the default connection; a teacher's login takes them over.
    if (threadConnection().isEmpty() && isRedirected()
        && query.driver()
            == QSqlDatabase::database(QSqlDatabase::defaultConnection, false).driver())
        query = QSqlQuery(connection());
    if (!query.prepare(statement)) {
        lastFailure() = query.lastError();
        return false;
    }
    for (const Binding &binding : bindings)
        query.bindValue(binding.first, binding.second);
    if (query.exec())
        return true;
    lastFailure() = query.lastError();
    return false;
}

QSqlError lastError()
{
    return lastFailure();
}

void clearLastError()
{
    lastFailure() = QSqlError();
}

Transaction::Transaction()
{
    if (depth() > 0) {
        m_savepoint = QStringLiteral("qv_nested_%1").arg(depth());
        m_active = run(QStringLiteral("SAVEPOINT ") + m_savepoint);
    } else {
        m_active = run(Dialect::beginWrite());
    }
    if (m_active)
        ++depth();
}

Transaction::~Transaction()
{
    rollback();
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    if (run(m_savepoint.isEmpty() ? QStringLiteral("COMMIT")
                                  : QStringLiteral("RELEASE ") + m_savepoint)) {
        m_active = false;
        --depth();
        return true;
    }
    rollback();
    return false;
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    const QSqlError kept = lastFailure();
    if (m_savepoint.isEmpty()) {
        run(QStringLiteral("ROLLBACK"));
    } else {
        run(QStringLiteral("ROLLBACK TO ") + m_savepoint);
        run(QStringLiteral("RELEASE ") + m_savepoint);
    }
    lastFailure() = kept;
    m_active = false;
    --depth();
}

bool write(const QString &statement, std::initializer_list<Binding> bindings)
{
    QSqlQuery query;
    return exec(query, statement, bindings);
}

bool first(QSqlQuery &query)
{
    return query.isActive() && query.isSelect() && query.first();
}

bool hasTable(const QString &name)
{
    QSqlQuery query;
    return exec(query, Dialect::tableExists(), {{":name", name}}) && query.next();
}

bool insert(const QString &statement, std::initializer_list<Binding> bindings, int *newId)
{
    QSqlQuery query;
    if (!exec(query, statement + Dialect::returningId(), bindings))
        return false;
    if (newId) {
        const QVariant id = Dialect::isServer() ? (query.next() ? query.value(0) : QVariant())
                                                : query.lastInsertId();
        *newId = id.toInt();
    }
    return true;
}

} // namespace Sql
