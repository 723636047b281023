#pragma once

#include <QObject>
#include <QString>

class QThread;
class QTimer;

// Watches for a lost server to come back, off the GUI thread: every few seconds a connection
// of its own, copied from the program's default one, tries to reach the server. A dead
// connection never comes back by itself; once the server answers, the owner opens the
// default connection again.
class ServerProbe : public QObject
{
    Q_OBJECT

public:
    explicit ServerProbe(QObject *parent = nullptr);
    ~ServerProbe() override;

    static constexpr int retryMs = 3000;

    // Starts trying (again); nothing when already trying.
    void start();
    bool isProbing() const { return m_probing; }

signals:
    // The server answered; the probe stops.
    void reachable();

private:
    void answered();

    QThread *m_thread = nullptr;
    QObject *m_worker = nullptr;
    bool m_probing = false;
};
