#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QTimer;
class RecordOutbox;

// Sends the items of the outbox to the store, oldest first, on a thread of its own with its
// own connections, so the child's screen never waits for the network. An item leaves the
// outbox only once the store has it; a store that cannot be reached is tried again every few
// seconds, with a new connection (a lost server connection does not come back by itself).
class OutboxSender : public QObject
{
    Q_OBJECT

public:
    // store names the items' store (the server's service); the sender's connection to it is
    // a copy of the program's default connection, made on the sender's own thread.
    OutboxSender(const QString &outboxPath, const QString &store);
    ~OutboxSender() override;

    static constexpr int retryMs = 3000;
    // How many items one round reads at a time.
    static constexpr int batch = 50;

public slots:
    // Sends what waits; runs on the sender's thread.
    void send();
    // Closes the connections before the thread ends.
    void stop();

signals:
    // After each round: how many went, and how many still wait.
    void sent(int delivered, int waiting);
    // The store could not be reached or refused an item; the items wait.
    void unreachable(const QString &reason);

private:
    bool connectStore(QString *reason);
    void dropStore();
    void retryLater(const QString &reason);

    QString m_outboxPath;
    QString m_store;
    QString m_storeConnection;
    QString m_outboxConnection;
    std::unique_ptr<RecordOutbox> m_outbox;
    QTimer *m_retry = nullptr;
    bool m_warned = false;
};
