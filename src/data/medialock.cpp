/*
 * Takes an exclusive flock on a lock file beside the language folder, retrying every 20 ms until
 * it is granted, the wait runs out, or the caller cancels. The descriptor stays open for the
 * object's life, and closing it in the destructor releases the lock.
 */
#include "medialock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

MediaLock::MediaLock(const QString &languageDir)
{
    // absolutePath() of the cleaned folder is its parent, so "/srv/es/" gives
    // "/srv/.qv-medios.lock".
    const QString path = QFileInfo(QDir::cleanPath(languageDir)).absolutePath()
        + QStringLiteral("/.qv-medios.lock");
    // O_NOFOLLOW makes open fail on a symlink, leaving m_fd at -1.
    m_fd = ::open(QFile::encodeName(path).constData(),
                  O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0660);
}

MediaLock::~MediaLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool MediaLock::lock(int milliseconds, const std::function<bool()> &cancelled)
{
    if (m_fd < 0)
        return true;
    QElapsedTimer clock;
    clock.start();
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        // Any error other than EWOULDBLOCK fails at once; with 0 ms, exactly one try is made.
        if (errno != EWOULDBLOCK || clock.elapsed() >= milliseconds || (cancelled && cancelled()))
            return false;
        QThread::msleep(20);
    }
    return true;
}
