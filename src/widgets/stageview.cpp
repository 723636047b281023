/*
 * Builds, hidden, every picture, video and sequence widget of the host window, and then only
 * shows, hides and refills them. Each widget keeps the rectangle it gets in the constructor,
 * except the letter boxes: these are created on demand and laid left to right from rowX at rowY.
 * The boxes are reused for every word and never deleted. The video and hand-sequence signals are
 * passed on as StageView's own signals.
 */
#include "stageview.h"

#include "widgets/imagewidget.h"
#include "widgets/sequencewidget.h"
#include "widgets/videoplayer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>

namespace {

// Where the letter row starts and stands.
constexpr int rowX = 120;
constexpr int rowY = 470;

// Activities not listed give an empty name, so showTitle asks for the bare titulos/ folder path.
QString titleFile(int activity)
{
    switch (activity) {
    case 20:
        return QStringLiteral("te presento palabras.png");
    case 21:
        return QStringLiteral("como empieza esta palabra.png");
    case 22:
        return QStringLiteral("te digo las letras.png");
    case 23:
        return QStringLiteral("como comienza esta palabra labial.png");
    case 24:
        return QStringLiteral("te presento las letras.png");
    case 25:
        return QStringLiteral("que letra es.png");
    case 30:
        return QStringLiteral("escribir1.png");
    case 31:
        return QStringLiteral("escribir2.png");
    default:
        return QString();
    }
}

// Several widgets share or overlap a rectangle (the three warnings, the hands and the hand
// picture, the feedback and the "Flus"), so raising after showing puts the one just asked for on
// top.
void showOnTop(QWidget *widget)
{
    widget->show();
    widget->raise();
}

} // namespace

// All widgets are children of the host and start hidden. Siblings created later are stacked above
// earlier ones until showOnTop raises one.
StageView::StageView(QWidget *host, const QString &systemMediaPath)
    : QObject(host), m_host(host), m_system(systemMediaPath)
{
    m_title = new QLabel(host);
    place(m_title, {80, 110, 334, 122});
    m_title->hide();

    m_orientation = new QLabel(host);
    place(m_orientation, {925, 300, 93, 64});
    m_orientation->hide();

    m_bottomLetter = new ImageWidget(host);
    place(m_bottomLetter, {749, 489, 261, 215});
    m_bottomLetter->hide();

    m_picture = new ImageWidget(host);
    place(m_picture, {119, 213, 351, 211});
    // The inner label fills the whole 351×211 picture area from its own origin.
    place(m_picture->label, {0, 0, 351, 211});
    m_picture->hide();

    m_video = new VideoPlayer(false, host);
    place(m_video, {550, 178, 320, 240});
    m_video->hide();
    connect(m_video, &VideoPlayer::finished, this, &StageView::mediaFinished);
    connect(m_video, &VideoPlayer::failed, this, &StageView::mediaFailed);

    m_noWords = new QLabel(host);
    place(m_noWords, {252, 309, 542, 131});
    m_noWords->setPixmap(QPixmap(m_system + QStringLiteral("ui/advertencia-sin-palabras.png")));
    m_noWords->hide();

    m_noRepeat = new QLabel(host);
    place(m_noRepeat, {252, 309, 542, 131});
    m_noRepeat->setPixmap(QPixmap(m_system + QStringLiteral("ui/advertencia-sin-repeticion.png")));
    m_noRepeat->hide();

    m_offline = new QLabel(QCoreApplication::translate("StageView", "Sin conexión con el servidor"),
                           host);
    place(m_offline, {252, 309, 542, 131});
    m_offline->setAlignment(Qt::AlignCenter);
    m_offline->setWordWrap(true);
    m_offline->setStyleSheet(QStringLiteral("QLabel { background: #fff4d6; color: #5a3a00; "
                                            "border: 3px solid #c98a00; border-radius: 12px; "
                                            "font-size: 30px; font-weight: bold; }"));
    m_offline->hide();

    m_hands = new SequenceWidget(host);
    place(m_hands, {560, 180, 282, 297});
    m_hands->hide();
    connect(m_hands, &SequenceWidget::signalClock, this, &StageView::handsFrame);
    connect(m_hands, &SequenceWidget::signalFinished, this, &StageView::handsFinished);

    m_hand = new QLabel(host);
    place(m_hand, {560, 180, 282, 297});
    m_hand->hide();

    m_feedback = new QLabel(host);
    place(m_feedback, {794, 462, 207, 250});
    m_feedback->hide();

    m_flus = new SequenceWidget(host);
    place(m_flus, {794, 462, 207, 242});
    m_flus->hide();

    m_story = new SequenceWidget(host);
    place(m_story, {69, 165, 884, 556});
    m_story->frameInterval = 6000;
    m_story->hide();

    m_hint = new QLabel(tr("Escribe una letra"), host);
    // The hint starts where the letter row starts, on the same baseline, so it sits in the row's
    // place.
    place(m_hint, {rowX, rowY, 520, 60});
    m_hint->setStyleSheet(
        QStringLiteral("QLabel { color: #1f4e79; font-size: 34px; font-weight: bold; }"));
    m_hint->hide();
}

StageView::~StageView() = default;

// Sets the design rectangle as the geometry unchanged, so design coordinates are host coordinates.
void StageView::place(QWidget *widget, const QRect &designRect) const
{
    widget->setGeometry(designRect);
}

void StageView::showTitle(int activity)
{
    m_title->setPixmap(QPixmap(m_system + QStringLiteral("titulos/") + titleFile(activity)));
    showOnTop(m_title);
}

void StageView::hideTitle()
{
    m_title->hide();
}

// Cooper leaves the switch and shares the final return, which also catches any value not listed.
QString StageView::fontFolder(Font font) const
{
    switch (font) {
    case Font::Blank:
        return m_system + QStringLiteral("blank/");
    case Font::Squares:
        return m_system + QStringLiteral("cuadrados/");
    case Font::Cooper:
        break;
    }
    return m_system + QStringLiteral("cooper/");
}

// Grows the list up to the asked index. For example, box 3 on an empty list creates four labels.
QLabel *StageView::letterLabel(int box)
{
    while (m_letters.size() <= box)
        m_letters.append(new QLabel(m_host));
    return m_letters.at(box);
}

// A space uses ui/space.png squeezed to 20×50. Any other letter is drawn at half its file width
// with the height kept in proportion, so a 200-pixel image is drawn 100 wide. A missing file gives
// a null picture of width 0: the box is still shown, empty, and the next letter starts at the same
// x. With x < 0 the box keeps its old position and size.
int StageView::drawLetter(QLabel *label, const QString &folder, const QString &imageName, int x)
{
    const bool space = imageName == QLatin1String(" ");
    const QPixmap source(space ? m_system + QStringLiteral("ui/space.png")
                               : folder + imageName + QStringLiteral(".png"));
    QPixmap picture;
    if (!source.isNull()) {
        if (space) {
            picture = source.scaled(20, 50, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        } else {
            // The width is truncated, so a 1-pixel source gives 0 and is left undrawn.
            const int width = static_cast<int>(source.width() * 0.5);
            if (width > 0)
                picture = source.scaledToWidth(width, Qt::SmoothTransformation);
        }
    }
    label->hide();
    if (x >= 0)
        place(label, {x, rowY, picture.width(), picture.height()});
    label->setPixmap(picture);
    label->show();
    return picture.width();
}

void StageView::showWord(const QStringList &imageNames, Font font)
{
    // The pixmaps of all old boxes are cleared first, so the boxes of a longer earlier word do not
    // keep their letters.
    hideWord(true);
    const QString folder = fontFolder(font);
    int x = rowX;
    // Each box starts where the last one ended. For example, widths 60 and 45 put the boxes at x
    // 120, 180 and 225.
    for (int box = 0; box < imageNames.size(); ++box)
        x += drawLetter(letterLabel(box), folder, imageNames.at(box), x);
}

void StageView::setLetter(int box, const QString &imageName, Font font)
{
    // Boxes that do not exist (a row not drawn yet) are skipped.
    if (box < 0 || box >= m_letters.size())
        return;
    // x = -1 redraws the picture in the box's current place without moving the letters after it.
    drawLetter(m_letters.at(box), fontFolder(font), imageName, -1);
}

// Hides the boxes but keeps their pixmaps, and restarts the layout at rowX for the appendLetter
// calls that follow.
void StageView::startWord()
{
    hideWord(false);
    m_buildX = rowX;
}

void StageView::appendLetter(int box, const QString &imageName)
{
    if (box < 0)
        return;
    // Appended letters always use the Cooper folder. A box past the end of the list creates the
    // labels up to it.
    m_buildX += drawLetter(letterLabel(box), fontFolder(Font::Cooper), imageName, m_buildX);
}

// clear = false keeps the pixmaps, so showWordAgain can bring the same row back.
void StageView::hideWord(bool clear)
{
    for (QLabel *label : qAsConst(m_letters)) {
        label->hide();
        if (clear)
            label->setPixmap(QPixmap());
    }
}

// Shows every label in the list, including those not filled by the latest word.
void StageView::showWordAgain()
{
    for (QLabel *label : qAsConst(m_letters))
        label->show();
}

void StageView::showPicture(const QString &path)
{
    const QPixmap picture(path);
    // A picture that is missing or cannot be read shows none.
    if (picture.isNull()) {
        // hidePicture also clears the label, so no earlier picture stays behind the hidden widget.
        hidePicture();
        return;
    }
    m_picture->label->setPixmap(picture);
    m_picture->label->show();
    showOnTop(m_picture);
}

void StageView::hidePicture()
{
    m_picture->label->setPixmap(QPixmap());
    m_picture->hide();
}

void StageView::playVideo(const QString &path, int speedPercent, bool mirrored)
{
    // No stop first: a new play supersedes the one on screen, and a stop of a playing
    // pipeline is what blocks.
    // Word videos are silent; the player has no audio output at all.
    m_video->setVolume(0.0);
    m_video->setAspectRatioMode(Qt::KeepAspectRatioByExpanding);
    // For example, 50 gives a rate of 0.5. VideoPlayer clamps the rate to 0.25–1.0, so 150 plays
    // at 1.0.
    m_video->setPlaybackRate(speedPercent / 100.0);
    m_video->setMirrored(mirrored);
    m_video->play(path);
    showOnTop(m_video);
}

void StageView::stopVideo()
{
    m_video->stop();
    m_video->hide();
}

// The new frames and interval are set before slotPlay starts the sequence.
void StageView::playHands(const QStringList &frames, int intervalMs)
{
    m_hands->setFrames(frames);
    m_hands->frameInterval = intervalMs;
    m_hands->show();
    m_hands->slotPlay();
    m_hands->raise();
}

void StageView::playFlus(const QStringList &frames, int intervalMs)
{
    m_flus->setFrames(frames);
    m_flus->frameInterval = intervalMs;
    m_flus->show();
    m_flus->slotPlay();
    m_flus->raise();
}

void StageView::stopSequences()
{
    m_hands->slotStop();
    m_hands->hide();
    m_flus->slotStop();
    m_flus->hide();
}

void StageView::showHandPicture(const QString &path)
{
    m_hand->setPixmap(QPixmap(path));
    showOnTop(m_hand);
}

void StageView::hideHandPicture()
{
    m_hand->hide();
}

// For example, good with variant 2 loads feedback/good2.png. The "Flus" sequence is stopped and
// hidden because it lies under the same area.
void StageView::showFeedback(bool good, int variant)
{
    m_feedback->setPixmap(QPixmap(m_system + QStringLiteral("feedback/")
                                  + (good ? QStringLiteral("good") : QStringLiteral("wrong"))
                                  + QString::number(variant) + QStringLiteral(".png")));
    m_flus->slotStop();
    m_flus->hide();
    showOnTop(m_feedback);
}

void StageView::hideFeedback()
{
    m_feedback->hide();
}

// Arrow::None clears the picture, but the label is still shown and raised.
void StageView::showArrow(Arrow arrow)
{
    QString file;
    switch (arrow) {
    case Arrow::Left:
        file = QStringLiteral("izquierda.png");
        break;
    case Arrow::Right:
        file = QStringLiteral("derecha.png");
        break;
    case Arrow::Up:
        file = QStringLiteral("arriba.png");
        break;
    case Arrow::Down:
        file = QStringLiteral("abajo.png");
        break;
    case Arrow::None:
        break;
    }
    m_orientation->setPixmap(file.isEmpty() ? QPixmap()
                                            : QPixmap(m_system + QStringLiteral("ui/") + file));
    showOnTop(m_orientation);
}

void StageView::hideArrow()
{
    m_orientation->hide();
}

void StageView::showBottomLetter(const QString &imageName)
{
    const QString path
        = m_system + QStringLiteral("inferior/") + imageName + QStringLiteral(".png");
    // When the file is missing, nothing changes: a bottom letter already shown stays on screen.
    if (!QFileInfo::exists(path))
        return;
    m_bottomLetter->label->setPixmap(QPixmap(path));
    m_bottomLetter->label->show();
    showOnTop(m_bottomLetter);
}

void StageView::hideBottomLetter()
{
    m_bottomLetter->hide();
}

// Showing one warning does not hide the others; the latest one is raised above them.
void StageView::showWarning(Warning warning)
{
    switch (warning) {
    case Warning::NoWords:
        showOnTop(m_noWords);
        break;
    case Warning::NoRepeat:
        showOnTop(m_noRepeat);
        break;
    case Warning::Offline:
        showOnTop(m_offline);
        break;
    }
}

void StageView::hideWarnings()
{
    m_noWords->hide();
    m_noRepeat->hide();
    m_offline->hide();
}

// The static warning box is modal and returns only after it is closed.
void StageView::reportNoWords()
{
    QMessageBox::warning(
        m_host, QCoreApplication::translate("MainWindow", "No hay palabras disponibles"),
        QCoreApplication::translate(
            "MainWindow",
            "La configuración actual de letras y categorías hace que la lista de palabras "
            "disponibles esté vacía. Por favor revise su selección."),
        QMessageBox::Ok, QMessageBox::NoButton);
}

void StageView::showHint()
{
    showOnTop(m_hint);
}

void StageView::hideHint()
{
    m_hint->hide();
}

void StageView::releaseButtons()
{
    emit buttonsReleased();
}

// Hides everything except the title and the story. The letter boxes keep their pixmaps, and the
// video and sequences are stopped, not only hidden.
void StageView::clear()
{
    hideBottomLetter();
    hidePicture();
    stopVideo();
    stopSequences();
    hideHandPicture();
    hideArrow();
    hideFeedback();
    hideWord(false);
    hideWarnings();
    hideHint();
}

void StageView::showStory(const QString &folder, int story, int pages)
{
    // The folder is set before loadStory, which is given only the story number and the page count.
    m_story->frameFolder = folder;
    m_story->loadStory(story, pages);
    showOnTop(m_story);
    m_story->slotInit();
}
