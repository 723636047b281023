#pragma once

#include "data/itemresult.h"

#include <QList>
#include <QObject>
#include <QTimer>

// Writes each finished item of the activity engine into the current child's record. Connect
// the engine's itemEnded to onItemEnded. A write never holds the screen: when another copy of
// the program has the database busy, the item is kept and written a moment later, in order;
// a write refused for good (a read-only file) is only logged, the activity goes on.
class AttemptRecorder : public QObject
{
    Q_OBJECT

public:
    explicit AttemptRecorder(QObject *parent = nullptr);
    // What is still kept gets one last, patient try.
    ~AttemptRecorder() override;

    // The child whose items are recorded; 0 records nothing.
    void setUserId(int userId) { m_userId = userId; }
    int userId() const { return m_userId; }
    int failures() const { return m_failures; }
    // Items finished but not written yet.
    int pending() const { return int(m_pending.size()); }

    // How long one write may wait for the database before the item is kept for later.
    static constexpr int writeWaitMs = 50;
    static constexpr int retryMs = 1000;

public slots:
    void onItemEnded(const ItemResult &result);
    void flush();

private:
    struct Pending
    {
        int userId;
        ItemResult result;
    };
    bool write(const Pending &item, int waitMs);

    int m_userId = 0;
    int m_failures = 0;
    QList<Pending> m_pending;
    QTimer m_retry;
};
