/*
 * Every Qt message goes through handle, which masks the registered texts, appends a timestamped
 * line to the log file, then passes the masked text to the earlier handler or to standard error.
 * All settings live in one function-local State guarded by its mutex. install sets the path and
 * limit and registers the handler once, hide adds texts to mask, and uninstall restores the
 * earlier handler and clears the path and the masks.
 */
#include "messagelog.h"

#include "data/datalocation.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QStringList>

#include <cstdio>

namespace MessageLog {

namespace {

struct State
{
    QMutex mutex;
    QString path;
    qint64 maxSize = defaultMaxSize;
    QStringList hidden;
    QtMessageHandler previous = nullptr;
    bool installed = false;
};

State &state()
{
    static State s;
    return s;
}

const char *typeName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    }
    return "message";
}

// Rotation happens before the write, so the new line starts a fresh file. With the default limit
// of 196608 bytes, a 196600-byte file and a 20-byte line, the file becomes path.1 and the append
// recreates it. The older .1 is removed first because QFile::rename does not overwrite.
void rotateIfFull(const State &s, qint64 adding)
{
    const QFileInfo info(s.path);
    if (!info.exists() || info.size() + adding <= s.maxSize)
        return;
    const QString old = s.path + QStringLiteral(".1");
    QFile::remove(old);
    QFile::rename(s.path, old);
}

void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    State &s = state();
    QtMessageHandler previous = nullptr;
    QString text = message;
    // A warning raised while writing the file itself only goes to standard error.
    static thread_local bool writing = false;
    if (!writing) {
        writing = true;
        QMutexLocker locker(&s.mutex);
        previous = s.previous;
        // Matching ignores case and replaces every occurrence. The masked text is what both the
        // file and the earlier handler receive.
        for (const QString &hidden : std::as_const(s.hidden))
            text.replace(hidden, QStringLiteral("***"), Qt::CaseInsensitive);
        const QByteArray line = QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + ' '
            + typeName(type) + ": " + text.toUtf8() + '\n';
        rotateIfFull(s, line.size());
        QFile file(s.path);
        if (file.open(QIODevice::Append))
            file.write(line);
        writing = false;
    } else {
        previous = s.previous;
    }
    // What reaches standard error is masked too: it may be redirected to a file.
    if (previous)
        previous(type, context, text);
    else
        fprintf(stderr, "%s\n", qPrintable(text));
}

} // namespace

QString pathFor(const DataLocation &location)
{
    const QString name = QStringLiteral("quelvanto.log");
    if (location.kind() == DataLocation::Kind::Portable)
        return location.root() + QStringLiteral("/data/") + name;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/')
        + name;
}

void install(const QString &path, qint64 maxSize)
{
    State &s = state();
    {
        QMutexLocker locker(&s.mutex);
        s.path = path;
        s.maxSize = maxSize;
        QDir().mkpath(QFileInfo(path).absolutePath());
        // A repeated install only changes the file and the limit. Registering handle again would
        // return handle itself as the earlier handler, and it would call itself.
        if (s.installed)
            return;
        s.installed = true;
    }
    // The lock is released before registering, because handle takes the same non-recursive mutex
    // if a message arrives in between.
    QtMessageHandler previous = qInstallMessageHandler(handle);
    QMutexLocker locker(&s.mutex);
    s.previous = previous;
}

void uninstall()
{
    State &s = state();
    QMutexLocker locker(&s.mutex);
    if (!s.installed)
        return;
    qInstallMessageHandler(s.previous);
    s.installed = false;
    s.previous = nullptr;
    s.path.clear();
    s.hidden.clear();
}

QString path()
{
    State &s = state();
    QMutexLocker locker(&s.mutex);
    return s.path;
}

void hide(const QString &text)
{
    if (text.trimmed().isEmpty())
        return;
    State &s = state();
    QMutexLocker locker(&s.mutex);
    if (!s.hidden.contains(text))
        s.hidden << text;
}

} // namespace MessageLog
