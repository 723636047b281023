#pragma once

#include <QString>

#include <functional>
#include <memory>

class QThread;
class QObject;

// Runs the item source's statements on a thread of its own, with its own connection copied
// from the program's default one, so a slow or silent server never holds the child's screen.
// The GUI side waits for an answer at most a short bound and otherwise goes on without it.
class SourceWorker
{
public:
    SourceWorker();
    ~SourceWorker();
    SourceWorker(const SourceWorker &) = delete;
    SourceWorker &operator=(const SourceWorker &) = delete;

    // work runs on the worker's thread, its statements on the worker's connection (not at
    // all when the server cannot be reached); then done is told whether the server answered.
    // A dead connection is dropped, so the next job opens a new one.
    void post(std::function<void()> work, std::function<void(bool reached)> done);

private:
    bool connect();
    void drop();
    void run(const std::function<void()> &work, const std::function<void(bool)> &done);

    QThread *m_thread = nullptr;
    QObject *m_context = nullptr;
    QString m_connection;
};
