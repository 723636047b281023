/*
 * Paints video frames that a VideoPipeline decodes on a worker thread. It reports the end of each
 * play once, as finished or failed. Every play, stop or restart raises m_serial and stores it in
 * the atomic shared with the pipeline: the pipeline then skips older queued calls, and here any
 * signal with an older serial is dropped. m_pending marks a play still running. settle() clears it
 * together with the three timers: a watchdog for the total time, a stall timer restarted by every
 * frame or progress, and a pace timer. When the rate is below 1, the pace timer shows the queued
 * frames at their slowed clip times.
 */
#include "videoplayer.h"
#include "videopipeline.h"

#include <QFileInfo>
#include <QPainter>
#include <QThread>
#include <QTimer>
#include <QtDebug>

VideoPlayer::VideoPlayer(bool withSound, QWidget *parent)
    : QWidget(parent)
    , m_withSound(withSound)
    , m_watchdog(new QTimer(this))
    , m_stallTimer(new QTimer(this))
    , m_paceTimer(new QTimer(this))
    , m_latest(std::make_shared<std::atomic<quint64>>(0))
{
    // paintEvent fills the whole rectangle black first, so Qt need not paint a background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_watchdog->setSingleShot(true);
    m_stallTimer->setSingleShot(true);
    m_paceTimer->setSingleShot(true);
    // The pace timer sets frame spacing of a few milliseconds, so it asks for millisecond
    // precision.
    m_paceTimer->setTimerType(Qt::PreciseTimer);
    connect(m_paceTimer, &QTimer::timeout, this, &VideoPlayer::paceFrames);
    connect(m_watchdog, &QTimer::timeout, this,
            [this] { fail(QStringLiteral("did not end in time")); });
    connect(m_stallTimer, &QTimer::timeout, this, &VideoPlayer::onStalled);
}

// Raises the serial so that queued older calls are skipped, queues a stop for the new serial, and
// then waits for the thread to end. The finished connection made in ensurePipeline hands the
// pipeline to deleteLater.
VideoPlayer::~VideoPlayer()
{
    if (!m_thread)
        return;
    m_latest->store(++m_serial);
    VideoPipeline *pipeline = m_pipeline;
    const quint64 serial = m_serial;
    QMetaObject::invokeMethod(
        m_pipeline, [pipeline, serial] { pipeline->stop(serial); }, Qt::QueuedConnection);
    m_thread->quit();
    m_thread->wait();
}

// The thread is started only by the first play of an existing file. The pipeline gets no parent
// because it is moved to that thread, and its signals reach this widget as queued calls.
void VideoPlayer::ensurePipeline()
{
    if (m_thread)
        return;
    m_thread = new QThread(this);
    m_thread->setObjectName(QStringLiteral("video"));
    m_pipeline = new VideoPipeline(m_withSound, m_latest);
    m_pipeline->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_pipeline, &QObject::deleteLater);
    connect(m_pipeline, &VideoPipeline::playerReady, this, &VideoPlayer::onPlayerReady);
    connect(m_pipeline, &VideoPipeline::frameReady, this, &VideoPlayer::onFrame);
    connect(m_pipeline, &VideoPipeline::durationKnown, this, &VideoPlayer::onDuration);
    connect(m_pipeline, &VideoPipeline::progressed, this, &VideoPlayer::onProgress);
    connect(m_pipeline, &VideoPipeline::ended, this, &VideoPlayer::onEnded);
    connect(m_pipeline, &VideoPipeline::failed, this, &VideoPlayer::onFailed);
    m_thread->start();
}

void VideoPlayer::play(const QString &path)
{
    // For example, serial 4 becomes 5. Anything the old play still reports now fails the serial
    // checks.
    m_latest->store(++m_serial);
    m_path = path;
    m_pending = true;
    m_restarted = false;
    m_durationMs = -1;
    m_framesShown = 0;
    m_frame = QImage();
    m_queue.clear();
    m_paceTimer->stop();
    m_firstUs = -1;
    m_lastUs = 0;
    m_sourceEnded = false;
    // m_frame was cleared, so the widget paints black until the first new frame arrives.
    update();

    const QFileInfo info(path);
    QString problem;
    if (!info.isFile())
        problem = QStringLiteral("does not exist");
    else if (info.size() == 0)
        problem = QStringLiteral("is empty");
    if (!problem.isEmpty()) {
        m_watchdog->stop();
        m_stallTimer->stop();
        const quint64 serial = m_serial;
        // Reported from the event loop, so a caller connected after play() still hears it.
        QTimer::singleShot(0, this, [this, serial, problem] {
            if (serial == m_serial)
                fail(problem);
        });
        return;
    }
    // The absolute path is what the pipeline turns into a local-file URL.
    m_path = info.absoluteFilePath();
    ensurePipeline();
    startPipeline(false);
}

// The lambda takes copies of the values, because it runs later on the pipeline thread. The
// watchdog allows duration / rate + margin: 2000 ms at rate 0.5 with a 1000 ms margin gives 5000
// ms. When the duration is not yet known, it allows unknownMs / rate.
void VideoPlayer::startPipeline(bool fresh)
{
    const quint64 serial = m_serial;
    const QString path = m_path;
    const float volume = m_volume;
    VideoPipeline *pipeline = m_pipeline;
    QMetaObject::invokeMethod(
        m_pipeline,
        [pipeline, serial, path, volume, fresh] {
            if (fresh)
                pipeline->restart(serial, path, volume);
            else
                pipeline->play(serial, path, volume);
        },
        Qt::QueuedConnection);
    m_started.start();
    m_watchdog->start(m_durationMs > 0 ? int(m_durationMs / m_rate) + m_marginMs
                                       : int(m_unknownMs / m_rate));
    // While the back end loads nothing can progress; a restart would only load it twice.
    if (m_backendReady)
        m_stallTimer->start(m_stallMs);
    else
        m_stallTimer->stop();
}

void VideoPlayer::stop()
{
    // The new serial makes late frames, ends and failures of the old play be ignored, and settle
    // clears m_pending, so neither finished nor failed is emitted.
    m_latest->store(++m_serial);
    settle();
    m_frame = QImage();
    update();
    if (m_pipeline) {
        VideoPipeline *pipeline = m_pipeline;
        const quint64 serial = m_serial;
        QMetaObject::invokeMethod(
            m_pipeline, [pipeline, serial] { pipeline->stop(serial); }, Qt::QueuedConnection);
    }
}

void VideoPlayer::setPlaybackRate(qreal rate)
{
    // For example, 1.5 becomes 1.0 and 0.1 becomes 0.25.
    m_rate = qBound<qreal>(0.25, rate, 1.0);
}

void VideoPlayer::setMirrored(bool mirrored)
{
    if (m_mirrored == mirrored)
        return;
    m_mirrored = mirrored;
    update();
}

void VideoPlayer::setVolume(qreal volume)
{
    m_volume = float(volume);
    if (!m_pipeline)
        return;
    VideoPipeline *pipeline = m_pipeline;
    const float value = m_volume;
    QMetaObject::invokeMethod(
        m_pipeline, [pipeline, value] { pipeline->setVolume(value); }, Qt::QueuedConnection);
}

void VideoPlayer::setAspectRatioMode(Qt::AspectRatioMode mode)
{
    m_aspectMode = mode;
    update();
}

void VideoPlayer::setTimeouts(int unknownMs, int marginMs, int stallMs)
{
    m_unknownMs = unknownMs;
    m_marginMs = marginMs;
    m_stallMs = stallMs;
}

void VideoPlayer::onFrame(quint64 serial, const QImage &frame, qint64 startUs)
{
    if (serial != m_serial || !m_pending)
        return;
    m_stallTimer->start(m_stallMs);
    // At full speed, frames are shown as they arrive. Below it, they are queued and paceFrames
    // shows them at their slowed times.
    if (m_rate >= 1.0) {
        showFrame(frame);
        return;
    }
    // A frame without a time follows the last one at the usual distance.
    if (startUs < 0)
        startUs = m_firstUs < 0 ? 0 : m_lastUs + m_frameUs;
    if (m_firstUs < 0) {
        m_firstUs = startUs;
        m_paceClock.start();
    } else if (startUs + m_frameUs < m_lastUs) {
        // Time went back: what waits is from before; this frame is due now.
        m_queue.clear();
        // Shifts the origin so that the clip time paceFrames computes now equals this frame's
        // time.
        m_firstUs = startUs - qint64(m_paceClock.nsecsElapsed() / 1000 * m_rate);
        m_lastUs = startUs;
    } else if (startUs > m_lastUs) {
        // Keeps the frame distance between 1 ms and 200 ms. For example, frames at 0 and 40000 µs
        // give 40000 µs.
        m_frameUs = qBound(qint64(1000), startUs - m_lastUs, qint64(200000));
    }
    m_lastUs = qMax(m_lastUs, startUs);
    m_queue.enqueue({startUs, frame});
    if (!m_paceTimer->isActive())
        paceFrames();
}

void VideoPlayer::showFrame(const QImage &frame)
{
    m_frame = frame;
    ++m_framesShown;
    update();
}

void VideoPlayer::paceFrames()
{
    // Clip time now = real elapsed µs × rate + origin. At rate 0.5, after 200 ms from an origin of
    // 0 it is 100000. Every frame due by then is taken from the queue, and only the newest of them
    // is shown.
    const qint64 nowUs = qint64(m_paceClock.nsecsElapsed() / 1000 * m_rate) + m_firstUs;
    QImage latest;
    while (!m_queue.isEmpty() && m_queue.head().startUs <= nowUs)
        latest = m_queue.dequeue().image;
    if (!latest.isNull())
        showFrame(latest);
    scheduleNextFrame();
}

// Real wait = (due time − origin) / rate − elapsed time. For example, a frame due at 120000 µs
// with origin 0, rate 0.5 and 200000 µs elapsed waits 40 ms. Once the source has ended and the
// queue is empty, the due time is the last frame plus one frame distance, and reaching it finishes
// the play.
void VideoPlayer::scheduleNextFrame()
{
    if (!m_pending)
        return;
    // The end comes once the last frame has had its slowed time on screen.
    const qint64 dueUs
        = m_queue.isEmpty() ? (m_sourceEnded ? m_lastUs + m_frameUs : -1) : m_queue.head().startUs;
    // While the source is still sending and the queue is empty, no timer is set; the next onFrame
    // calls paceFrames itself.
    if (dueUs < 0)
        return;
    const qint64 elapsedUs = m_paceClock.nsecsElapsed() / 1000;
    const qint64 waitUs = qint64((dueUs - m_firstUs) / m_rate) - elapsedUs;
    if (m_queue.isEmpty() && waitUs <= 0) {
        settle();
        emit finished();
        return;
    }
    m_paceTimer->start(int(qMax<qint64>(0, waitUs / 1000)));
}

void VideoPlayer::onDuration(quint64 serial, qint64 ms)
{
    if (serial != m_serial || !m_pending)
        return;
    m_durationMs = ms;
    // Restarts the watchdog with what is left. For example, 2000 ms at rate 0.5 with a 1000 ms
    // margin, 1500 ms after the start, leaves 3500 ms.
    m_watchdog->start(int(qMax<qint64>(0, qint64(ms / m_rate) + m_marginMs - m_started.elapsed())));
}

void VideoPlayer::onProgress(quint64 serial)
{
    if (serial == m_serial && m_pending)
        m_stallTimer->start(m_stallMs);
}

void VideoPlayer::onPlayerReady(quint64 serial)
{
    // Set before the serial check: the back end is loaded once for the thread, so every later
    // start also arms the stall timer.
    m_backendReady = true;
    if (serial != m_serial || !m_pending)
        return;
    // Waits count from here: loading the back end is not playing time.
    m_started.start();
    m_watchdog->start(m_durationMs > 0 ? int(m_durationMs) + m_marginMs : m_unknownMs);
    m_stallTimer->start(m_stallMs);
}

void VideoPlayer::onEnded(quint64 serial)
{
    if (serial != m_serial || !m_pending)
        return;
    // A slowed play that has shown frames ends through scheduleNextFrame, once the queued frames
    // have had their time.
    if (m_rate < 1.0 && m_firstUs >= 0) {
        m_sourceEnded = true;
        // The source stops sending frames; the slowed ones still on their way keep it alive.
        m_stallTimer->stop();
        if (!m_paceTimer->isActive())
            scheduleNextFrame();
        return;
    }
    settle();
    emit finished();
}

void VideoPlayer::onFailed(quint64 serial, const QString &reason)
{
    if (serial == m_serial)
        fail(reason);
}

// A play is restarted at most once, because m_restarted stays set until the next play(). A second
// stall leaves the end to the watchdog. The new serial drops whatever the stalled pipeline still
// sends.
void VideoPlayer::onStalled()
{
    if (!m_pending || m_restarted)
        return;
    // A pipeline was seen to stay in preroll for good; a fresh one usually plays.
    m_restarted = true;
    m_latest->store(++m_serial);
    m_framesShown = 0;
    m_queue.clear();
    m_paceTimer->stop();
    m_firstUs = -1;
    m_lastUs = 0;
    m_sourceEnded = false;
    qInfo().noquote() << "Video" << m_path << "stalled; restarting it";
    startPipeline(true);
}

void VideoPlayer::fail(const QString &reason)
{
    // The m_pending check ensures that a play emits at most one failed or finished.
    if (!m_pending)
        return;
    settle();
    qWarning().noquote() << "Video" << m_path << "failed:" << reason;
    if (m_pipeline) {
        VideoPipeline *pipeline = m_pipeline;
        const quint64 serial = m_serial;
        QMetaObject::invokeMethod(
            m_pipeline, [pipeline, serial] { pipeline->stop(serial); }, Qt::QueuedConnection);
    }
    emit failed(reason);
}

// m_frame is kept, so the last frame stays painted after an end or a failure.
void VideoPlayer::settle()
{
    m_pending = false;
    m_watchdog->stop();
    m_stallTimer->stop();
    m_paceTimer->stop();
    m_queue.clear();
}

void VideoPlayer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_frame.isNull())
        return;
    // Translating by the width and then scaling x by −1 flips the picture around the widget's
    // vertical centre line.
    if (m_mirrored) {
        painter.translate(width(), 0);
        painter.scale(-1, 1);
    }
    // For example, with KeepAspectRatioByExpanding a 640×360 frame in a 320×240 widget becomes
    // 426×240, centred, and its sides are cut off.
    const QSize size = m_frame.size().scaled(this->size(), m_aspectMode);
    QRect target(QPoint(0, 0), size);
    target.moveCenter(rect().center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_frame);
}
