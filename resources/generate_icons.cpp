// Draws the program's icon set with QPainter and writes one PNG per icon.
//
// The icons are plain vector drawings so that they can be regenerated and
// tweaked from source instead of being edited as bitmaps. Every icon is laid
// out on a 64x64 design grid and rendered at its final size; shapes get a
// darker outline so they stay readable on both light and dark tool bars at
// 16 to 35 pixels.
//
// Usage: QT_QPA_PLATFORM=offscreen generate_icons <output folder> [<hicolor folder>]
// With a hicolor folder, the logo is also drawn at the sizes of the desktop's icon theme,
// as <hicolor folder>/<size>x<size>/apps/nkr.png, for the installed program.

#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRadialGradient>
#include <QRectF>
#include <QTextStream>
#include <QtMath>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Palette shared by the icons so the set looks like one family.
const QColor kBlue(0x2f, 0x7d, 0xe1);
const QColor kGreen(0x2e, 0xa8, 0x4a);
const QColor kRed(0xd9, 0x3a, 0x2f);
const QColor kOrange(0xf0, 0x8c, 0x1a);
const QColor kYellow(0xf6, 0xc3, 0x3b);
const QColor kPurple(0x7b, 0x4f, 0xd6);
const QColor kSlate(0x44, 0x4b, 0x5a);
// Lighter than kSlate for large dark bodies, which must still stand out on
// dark tool bars.
const QColor kSteel(0x5e, 0x69, 0x7d);
const QColor kGrey(0x9a, 0xa3, 0xae);
const QColor kPaper(0xfb, 0xfb, 0xf7);

constexpr qreal kGrid = 64.0;
constexpr qreal kOutline = 2.0;

QColor outlineOf(const QColor& fill)
{
    return fill.darker(170);
}

QLinearGradient verticalShade(const QRectF& r, const QColor& c)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0.0, c.lighter(125));
    g.setColorAt(1.0, c.darker(110));
    return g;
}

// Fills a shape with a soft top-to-bottom shade of `fill` and strokes it with
// a darker edge; this is the basic brush stroke of the whole set.
void fillShape(QPainter& p, const QPainterPath& path, const QColor& fill, qreal outline = kOutline)
{
    p.setBrush(verticalShade(path.boundingRect(), fill));
    if (outline > 0) {
        p.setPen(QPen(outlineOf(fill), outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    } else {
        p.setPen(Qt::NoPen);
    }
    p.drawPath(path);
}

void flatShape(QPainter& p, const QPainterPath& path, const QColor& fill)
{
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
}

QPainterPath roundRect(const QRectF& r, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

QPainterPath ellipse(const QPointF& c, qreal rx, qreal ry)
{
    QPainterPath path;
    path.addEllipse(c, rx, ry);
    return path;
}

QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QVector<QPointF>(points)));
    path.closeSubpath();
    return path;
}

// Thick round-capped polyline used for glyph strokes (letters, ticks, crosses).
void strokeLine(QPainter& p, const QPainterPath& path, const QColor& color, qreal width)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

QPainterPath polyline(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF& pt : points) {
        if (first)
            path.moveTo(pt);
        else
            path.lineTo(pt);
        first = false;
    }
    return path;
}

// Solid arrow from `from` to `to` (the tip), as one closed outline.
QPainterPath arrow(const QPointF& from, const QPointF& to, qreal shaft, qreal head,
                   qreal headLength)
{
    const QLineF axis(from, to);
    const qreal len = axis.length();
    QPainterPath path;
    path.moveTo(-shaft / 2, 0);
    path.lineTo(-shaft / 2, len - headLength);
    path.lineTo(-head / 2, len - headLength);
    path.lineTo(0, len);
    path.lineTo(head / 2, len - headLength);
    path.lineTo(shaft / 2, len - headLength);
    path.lineTo(shaft / 2, 0);
    path.closeSubpath();
    QTransform t;
    t.translate(from.x(), from.y());
    t.rotate(axis.angle() * -1 - 90);
    return t.map(path);
}

// Small round badge in the lower right corner, used to combine a base object
// with an action (add, import).
constexpr QPointF kBadgeCenter(47, 47);
constexpr qreal kBadgeRadius = 15;

void badge(QPainter& p, const QColor& color)
{
    // A white ring separates the badge from the object beneath it.
    flatShape(p, ellipse(kBadgeCenter, kBadgeRadius + 2.5, kBadgeRadius + 2.5), Qt::white);
    fillShape(p, ellipse(kBadgeCenter, kBadgeRadius, kBadgeRadius), color);
}

void plusBadge(QPainter& p)
{
    badge(p, kGreen);
    const QPointF c = kBadgeCenter;
    strokeLine(p, polyline({{c.x() - 8, c.y()}, {c.x() + 8, c.y()}}), Qt::white, 5);
    strokeLine(p, polyline({{c.x(), c.y() - 8}, {c.x(), c.y() + 8}}), Qt::white, 5);
}

void downArrowBadge(QPainter& p)
{
    badge(p, kBlue);
    const QPointF c = kBadgeCenter;
    flatShape(p, arrow({c.x(), c.y() - 10}, {c.x(), c.y() + 10}, 6, 16, 9), Qt::white);
}

// --- Base objects reused by several icons -----------------------------------

void gamepad(QPainter& p, qreal scale = 1.0, const QPointF& offset = {})
{
    p.save();
    p.translate(offset);
    p.scale(scale, scale);
    QPainterPath body = roundRect(QRectF(4, 16, 56, 28), 14);
    body = body.united(ellipse({16, 40}, 11, 13));
    body = body.united(ellipse({48, 40}, 11, 13));
    fillShape(p, body, kSteel);

    // D-pad on the left.
    QPainterPath dpad = roundRect(QRectF(10, 27, 16, 6), 1.5);
    dpad = dpad.united(roundRect(QRectF(15, 22, 6, 16), 1.5));
    flatShape(p, dpad, QColor(0xec, 0xee, 0xf2));

    // Two bright face buttons on the right.
    fillShape(p, ellipse({44, 33}, 4.2, 4.2), kRed, 1);
    fillShape(p, ellipse({52, 26}, 4.2, 4.2), kGreen, 1);
    p.restore();
}

void cylinder(QPainter& p, const QRectF& r, const QColor& color)
{
    const qreal ry = r.width() * 0.2;
    QPainterPath body;
    body.moveTo(r.left(), r.top() + ry);
    body.lineTo(r.left(), r.bottom() - ry);
    body.arcTo(QRectF(r.left(), r.bottom() - 2 * ry, r.width(), 2 * ry), 180, 180);
    body.lineTo(r.right(), r.top() + ry);
    body.arcTo(QRectF(r.left(), r.top(), r.width(), 2 * ry), 0, -180);
    body.closeSubpath();
    fillShape(p, body, color);

    // Bands that make the stack read as a database.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(outlineOf(color), 2));
    const qreal step = (r.height() - 2 * ry) / 3;
    for (int i = 1; i < 3; ++i) {
        const qreal y = r.top() + i * step;
        p.drawArc(QRectF(r.left(), y, r.width(), 2 * ry), 180 * 16, 180 * 16);
    }
    fillShape(p, ellipse({r.center().x(), r.top() + ry}, r.width() / 2, ry), color.lighter(140));
}

// An open tray (inbox), for the import and export arrows.
void tray(QPainter& p)
{
    QPainterPath box;
    box.moveTo(6, 36);
    box.lineTo(18, 36);
    box.lineTo(22, 44);
    box.lineTo(42, 44);
    box.lineTo(46, 36);
    box.lineTo(58, 36);
    box.lineTo(58, 56);
    box.quadTo(58, 60, 54, 60);
    box.lineTo(10, 60);
    box.quadTo(6, 60, 6, 56);
    box.closeSubpath();
    fillShape(p, box, kGrey);
}

// Letter strokes drawn as paths so the result does not depend on installed
// fonts.
void letterA(QPainter& p, const QRectF& r, const QColor& c, qreal w)
{
    strokeLine(p, polyline({r.bottomLeft(), {r.center().x(), r.top()}, r.bottomRight()}), c, w);
    const qreal y = r.top() + r.height() * 0.66;
    strokeLine(p, polyline({{r.left() + r.width() * 0.25, y}, {r.right() - r.width() * 0.25, y}}),
               c, w * 0.85);
}

void letterZ(QPainter& p, const QRectF& r, const QColor& c, qreal w)
{
    strokeLine(p, polyline({r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}), c, w);
}

// A sort icon: a big letter with a small downward arrow next to it.
void sortIcon(QPainter& p, bool ascending)
{
    const QRectF letter(7, 10, 30, 44);
    if (ascending)
        letterA(p, letter, kBlue, 8);
    else
        letterZ(p, letter, kOrange, 8);
    fillShape(p, arrow({51, 8}, {51, 58}, 7, 18, 14), kGrey.darker(115), 1.5);
}

void toggle(QPainter& p, const QRectF& track, bool on)
{
    const QColor trackColor = on ? kGreen : kRed;
    fillShape(p, roundRect(track, track.height() / 2), trackColor);
    const qreal r = track.height() / 2 - 3;
    const QPointF knob(on ? track.right() - r - 3 : track.left() + r + 3, track.center().y());
    fillShape(p, ellipse(knob, r, r), Qt::white, 1.5);
}

// --- The icons ----------------------------------------------------------------

void drawA(QPainter& p)
{
    sortIcon(p, true);
}
void drawZ(QPainter& p)
{
    sortIcon(p, false);
}

void drawOk(QPainter& p)
{
    fillShape(p, ellipse({32, 32}, 28, 28), kGreen);
    strokeLine(p, polyline({{18, 33}, {28, 43}, {46, 22}}), Qt::white, 8);
}

void drawKo(QPainter& p)
{
    fillShape(p, ellipse({32, 32}, 28, 28), kRed);
    strokeLine(p, polyline({{21, 21}, {43, 43}}), Qt::white, 8);
    strokeLine(p, polyline({{43, 21}, {21, 43}}), Qt::white, 8);
}

void drawOn(QPainter& p)
{
    toggle(p, QRectF(3, 16, 58, 32), true);
}
void drawOff(QPainter& p)
{
    toggle(p, QRectF(3, 16, 58, 32), false);
}

void drawSwitch(QPainter& p)
{
    // Two arrows chasing each other round a circle: flip the state.
    const QRectF ring(10, 10, 44, 44);
    auto halfTurn = [&](qreal startDeg, const QColor& color) {
        QPainterPath arc;
        arc.arcMoveTo(ring, startDeg);
        arc.arcTo(ring, startDeg, 130);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(outlineOf(color), 11, Qt::SolidLine, Qt::FlatCap));
        p.drawPath(arc);
        p.setPen(QPen(color, 7, Qt::SolidLine, Qt::FlatCap));
        p.drawPath(arc);

        // Arrow head at the end of the arc, pointing along the turn.
        const qreal end = qDegreesToRadians(startDeg + 130);
        const QPointF tip(ring.center().x() + 22 * qCos(end), ring.center().y() - 22 * qSin(end));
        const QPointF dir(-qSin(end), -qCos(end)); // counter-clockwise tangent
        const QPointF normal(qCos(end), -qSin(end));
        QPainterPath head = polygon({tip + dir * 12, tip + normal * 10, tip - normal * 10});
        fillShape(p, head, color, 1.5);
    };
    halfTurn(20, kGreen);
    halfTurn(200, kRed);
}

void drawUp(QPainter& p)
{
    tray(p);
    fillShape(p, arrow({32, 46}, {32, 3}, 12, 30, 18), kOrange);
}

void drawDown(QPainter& p)
{
    tray(p);
    fillShape(p, arrow({32, 3}, {32, 46}, 12, 30, 18), kBlue);
}

void drawAdd(QPainter& p)
{
    QPainterPath plus = roundRect(QRectF(24, 6, 16, 52), 4);
    plus = plus.united(roundRect(QRectF(6, 24, 52, 16), 4));
    fillShape(p, plus, kGreen);
}

void drawDel(QPainter& p)
{
    // Waste bin.
    const QColor bin(0xc9, 0x3c, 0x32);
    QPainterPath body = polygon({{13, 18}, {51, 18}, {47, 60}, {17, 60}});
    fillShape(p, body, bin);
    p.setPen(QPen(bin.lighter(150), 3, Qt::SolidLine, Qt::RoundCap));
    for (qreal x : {25.0, 32.0, 39.0})
        p.drawLine(QPointF(x, 25), QPointF(x - (x - 32) * 0.1, 53));
    fillShape(p, roundRect(QRectF(24, 3, 16, 9), 3), kSteel);
    fillShape(p, roundRect(QRectF(7, 9, 50, 9), 3), kSteel);
}

void drawEdit(QPainter& p)
{
    // Pencil lying on a diagonal, tip at the lower left.
    p.save();
    p.translate(32, 32);
    p.rotate(-45);
    fillShape(p, roundRect(QRectF(-14, -8, 30, 16), 1), kYellow);
    fillShape(p, roundRect(QRectF(16, -8, 5, 16), 0), kGrey);
    fillShape(p, roundRect(QRectF(20, -8, 9, 16), 4), QColor(0xf2, 0x8b, 0xa8));
    fillShape(p, polygon({{-14, -8}, {-14, 8}, {-30, 0}}), QColor(0xf1, 0xd3, 0xa6));
    flatShape(p, polygon({{-24.5, -2.8}, {-24.5, 2.8}, {-30, 0}}), kSlate);
    p.restore();
}

void drawGame(QPainter& p)
{
    gamepad(p);
}

void drawAddGame(QPainter& p)
{
    gamepad(p, 0.85, {0, -4});
    plusBadge(p);
}

void drawImportGame(QPainter& p)
{
    gamepad(p, 0.85, {0, -4});
    downArrowBadge(p);
}

void drawImportDb(QPainter& p)
{
    cylinder(p, QRectF(5, 4, 40, 52), QColor(0x5b, 0x6e, 0x8c));
    downArrowBadge(p);
}

void drawSave(QPainter& p)
{
    // Floppy disk.
    const QColor disk(0x2b, 0x5f, 0xb3);
    QPainterPath body;
    body.moveTo(8, 6);
    body.lineTo(48, 6);
    body.lineTo(58, 16);
    body.lineTo(58, 54);
    body.quadTo(58, 58, 54, 58);
    body.lineTo(10, 58);
    body.quadTo(6, 58, 6, 54);
    body.lineTo(6, 8);
    body.quadTo(6, 6, 8, 6);
    body.closeSubpath();
    fillShape(p, body, disk);
    fillShape(p, roundRect(QRectF(16, 6, 28, 17), 1.5), QColor(0xd5, 0xda, 0xe1), 1.5);
    flatShape(p, roundRect(QRectF(34, 9, 6, 11), 1), kSlate);
    fillShape(p, roundRect(QRectF(13, 32, 38, 24), 2), kPaper, 1.5);
    p.setPen(QPen(kGrey, 2));
    p.drawLine(QPointF(18, 40), QPointF(46, 40));
    p.drawLine(QPointF(18, 47), QPointF(46, 47));
}

void drawTuto(QPainter& p)
{
    // Open book.
    const QColor cover(0x1f, 0x9e, 0x8f);
    QPainterPath back;
    back.moveTo(32, 20);
    back.quadTo(18, 12, 2, 16);
    back.lineTo(2, 56);
    back.quadTo(18, 52, 32, 60);
    back.quadTo(46, 52, 62, 56);
    back.lineTo(62, 16);
    back.quadTo(46, 12, 32, 20);
    back.closeSubpath();
    fillShape(p, back, cover);

    auto page = [&](qreal side) {
        QPainterPath path;
        path.moveTo(32, 16);
        path.quadTo(32 - side * 14, 6, 32 - side * 27, 10);
        path.lineTo(32 - side * 27, 50);
        path.quadTo(32 - side * 14, 46, 32, 56);
        path.closeSubpath();
        fillShape(p, path, kPaper, 1.5);
        p.setPen(QPen(kGrey, 2, Qt::SolidLine, Qt::RoundCap));
        for (qreal y : {20.0, 28.0, 36.0}) {
            QPainterPath line;
            line.moveTo(32 - side * 6, y + 1);
            line.quadTo(32 - side * 14, y - 4, 32 - side * 22, y - 2);
            p.setBrush(Qt::NoBrush);
            p.drawPath(line);
        }
    };
    page(1);
    page(-1);
}

void drawAbout(QPainter& p)
{
    fillShape(p, ellipse({32, 32}, 28, 28), kBlue);
    flatShape(p, ellipse({32, 17}, 5, 5), Qt::white);
    flatShape(p, roundRect(QRectF(27, 26, 10, 25), 3), Qt::white);
}

void drawOptions(QPainter& p)
{
    // Gear: teeth around a ring with a hole in the middle.
    const int teeth = 8;
    const QPointF c(32, 32);
    QPainterPath gear;
    for (int i = 0; i < teeth; ++i) {
        const qreal a = 2 * M_PI * i / teeth;
        const qreal half = M_PI / teeth * 0.5;
        const QPointF pts[] = {c + QPointF(qCos(a - half * 1.3), qSin(a - half * 1.3)) * 21,
                               c + QPointF(qCos(a - half * 0.8), qSin(a - half * 0.8)) * 29,
                               c + QPointF(qCos(a + half * 0.8), qSin(a + half * 0.8)) * 29,
                               c + QPointF(qCos(a + half * 1.3), qSin(a + half * 1.3)) * 21};
        if (i == 0)
            gear.moveTo(pts[0]);
        else
            gear.lineTo(pts[0]);
        gear.lineTo(pts[1]);
        gear.lineTo(pts[2]);
        gear.lineTo(pts[3]);
    }
    gear.closeSubpath();
    gear = gear.united(ellipse(c, 22, 22));
    gear = gear.subtracted(ellipse(c, 9, 9));
    fillShape(p, gear, QColor(0x6c, 0x78, 0x8a));
}

void drawFolder(QPainter& p)
{
    QPainterPath back;
    back.moveTo(4, 14);
    back.quadTo(4, 10, 8, 10);
    back.lineTo(24, 10);
    back.lineTo(30, 16);
    back.lineTo(56, 16);
    back.quadTo(60, 16, 60, 20);
    back.lineTo(60, 54);
    back.lineTo(4, 54);
    back.closeSubpath();
    fillShape(p, back, QColor(0xe0, 0xa1, 0x1b));
    fillShape(p, polygon({{4, 54}, {11, 26}, {63, 26}, {58, 54}}), kYellow);
}

void drawManage(QPainter& p)
{
    // Clipboard holding a list of cheats, some on, some off.
    fillShape(p, roundRect(QRectF(9, 7, 46, 55), 5), QColor(0x9c, 0x6b, 0x3f));
    fillShape(p, roundRect(QRectF(14, 13, 36, 45), 2), kPaper, 1.5);
    fillShape(p, roundRect(QRectF(22, 3, 20, 10), 3), kGrey, 1.5);
    const QColor marks[] = {kGreen, kRed, kGreen};
    for (int i = 0; i < 3; ++i) {
        const qreal y = 22 + i * 12;
        fillShape(p, roundRect(QRectF(18, y - 3.5, 7, 7), 1.5), marks[i], 1);
        p.setPen(QPen(kSlate, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(29, y), QPointF(45, y));
    }
}

void drawUpload(QPainter& p)
{
    QPainterPath cloud = roundRect(QRectF(4, 32, 56, 24), 12);
    cloud = cloud.united(ellipse({22, 32}, 12, 12));
    cloud = cloud.united(ellipse({38, 26}, 16, 16));
    fillShape(p, cloud, QColor(0x4a, 0x9c, 0xe8));
    fillShape(p, arrow({32, 54}, {32, 18}, 8, 22, 13), Qt::white, 1.5);
}

void drawFeedback(QPainter& p)
{
    QPainterPath bubble = roundRect(QRectF(4, 7, 56, 38), 12);
    bubble = bubble.united(polygon({{14, 40}, {12, 59}, {30, 42}}));
    fillShape(p, bubble, kOrange);
    for (qreal x : {19.0, 32.0, 45.0})
        flatShape(p, ellipse({x, 26}, 4.5, 4.5), Qt::white);
}

void drawLogo(QPainter& p)
{
    // Rounded badge with the three initials in white strokes.
    const QRectF r(3, 3, 58, 58);
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0.0, QColor(0x8e, 0x5c, 0xf0));
    g.setColorAt(1.0, QColor(0x2b, 0x4f, 0xc7));
    p.setBrush(g);
    p.setPen(QPen(kPurple.darker(180), kOutline));
    p.drawRoundedRect(r, 14, 14);

    // Gloss on the upper half.
    QPainterPath gloss;
    gloss.addRoundedRect(r.adjusted(3, 3, -3, -30), 11, 11);
    QLinearGradient shine(r.topLeft(), QPointF(r.left(), r.top() + 28));
    shine.setColorAt(0, QColor(255, 255, 255, 90));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawPath(gloss);

    const qreal top = 17, bottom = 47, w = 5.5;
    const QColor ink = Qt::white;
    strokeLine(p, polyline({{10, bottom}, {10, top}, {22, bottom}, {22, top}}), ink, w);
    strokeLine(p, polyline({{28, top}, {28, bottom}}), ink, w);
    strokeLine(p, polyline({{39, top}, {29, 32}, {39, bottom}}), ink, w);
    QPainterPath rLetter;
    rLetter.moveTo(45, bottom);
    rLetter.lineTo(45, top);
    rLetter.lineTo(48, top);
    rLetter.arcTo(QRectF(41, top, 14, 15), 90, -180);
    rLetter.lineTo(45, top + 15);
    rLetter.moveTo(48.5, top + 15);
    rLetter.lineTo(55, bottom);
    strokeLine(p, rLetter, ink, w);
}

struct IconSpec
{
    const char* name;
    int size;
    std::function<void(QPainter&)> draw;
};

const std::vector<IconSpec>& icons()
{
    // The logo is also shown large in the About dialog, so it gets more
    // pixels than the tool bar icons.
    static const std::vector<IconSpec> list = {
        {"a", 64, drawA},
        {"z", 64, drawZ},
        {"ko", 64, drawKo},
        {"ok", 64, drawOk},
        {"on", 64, drawOn},
        {"up", 64, drawUp},
        {"add", 64, drawAdd},
        {"del", 64, drawDel},
        {"off", 64, drawOff},
        {"nkr", 128, drawLogo},
        {"down", 64, drawDown},
        {"edit", 64, drawEdit},
        {"game", 64, drawGame},
        {"save", 64, drawSave},
        {"tuto", 64, drawTuto},
        {"about", 64, drawAbout},
        {"options", 64, drawOptions},
        {"folder", 64, drawFolder},
        {"manage", 64, drawManage},
        {"import_db", 64, drawImportDb},
        {"switch", 64, drawSwitch},
        {"upload", 64, drawUpload},
        {"import_game", 64, drawImportGame},
        {"add_game", 64, drawAddGame},
        {"feedback", 64, drawFeedback},
    };
    return list;
}

QImage render(const IconSpec& icon, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / kGrid, size / kGrid);
    icon.draw(p);
    p.end();
    return image;
}

// The sizes menus, docks, launchers and software centres look for in the hicolor theme.
const int kThemeSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2 && argc != 3) {
        err << "usage: generate_icons <output folder> [<hicolor folder>]\n";
        return 2;
    }
    QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("."))) {
        err << "cannot create folder " << out.path() << "\n";
        return 1;
    }
    for (const IconSpec& icon : icons()) {
        const QString file = out.filePath(QString::fromLatin1(icon.name) + QStringLiteral(".png"));
        if (!render(icon, icon.size).save(file, "PNG")) {
            err << "cannot write " << file << "\n";
            return 1;
        }
    }
    if (argc == 3) {
        const QDir hicolor(QString::fromLocal8Bit(argv[2]));
        const IconSpec& logo =
            *std::find_if(icons().begin(), icons().end(),
                          [](const IconSpec& icon) { return QLatin1String(icon.name) == "nkr"; });
        for (int size : kThemeSizes) {
            const QString folder = QStringLiteral("%1x%1/apps").arg(size);
            const QString file = hicolor.filePath(folder + QStringLiteral("/nkr.png"));
            if (!hicolor.mkpath(folder) || !render(logo, size).save(file, "PNG")) {
                err << "cannot write " << file << "\n";
                return 1;
            }
        }
    }
    return 0;
}
