/*
 * Draws the program's pictures in code with QPainter and returns each as a premultiplied ARGB
 * image; the icon can also be written as SVG. Each public function makes a canvas, either
 * transparent or filled, and starts an antialiased painter on it. It then builds the picture from
 * shared pieces: card for a rounded frame with a gradient, drawFittedText for text shrunk until it
 * fits, and small scene parts such as a hand, sun, tree, house or animal. Colours tied to a text
 * come from a hash of that string, so the same word or letter always gets the same colour.
 */
#include "mediapainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSvgGenerator>
#include <QtMath>

namespace MediaPainter {

namespace {

// Every piece of text here uses this font family; fontOf only changes its size and weight.
const QString family = QStringLiteral("DejaVu Sans");
// Dark blue used as the default colour for text, outlines and borders.
const QColor ink(28, 40, 90);

// The pixel size is rounded and kept at 6 or more, so tiny or zero requests still give a usable
// font.
QFont fontOf(qreal pixels, bool bold = true)
{
    QFont font(family);
    font.setPixelSize(qMax(6, qRound(pixels)));
    font.setBold(bold);
    return font;
}

// Premultiplied ARGB keeps transparency for compositing. With the default fill the canvas starts
// fully transparent.
QImage canvas(const QSize &size, const QColor &fill = Qt::transparent)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

// Antialiasing is turned on for both shapes and text on every canvas before anything is drawn.
void begin(QPainter &painter, QImage &image)
{
    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
}

// A colour of its own for every text, so that neighbouring cards differ.
QColor colorFor(const QString &text, int saturation = 150, int value = 235)
{
    uint hash = 0;
    for (const QChar c : text)
        hash = hash * 31 + c.unicode();
    return QColor::fromHsv(int(hash % 360), saturation, value);
}

// The gradient runs from a lighter shade at the top to the fill at the bottom. The rect is inset
// by half the border width because the pen stroke is centred on the edge. A border of 4 insets 2
// on every side, so the stroke stays inside rect.
void card(QPainter &painter, const QRectF &rect, const QColor &fill, const QColor &border,
          qreal radius, qreal borderWidth = 3)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, fill.lighter(125));
    gradient.setColorAt(1, fill);
    painter.setPen(QPen(border, borderWidth));
    painter.setBrush(gradient);
    const qreal inset = borderWidth / 2;
    painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), radius, radius);
}

// fingersUp is a bit mask: bits 0 to 3 are the four fingers and bit 4 (16) is the thumb. 0x1f
// raises all five, and 0x7 raises the first three fingers with the thumb down. The palm takes the
// middle 60% of the width and the lower part of the height.
void drawHandShape(QPainter &painter, const QRectF &rect, uint fingersUp, const QColor &skin)
{
    painter.save();
    painter.setPen(QPen(skin.darker(150), 3));
    painter.setBrush(skin);
    const qreal w = rect.width();
    const qreal h = rect.height();
    const QRectF palm(rect.left() + w * 0.2, rect.top() + h * 0.42, w * 0.6, h * 0.5);
    // Finger i starts fingerWidth * (0.2 + 1.05 * i) from the palm's left edge, so the four
    // fingers span about 4.35 finger widths, just inside the palm's 4.4.
    const qreal fingerWidth = palm.width() / 4.4;
    for (int i = 0; i < 4; ++i) {
        const bool up = fingersUp & (1u << i);
        const qreal length = up ? h * 0.42 : h * 0.16;
        const QRectF finger(palm.left() + fingerWidth * (0.2 + i * 1.05),
                            palm.top() - length + fingerWidth / 2, fingerWidth, length + 10);
        painter.drawRoundedRect(finger, fingerWidth / 2, fingerWidth / 2);
    }
    // The thumb leans out to the side when it is up.
    painter.save();
    // The thumb is turned about a point on the palm's left edge: by -55 degrees when raised and
    // -15 when lowered. The inner save and restore keep that rotation away from the palm drawn
    // next.
    const bool thumbUp = fingersUp & 16u;
    painter.translate(palm.left() + 6, palm.top() + palm.height() * 0.45);
    painter.rotate(thumbUp ? -55 : -15);
    painter.drawRoundedRect(QRectF(-fingerWidth * 0.5, -h * 0.28, fingerWidth * 1.05, h * 0.32),
                            fingerWidth / 2, fingerWidth / 2);
    painter.restore();
    // The palm is drawn last so that it covers the bases of the fingers and the thumb.
    painter.drawRoundedRect(palm, palm.width() * 0.25, palm.width() * 0.25);
    painter.restore();
}

void drawSun(QPainter &painter, const QPointF &center, qreal radius, const QColor &color)
{
    painter.save();
    painter.setPen(QPen(color.darker(115), radius * 0.15, Qt::SolidLine, Qt::RoundCap));
    // Twelve rays, π/6 (30 degrees) apart, run from 1.25 to 1.6 times the radius, leaving a gap
    // around the disc.
    for (int i = 0; i < 12; ++i) {
        const qreal a = i * M_PI / 6;
        painter.drawLine(center + QPointF(qCos(a), qSin(a)) * radius * 1.25,
                         center + QPointF(qCos(a), qSin(a)) * radius * 1.6);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(center, radius, radius);
    painter.restore();
}

// The trunk fills the lower half, centred and 16% of the width wide. The crown covers the top 65%,
// with a lighter patch drawn over its upper left.
void drawTree(QPainter &painter, const QRectF &r)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(120, 75, 40));
    painter.drawRect(QRectF(r.center().x() - r.width() * 0.08, r.top() + r.height() * 0.5,
                            r.width() * 0.16, r.height() * 0.5));
    painter.setBrush(QColor(60, 160, 70));
    painter.drawEllipse(QRectF(r.left(), r.top(), r.width(), r.height() * 0.65));
    painter.setBrush(QColor(90, 190, 90));
    painter.drawEllipse(QRectF(r.left() + r.width() * 0.2, r.top() + r.height() * 0.05,
                               r.width() * 0.45, r.height() * 0.35));
    painter.restore();
}

void drawHouse(QPainter &painter, const QRectF &r, const QColor &wall)
{
    painter.save();
    painter.setPen(QPen(QColor(90, 50, 30), 3));
    painter.setBrush(wall);
    // The walls take the lower 55% and 80% of the width. The roof triangle spans the full width
    // from the walls' top up to r.top. The door is centred at the bottom, 24% wide and 55% tall,
    // and the window sits at the upper left.
    const QRectF body(r.left() + r.width() * 0.1, r.top() + r.height() * 0.45, r.width() * 0.8,
                      r.height() * 0.55);
    painter.drawRect(body);
    QPolygonF roof;
    roof << QPointF(r.left(), body.top()) << QPointF(r.center().x(), r.top())
         << QPointF(r.right(), body.top());
    painter.setBrush(QColor(200, 60, 50));
    painter.drawPolygon(roof);
    painter.setBrush(QColor(130, 80, 40));
    painter.drawRect(QRectF(body.center().x() - body.width() * 0.12,
                            body.bottom() - body.height() * 0.55, body.width() * 0.24,
                            body.height() * 0.55));
    painter.setBrush(QColor(170, 220, 255));
    painter.drawRect(QRectF(body.left() + body.width() * 0.08, body.top() + body.height() * 0.2,
                            body.width() * 0.2, body.height() * 0.25));
    painter.restore();
}

// A round friendly animal: body, head, ears, eyes.
void drawAnimal(QPainter &painter, const QRectF &r, const QColor &fur, bool longEars = false)
{
    painter.save();
    painter.setPen(QPen(fur.darker(160), 3));
    painter.setBrush(fur);
    // The body fills the left three quarters of the lower half. The head is a circle 0.45 of the
    // width wide, sitting to the right and above.
    painter.drawEllipse(
        QRectF(r.left(), r.top() + r.height() * 0.45, r.width() * 0.75, r.height() * 0.5));
    const QRectF head(r.left() + r.width() * 0.5, r.top() + r.height() * 0.15, r.width() * 0.45,
                      r.width() * 0.45);
    // Long ears are 0.9 of the head's height and normal ones 0.35. Both are drawn before the head,
    // so the head covers their lower ends.
    const qreal earHeight = longEars ? head.height() * 0.9 : head.height() * 0.35;
    painter.drawEllipse(QRectF(head.left() + head.width() * 0.1, head.top() - earHeight * 0.6,
                               head.width() * 0.28, earHeight));
    painter.drawEllipse(QRectF(head.right() - head.width() * 0.38, head.top() - earHeight * 0.6,
                               head.width() * 0.28, earHeight));
    painter.drawEllipse(head);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    const qreal eye = head.width() * 0.1;
    painter.drawEllipse(QPointF(head.left() + head.width() * 0.35, head.center().y()), eye, eye);
    painter.drawEllipse(QPointF(head.left() + head.width() * 0.7, head.center().y()), eye, eye);
    painter.restore();
}

} // namespace

// Text is drawn at the largest size, from maxPixels downward, whose wrapped bounding box fits rect
// with half a pixel to spare. Each try is 8% smaller: for 40 the sizes are 40, 36.8, 33.9 and so
// on. The loop stops once the size would be 6 or less, and the last font tried is used even if it
// still does not fit.
void drawFittedText(QPainter &painter, const QRectF &rect, const QString &text, int maxPixels,
                    const QColor &color, int flags, bool bold)
{
    // flags 0 means the text is centred and wrapped at word breaks.
    if (flags == 0)
        flags = Qt::AlignCenter | Qt::TextWordWrap;
    qreal pixels = maxPixels;
    QFont font = fontOf(pixels, bold);
    for (; pixels > 6; pixels *= 0.92) {
        font = fontOf(pixels, bold);
        const QRectF needed = QFontMetricsF(font).boundingRect(rect, flags, text);
        if (needed.width() <= rect.width() + 0.5 && needed.height() <= rect.height() + 0.5)
            break;
    }
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect, flags, text);
    painter.restore();
}

// The category is compared in upper case, so any mix of cases matches. Names that are not listed
// get the striped ball. The grey pen set here outlines the branches that do not set their own; the
// scene helpers save and restore their own pens.
void drawCategoryShape(QPainter &painter, const QRectF &r, const QString &category)
{
    painter.save();
    painter.setPen(QPen(QColor(60, 60, 60), 3));
    const QString c = category.toUpper();
    if (c == "ANIMALES") {
        drawAnimal(painter, r.adjusted(0, r.height() * 0.1, 0, 0), QColor(230, 170, 90));
    } else if (c == "COMIDA") {
        painter.setBrush(QColor(220, 40, 40));
        painter.drawEllipse(r.adjusted(r.width() * 0.1, r.height() * 0.2, -r.width() * 0.1, 0));
        painter.setBrush(QColor(60, 160, 60));
        painter.drawEllipse(QRectF(r.center().x(), r.top(), r.width() * 0.3, r.height() * 0.18));
    } else if (c == "CASA") {
        drawHouse(painter, r, QColor(250, 230, 170));
    } else if (c == "TRANSPORTE") {
        painter.setBrush(QColor(40, 120, 220));
        painter.drawRoundedRect(
            QRectF(r.left(), r.top() + r.height() * 0.4, r.width(), r.height() * 0.35), 10, 10);
        painter.drawRoundedRect(QRectF(r.left() + r.width() * 0.2, r.top() + r.height() * 0.15,
                                       r.width() * 0.55, r.height() * 0.3),
                                10, 10);
        painter.setBrush(QColor(40, 40, 40));
        const qreal wheel = r.width() * 0.12;
        painter.drawEllipse(QPointF(r.left() + r.width() * 0.25, r.top() + r.height() * 0.78),
                            wheel, wheel);
        painter.drawEllipse(QPointF(r.left() + r.width() * 0.75, r.top() + r.height() * 0.78),
                            wheel, wheel);
    } else if (c == "NATURALEZA") {
        drawTree(painter, r.adjusted(r.width() * 0.25, r.height() * 0.2, 0, 0));
        drawSun(painter, r.topLeft() + QPointF(r.width() * 0.2, r.height() * 0.2), r.width() * 0.12,
                QColor(255, 200, 0));
    } else if (c == "CUERPO") {
        drawHandShape(painter, r, 0x1f, QColor(245, 200, 160));
    } else if (c == "ROPA") {
        QPolygonF shirt;
        const qreal w = r.width(), h = r.height();
        // Shirt corners are given as fractions of r and mapped into r by the loop below.
        shirt << QPointF(0.3, 0.1) << QPointF(0.42, 0.15) << QPointF(0.58, 0.15)
              << QPointF(0.7, 0.1) << QPointF(0.95, 0.3) << QPointF(0.85, 0.45)
              << QPointF(0.75, 0.38) << QPointF(0.75, 0.95) << QPointF(0.25, 0.95)
              << QPointF(0.25, 0.38) << QPointF(0.15, 0.45) << QPointF(0.05, 0.3);
        for (QPointF &p : shirt)
            p = QPointF(r.left() + p.x() * w, r.top() + p.y() * h);
        painter.setBrush(QColor(240, 120, 180));
        painter.drawPolygon(shirt);
    } else if (c == "FAMILIA") {
        // Two figures stand on r.bottom, at 30% and 70% of the width. The second is scaled to 70%,
        // and each head sits above its body.
        for (int i = 0; i < 2; ++i) {
            const qreal scale = i == 0 ? 1.0 : 0.7;
            const qreal x = r.left() + r.width() * (0.3 + 0.4 * i);
            const qreal bottom = r.bottom();
            const qreal height = r.height() * scale;
            painter.setBrush(i == 0 ? QColor(90, 150, 230) : QColor(250, 170, 60));
            painter.drawRoundedRect(QRectF(x - r.width() * 0.12 * scale, bottom - height * 0.62,
                                           r.width() * 0.24 * scale, height * 0.62),
                                    8, 8);
            painter.setBrush(QColor(245, 205, 165));
            painter.drawEllipse(QPointF(x, bottom - height * 0.78), height * 0.15, height * 0.15);
        }
    } else {
        // A ball with stripes (toys and anything without a drawing of its own).
        const QRectF ball = r.adjusted(r.width() * 0.05, r.height() * 0.05, -r.width() * 0.05,
                                       -r.height() * 0.05);
        painter.setBrush(QColor(255, 210, 40));
        painter.drawEllipse(ball);
        painter.setBrush(QColor(230, 60, 60));
        // Chord angles are in sixteenths of a degree, so the two stripes cover 30 to 150 degrees
        // and 210 to 330 degrees.
        painter.drawChord(ball, 30 * 16, 120 * 16);
        painter.setBrush(QColor(60, 120, 230));
        painter.drawChord(ball, 210 * 16, 120 * 16);
    }
    painter.restore();
}

// The corner radius is 20% of the shorter side. On rollover the fill is lighter, the border is
// yellow and 4 wide, and the text is ink. Otherwise the border is a darker shade 2 wide and the
// text is white. For a 200 by 50 button the radius is 10, the margin 4 and the text at most 30
// pixels.
QImage button(const QSize &size, const QString &text, const QColor &base, bool rollover)
{
    QImage image = canvas(size);
    QPainter painter;
    begin(painter, image);
    const QRectF rect(QPointF(0, 0), QSizeF(size));
    const qreal radius = qMin(size.width(), size.height()) * 0.2;
    card(painter, rect, rollover ? base.lighter(130) : base,
         rollover ? QColor(255, 200, 0) : base.darker(150), radius, rollover ? 4 : 2);
    // The File menu entries are only about 20 pixels high: plain letters read better there.
    const bool small = size.height() < 30;
    // Buttons under 30 pixels high get a 1-pixel margin and non-bold text up to 70% of the height.
    // Taller ones get a margin of 8% of the shorter side and bold text up to 60%.
    const qreal margin = small ? 1.0 : qMin(size.width(), size.height()) * 0.08;
    drawFittedText(painter, rect.adjusted(margin + 1, margin, -margin - 1, -margin), text,
                   int(size.height() * (small ? 0.7 : 0.6)), rollover ? ink : Qt::white, 0, !small);
    return image;
}

// Only a translucent rounded shape in the base colour, with alpha 90 of 255 and no border.
QImage placeholder(const QSize &size, const QColor &base)
{
    QImage image = canvas(size);
    QPainter painter;
    begin(painter, image);
    QColor fill = base;
    fill.setAlpha(90);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), 12, 12);
    return image;
}

QImage letter(LetterStyle style, const QString &glyph)
{
    const int height = 160;
    // Glyphs of more than one character get a 180-pixel-wide card instead of 120, with the same
    // 160-pixel height.
    const int width = glyph.size() > 1 ? 180 : 120;
    QImage image = canvas(QSize(width, height));
    QPainter painter;
    begin(painter, image);
    const QRectF rect(4, 4, width - 8, height - 8);
    // The blank style returns early: a white card with a dotted line for writing on and no glyph.
    if (style == LetterStyle::Blank) {
        painter.setPen(QPen(ink, 5));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(rect, 14, 14);
        painter.setPen(QPen(QColor(170, 180, 210), 5, Qt::DotLine, Qt::RoundCap));
        painter.drawLine(QPointF(rect.left() + 16, rect.bottom() - 24),
                         QPointF(rect.right() - 16, rect.bottom() - 24));
        return image;
    }
    QColor color = ink;
    // The highlighted style is a yellow card with a thick red border and a red glyph. Every other
    // style is a translucent white card with an ink glyph.
    if (style == LetterStyle::Highlighted) {
        card(painter, rect, QColor(255, 215, 40), QColor(220, 50, 40), 14, 6);
        color = QColor(200, 20, 20);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 200));
        painter.drawRoundedRect(rect, 14, 14);
    }
    drawFittedText(painter, rect.adjusted(4, 4, -4, -4), glyph, 120, color, Qt::AlignCenter);
    return image;
}

// A fixed 261 by 215 card filled with a pale colour from the glyph's hash, so each letter keeps
// the same tint.
QImage bottomLetter(const QString &glyph)
{
    const QSize size(261, 215);
    QImage image = canvas(size);
    QPainter painter;
    begin(painter, image);
    const QRectF rect(QPointF(0, 0), QSizeF(size));
    card(painter, rect, colorFor(glyph, 90, 250), ink, 24, 4);
    drawFittedText(painter, rect.adjusted(12, 12, -12, -12), glyph, 170, ink, Qt::AlignCenter);
    return image;
}

QImage hand(const QString &glyph, bool upperCase)
{
    const QSize size(282, 297);
    QImage image = canvas(size);
    QPainter painter;
    begin(painter, image);
    card(painter, QRectF(0, 0, size.width(), size.height()), QColor(215, 235, 255),
         QColor(90, 130, 200), 20, 4);
    // Each letter gets its own finger pattern so that the sequence visibly changes.
    uint hash = 7;
    for (const QChar c : glyph.toLower())
        hash = hash * 131 + c.unicode();
    // Adding 1 to hash % 31 gives a mask from 1 to 31, so at least one finger or the thumb is
    // always up. For "a": 7 * 131 + 97 = 1014, 1014 % 31 = 22, plus 1 gives 23, which raises the
    // thumb and the first three fingers.
    uint fingers = (hash % 31) + 1;
    // A blank glyph gets mask 0, all fingers down, and shows the ␣ sign instead of itself.
    if (glyph.trimmed().isEmpty())
        fingers = 0;
    drawHandShape(painter, QRectF(20, 40, 170, 240), fingers, QColor(245, 200, 160));
    const QString shown
        = glyph.trimmed().isEmpty() ? QStringLiteral("␣") : (upperCase ? glyph.toUpper() : glyph);
    drawFittedText(painter, QRectF(170, 20, 100, 110), shown, 90, QColor(200, 40, 40));
    drawFittedText(painter, QRectF(10, 6, 170, 30), QStringLiteral("Seña"), 24, ink);
    return image;
}

// The letter sits on a disc coloured from its own hash, with lips drawn below it. A blank glyph
// shows ␣ as in hand().
QImage flus(const QString &glyph)
{
    const QSize size(207, 242);
    QImage image = canvas(size);
    QPainter painter;
    begin(painter, image);
    card(painter, QRectF(0, 0, size.width(), size.height()), QColor(255, 235, 200),
         QColor(230, 130, 40), 20, 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colorFor(glyph, 120, 250));
    painter.drawEllipse(QRectF(28, 30, 150, 150));
    const QString shown = glyph.trimmed().isEmpty() ? QStringLiteral("␣") : glyph;
    drawFittedText(painter, QRectF(40, 45, 126, 120), shown, 110, ink);
    // Lips below the letter.
    painter.setPen(QPen(QColor(170, 40, 60), 3));
    painter.setBrush(QColor(220, 80, 100));
    painter.drawEllipse(QRectF(68, 192, 70, 32));
    painter.setPen(QPen(QColor(120, 20, 40), 3));
    painter.drawLine(QPointF(72, 208), QPointF(134, 208));
    return image;
}

QImage wordPicture(const QString &word, const QString &category)
{
    const QSize size(351, 211);
    QImage image = canvas(size);
    QPainter painter;
    begin(painter, image);
    // Fill, border and caption all take their hue from the word but use different saturation and
    // value, so each word's card differs while its parts match.
    card(painter, QRectF(0, 0, size.width(), size.height()), colorFor(word, 70, 250),
         colorFor(word, 160, 170), 22, 4);
    // No word in the picture: the activities ask how it begins while showing it.
    drawCategoryShape(painter, QRectF(95, 12, 160, 160), category);
    // The caption is the category in lower case, drawn across the strip below the shape.
    drawFittedText(painter, QRectF(16, 176, 320, 28), category.toLower(), 20,
                   colorFor(word, 160, 120), Qt::AlignCenter);
    return image;
}

namespace {

// Drawn on a 256 by 256 grid. Up to 32 pixels the hand would be a smudge: the letter alone
// fills the card, with a border thick enough to show.
void paintAppIcon(QPainter &painter, bool small)
{
    // In the small design the border is 20 grid units thick, which still gives 2.5 pixels at 32
    // pixels. The glyph's path is scaled so its larger side is 170 units.
    if (small) {
        card(painter, QRectF(8, 8, 240, 240), QColor(60, 120, 210), QColor(30, 60, 130), 44, 20);
        // The glyph itself, not its line box, fills the card.
        QPainterPath glyph;
        glyph.addText(0, 0, fontOf(200, true), QStringLiteral("a"));
        const QRectF box = glyph.boundingRect();
        // The scale comes from the glyph's actual outline, not the font's line box, so the letter
        // itself fills the card whatever the font's ascent.
        const qreal scale = 170 / qMax(box.width(), box.height());
        painter.save();
        painter.translate(128, 128);
        painter.scale(scale, scale);
        // Read from the last call back: the box centre moves to the origin, is scaled, then moves
        // to (128, 128), the card's centre.
        painter.translate(-box.center());
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawPath(glyph);
        painter.restore();
        return;
    }
    card(painter, QRectF(8, 8, 240, 240), QColor(60, 120, 210), QColor(30, 60, 130), 44, 8);
    drawFittedText(painter, QRectF(24, 20, 150, 150), QStringLiteral("a"), 150, Qt::white);
    drawHandShape(painter, QRectF(110, 96, 130, 140), 0x7u, QColor(245, 200, 160));
}

} // namespace

// Draws on the 256 grid scaled to the requested size; sizes of 32 and below get the plain letter
// design. For 16 the scale is 1/16.
QImage appIcon(int size)
{
    QImage image = canvas(QSize(size, size));
    QPainter painter;
    begin(painter, image);
    painter.scale(size / 256.0, size / 256.0);
    paintAppIcon(painter, size <= 32);
    return image;
}

// The SVG always uses the full design on a 256 by 256 view box. It returns false when the painter
// cannot start on the file or cannot finish it.
bool writeAppIconSvg(const QString &path)
{
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(QSize(256, 256));
    svg.setViewBox(QRect(0, 0, 256, 256));
    svg.setTitle(QStringLiteral("Quelvanto"));
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    paintAppIcon(painter, false);
    return painter.end();
}

QImage title(const QSize &size, const QString &text, int cardHeight)
{
    QImage image = canvas(size);
    QPainter painter;
    begin(painter, image);
    // A card height of 0 or less uses the whole image. A larger one is capped at the image height,
    // and any area below the card stays transparent.
    const int height = cardHeight > 0 ? qMin(cardHeight, size.height()) : size.height();
    const QRectF rect(0, 0, size.width(), height);
    card(painter, rect, QColor(255, 250, 225), QColor(240, 150, 40), 26, 5);
    drawFittedText(painter, rect.adjusted(18, 12, -18, -12), text, 44, QColor(200, 70, 30));
    return image;
}

// The face is green and smiling for good, orange and frowning for wrong. Variants count from 1,
// and (variant - 1) % 3 picks the text, so variant 4 reuses the first one.
QImage feedback(bool good, int variant)
{
    static const QStringList goodTexts = {"¡Muy bien!", "¡Excelente!", "¡Bravo!"};
    static const QStringList wrongTexts = {"Intenta otra vez", "¡Casi!", "Prueba de nuevo"};
    const QSize size(207, 250);
    QImage image = canvas(size);
    QPainter painter;
    begin(painter, image);
    const QColor face = good ? QColor(110, 200, 90) : QColor(250, 150, 60);
    card(painter, QRectF(0, 0, size.width(), size.height()), QColor(255, 255, 255),
         face.darker(130), 24, 5);
    const QRectF head(33, 20, 140, 140);
    painter.setPen(QPen(face.darker(150), 4));
    painter.setBrush(face);
    painter.drawEllipse(head);
    painter.setBrush(Qt::black);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(78, 72), 10, 12);
    painter.drawEllipse(QPointF(128, 72), 10, 12);
    painter.setPen(QPen(Qt::black, 7, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // Arc angles are in sixteenths of a degree: the smile starts at 200 degrees and spans 140, the
    // frown starts at 30 and spans 120.
    if (good)
        painter.drawArc(QRectF(63, 70, 80, 60), 200 * 16, 140 * 16);
    else
        painter.drawArc(QRectF(68, 112, 70, 40), 30 * 16, 120 * 16);
    const QStringList &texts = good ? goodTexts : wrongTexts;
    drawFittedText(painter, QRectF(10, 168, 187, 72), texts.at((variant - 1) % 3), 34,
                   face.darker(170));
    return image;
}

QImage arrow(const QSize &size, Direction direction, const QColor &color, bool rollover)
{
    QImage image = canvas(size);
    QPainter painter;
    begin(painter, image);
    // Drawn pointing right in a unit square, then turned.
    painter.translate(size.width() / 2.0, size.height() / 2.0);
    // Up and Down swap width and height because the 90 or 270 degree turn exchanges the axes, so
    // after turning the arrow still fills the image.
    qreal w = size.width(), h = size.height();
    if (direction == Direction::Up || direction == Direction::Down)
        std::swap(w, h);
    // With y pointing down, 90 degrees turns a right arrow to point down, 180 to the left and 270
    // up.
    const int angle = direction == Direction::Right ? 0
        : direction == Direction::Down              ? 90
        : direction == Direction::Left              ? 180
                                                    : 270;
    painter.rotate(angle);
    QPolygonF shape;
    shape << QPointF(-0.45, -0.18) << QPointF(0.05, -0.18) << QPointF(0.05, -0.42)
          << QPointF(0.47, 0) << QPointF(0.05, 0.42) << QPointF(0.05, 0.18) << QPointF(-0.45, 0.18);
    // w is the arrow's length along its own direction after the swap, so a short arrow of either
    // orientation becomes a plain triangle.
    if (w < 40) // the small page arrows are a plain triangle
        shape = QPolygonF() << QPointF(-0.4, -0.45) << QPointF(0.45, 0) << QPointF(-0.4, 0.45);
    // Unit coordinates are scaled by the arrow's length and breadth; the painter's translate and
    // rotate then place it.
    for (QPointF &p : shape)
        p = QPointF(p.x() * w, p.y() * h);
    painter.setPen(QPen(color.darker(160), 2));
    painter.setBrush(rollover ? color.lighter(140) : color);
    painter.drawPolygon(shape);
    return image;
}

QImage space()
{
    // A 20 by 50 transparent tile with a short light stroke near the bottom.
    QImage image = canvas(QSize(20, 50));
    QPainter painter;
    begin(painter, image);
    painter.setPen(QPen(QColor(255, 255, 255, 160), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(3, 45), QPointF(17, 45));
    return image;
}

QImage background(bool reading)
{
    const QSize size(1024, 741);
    QImage image = canvas(size);
    QPainter painter;
    begin(painter, image);
    QLinearGradient sky(0, 0, 0, size.height());
    // reading picks a warm palette; the other case is sky blue fading to green.
    sky.setColorAt(0, reading ? QColor(255, 200, 120) : QColor(120, 190, 245));
    sky.setColorAt(0.55, reading ? QColor(255, 235, 180) : QColor(200, 235, 255));
    sky.setColorAt(1, reading ? QColor(250, 210, 150) : QColor(170, 225, 160));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    // The 14 bubbles come from fixed arithmetic, so every call draws the same picture. Bubble 1
    // without reading has hue 227, radius 57 and centre (173, 377).
    for (int i = 0; i < 14; ++i) {
        QColor bubble = QColor::fromHsv((i * 47 + (reading ? 20 : 180)) % 360, 90, 255, 70);
        painter.setBrush(bubble);
        const qreal r = 20 + (i * 37) % 60;
        painter.drawEllipse(QPointF((i * 173) % 1024, 280 + (i * 97) % 440), r, r);
    }
    // A soft stage behind the activities.
    painter.setBrush(QColor(255, 255, 255, 110));
    painter.drawRoundedRect(QRectF(60, 270, 904, 450), 30, 30);
    return image;
}

QImage warning(const QString &text)
{
    const QSize size(542, 131);
    QImage image = canvas(size);
    QPainter painter;
    begin(painter, image);
    // A yellow card with a red round badge holding "!" on the left and the message fitted into the
    // space to its right.
    card(painter, QRectF(0, 0, size.width(), size.height()), QColor(255, 240, 120),
         QColor(210, 60, 40), 20, 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(210, 60, 40));
    painter.drawEllipse(QPointF(70, 65), 42, 42);
    drawFittedText(painter, QRectF(40, 25, 60, 80), QStringLiteral("!"), 70, Qt::white);
    drawFittedText(painter, QRectF(125, 12, 405, 107), text, 40, QColor(120, 30, 20));
    return image;
}

QImage storyPage(int story, int page, int pageCount, const QString &text)
{
    const QSize size(884, 556);
    QImage image = canvas(size);
    QPainter painter;
    begin(painter, image);
    // Story 1 is the night scene with a moon, story 3 has rain and the others have a sun. Story 2
    // adds a house, and story 5 has sandy ground instead of grass.
    const bool night = story == 1;
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, night ? QColor(20, 30, 90) : QColor::fromHsv(190 + story * 8, 110, 245));
    sky.setColorAt(0.7, night ? QColor(70, 80, 150) : QColor(225, 245, 255));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(story == 5 ? QColor(220, 190, 100) : QColor(110, 190, 90));
    painter.drawEllipse(QRectF(-200, 330, 1284, 400));

    // The scene moves a little from page to page.
    const qreal step = pageCount > 1 ? qreal(page - 1) / (pageCount - 1) : 0;
    if (night) {
        painter.setBrush(QColor(250, 245, 200));
        painter.drawEllipse(QPointF(700 - 150 * step, 100), 55, 55);
        painter.setBrush(QColor(20, 30, 90));
        // A disc in the sky colour, drawn over the pale one and slightly offset, leaves a crescent
        // moon.
        painter.drawEllipse(QPointF(725 - 150 * step, 85), 50, 50);
    } else if (story == 3) {
        painter.setPen(QPen(QColor(70, 120, 220), 4, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 40; ++i) {
            // The rain streak positions shift with the page number, so the rain changes between
            // pages.
            const qreal x = (i * 97 + page * 31) % 884, y = (i * 53 + page * 17) % 300;
            painter.drawLine(QPointF(x, y), QPointF(x - 6, y + 18));
        }
        painter.setPen(Qt::NoPen);
    } else {
        drawSun(painter, QPointF(120 + 600 * step, 90), 45, QColor(255, 210, 40));
    }
    drawTree(painter, QRectF(640, 170, 190, 230));
    if (story == 2)
        drawHouse(painter, QRectF(80, 190, 200, 180), QColor(200, 150, 90));
    const QColor furs[] = {QColor(250, 160, 60), QColor(150, 100, 60), QColor(250, 250, 250),
                           QColor(120, 170, 80), QColor(230, 180, 80)};
    // Fur colours repeat every five stories. Story 4 gets long ears, and stories from 4 upward add
    // a second, smaller animal moving the other way.
    drawAnimal(painter, QRectF(300 + 200 * step, 230, 160, 150), furs[(story - 1) % 5], story == 4);
    if (story >= 4)
        drawAnimal(painter, QRectF(520 - 120 * step, 300, 90, 80),
                   story == 4 ? QColor(110, 150, 70) : QColor(170, 170, 180), story == 4);

    const QRectF box(40, 400, 804, 130);
    card(painter, box, QColor(255, 255, 255, 235), QColor(240, 150, 40), 20, 4);
    // The first page's text starts at 54 pixels and later pages at 40. A "page / count" badge goes
    // at the top right.
    drawFittedText(painter, box.adjusted(20, 10, -20, -10), text, page == 1 ? 54 : 40, ink);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 220));
    painter.drawRoundedRect(QRectF(770, 20, 94, 44), 12, 12);
    drawFittedText(painter, QRectF(770, 20, 94, 44),
                   QStringLiteral("%1 / %2").arg(page).arg(pageCount), 28, ink);
    return image;
}

QImage credits()
{
    const QSize size(1024, 768);
    QImage image = canvas(size);
    QPainter painter;
    begin(painter, image);
    // A radial glow from pale near the upper centre to blue at the edges, behind the name, the
    // heading, the text and five coloured suns.
    QRadialGradient glow(512, 300, 700);
    glow.setColorAt(0, QColor(255, 250, 220));
    glow.setColorAt(1, QColor(120, 180, 240));
    painter.fillRect(image.rect(), glow);
    drawFittedText(painter, QRectF(100, 60, 824, 130), QStringLiteral("Quelvanto"), 110,
                   QColor(200, 70, 30));
    drawFittedText(painter, QRectF(100, 200, 824, 60), QStringLiteral("Créditos"), 48, ink);
    drawFittedText(painter, QRectF(140, 290, 744, 300),
                   QStringLiteral("Un programa para aprender a leer y escribir en español.\n\n"
                                  "Dibujos, letras, cuentos y videos de demostración\n"
                                  "generados por el propio programa."),
                   34, ink);
    for (int i = 0; i < 5; ++i)
        drawSun(painter, QPointF(160 + i * 176, 640), 22, QColor::fromHsv(i * 60, 160, 250));
    return image;
}

QImage signFrame(const QSize &size, const QString &word, int frame, int frameCount)
{
    QImage image = canvas(size, colorFor(word, 60, 250));
    QPainter painter;
    begin(painter, image);
    // t runs from 0 on the first frame to 1 on the last. A single frame stays at 0.
    const qreal t = frameCount > 1 ? qreal(frame) / (frameCount - 1) : 0;
    drawFittedText(painter, QRectF(10, 8, size.width() - 20, size.height() * 0.25), word,
                   int(size.height() * 0.2), ink);
    // A hand waving along an arc: the "sign".
    const qreal a = M_PI * (0.15 + 0.7 * t);
    const QPointF center(size.width() / 2.0 - qCos(a) * size.width() * 0.3,
                         size.height() * 0.95 - qSin(a) * size.height() * 0.55);
    const qreal handSize = size.height() * 0.4;
    drawHandShape(painter,
                  QRectF(center.x() - handSize / 2, center.y() - handSize / 2, handSize, handSize),
                  0x1f, QColor(245, 200, 160));
    drawFittedText(painter, QRectF(10, size.height() * 0.85, 120, size.height() * 0.13),
                   QStringLiteral("Seña"), int(size.height() * 0.09), ink,
                   Qt::AlignLeft | Qt::AlignVCenter);
    return image;
}

QImage lipsFrame(const QSize &size, const QString &word, int frame, int frameCount)
{
    QImage image = canvas(size, QColor(250, 235, 215));
    QPainter painter;
    begin(painter, image);
    drawFittedText(painter, QRectF(10, 8, size.width() - 20, size.height() * 0.22), word,
                   int(size.height() * 0.18), ink);
    const QRectF face(size.width() * 0.25, size.height() * 0.28, size.width() * 0.5,
                      size.height() * 0.68);
    painter.setPen(QPen(QColor(200, 140, 100), 3));
    painter.setBrush(QColor(245, 205, 165));
    painter.drawEllipse(face);
    painter.setBrush(Qt::black);
    painter.setPen(Qt::NoPen);
    const qreal eye = face.width() * 0.06;
    painter.drawEllipse(
        QPointF(face.left() + face.width() * 0.33, face.top() + face.height() * 0.35), eye, eye);
    painter.drawEllipse(
        QPointF(face.left() + face.width() * 0.67, face.top() + face.height() * 0.35), eye, eye);
    // The mouth opens and closes as if saying the word.
    const qreal open = qAbs(qSin(frame * M_PI * 5 / qMax(1, frameCount)));
    const QPointF mouth(face.center().x(), face.top() + face.height() * 0.72);
    painter.setPen(QPen(QColor(150, 30, 50), 3));
    painter.setBrush(QColor(120, 20, 40));
    // The mouth's half-height runs from 3 pixels when closed to 3 plus 12% of the face height when
    // fully open.
    painter.drawEllipse(mouth, face.width() * 0.22, 3 + face.height() * 0.12 * open);
    drawFittedText(painter, QRectF(10, size.height() * 0.85, 120, size.height() * 0.13),
                   QStringLiteral("Labios"), int(size.height() * 0.09), ink,
                   Qt::AlignLeft | Qt::AlignVCenter);
    return image;
}

QImage splashFrame(const QSize &size, bool program, int frame, int frameCount)
{
    // t runs from 0 to 1 over the frames, and 0 when there is a single frame.
    const qreal t = frameCount > 1 ? qreal(frame) / (frameCount - 1) : 0;
    QImage image = canvas(size, program ? QColor(255, 245, 220) : QColor(30, 60, 120));
    QPainter painter;
    begin(painter, image);
    const QRectF rect(QPointF(0, 0), QSizeF(size));
    if (program) {
        const QString name = QStringLiteral("Quelvanto");
        // The name's letters share the width in name.size() + 1 cells, leaving half a cell at each
        // side.
        const qreal cell = size.width() / (name.size() + 1.0);
        for (int i = 0; i < name.size(); ++i) {
            // Each letter bounces three times over the clip (t * 3 cycles of |sin|). Its phase is
            // 0.15 later than the letter before, so a wave runs across the name.
            const qreal bounce = qAbs(qSin((t * 3 + i * 0.15) * M_PI)) * size.height() * 0.12;
            const QRectF box(cell * (i + 0.5), size.height() * 0.35 - bounce, cell * 0.95,
                             cell * 1.2);
            card(painter, box, QColor::fromHsv(i * 40, 150, 245), ink, 10, 2);
            drawFittedText(painter, box, name.mid(i, 1), int(cell), Qt::white);
        }
        drawFittedText(painter, QRectF(0, size.height() * 0.7, size.width(), size.height() * 0.15),
                       QStringLiteral("Aprendo a leer y escribir"), int(size.height() * 0.07), ink);
    } else {
        // The other splash is dark blue with a disc whose radius grows from 0.1 to 0.35 of the
        // height, under two lines of text.
        const qreal radius = size.height() * (0.1 + 0.25 * t);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 210, 60, 200));
        painter.drawEllipse(rect.center(), radius, radius);
        drawFittedText(painter, QRectF(0, size.height() * 0.1, size.width(), size.height() * 0.2),
                       QStringLiteral("Escuela de demostración"), int(size.height() * 0.09),
                       Qt::white);
        drawFittedText(painter, QRectF(0, size.height() * 0.75, size.width(), size.height() * 0.12),
                       QStringLiteral("presenta"), int(size.height() * 0.07), Qt::white);
    }
    return image;
}

} // namespace MediaPainter
