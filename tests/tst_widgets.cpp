/*
 * Qt Test checks for three widgets: a two-picture menu label, a timed picture sequence and a video
 * player. Helper methods write small solid-colour PNGs into one temporary folder that all tests
 * share, and TestClip makes the video clips there; tests that need a clip skip when ffmpeg is
 * absent. Each test drives a widget with synthetic events or direct slot calls. It observes the
 * result through QSignalSpy counts and by comparing the label's pixmap with the expected picture.
 * Timers and the media pipeline only advance while the event loop runs, so results are awaited
 * with QTest::qWait or the QTRY macros.
 */
#include "app/menuwidget.h"
#include "testclip.h"
#include "widgets/sequencewidget.h"
#include "widgets/videoplayer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMediaPlayer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Picture labels with a normal and a rollover picture, the timed picture sequences and the
// video player.
class WidgetsTest : public QObject
{
    Q_OBJECT

private slots:
    // A failing initTestCase stops Qt Test from running any test, so an unusable temporary folder
    // fails once here instead of in every helper.
    void initTestCase();

    void clickFollowsMode_data();
    void clickFollowsMode();
    void hoverSwapsPictureUnlessSelected();
    void setImagesKeepsState();

    void playShowsEveryFrameThenFinishesOnce_data();
    void playShowsEveryFrameThenFinishesOnce();
    void stopDuringPlayEndsWithoutFinished();
    void restartCancelsTheScheduledStep();
    void stepsForwardAndBackWithinTheList();
    void clickReplaysFromTheFirstFrame();
    void missingFrameKeepsThePreviousPicture();

    void clipPlaysToItsEnd();
    void replayingTheSameFileFinishesAgain();
    void missingFileNeverFinishes();
    void unplayableFileFailsOnceAndNeverFinishes_data();
    void unplayableFileFailsOnceAndNeverFinishes();
    void watchdogGivesUpOnAClipThatOutlastsIt();
    void stopDuringPlayEmitsNeitherSignal();
    void playWhilePlayingDropsTheOldPlaysSignal();
    void stalledPipelineIsRestartedOnceAndStillFinishes();
    void slowerPlaybackTakesLongerAndShowsEveryFrame_data();
    void slowerPlaybackTakesLongerAndShowsEveryFrame();
    void mirroredFramesAreTheSourceMirrored();
    void burstOfPlaysEndsWithTheLastOnePlaying();

private:
    QString picture(const QString &name, Qt::GlobalColor colour);
    QStringList frames(int count);
    // Tests compare this image with the expected file after converting that file to Format_RGB32,
    // so both sides compare as 32-bit pixels.
    static QImage shown(const QLabel &label) { return label.pixmap().toImage(); }

    // Returns false only when the file is absent and TestClip cannot make it.
    bool clip(const QString &name, double seconds, const QString &colour = "blue");

    // Holds every picture and clip for the whole run. Picture names are reused and overwritten,
    // while clips are kept and reused by name.
    QTemporaryDir m_dir;
};

// A file already present under that name is reused whatever length or colour is asked for. For
// example, "after.avi" is made at 0.3 s by the first test that asks for it and then shared by the
// later ones.
bool WidgetsTest::clip(const QString &name, double seconds, const QString &colour)
{
    const QString path = m_dir.filePath(name);
    return QFileInfo::exists(path) || TestClip::make(path, seconds, colour);
}

void WidgetsTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

// The image format follows the file extension through QImage::save. Calling this twice with the
// same name overwrites the file, so the last colour wins.
QString WidgetsTest::picture(const QString &name, Qt::GlobalColor colour)
{
    const QString path = m_dir.filePath(name);
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path);
    return path;
}

// Colours repeat every six frames, so frame6.png would look like frame0.png. A count of 0 gives an
// empty list and writes no file.
QStringList WidgetsTest::frames(int count)
{
    static const Qt::GlobalColor colours[]
        = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta};
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << picture(QStringLiteral("frame%1.png").arg(i), colours[i % 6]);
    return list;
}

// Mode numbers follow the row names: 1 latches, 2 toggles, 3 is plain. For example, "toggle
// releases" starts selected in mode 2, ends unselected and emits once. An inactive widget emits
// nothing and keeps its selection either way.
void WidgetsTest::clickFollowsMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("selectedBefore");
    QTest::addColumn<bool>("selectedAfter");
    QTest::addColumn<int>("emitted");

    QTest::newRow("latch selects") << 1 << true << false << true << 1;
    QTest::newRow("latch stays selected") << 1 << true << true << true << 1;
    QTest::newRow("toggle selects") << 2 << true << false << true << 1;
    QTest::newRow("toggle releases") << 2 << true << true << false << 1;
    QTest::newRow("plain leaves picture") << 3 << true << false << false << 1;
    QTest::newRow("inactive ignores click") << 1 << false << false << false << 0;
    QTest::newRow("inactive toggle ignores click") << 2 << false << true << true << 0;
}

// The first two checks pin the defaults (inactive, click mode 1), which the data rows are written
// against.
void WidgetsTest::clickFollowsMode()
{
    QFETCH(int, mode);
    QFETCH(bool, active);
    QFETCH(bool, selectedBefore);
    QFETCH(bool, selectedAfter);
    QFETCH(int, emitted);

    const QString normal = picture("normal.png", Qt::red);
    const QString rollover = picture("rollover.png", Qt::green);
    MenuWidget widget(normal, rollover);
    QCOMPARE(widget.active, false);
    QCOMPARE(widget.clickMode, 1);
    // QTest::mouseClick aims at the widget's centre, so the widget needs a size for the click to
    // land inside it.
    widget.resize(20, 20);
    widget.clickMode = mode;
    widget.active = active;
    if (selectedBefore)
        widget.slotActivate();
    // The spy starts after slotActivate, so only the click itself is counted.
    QSignalSpy clicked(&widget, &MenuWidget::menuClicked);

    QTest::mouseClick(&widget, Qt::LeftButton);

    QCOMPARE(clicked.count(), emitted);
    QCOMPARE(widget.selected, selectedAfter);
    // The rollover picture is expected exactly when the widget ends selected. This includes the
    // inactive toggle row, whose click changed nothing.
    QCOMPARE(shown(widget),
             QImage(selectedAfter ? rollover : normal).convertToFormat(QImage::Format_RGB32));
}

// Hover shows the rollover picture and leaving restores the normal one. Once the widget is
// selected, leaving keeps the rollover picture until slotDeactivate.
void WidgetsTest::hoverSwapsPictureUnlessSelected()
{
    const QString normal = picture("normal.png", Qt::red);
    const QString rollover = picture("rollover.png", Qt::green);
    MenuWidget widget(normal, rollover);
    const QImage normalImage = QImage(normal).convertToFormat(QImage::Format_RGB32);
    const QImage rolloverImage = QImage(rollover).convertToFormat(QImage::Format_RGB32);

    // The event is sent directly and synchronously with a local, scene and global position, so no
    // real pointer or shown window is needed.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&widget, &enter);
    QCOMPARE(shown(widget), rolloverImage);
    QCoreApplication::sendEvent(&widget, &leave);
    QCOMPARE(shown(widget), normalImage);

    widget.slotActivate();
    QCoreApplication::sendEvent(&widget, &leave);
    QCOMPARE(shown(widget), rolloverImage);
    widget.slotDeactivate();
    QCOMPARE(shown(widget), normalImage);
}

void WidgetsTest::setImagesKeepsState()
{
    // The widget is put into a selected toggle state first, so the test can see that setImages
    // keeps selection, activity and click mode.
    MenuWidget widget(picture("a.png", Qt::red), picture("b.png", Qt::green));
    widget.active = true;
    widget.clickMode = 2;
    widget.slotActivate();
    const QString other = picture("c.png", Qt::blue);
    // With an empty second path, the still-selected widget shows the new first picture.
    widget.setImages(other, QString());
    QVERIFY(widget.selected);
    QVERIFY(widget.active);
    QCOMPARE(widget.clickMode, 2);
    QCOMPARE(shown(widget), QImage(other).convertToFormat(QImage::Format_RGB32));

    // A path that names no file gives an empty label.
    widget.setImages(m_dir.filePath("none.png"), QString());
    QVERIFY(widget.pixmap().isNull());
}

// The empty list is the edge case: it still gives one clock tick and one finish.
void WidgetsTest::playShowsEveryFrameThenFinishesOnce_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("empty list") << 0;
    QTest::newRow("one picture") << 1;
    QTest::newRow("four pictures") << 4;
}

// Playing n pictures gives max(n, 1) clock ticks and then exactly one finish. For example, four
// pictures give 4 ticks and 1 finish, with frame3.png left on screen. The final 100 ms wait, more
// than three 30 ms intervals, shows that nothing fires afterwards.
void WidgetsTest::playShowsEveryFrameThenFinishesOnce()
{
    QFETCH(int, count);
    SequenceWidget sequence;
    sequence.frameInterval = 30;
    const QStringList list = frames(count);
    // Frames are set through a story load in the program; a test list goes in directly.
    sequence.setFrames(list);
    QSignalSpy clock(&sequence, &SequenceWidget::signalClock);
    QSignalSpy finished(&sequence, &SequenceWidget::signalFinished);

    sequence.slotPlay();
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(clock.count(), qMax(count, 1));
    QVERIFY(sequence.isStopped());
    // After the end the index is back at 0 while the last picture stays displayed.
    QCOMPARE(sequence.currentFrame(), 0);
    if (count > 0)
        QCOMPARE(shown(sequence), QImage(list.last()).convertToFormat(QImage::Format_RGB32));
    QTest::qWait(100);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(clock.count(), qMax(count, 1));
}

// The first tick is emitted inside slotPlay itself. After the stop, 200 ms (five 40 ms intervals)
// pass with no further tick and no finish.
void WidgetsTest::stopDuringPlayEndsWithoutFinished()
{
    SequenceWidget sequence;
    sequence.frameInterval = 40;
    sequence.setFrames(frames(4));
    QSignalSpy clock(&sequence, &SequenceWidget::signalClock);
    QSignalSpy finished(&sequence, &SequenceWidget::signalFinished);
    sequence.slotPlay();
    QCOMPARE(clock.count(), 1);
    sequence.slotStop();
    QTest::qWait(200);
    QCOMPARE(clock.count(), 1);
    QCOMPARE(finished.count(), 0);
    QVERIFY(sequence.isStopped());
}

// The second play comes 10 ms in, before the first play's 40 ms step is due. That pending step
// must not run, so the total is 1 + 3 = 4 ticks and one finish.
void WidgetsTest::restartCancelsTheScheduledStep()
{
    SequenceWidget sequence;
    sequence.frameInterval = 40;
    sequence.setFrames(frames(3));
    QSignalSpy clock(&sequence, &SequenceWidget::signalClock);
    QSignalSpy finished(&sequence, &SequenceWidget::signalFinished);
    sequence.slotPlay();
    QTest::qWait(10);
    sequence.slotPlay();
    QTRY_COMPARE(finished.count(), 1);
    QTest::qWait(150);
    // Two starts, one chain: 1 step of the first, 3 of the second.
    QCOMPARE(clock.count(), 4);
    QCOMPARE(finished.count(), 1);
}

// Stepping is bounded by the list: slotBack is false before slotInit and at frame 0, and slotFwd
// is false at the last frame, where the index stays 2. Stepping does not count as stopped. A
// widget without frames refuses both directions.
void WidgetsTest::stepsForwardAndBackWithinTheList()
{
    SequenceWidget sequence;
    const QStringList list = frames(3);
    sequence.setFrames(list);
    QVERIFY(!sequence.slotBack());
    sequence.slotInit();
    QCOMPARE(shown(sequence), QImage(list[0]).convertToFormat(QImage::Format_RGB32));
    QVERIFY(!sequence.slotBack());
    QVERIFY(sequence.slotFwd());
    QVERIFY(sequence.slotFwd());
    QCOMPARE(shown(sequence), QImage(list[2]).convertToFormat(QImage::Format_RGB32));
    QVERIFY(!sequence.slotFwd());
    QCOMPARE(sequence.currentFrame(), 2);
    QVERIFY(sequence.slotBack());
    QCOMPARE(shown(sequence), QImage(list[1]).convertToFormat(QImage::Format_RGB32));
    QVERIFY(!sequence.isStopped());

    SequenceWidget empty;
    QVERIFY(!empty.slotFwd());
    QVERIFY(!empty.slotBack());
}

// Both a left and a right click start the sequence again, and each run finishes once.
void WidgetsTest::clickReplaysFromTheFirstFrame()
{
    SequenceWidget sequence;
    sequence.frameInterval = 20;
    sequence.setFrames(frames(2));
    // Gives the widget an area so the centred mouse click lands inside it.
    sequence.resize(20, 20);
    QSignalSpy finished(&sequence, &SequenceWidget::signalFinished);
    sequence.slotInit();
    QTest::mouseClick(&sequence, Qt::LeftButton);
    QTRY_COMPARE(finished.count(), 1);
    QTest::mouseClick(&sequence, Qt::RightButton);
    QTRY_COMPARE(finished.count(), 2);
}

// A frame path that names no file still costs its tick, so two ticks are expected, but the first
// picture stays on screen.
void WidgetsTest::missingFrameKeepsThePreviousPicture()
{
    SequenceWidget sequence;
    sequence.frameInterval = 20;
    const QStringList list = frames(1);
    sequence.setFrames({list[0], m_dir.filePath("missing.png")});
    QSignalSpy clock(&sequence, &SequenceWidget::signalClock);
    QSignalSpy finished(&sequence, &SequenceWidget::signalFinished);
    sequence.slotPlay();
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(clock.count(), 2);
    QCOMPARE(shown(sequence), QImage(list[0]).convertToFormat(QImage::Format_RGB32));
}

// The 15 s limits here and below leave room for the media pipeline's start-up on slow machines,
// not for the clip's half second.
void WidgetsTest::clipPlaysToItsEnd()
{
    if (!TestClip::ffmpegAvailable())
        QSKIP("ffmpeg is needed to make the clip");
    const QString clip = m_dir.filePath("clip.avi");
    QVERIFY(TestClip::make(clip, 0.5));
    VideoPlayer player(false);
    player.resize(160, 120);
    player.show();
    QSignalSpy finished(&player, &VideoPlayer::finished);
    QSignalSpy failed(&player, &VideoPlayer::failed);
    player.play(clip);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 15000);
    QVERIFY(player.framesShown() > 0);
    QCOMPARE(failed.count(), 0);
}

// Playing the same path a second time must not be treated as a no-op: the second play has to reach
// its own end.
void WidgetsTest::replayingTheSameFileFinishesAgain()
{
    if (!TestClip::ffmpegAvailable())
        QSKIP("ffmpeg is needed to make the clip");
    const QString clip = m_dir.filePath("again.avi");
    QVERIFY(TestClip::make(clip, 0.4, "red"));
    VideoPlayer player(false);
    QSignalSpy finished(&player, &VideoPlayer::finished);
    player.play(clip);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 15000);
    player.play(clip);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 15000);
}

// Needs no ffmpeg, since the file is never made. After 1.5 s no end has been reported.
void WidgetsTest::missingFileNeverFinishes()
{
    VideoPlayer player(false);
    QSignalSpy finished(&player, &VideoPlayer::finished);
    player.play(m_dir.filePath("nothing.avi"));
    QTest::qWait(1500);
    QCOMPARE(finished.count(), 0);
}

// A null QByteArray means no file is written, whereas QByteArray("") is non-null and empty, so
// "empty" writes a zero-byte file. The word "sound" is a marker that makes an audio-only clip
// through TestClip instead of writing bytes.
void WidgetsTest::unplayableFileFailsOnceAndNeverFinishes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("missing") << "absent.avi" << QByteArray();
    QTest::newRow("empty") << "empty.avi" << QByteArray("");
    QTest::newRow("junk") << "junk.avi" << QByteArray("this is not a video at all\n").repeated(400);
    QTest::newRow("sound only") << "sound.wav" << QByteArray("sound");
}

// Each unplayable file must give exactly one failure with a non-empty message and no end. A good
// clip played afterwards must then end normally without a second failure.
void WidgetsTest::unplayableFileFailsOnceAndNeverFinishes()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    if (!TestClip::ffmpegAvailable())
        QSKIP("ffmpeg is needed to make the clips");
    const QString path = m_dir.filePath(name);
    if (content == "sound") {
        QVERIFY(TestClip::makeAudioOnly(path, 0.5));
    } else if (!content.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QVERIFY(clip(QStringLiteral("after.avi"), 0.3));

    VideoPlayer player(false);
    player.resize(160, 120);
    player.show();
    QSignalSpy finished(&player, &VideoPlayer::finished);
    QSignalSpy failed(&player, &VideoPlayer::failed);
    // The player reports the failure as a warning naming the file. Declaring it here keeps the
    // expected warning out of the test output.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Video .*%1 failed: .+").arg(name)));
    player.play(path);
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 15000);
    QVERIFY(!failed.first().first().toString().isEmpty());
    QCOMPARE(finished.count(), 0);

    // A good clip played after it ends once, and the bad one has said nothing more.
    player.play(m_dir.filePath("after.avi"));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 15000);
    QCOMPARE(failed.count(), 1);
}

// With the 20 s clip, the -19000 ms margin leaves about 1000 ms, so failure arrives well within
// the 15 s wait and the clip never reaches its end.
void WidgetsTest::watchdogGivesUpOnAClipThatOutlastsIt()
{
    if (!TestClip::ffmpegAvailable())
        QSKIP("ffmpeg is needed to make the clip");
    QVERIFY(clip(QStringLiteral("long.avi"), 20, "green"));
    VideoPlayer player(false);
    // A margin below the clip's length: the watchdog fires about a second in.
    player.setTimeouts(1000, -19000, 60000);
    QSignalSpy finished(&player, &VideoPlayer::finished);
    QSignalSpy failed(&player, &VideoPlayer::failed);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Video .*long.avi failed: "));
    player.play(m_dir.filePath("long.avi"));
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 15000);
    QCOMPARE(finished.count(), 0);
}

// Waiting for a shown frame makes the stop land mid-play. The 2.5 s wait outlasts the 1.5 s clip,
// so a late end or failure from the stopped play would be counted. The final play shows the player
// still works after a stop.
void WidgetsTest::stopDuringPlayEmitsNeitherSignal()
{
    if (!TestClip::ffmpegAvailable())
        QSKIP("ffmpeg is needed to make the clip");
    QVERIFY(clip(QStringLiteral("second.avi"), 1.5, "yellow"));
    QVERIFY(clip(QStringLiteral("after.avi"), 0.3));
    VideoPlayer player(false);
    QSignalSpy finished(&player, &VideoPlayer::finished);
    QSignalSpy failed(&player, &VideoPlayer::failed);
    player.play(m_dir.filePath("second.avi"));
    QTRY_VERIFY_WITH_TIMEOUT(player.framesShown() > 0, 15000);
    player.stop();
    QTest::qWait(2500);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(failed.count(), 0);
    player.play(m_dir.filePath("after.avi"));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 15000);
    QCOMPARE(failed.count(), 0);
}

// The second play replaces the first without a stop. The 2 s wait runs past where the 1.5 s first
// clip would have ended.
void WidgetsTest::playWhilePlayingDropsTheOldPlaysSignal()
{
    if (!TestClip::ffmpegAvailable())
        QSKIP("ffmpeg is needed to make the clip");
    QVERIFY(clip(QStringLiteral("second.avi"), 1.5, "yellow"));
    QVERIFY(clip(QStringLiteral("after.avi"), 0.3));
    VideoPlayer player(false);
    QSignalSpy finished(&player, &VideoPlayer::finished);
    QSignalSpy failed(&player, &VideoPlayer::failed);
    player.play(m_dir.filePath("second.avi"));
    QTRY_VERIFY_WITH_TIMEOUT(player.framesShown() > 0, 15000);
    player.play(m_dir.filePath("after.avi"));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 15000);
    // Longer than the first clip would have run: still one end, the new play's.
    QTest::qWait(2000);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(failed.count(), 0);
}

// Waiting on the sum ends the wait on either signal, so a failure shows up at once instead of
// after 15 s. Only then is the signal required to be finished.
void WidgetsTest::stalledPipelineIsRestartedOnceAndStillFinishes()
{
    if (!TestClip::ffmpegAvailable())
        QSKIP("ffmpeg is needed to make the clip");
    QVERIFY(clip(QStringLiteral("after.avi"), 0.3));
    VideoPlayer player(false);
    // A stall limit no pipeline meets: the first play is thrown away at once for a fresh one.
    player.setTimeouts(8000, 2000, 1);
    QSignalSpy finished(&player, &VideoPlayer::finished);
    QSignalSpy failed(&player, &VideoPlayer::failed);
    player.play(m_dir.filePath("after.avi"));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count() + failed.count(), 1, 15000);
    QCOMPARE(finished.count(), 1);
}

// Rows sharing "paced.avi" reuse one file, because the test makes the clip only when it is
// missing.
void WidgetsTest::slowerPlaybackTakesLongerAndShowsEveryFrame_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qreal>("rate");
    // The back end ignores QMediaPlayer's rate for all four kinds; the player paces them.
    QTest::newRow("MPEG-4 .avi at 50 %") << "paced.avi" << 0.5;
    QTest::newRow("MPEG-4 .avi at 75 %") << "paced.avi" << 0.75;
    QTest::newRow("MPEG-1 .mpg at 50 %") << "paced.mpg" << 0.5;
    QTest::newRow("Motion-JPEG .mov at 50 %") << "paced.mov" << 0.5;
    QTest::newRow("H.264 .mp4 at 50 %") << "paced.mp4" << 0.5;
}

// Elapsed time at the chosen rate must fall within 25 % of 2000 / rate. At 0.5 that is 4000 ms, a
// window of 3000–5000; at 0.75 it is about 2667 ms, a window of 2000–3333. It must also exceed the
// normal run's time by 20 %.
void WidgetsTest::slowerPlaybackTakesLongerAndShowsEveryFrame()
{
    QFETCH(QString, name);
    QFETCH(qreal, rate);
    if (!TestClip::ffmpegAvailable())
        QSKIP("ffmpeg is needed to make the clip");
    const QString path = m_dir.filePath(name);
    QVERIFY(QFileInfo::exists(path) || TestClip::makeAs(path, 2.0));
    VideoPlayer player(false);
    player.resize(160, 120);
    player.show();
    QSignalSpy finished(&player, &VideoPlayer::finished);
    QSignalSpy failed(&player, &VideoPlayer::failed);

    // The same clip at normal speed first, to take the start-up of the pipeline into account.
    QElapsedTimer clock;
    clock.start();
    player.play(path);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 15000);
    const qint64 normalMs = clock.elapsed();
    const int normalFrames = player.framesShown();

    // The rate is changed between the two plays, so the first run measures normal speed including
    // pipeline start-up.
    player.setPlaybackRate(rate);
    clock.restart();
    player.play(path);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 15000);
    const qint64 slowMs = clock.elapsed();
    QCOMPARE(failed.count(), 0);
    // 2 s of clip: 4 s at half speed, 2.7 s at three quarters, within a quarter.
    const double expected = 2000.0 / rate;
    QVERIFY2(
        slowMs > expected * 0.75 && slowMs < expected * 1.25,
        qPrintable(QString("%1 ms at %2, %3 ms at 100 %").arg(slowMs).arg(rate).arg(normalMs)));
    QVERIFY(slowMs > normalMs * 1.2);
    // Going slowly shows the frames, not a few stills; one due late is skipped to keep time.
    QVERIFY2(player.framesShown() >= normalFrames * 8 / 10,
             qPrintable(QString("%1 of %2").arg(player.framesShown()).arg(normalFrames)));
}

// Grabs the widget before and right after setMirrored, with no event wait in between, so the
// mirrored picture must be available at once. Both grabs must have the same size.
void WidgetsTest::mirroredFramesAreTheSourceMirrored()
{
    if (!TestClip::ffmpegAvailable())
        QSKIP("ffmpeg is needed to make the clip");
    const QString path = m_dir.filePath("split.avi");
    QVERIFY(TestClip::makeSplit(path, 1.5));
    VideoPlayer player(false);
    player.resize(160, 120);
    player.show();
    QSignalSpy finished(&player, &VideoPlayer::finished);
    player.play(path);
    // Waiting for more than two frames makes sure a decoded picture, not an empty widget, is
    // grabbed.
    QTRY_VERIFY_WITH_TIMEOUT(player.framesShown() > 2, 15000);
    const QImage plain = player.grab().toImage();
    player.setMirrored(true);
    QVERIFY(player.isMirrored());
    const QImage mirrored = player.grab().toImage();
    QCOMPARE(mirrored.size(), plain.size());

    // The plain frame: red on the left, blue on the right; the mirrored one the other way.
    const QColor left = plain.pixelColor(20, 60);
    const QColor right = plain.pixelColor(140, 60);
    QVERIFY2(left.red() > 180 && left.blue() < 80, qPrintable(left.name()));
    QVERIFY2(right.blue() > 180 && right.red() < 80, qPrintable(right.name()));
    // Every pixel of the mirrored picture is the source's pixel across the middle.
    const QImage expected = plain.mirrored(true, false);
    int differing = 0;
    // Every fourth pixel in each direction is sampled. A pixel counts as differing when its summed
    // channel difference exceeds 60; for example (255,0,0) against (230,20,10) sums to 55 and
    // passes.
    for (int y = 0; y < plain.height(); y += 4) {
        for (int x = 0; x < plain.width(); x += 4) {
            const QColor a = expected.pixelColor(x, y);
            const QColor b = mirrored.pixelColor(x, y);
            if (qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue())
                > 60)
                ++differing;
        }
    }
    QVERIFY2(differing == 0, qPrintable(QString::number(differing)));
    // Mirroring mid-play must not stop the clip from reaching its end.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 15000);
}

// Six 1.5 s clips in distinct colours, with green last, are played back to back 15 ms apart while
// red is playing. The last one must show its first frame within 2 s of the burst and keep
// producing frames, and the whole burst must yield exactly one end and no failure.
void WidgetsTest::burstOfPlaysEndsWithTheLastOnePlaying()
{
    if (!TestClip::ffmpegAvailable())
        QSKIP("ffmpeg is needed to make the clips");
    const QStringList colours = {"red", "yellow", "blue", "white", "magenta", "green"};
    for (const QString &colour : colours)
        QVERIFY(clip(colour + ".avi", 1.5, colour));
    VideoPlayer player(false);
    player.resize(160, 120);
    player.show();
    QSignalSpy finished(&player, &VideoPlayer::finished);
    QSignalSpy failed(&player, &VideoPlayer::failed);
    // The first word's video is playing when the burst comes.
    player.play(m_dir.filePath("red.avi"));
    QTRY_VERIFY_WITH_TIMEOUT(player.framesShown() > 0, 15000);
    // Six keys back to back: each stops the video on screen and plays its word's, as the
    // stage does.
    for (const QString &colour : colours) {
        player.stop();
        player.play(m_dir.filePath(colour + ".avi"));
        QTest::qWait(15);
    }
    // The last word's video plays soon: a change of source per key kept the screen black for
    // 4.5 s here. Its frames keep coming, then it ends once.
    QElapsedTimer sinceBurst;
    sinceBurst.start();
    QTRY_VERIFY_WITH_TIMEOUT(player.framesShown() > 0, 5000);
    QVERIFY2(sinceBurst.elapsed() < 2000, qPrintable(QString::number(sinceBurst.elapsed())));
    QTRY_VERIFY_WITH_TIMEOUT(player.framesShown() > 5, 5000);
    // The centre pixel must be green, not the red, yellow, white or blue of earlier clips. A low
    // red channel rules out yellow and white.
    const QColor shown = player.grab().toImage().pixelColor(80, 60);
    QVERIFY2(shown.green() > 90 && shown.red() < 80 && shown.blue() < 80, qPrintable(shown.name()));
    // A frame count taken here must grow later, showing the picture is moving rather than frozen.
    const int framesBefore = player.framesShown();
    QTRY_VERIFY_WITH_TIMEOUT(player.framesShown() > framesBefore, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 15000);
    QCOMPARE(failed.count(), 0);
}

// Creates the application object and runs the private slots in declaration order, initTestCase
// first.
QTEST_MAIN(WidgetsTest)
#include "tst_widgets.moc"
