#pragma once

#include <QImage>
#include <QObject>
#include <QVideoFrame>

#include <atomic>
#include <memory>

class QAudioOutput;
class QMediaPlayer;
class QVideoSink;

// The media player side of VideoPlayer. It lives on a worker thread, because stopping or
// re-sourcing a playing pipeline holds the calling thread for hundreds of milliseconds; the
// window thread only ever sends it queued calls. Every call and signal carries the serial of
// the play it belongs to, so the widget can drop what an older play still reports.
class VideoPipeline : public QObject
{
    Q_OBJECT

public:
    // latest: the serial of the newest request of the widget; older plays and stops still
    // queued are skipped, so a burst of keys costs one change of source, not one per key.
    VideoPipeline(bool withSound, std::shared_ptr<std::atomic<quint64>> latest,
                  QObject *parent = nullptr);

public slots:
    void play(quint64 serial, const QString &path, float volume);
    // Plays on a fresh player, for a pipeline that stalled.
    void restart(quint64 serial, const QString &path, float volume);
    void stop(quint64 serial);
    void setVolume(float volume);

signals:
    // The media back end is loaded; the play starts only now.
    void playerReady(quint64 serial);
    // startUs: the frame's time in the clip, -1 when the back end gives none.
    void frameReady(quint64 serial, const QImage &frame, qint64 startUs);
    void durationKnown(quint64 serial, qint64 ms);
    void progressed(quint64 serial);
    void ended(quint64 serial);
    void failed(quint64 serial, const QString &reason);

private:
    static void warmUpConverter();
    void createPlayer();
    void onStatus(int status);
    void onError(const QString &text);
    void onFrame(const QVideoFrame &frame);
    void sendLatestFrame();
    void fail(const QString &reason);
    bool superseded(quint64 serial) const { return serial != m_latest->load(); }

    bool m_withSound = false;
    std::shared_ptr<std::atomic<quint64>> m_latest;
    float m_volume = 1.0f;
    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_audio = nullptr;
    QVideoSink *m_sink = nullptr;
    quint64 m_serial = 0;
    bool m_done = true;
    bool m_sawFrame = false;
    QVideoFrame m_pendingFrame;
    bool m_convertQueued = false;
    // The last source failed: its player may still report errors of it, so it is not reused.
    bool m_failed = false;
};
