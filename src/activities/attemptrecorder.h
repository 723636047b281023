#pragma once

#include "data/itemresult.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class OutboxSender;
class QThread;
class RecordOutbox;

// Writes each finished item of the activity engine into the current child's record. Connect
// the engine's itemEnded to onItemEnded. A write never holds the screen.
// With the SQLite file: when another copy of the program has the database busy, the item is
// kept and written a moment later, in order; a write refused for good (a read-only file) is
// only logged, the activity goes on.
// With a school server: the item only goes into the outbox file of the account, and a sender
// on its own thread takes it to the server, in order, once the server has it; what is still in
// the outbox when the program ends goes at the next start.
class AttemptRecorder : public QObject
{
    Q_OBJECT

public:
    // outboxPath: the outbox file; empty for "salida.db" in the account's data folder.
    explicit AttemptRecorder(QObject *parent = nullptr, const QString &outboxPath = QString());
    // What is still kept gets one last, patient try; the outbox keeps its items.
    ~AttemptRecorder() override;

    // The child whose items are recorded; 0 records nothing.
    void setUserId(int userId) { m_userId = userId; }
    int userId() const { return m_userId; }
    int failures() const { return m_failures; }
    // Items finished but not written yet (in the outbox, or kept in memory).
    int pending() const;
    // The outbox is in use (the store is a server and the file could be opened).
    bool usesOutbox() const { return m_outbox != nullptr; }

    // How long one write may wait for the database before the item is kept for later.
    static constexpr int writeWaitMs = 50;
    static constexpr int retryMs = 1000;

public slots:
    void onItemEnded(const ItemResult &result);
    void flush();

signals:
    // The outbox sender's news: items reached the server, or the server could not be
    // reached and they wait.
    void delivered(int count, int waiting);
    void deliveryFailed(const QString &reason);

private:
    struct Pending
    {
        int userId;
        ItemResult result;
    };
    bool write(const Pending &item, int waitMs);
    // Opens the outbox and starts its sender, when the store is a server.
    bool startOutbox();
    void stopOutbox();

    int m_userId = 0;
    int m_failures = 0;
    QList<Pending> m_pending;
    QTimer m_retry;

    QString m_outboxPath;
    QString m_store;
    std::unique_ptr<RecordOutbox> m_outbox;
    QThread *m_thread = nullptr;
    OutboxSender *m_sender = nullptr;
    bool m_outboxBroken = false;
};
