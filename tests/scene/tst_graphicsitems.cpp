/*
 * Tests device icons, the cables between them and the device details window, partly through their
 * public fields and partly by looking at painted pixels. Render paints a single item into a
 * transparent image without a view, so a test can ask which pixels were touched. Slots ending in
 * _data fill a table, and Qt Test then runs the slot of the same name once per row, which reads
 * its values with QFETCH. The details tests share one work directory, created in initTestCase
 * before any other slot runs, and write their text files there.
 */
#include "tessaran/scene/DeviceDetails.h"
#include "tessaran/data/DeviceTypeTable.h"
#include "tessaran/scene/GraphicsItemDevice.h"
#include "tessaran/scene/GraphicsItemLine.h"
#include "tests/support/PixelCount.h"
#include "tests/support/RecordBuilders.h"
#include "tests/support/TestWorkDir.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTextBrowser>
#include <QTextCursor>
#include <QtTest>

#include <memory>

using namespace tessaran;

// The segmentPen table stores these enums as columns; addColumn and QFETCH pass values through the
// meta-type system, which needs the declarations.
Q_DECLARE_METATYPE(Qt::PenStyle)
Q_DECLARE_METATYPE(Qt::PenCapStyle)
Q_DECLARE_METATYPE(Qt::PenJoinStyle)

namespace {

// The serial follows from the id: id 7 gives "SN7".
DeviceRecord Record(int id, const QString &name, const QString &type = "device_01_lte")
{
    DeviceRecord record = RecordBuilders::Device(type, name, "SN" + QString::number(id));
    record.id = id;
    return record;
}

// Paints one item onto a transparent image with the item's origin at the given point.
QImage Render(QGraphicsItem *item, bool selected, const QPoint &origin, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage has undefined contents. With a transparent background, any alpha above 0 later
    // means that the item painted there.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Items paint around their own origin, at negative coordinates too (a new icon starts at -42),
    // so without the shift part would fall outside the image.
    painter.translate(origin);
    QStyleOptionGraphicsItem option;
    if (selected)
        option.state |= QStyle::State_Selected;
    item->paint(&painter, &option, nullptr);
    // Painting has to end before the image is handed out, as a painter must not stay active on it.
    painter.end();
    return image;
}

bool IsRed(QRgb pixel)
{
    // The limits accept shades close to pure red, and the alpha test rules out fully transparent
    // pixels.
    return qAlpha(pixel) > 0 && qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

} // namespace

class GraphicsItemTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void deviceSizes_data();
    void deviceSizes();
    void repeatedShrink();
    void deviceType();
    void deviceLabel();
    void dragStaysInScene_data();
    void dragStaysInScene();
    void selectionFrame();
    void drawnRectHoldsAllThatIsPainted_data();
    void drawnRectHoldsAllThatIsPainted();
    void labelIsWhole_data();
    void labelIsWhole();
    void dragSignalsComeBeforeTheMove();

    void cableName_data();
    void cableName();
    void segmentPen_data();
    void segmentPen();
    void cableGeometry_data();
    void cableGeometry();
    void cableBoundingRect();
    void cableFlags();
    void cableLabel_data();
    void cableLabel();
    void closeDevicesDrawNothing();
    void sameYDrawsOnlyMiddleSegment();
    void blinkTick();

    void detailsWindow();
    void detailsTextColour_data();
    void detailsTextColour();
    void detailsReloadOnResize();
    void detailsUnknownType_data();
    void detailsUnknownType();

private:
    // Lives as long as the test object, so files written by one slot are still there for later
    // ones. The pointer puts off creation until initTestCase, where a failure can be reported with
    // QVERIFY.
    std::unique_ptr<TestWorkDir> m_work;
};

void GraphicsItemTest::initTestCase()
{
    m_work = std::make_unique<TestWorkDir>();
    QVERIFY(m_work->isValid());
}

void GraphicsItemTest::deviceSizes_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("iconSize");
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<QRectF>("bounds");
    // The left and top edges are minus half the size in integer division: 85 / 2 = 42, so the
    // rectangle runs from -42 to 43.
    QTest::newRow("new") << "" << 85 << 10 << QRectF(-42, -42, 85, 85);
    QTest::newRow("blown up") << "b" << 170 << 20 << QRectF(-85, -85, 170, 170);
    QTest::newRow("shrunk") << "s" << 42 << 5 << QRectF(-21, -21, 42, 42);
    // Halving drops the remainder, so doubling does not restore the old size: 85 becomes 42, then
    // 84. The font loses nothing here: 10, 5, 10.
    QTest::newRow("shrunk then blown up") << "sb" << 84 << 10 << QRectF(-42, -42, 84, 84);
    // Seven halvings take the icon through 42, 21, 10, 5, 2 and 1 to 0, and doubling 0 leaves 0.
    QTest::newRow("shrunk to nothing stays nothing") << "sssssssb" << 0 << 0 << QRectF(0, 0, 0, 0);
    // Each size stops on its own at the last doubling that fits an int. The icon stops after 24
    // steps, 85 * 2^24 = 1426063360, and the font after 27, 10 * 2^27 = 1342177280; one more would
    // pass 2147483647. The rest of the 40 steps change nothing.
    QTest::newRow("doubling stops before overflow")
        << QString(40, QLatin1Char('b')) << 1426063360 << 1342177280
        << QRectF(-713031680, -713031680, 1426063360, 1426063360);
}

void GraphicsItemTest::deviceSizes()
{
    QFETCH(QString, steps);
    QFETCH(int, iconSize);
    QFETCH(int, fontSize);
    QFETCH(QRectF, bounds);
    GraphicsItemDevice item(0, 0, Record(1, "A"), QPixmap(), 0);
    // Each letter is one call, in order: b blows the item up, any other letter shrinks it.
    for (QChar step : steps) {
        if (step == QLatin1Char('b'))
            item.Blowup();
        else
            item.Shrink();
    }
    QCOMPARE(item.iconSize, iconSize);
    QCOMPARE(item.fontSize, fontSize);
    QCOMPARE(item.boundingRect(), bounds);
}

void GraphicsItemTest::repeatedShrink()
{
    GraphicsItemDevice item(0, 0, Record(1, "A"), QPixmap(), 0);
    QList<int> icons;
    QList<int> fonts;
    for (int i = 0; i < 7; ++i) {
        item.Shrink();
        icons << item.iconSize;
        fonts << item.fontSize;
    }
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments. The font reaches 0 at the fourth step, the icon at the seventh.
    QCOMPARE(icons, (QList<int>{42, 21, 10, 5, 2, 1, 0}));
    QCOMPARE(fonts, (QList<int>{5, 2, 1, 0, 0, 0, 0}));
}

void GraphicsItemTest::deviceType()
{
    GraphicsItemDevice item(0, 0, Record(1, "A"), QPixmap(), 0);
    // This is QGraphicsItem::UserType + 1. cableFlags checks that a cable reports a different
    // type, so the two kinds can be told apart in a scene.
    QCOMPARE(item.type(), 65537);
    QVERIFY(item.flags() & QGraphicsItem::ItemIsMovable);
    QVERIFY(item.flags() & QGraphicsItem::ItemIsSelectable);
    QCOMPARE(item.paramDialog, nullptr);
}

void GraphicsItemTest::deviceLabel()
{
    GraphicsItemDevice item(0, 0, Record(7, "BSC1"), QPixmap(), 0);
    QCOMPARE(item.LabelText(), QStringLiteral("BSC1\n[7]"));
}

void GraphicsItemTest::dragStaysInScene_data()
{
    QTest::addColumn<QPointF>("target");
    QTest::addColumn<QPointF>("result");
    // The position is limited to 0..1250 by 0..850, each axis by itself: 1400 becomes 1250 while y
    // stays 300. It is the item's origin that is limited, so half of an icon may still hang over
    // the edge.
    QTest::newRow("right of the scene") << QPointF(1400, 300) << QPointF(1250, 300);
    QTest::newRow("above and left") << QPointF(-50, -20) << QPointF(0, 0);
    QTest::newRow("below") << QPointF(600, 900) << QPointF(600, 850);
    // A position inside is kept exactly, fractions included; nothing is rounded to whole pixels.
    QTest::newRow("inside") << QPointF(123.5, 456.25) << QPointF(123.5, 456.25);
    QTest::newRow("on the edge") << QPointF(1250, 850) << QPointF(1250, 850);
}

void GraphicsItemTest::dragStaysInScene()
{
    QFETCH(QPointF, target);
    QFETCH(QPointF, result);
    QGraphicsScene scene(0, 0, 1250, 850);
    // The scene takes ownership in addItem, so the item is created with new and not deleted here.
    auto *item = new GraphicsItemDevice(100, 100, Record(1, "A"), QPixmap(), 0);
    scene.addItem(item);
    item->setPos(target);
    QCOMPARE(item->pos(), result);
}

void GraphicsItemTest::selectionFrame()
{
    GraphicsItemDevice item(0, 0, Record(1, "A"), QPixmap(), 0);
    const QImage selected = Render(&item, true, QPoint(60, 60), QSize(120, 160));
    const QImage plain = Render(&item, false, QPoint(60, 60), QSize(120, 160));
    QCOMPARE(CountPixels(plain, IsRed), 0);
    // A one-pixel outline of an 85 by 85 square has 4 * 84 = 336 pixels, so more than 300 means
    // that nearly the whole frame is there, not just one side.
    QVERIFY(CountPixels(selected, IsRed) > 300);
    // The frame runs along the bounding rectangle's left edge, inside it.
    QVERIFY(IsRed(selected.pixel(60 - 42, 60)) || IsRed(selected.pixel(60 - 41, 60)));
    // With the origin at 60 the left edge is column 18. Column 18 or 19 may hold the frame,
    // depending on how the pen is rasterised, but 17 lies outside the rectangle.
    QVERIFY(!IsRed(selected.pixel(60 - 43, 60)));
}

void GraphicsItemTest::drawnRectHoldsAllThatIsPainted_data()
{
    QTest::addColumn<int>("blowups");
    QTest::addColumn<int>("shrinks");
    QTest::newRow("new") << 0 << 0;
    QTest::newRow("blown up") << 1 << 0;
    QTest::newRow("shrunk") << 0 << 1;
}

// A name far wider than the icon, an opaque icon and the selection frame: nothing is painted
// outside DrawnRect, and the label reaches below the bounding rectangle.
void GraphicsItemTest::drawnRectHoldsAllThatIsPainted()
{
    QFETCH(int, blowups);
    QFETCH(int, shrinks);
    QPixmap icon(64, 64);
    icon.fill(Qt::blue);
    GraphicsItemDevice item(0, 0, Record(13, QString::fromUtf8("视频会议服务器视频会议服务器")), icon, 2);
    for (int i = 0; i < blowups; ++i)
        item.Blowup();
    for (int i = 0; i < shrinks; ++i)
        item.Shrink();
    // The origin sits in the middle of a large image because paint that runs past the image is
    // clipped and would escape the check.
    const QPoint origin(250, 250);
    const QImage image = Render(&item, true, origin, QSize(500, 500));
    const QRectF drawn = item.DrawnRect().translated(origin);
    int belowIcon = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) == 0)
                continue;
            // Tests the pixel's centre, since pixel x covers x to x + 1 and its corner could lie
            // exactly on the border.
            QVERIFY2(drawn.contains(QPointF(x + 0.5, y + 0.5)), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            // For a new icon the bottom edge is 43, so rows from 293 on count as below it.
            belowIcon += y >= origin.y() + item.boundingRect().bottom() ? 1 : 0;
        }
    }
    // Without this the loop above would also pass if the label were not painted at all.
    QVERIFY(belowIcon > 0);
    QCOMPARE(item.DrawnRect().top(), item.boundingRect().top());
    QVERIFY(item.DrawnRect().bottom() > item.boundingRect().bottom());
}

void GraphicsItemTest::labelIsWhole_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("blowups");
    QTest::newRow("narrower than the icon") << "BSC1" << 0;
    QTest::newRow("wider than the icon") << QString::fromUtf8("视频会议服务器1") << 0;
    QTest::newRow("wider, blown up") << QString::fromUtf8("视频会议服务器1") << 1;
}

// The label is painted whole, centred under the icon, however wide its name.
void GraphicsItemTest::labelIsWhole()
{
    QFETCH(QString, name);
    QFETCH(int, blowups);
    // The pixmap is empty and the item is unselected, so neither an icon nor a frame can widen the
    // span measured below.
    GraphicsItemDevice item(0, 0, Record(30, name), QPixmap(), 2);
    for (int i = 0; i < blowups; ++i)
        item.Blowup();
    const QPoint origin(250, 250);
    const QImage image = Render(&item, false, origin, QSize(500, 500));
    // Start values outside the image let the first painted pixel set both. If nothing is painted
    // the span comes out as -1 - 500 + 1 = -500 and the width check fails.
    int left = image.width();
    int right = -1;
    // Starts at the icon's lower edge, where the label begins: row 250 + 42 = 292 for a new item.
    for (int y = origin.y() + item.iconSize / 2; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
        }
    }
    // Measures the name in the family and size expected for the label. The advance includes the
    // blank space beside the glyphs, so the painted span may be up to 3 pixels shorter.
    const int width = QFontMetrics(QFont(QString::fromUtf8("宋体"), item.fontSize)).horizontalAdvance(name);
    QVERIFY2(right - left + 1 >= width - 3, qPrintable(QStringLiteral("%1 of %2").arg(right - left + 1).arg(width)));
    // A new icon spans -42 to 43, so its middle is 0.5 right of the origin. The tolerance of 3
    // also covers the blown-up icon, whose middle is at 0, and uneven glyph margins.
    QVERIFY(qAbs((left + right + 1) / 2.0 - origin.x() - 0.5) <= 3);
}

void GraphicsItemTest::dragSignalsComeBeforeTheMove()
{
    QGraphicsScene scene(0, 0, 1250, 850);
    auto *item = new GraphicsItemDevice(100, 100, Record(1, "A"), QPixmap(), 0);
    scene.addItem(item);
    QList<QPointF> seen;
    // Notes the position at the moment of the signal; reading it after the drag would not show
    // which came first.
    connect(item, &GraphicsItemDevice::SendUpdateLine, this, [&] { seen << item->pos(); });
    int releases = 0;
    connect(item, &GraphicsItemDevice::SendUpdateDevicePos, this, [&] { ++releases; });

    // There is no view, so the mouse events are built by hand and sent to the scene. The press
    // lands on the item's origin and makes it the mouse grabber, which is why the next two events
    // reach it.
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setButton(Qt::LeftButton);
    press.setButtons(Qt::LeftButton);
    press.setScenePos(QPointF(100, 100));
    press.setButtonDownScenePos(Qt::LeftButton, QPointF(100, 100));
    press.setButtonDownPos(Qt::LeftButton, QPointF(0, 0));
    QCoreApplication::sendEvent(&scene, &press);

    // A move event has no button of its own; the held button goes in buttons(), and without it the
    // item would not be dragged. The shift is the scene position minus the button-down position:
    // (50, 20), from (100, 100) to (150, 120).
    QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
    move.setButtons(Qt::LeftButton);
    move.setScenePos(QPointF(150, 120));
    move.setLastScenePos(QPointF(100, 100));
    move.setButtonDownScenePos(Qt::LeftButton, QPointF(100, 100));
    move.setButtonDownPos(Qt::LeftButton, QPointF(0, 0));
    QCoreApplication::sendEvent(&scene, &move);

    // No buttons are set as still held, so this release ends the drag.
    QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
    release.setButton(Qt::LeftButton);
    release.setScenePos(QPointF(150, 120));
    release.setButtonDownScenePos(Qt::LeftButton, QPointF(100, 100));
    QCoreApplication::sendEvent(&scene, &release);

    // One move gives one signal, sent while the item is still at its old place. A receiver that
    // reads pos() therefore sees the position before the move.
    QCOMPARE(seen, QList<QPointF>{QPointF(100, 100)});
    QCOMPARE(item->pos(), QPointF(150, 120));
    QCOMPARE(releases, 1);
}

void GraphicsItemTest::cableName_data()
{
    QTest::addColumn<int>("lineType");
    QTest::addColumn<QString>("name");
    // The index is the line type, so the order matters. Types outside 0..8 share one fallback
    // name, as the rows for 9 and -1 show.
    const char *names[] = {"光纤线", "电话线", "中继线", "网线",   "馈线",
                           "电源线", "CABLE",  "USB数据线", "Uu"};
    for (int type = 0; type < 9; ++type)
        QTest::addRow("type %d", type) << type << QString::fromUtf8(names[type]);
    QTest::newRow("9") << 9 << QString::fromUtf8("串行总线");
    QTest::newRow("negative") << -1 << QString::fromUtf8("串行总线");
}

void GraphicsItemTest::cableName()
{
    QFETCH(int, lineType);
    QFETCH(QString, name);
    QCOMPARE(GraphicsItemLine::CableName(lineType), name);
}

// The rows fix the order of the choices. Selection comes first and ignores state, validity and
// type; then state 1 is steady and state 2 blinking. A steady cable with an unsuitable type gets
// the thin blue pen before validity counts, while a blinking cable that is not valid blinks
// whatever its type.
void GraphicsItemTest::segmentPen_data()
{
    QTest::addColumn<bool>("selected");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("lineType");
    QTest::addColumn<int>("blinkCount");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<double>("width");
    QTest::addColumn<Qt::PenStyle>("style");
    QTest::addColumn<Qt::PenCapStyle>("cap");
    QTest::addColumn<Qt::PenJoinStyle>("join");

    const QColor blue(0, 0, 255);
    const QColor green(Qt::green);
    QTest::newRow("selected, steady, invalid")
        << true << 1 << false << 3 << 0 << green << 4.0 << Qt::SolidLine << Qt::RoundCap << Qt::RoundJoin;
    QTest::newRow("selected wins over blinking")
        << true << 2 << false << 3 << 1 << green << 4.0 << Qt::SolidLine << Qt::RoundCap << Qt::RoundJoin;
    // Steady cables take their colour from LineBrushes up to type 13; 14 and negative types fall
    // back to blue. Blinking valid cables still use the table at 14 and 17, and fall back at 20
    // and -1.
    QTest::newRow("steady, type 14") << false << 1 << true << 14 << 0 << blue << 1.0
                                     << Qt::SolidLine << Qt::SquareCap << Qt::BevelJoin;
    QTest::newRow("steady, negative type") << false << 1 << false << -1 << 0 << blue << 1.0
                                           << Qt::SolidLine << Qt::SquareCap << Qt::BevelJoin;
    QTest::newRow("steady, valid, type 3") << false << 1 << true << 3 << 0
                                           << LineBrushes[3].color() << 2.0 << Qt::SolidLine
                                           << Qt::RoundCap << Qt::RoundJoin;
    QTest::newRow("steady, valid, type 13") << false << 1 << true << 13 << 0
                                            << LineBrushes[13].color() << 2.0 << Qt::SolidLine
                                            << Qt::RoundCap << Qt::RoundJoin;
    QTest::newRow("steady, not valid") << false << 1 << false << 0 << 0 << QColor(Qt::gray) << 2.0
                                       << Qt::DashLine << Qt::RoundCap << Qt::RoundJoin;
    QTest::newRow("blinking, valid, type 14") << false << 2 << true << 14 << 3
                                              << LineBrushes[14].color() << 2.0 << Qt::SolidLine
                                              << Qt::RoundCap << Qt::RoundJoin;
    QTest::newRow("blinking, valid, type 17") << false << 2 << true << 17 << 0
                                              << LineBrushes[17].color() << 2.0 << Qt::SolidLine
                                              << Qt::RoundCap << Qt::RoundJoin;
    QTest::newRow("blinking, valid, type 20") << false << 2 << true << 20 << 0 << blue << 1.0
                                              << Qt::SolidLine << Qt::SquareCap << Qt::BevelJoin;
    QTest::newRow("blinking, valid, type -1") << false << 2 << true << -1 << 0 << blue << 1.0
                                              << Qt::SolidLine << Qt::SquareCap << Qt::BevelJoin;
    // The parity of the blink count picks the colour: odd ticks are light grey, even ticks, 0
    // included, purple.
    QTest::newRow("blinking, not valid, odd tick")
        << false << 2 << false << 3 << 1 << QColor(200, 200, 200) << 5.0 << Qt::SolidLine
        << Qt::SquareCap << Qt::MiterJoin;
    QTest::newRow("blinking, not valid, even tick")
        << false << 2 << false << 3 << 4 << QColor(160, 32, 240) << 5.0 << Qt::SolidLine
        << Qt::SquareCap << Qt::MiterJoin;
    QTest::newRow("blinking, not valid, type 20 still blinks")
        << false << 2 << false << 20 << 0 << QColor(160, 32, 240) << 5.0 << Qt::SolidLine
        << Qt::SquareCap << Qt::MiterJoin;
}

void GraphicsItemTest::segmentPen()
{
    QFETCH(bool, selected);
    QFETCH(int, state);
    QFETCH(bool, valid);
    QFETCH(int, lineType);
    QFETCH(int, blinkCount);
    QFETCH(QColor, colour);
    QFETCH(double, width);
    QFETCH(Qt::PenStyle, style);
    QFETCH(Qt::PenCapStyle, cap);
    QFETCH(Qt::PenJoinStyle, join);
    const QPen pen = GraphicsItemLine::SegmentPen(selected, state, valid, lineType, blinkCount);
    QCOMPARE(pen.color(), colour);
    // Comparing colours would not notice a patterned brush, so the pattern is checked separately.
    QCOMPARE(pen.brush().style(), Qt::SolidPattern);
    QCOMPARE(pen.widthF(), width);
    QCOMPARE(pen.style(), style);
    QCOMPARE(pen.capStyle(), cap);
    QCOMPARE(pen.joinStyle(), join);
}

void GraphicsItemTest::cableGeometry_data()
{
    QTest::addColumn<QPointF>("a");
    QTest::addColumn<QPointF>("b");
    QTest::addColumn<QLineF>("line");
    QTest::addColumn<QPointF>("bend1");
    QTest::addColumn<QPointF>("bend2");
    // The line is cut by 10 at each end, measured along the connection. With equal y the bends
    // coincide with the ends of the line.
    QTest::newRow("same y") << QPointF(0, 0) << QPointF(100, 0) << QLineF(10, 0, 90, 0)
                            << QPointF(10, 0) << QPointF(90, 0);
    QTest::newRow("same x") << QPointF(0, 0) << QPointF(0, 100) << QLineF(0, 10, 0, 90)
                            << QPointF(0, 50) << QPointF(0, 50);
    // The distance is 500, so 10 along it is (6, 8), which gives (6, 8) to (294, 392). Both bends
    // lie at the middle height, (8 + 392) / 2 = 200, each at the x of its own end.
    QTest::newRow("diagonal") << QPointF(0, 0) << QPointF(300, 400) << QLineF(6, 8, 294, 392)
                              << QPointF(6, 200) << QPointF(294, 200);
    // The devices are about 14.1 apart, less than the two cuts of 10 together, so the line shrinks
    // to a point at the start device.
    QTest::newRow("closer than 20") << QPointF(50, 50) << QPointF(60, 60) << QLineF(50, 50, 50, 50)
                                    << QPointF(50, 50) << QPointF(50, 50);
}

void GraphicsItemTest::cableGeometry()
{
    QFETCH(QPointF, a);
    QFETCH(QPointF, b);
    QFETCH(QLineF, line);
    QFETCH(QPointF, bend1);
    QFETCH(QPointF, bend2);
    QGraphicsScene scene(0, 0, 1250, 850);
    auto *start = new GraphicsItemDevice(500, 500, Record(1, "A"), QPixmap(), 0);
    auto *end = new GraphicsItemDevice(500, 500, Record(2, "B"), QPixmap(), 0);
    scene.addItem(start);
    scene.addItem(end);
    ConnectionRecord record;
    auto *cable = new GraphicsItemLine(start, end, &record);
    scene.addItem(cable);
    // The targets lie inside the scene, so the limit tested in dragStaysInScene does not alter
    // them.
    start->setPos(a);
    end->setPos(b);
    // Recomputes the line from the current device positions, so it has to come after both moves.
    cable->UpdatePosition();
    QCOMPARE(cable->line, line);
    QCOMPARE(cable->routePoints[1], bend1);
    QCOMPARE(cable->routePoints[2], bend2);
}

void GraphicsItemTest::cableBoundingRect()
{
    ConnectionRecord record;
    GraphicsItemLine cable(nullptr, nullptr, &record);
    cable.line = QLineF(100, 100, 300, 200);
    // A margin of 5.5 surrounds the line: 100 - 5.5 = 94.5, 200 + 11 = 211 and 100 + 11 = 111. The
    // reversed line must give the same rectangle, not one with a negative size.
    QCOMPARE(cable.boundingRect(), QRectF(94.5, 94.5, 211, 111));
    cable.line = QLineF(300, 200, 100, 100);
    QCOMPARE(cable.boundingRect(), QRectF(94.5, 94.5, 211, 111));
}

void GraphicsItemTest::cableFlags()
{
    ConnectionRecord record;
    record.line_type = 7;
    GraphicsItemLine cable(nullptr, nullptr, &record);
    // Below the default z value of 0, so items at the default are drawn over the cables.
    QCOMPARE(cable.zValue(), -20.0);
    QVERIFY(cable.flags() & QGraphicsItem::ItemIsSelectable);
    QVERIFY(!(cable.flags() & QGraphicsItem::ItemIsMovable));
    QVERIFY(cable.type() != 65537);
    QCOMPARE(cable.lineType, 7);
    QCOMPARE(cable.state, 1);
    QVERIFY(!cable.valid);
    // A cable can be built without a record; its line type is then 0.
    GraphicsItemLine bare(nullptr, nullptr, nullptr);
    QCOMPARE(bare.lineType, 0);
}

void GraphicsItemTest::cableLabel_data()
{
    QTest::addColumn<QString>("startPort");
    QTest::addColumn<QString>("endPort");
    QTest::addColumn<int>("lineType");
    QTest::addColumn<QString>("label");
    // The Board part is read from BoradType, the others from BoardSlotNumber and PortName.
    QTest::newRow("two boards")
        << "{\"BoardSlotNumber\":2,\"BoradType\":\"SCU\",\"PortName\":\"FE1\"}"
        << "{\"BoardSlotNumber\":4,\"BoradType\":\"LUU\",\"PortName\":\"FE1\"}" << 3
        << QString::fromUtf8("[ID:5]/[Board:SCU]/[SlotNo:2]/[Port:FE1]-网线-"
                             "[ID:9]/[Board:LUU]/[SlotNo:4]/[Port:FE1]");
    // An absent slot number is shown as -1 and absent texts as nothing; an empty port text counts
    // as having none of the keys. Type 12 is past the named types, so the fallback cable name
    // appears.
    QTest::newRow("no slot number") << "{\"BoradType\":\"SCU\"}" << "" << 12
                                    << QString::fromUtf8("[ID:5]/[Board:SCU]/[SlotNo:-1]/[Port:]-"
                                                         "串行总线-[ID:9]/[Board:]/[SlotNo:-1]/[Port:]");
}

void GraphicsItemTest::cableLabel()
{
    QFETCH(QString, startPort);
    QFETCH(QString, endPort);
    QFETCH(int, lineType);
    QFETCH(QString, label);
    // The ids in the label come from the record, 5 and 9, as the cable has no devices here.
    ConnectionRecord record = RecordBuilders::Connection(5, 9, lineType, startPort, endPort);
    GraphicsItemLine cable(nullptr, nullptr, &record);
    QCOMPARE(cable.LabelText(), label);
}

void GraphicsItemTest::closeDevicesDrawNothing()
{
    QGraphicsScene scene(0, 0, 1250, 850);
    auto *start = new GraphicsItemDevice(50, 50, Record(1, "A"), QPixmap(), 0);
    // Offsets of 10 and 5 make the distance about 11.2, under the 20 that the two cuts need, so
    // even a selected cable paints nothing.
    auto *end = new GraphicsItemDevice(60, 55, Record(2, "B"), QPixmap(), 0);
    scene.addItem(start);
    scene.addItem(end);
    ConnectionRecord record;
    // The cable is a local that is not added to the scene, so the scene does not delete it, and it
    // is destroyed before the devices it points to.
    GraphicsItemLine cable(start, end, &record);
    const QImage image = Render(&cable, true, QPoint(0, 0), QSize(200, 200));
    QCOMPARE(CountPixels(image, [](QRgb p) { return qAlpha(p) != 0; }), 0);
}

void GraphicsItemTest::sameYDrawsOnlyMiddleSegment()
{
    QGraphicsScene scene(0, 0, 1250, 850);
    auto *start = new GraphicsItemDevice(20, 50, Record(1, "A"), QPixmap(), 0);
    auto *end = new GraphicsItemDevice(180, 50, Record(2, "B"), QPixmap(), 0);
    scene.addItem(start);
    scene.addItem(end);
    ConnectionRecord record;
    GraphicsItemLine cable(start, end, &record);
    // A steady cable that is valid gets a solid pen, not the dashed one.
    cable.valid = true;
    const QImage image = Render(&cable, false, QPoint(0, 0), QSize(200, 100));
    const int drawn = CountPixels(image, [](QRgb p) { return qAlpha(p) != 0; });
    // An empty image would pass the row check below, so something must have been drawn.
    QVERIFY(drawn > 0);
    for (int y = 0; y < image.height(); ++y) {
        // The cable runs along y = 50; two rows on either side leave room for the pen's width.
        if (y >= 48 && y <= 52)
            continue;
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(qAlpha(image.pixel(x, y)), 0);
    }
}

void GraphicsItemTest::blinkTick()
{
    ConnectionRecord record;
    GraphicsItemLine cable(nullptr, nullptr, &record);
    cable.BlinkTick();
    cable.BlinkTick();
    // SegmentPen picks the blink colour by whether this count is odd, so each tick must add
    // exactly one.
    QCOMPARE(cable.blinkCount, 2);
}

void GraphicsItemTest::detailsWindow()
{
    DeviceRecord record = Record(3, "BTS-1");
    GraphicsItemDevice item(0, 0, record, QPixmap(), 0);
    DeviceDetails details(&item, 0);
    QCOMPARE(details.windowTitle(), QString::fromUtf8("BTS-1设备介绍"));
    // Written after the window is built but before it is shown, so the text has to be loaded at
    // show time or later. The file name is the device type plus .txt.
    QVERIFY(m_work->writeFile("Resource/deviceIntroduce/device_01_lte.txt",
                              QString::fromUtf8("第一行\n第二行\n第三行\n").toUtf8()));
    details.show();
    QVERIFY(QTest::qWaitForWindowExposed(&details));
    auto *browser = details.findChild<QTextBrowser *>("textBrowser");
    auto *label = details.findChild<QLabel *>("iconLabel");
    QVERIFY(browser && label);
    // Polls while events are processed, because the text need not be there as soon as the window
    // is exposed. The newline at the end of the file must not add a fourth block.
    QTRY_COMPARE(browser->toPlainText(), QString::fromUtf8("第一行\n第二行\n第三行"));
    QCOMPARE(browser->document()->blockCount(), 3);
    // ReturnByValue picks the overload that returns a pixmap instead of a pointer.
    QVERIFY(!label->pixmap(Qt::ReturnByValue).isNull());
    QVERIFY(details.minimumWidth() >= 700);
}

void GraphicsItemTest::detailsTextColour_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("theme 0 black") << 0 << QColor(Qt::black);
    QTest::newRow("theme 1 white") << 1 << QColor(Qt::white);
    // Themes above 5 use the last colour, so 9 gives ThemeColors[5].
    QTest::newRow("theme above 5 clamped") << 9 << ThemeColors[5];
}

void GraphicsItemTest::detailsTextColour()
{
    QFETCH(int, theme);
    QFETCH(QColor, colour);
    GraphicsItemDevice item(0, 0, Record(3, "EPC", "device_02_epc"), QPixmap(), theme);
    DeviceDetails details(&item, theme);
    details.show();
    QVERIFY(QTest::qWaitForWindowExposed(&details));
    auto *browser = details.findChild<QTextBrowser *>("textBrowser");
    QTRY_VERIFY(!browser->toPlainText().isEmpty());
    QTextCursor cursor(browser->document());
    // charFormat() describes the character before the cursor, so stepping over the first character
    // reads that character's format.
    cursor.movePosition(QTextCursor::NextCharacter);
    QCOMPARE(cursor.charFormat().foreground().color(), colour);
    QCOMPARE(cursor.charFormat().fontPointSize(), 10.0);
}

void GraphicsItemTest::detailsReloadOnResize()
{
    GraphicsItemDevice item(0, 0, Record(3, "HUB", "device_03_hub"), QPixmap(), 0);
    DeviceDetails details(&item, 0);
    details.show();
    QVERIFY(QTest::qWaitForWindowExposed(&details));
    auto *browser = details.findChild<QTextBrowser *>("textBrowser");
    // Waits for the first text before the file changes; otherwise "changed" could come from the
    // initial load and prove nothing about the resize.
    QTRY_VERIFY(!browser->toPlainText().isEmpty());
    QVERIFY(m_work->writeFile("Resource/deviceIntroduce/device_03_hub.txt", "changed"));
    // The resize is the trigger under test: the new file content has to appear after it.
    details.resize(details.width() + 40, details.height() + 20);
    QTRY_COMPARE(browser->toPlainText(), QStringLiteral("changed"));
}

void GraphicsItemTest::detailsUnknownType_data()
{
    QTest::addColumn<QString>("type");
    // A type must match a known key as a whole. A longer string that contains one, a relative path
    // or an empty string leaves both text and icon blank.
    QTest::newRow("key with extra characters") << "xdevice_01_lte";
    QTest::newRow("path outside the folder") << "../../InitParam/dBConfig";
    QTest::newRow("empty") << "";
}

void GraphicsItemTest::detailsUnknownType()
{
    QFETCH(QString, type);
    GraphicsItemDevice item(0, 0, Record(3, "X", type), QPixmap(), 0);
    DeviceDetails details(&item, 0);
    details.show();
    QVERIFY(QTest::qWaitForWindowExposed(&details));
    // Absence cannot be polled for: the check would succeed at once, before a late load. The short
    // wait gives such a load time to show up.
    QTest::qWait(20);
    auto *browser = details.findChild<QTextBrowser *>("textBrowser");
    auto *label = details.findChild<QLabel *>("iconLabel");
    QVERIFY(browser->toPlainText().isEmpty());
    QVERIFY(label->pixmap(Qt::ReturnByValue).isNull());
    // The title uses the device name alone, so it is complete even for an unknown type.
    QCOMPARE(details.windowTitle(), QString::fromUtf8("X设备介绍"));
}

// Supplies main() with an application object, which the pixmaps, fonts and windows above need. The
// moc file is included after it because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(GraphicsItemTest)
#include "tst_graphicsitems.moc"
