#include "videopipeline.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrameFormat>

#include <QVideoFrame>
#include <QVideoSink>
#include <cstring>

VideoPipeline::VideoPipeline(bool withSound, std::shared_ptr<std::atomic<quint64>> latest,
                             QObject *parent)
    : QObject(parent), m_withSound(withSound), m_latest(std::move(latest))
{ }

void VideoPipeline::warmUpConverter()
{
    // The first QVideoFrame::toImage() of a thread sets up Qt's frame converter (a graphics
    // context, shaders compiled with an empty cache on a new account): 180-310 ms here. Done
    // inside the sink's render call, it overran GStreamer's 300 ms wait for the first frame,
    // and the video failed with "Internal data stream error". So it is done before playing.
    static thread_local bool warm = false;
    if (warm)
        return;
    warm = true;
    QVideoFrame frame(QVideoFrameFormat(QSize(16, 16), QVideoFrameFormat::Format_YUV420P));
    if (frame.map(QVideoFrame::WriteOnly)) {
        for (int plane = 0; plane < frame.planeCount(); ++plane)
            memset(frame.bits(plane), 128, frame.mappedBytes(plane));
        frame.unmap();
    }
    frame.toImage();
}

void VideoPipeline::createPlayer()
{
    // A player after an error, or one whose pipeline stalled, is thrown away for a fresh one.
    if (m_player) {
        m_player->disconnect(this);
        m_sink->disconnect(this);
        m_player->deleteLater();
        m_sink->deleteLater();
    }
    warmUpConverter();
    m_player = new QMediaPlayer(this);
    m_sink = new QVideoSink(this);
    m_player->setVideoOutput(m_sink);
    m_audio = nullptr;
    // Without a sound device an attached output can stall playback before its end.
    if (m_withSound && !QMediaDevices::audioOutputs().isEmpty()) {
        m_audio = new QAudioOutput(m_player);
        m_audio->setVolume(m_volume);
        m_player->setAudioOutput(m_audio);
    }
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) { onStatus(status); });
    connect(m_player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString &text) { onError(text); });
    connect(m_player, &QMediaPlayer::durationChanged, this, [this](qint64 ms) {
        if (ms > 0)
            emit durationKnown(m_serial, ms);
    });
    connect(m_player, &QMediaPlayer::positionChanged, this, [this] { emit progressed(m_serial); });
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &VideoPipeline::onFrame);
}

void VideoPipeline::play(quint64 serial, const QString &path, float volume)
{
    m_volume = volume;
    if (superseded(serial))
        return;
    const bool firstOfThread = !m_player;
    if (!m_player || m_failed || m_player->error() != QMediaPlayer::NoError)
        createPlayer();
    else if (m_audio)
        m_audio->setVolume(volume);
    m_serial = serial;
    // The first player of a run loads the media back end (on a new account GStreamer first
    // scans its plug-ins): seconds that are no stall of this video.
    if (firstOfThread)
        emit playerReady(serial);
    m_done = false;
    m_failed = false;
    m_sawFrame = false;
    m_pendingFrame = QVideoFrame();
    const QUrl url = QUrl::fromLocalFile(path);
    // The same file again is loaded afresh: after a seek back to 0 an MPEG-1 file ended after
    // 0.8 of its 2 s, with its times starting over. Once ended this costs a few milliseconds.
    if (m_player->source() == url)
        m_player->setSource(QUrl());
    m_player->setSource(url);
    m_player->play();
}

void VideoPipeline::restart(quint64 serial, const QString &path, float volume)
{
    if (superseded(serial))
        return;
    if (m_player)
        createPlayer();
    play(serial, path, volume);
}

void VideoPipeline::stop(quint64 serial)
{
    // A newer play follows: its change of source stops this one, and a stop first would
    // block this thread once more (the video sink then fails to start).
    if (superseded(serial))
        return;
    m_done = true;
    m_pendingFrame = QVideoFrame();
    if (m_player && m_player->playbackState() != QMediaPlayer::StoppedState)
        m_player->stop();
}

void VideoPipeline::setVolume(float volume)
{
    m_volume = volume;
    if (m_audio)
        m_audio->setVolume(volume);
}

void VideoPipeline::onStatus(int status)
{
    if (m_done)
        return;
    switch (status) {
    case QMediaPlayer::InvalidMedia:
        fail(QStringLiteral("cannot be decoded"));
        break;
    case QMediaPlayer::BufferedMedia:
        if (!m_player->hasVideo() && m_player->hasAudio())
            fail(QStringLiteral("has no video stream"));
        break;
    case QMediaPlayer::EndOfMedia:
        if (!m_sawFrame && !m_player->hasVideo()) {
            fail(QStringLiteral("has no video stream"));
        } else {
            m_done = true;
            emit ended(m_serial);
        }
        break;
    default:
        break;
    }
}

void VideoPipeline::onError(const QString &text)
{
    if (!m_done)
        fail(text.isEmpty() ? QStringLiteral("cannot be played") : text);
}

void VideoPipeline::onFrame(const QVideoFrame &frame)
{
    if (m_done || !frame.isValid())
        return;
    m_sawFrame = true;
    // Converted after the sink's render call has returned: GStreamer waits at most 300 ms
    // for it, and a conversion can take a good part of that.
    m_pendingFrame = frame;
    if (!m_convertQueued) {
        m_convertQueued = true;
        QMetaObject::invokeMethod(this, &VideoPipeline::sendLatestFrame, Qt::QueuedConnection);
    }
}

void VideoPipeline::sendLatestFrame()
{
    m_convertQueued = false;
    if (m_done || !m_pendingFrame.isValid())
        return;
    const QVideoFrame frame = m_pendingFrame;
    m_pendingFrame = QVideoFrame();
    emit frameReady(m_serial, frame.toImage(), frame.startTime());
}

void VideoPipeline::fail(const QString &reason)
{
    m_done = true;
    m_failed = true;
    emit failed(m_serial, reason);
    if (m_player->playbackState() != QMediaPlayer::StoppedState)
        m_player->stop();
}
