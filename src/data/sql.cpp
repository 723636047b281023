#include "sql.h"

#include "dialect.h"

#include <QSqlDriver>
#include <QSqlField>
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

// The statement with each bound value written in as a literal, or a null string when a
// placeholder has no value (or the text is one the scan cannot follow). QPSQL sends a prepared
// statement as PREPARE, EXECUTE and DEALLOCATE, three round trips to the server; this is one.
// The literals are the driver's own, as its EXECUTE would send them; numbers go in quotes, so
// that the server gives them the type the place asks for, as it does for a parameter.
QString withLiterals(const QSqlDriver *driver, const QString &statement,
                     std::initializer_list<Binding> bindings)
{
    if (statement.contains(QLatin1String("$$")) || statement.contains(QLatin1String("--")))
        return QString();
    QString text;
    text.reserve(statement.size() + 32);
    QChar quote;
    const int size = statement.size();
    for (int i = 0; i < size; ++i) {
        const QChar c = statement.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            text += c;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            text += c;
            continue;
        }
        const bool cast = (i > 0 && statement.at(i - 1) == QLatin1Char(':'))
            || (i + 1 < size && statement.at(i + 1) == QLatin1Char(':'));
        if (c != QLatin1Char(':') || cast || i + 1 >= size
            || !(statement.at(i + 1).isLetter() || statement.at(i + 1) == QLatin1Char('_'))) {
            text += c;
            continue;
        }
        int end = i + 1;
        while (end < size && (statement.at(end).isLetterOrNumber() || statement.at(end) == '_'))
            ++end;
        const QStringView name = QStringView(statement).mid(i, end - i);
        const Binding *bound = nullptr;
        for (const Binding &binding : bindings) {
            if (binding.first == name)
                bound = &binding;
        }
        if (!bound)
            return QString();
        const QVariant &value = bound->second;
        QSqlField field(QString(), value.metaType());
        field.setValue(value);
        const QString literal = driver->formatValue(field);
        switch (value.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
            text += value.isNull() ? literal : QLatin1Char('\'') + literal + QLatin1Char('\'');
            break;
        default:
            text += literal;
        }
        i = end - 1;
    }
    return quote.isNull() ? text : QString();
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
    if (query.driver() && query.driver()->dbmsType() == QSqlDriver::PostgreSQL) {
        const QString text = withLiterals(query.driver(), statement, bindings);
        if (!text.isNull()) {
            if (query.exec(text))
                return true;
            lastFailure() = query.lastError();
            return false;
        }
    }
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
