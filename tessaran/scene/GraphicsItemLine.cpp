/*
 * Draws a cable between two device items as a route of three parts: vertical, horizontal at half
 * height, vertical. ComputeGeometry derives the route from the positions of the devices, so
 * UpdatePosition has to be called after one of them has moved. On painting, DrawSegment handles
 * one part at a time with a pen that SegmentPen picks from selection, state, validity and cable
 * type. A selected cable also gets a label on its middle part.
 */
#include "tessaran/scene/GraphicsItemLine.h"

#include "tessaran/data/DeviceTypeTable.h"
#include "tessaran/scene/GraphicsItemDevice.h"
#include "tessaran/model/ParamJsonTool.h"
#include "tessaran/model/PortMeta.h"

#include <QFont>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionGraphicsItem>

namespace tessaran {

namespace {

const QColor PlainBlue(0, 0, 255);

QPen SolidPen(const QColor &color, double width, Qt::PenStyle style, Qt::PenCapStyle cap,
              Qt::PenJoinStyle join)
{
    return QPen(QBrush(color, Qt::SolidPattern), width, style, cap, join);
}

// Device 5 with board type "X", slot 2 and port "P1" gives
// "[ID:5]/[Board:X]/[SlotNo:2]/[Port:P1]".
QString EndPointLabel(int deviceId, const PortMeta &meta)
{
    return QStringLiteral("[ID:") + QString::number(deviceId) + QStringLiteral("]/[Board:")
           + meta.BoardType + QStringLiteral("]/[") + QStringLiteral("SlotNo:")
           + QString::number(meta.BoardSlotNumber) + QStringLiteral("]/[Port:") + meta.PortName
           + QStringLiteral("]");
}

} // namespace

GraphicsItemLine::GraphicsItemLine(GraphicsItemDevice *endA, GraphicsItemDevice *endB,
                                   ConnectionRecord *record)
    : QGraphicsItem(nullptr), record(record), lineType(record ? record->line_type : 0),
      endA(endA), endB(endB)
{
    // The negative value places cables behind items that have the default z value of 0.
    setZValue(-20);
    setFlag(QGraphicsItem::ItemIsSelectable);
    ComputeGeometry();
}

// Numbers outside 0 to 8, negative ones included, get the name of the default case.
QString GraphicsItemLine::CableName(int lineType)
{
    switch (lineType) {
    case 0: return QString::fromUtf8("光纤线");
    case 1: return QString::fromUtf8("电话线");
    case 2: return QString::fromUtf8("中继线");
    case 3: return QString::fromUtf8("网线");
    case 4: return QString::fromUtf8("馈线");
    case 5: return QString::fromUtf8("电源线");
    case 6: return QStringLiteral("CABLE");
    case 7: return QString::fromUtf8("USB数据线");
    case 8: return QStringLiteral("Uu");
    default: return QString::fromUtf8("串行总线");
    }
}

// The order of the tests sets the priority: selection hides state, validity and type, and a state
// other than steady or blinking ends in the plain blue pen.
QPen GraphicsItemLine::SegmentPen(bool selected, int state, bool valid, int lineType,
                                  int blinkCount)
{
    if (selected)
        return SolidPen(Qt::green, 4.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (state == StateSteady) {
        // Keeps the index into LineBrushes within 0 to 13. It is tested before validity, so a
        // steady cable of another type is plain blue even when it is not valid.
        if (lineType < 0 || lineType > 13)
            return QPen(PlainBlue);
        if (valid)
            return QPen(QBrush(LineBrushes[lineType].color(), Qt::SolidPattern), 2.0,
                        Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        return SolidPen(Qt::gray, 2.0, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin);
    }
    if (state == StateBlinking) {
        if (valid) {
            if (lineType < 0 || lineType >= LineBrushCount)
                return QPen(PlainBlue);
            return QPen(QBrush(LineBrushes[lineType].color(), Qt::SolidPattern), 2.0,
                        Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        }
        // Only a cable that is not valid changes its look here: purple on even counts, starting
        // with 0, and light grey on odd ones. BlinkTick moves the count on.
        if (blinkCount % 2 != 0)
            return SolidPen(QColor(200, 200, 200), 5.0, Qt::SolidLine, Qt::SquareCap,
                            Qt::MiterJoin);
        return SolidPen(QColor(160, 32, 240), 5.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    }
    return QPen(PlainBlue);
}

QString GraphicsItemLine::LabelText() const
{
    PortMeta start;
    PortMeta end;
    if (record) {
        ParamJsonTool::GetInstance()->ParsePortMeta(record->start_device_port, &start);
        ParamJsonTool::GetInstance()->ParsePortMeta(record->end_device_port, &end);
    }
    // Without a record both ids read -1 and the port data keeps its default values.
    const int startId = record ? record->start_device_id : -1;
    const int endId = record ? record->end_device_id : -1;
    return EndPointLabel(startId, start) + QStringLiteral("-") + CableName(lineType)
           + QStringLiteral("-") + EndPointLabel(endId, end);
}

void GraphicsItemLine::ComputeGeometry()
{
    // A missing device leaves its end at (0, 0); paint draws nothing in that case.
    QPointF a;
    QPointF b;
    if (endA)
        a = mapFromItem(endA, QPointF(0, 0));
    if (endB)
        b = mapFromItem(endB, QPointF(0, 0));
    const double distance = QLineF(a, b).length();
    // Must precede the change of line, from which boundingRect is computed.
    prepareGeometryChange();
    // Each end is pulled 10 units towards the other, off the icon's centre. At a distance of 20 or
    // less the ends would meet or cross, so the line shrinks to a point; this also keeps a zero
    // distance out of the division.
    if (distance > 20) {
        const QPointF pull = (b - a) * 10 / distance;
        line = QLineF(a + pull, b - pull);
    } else {
        line = QLineF(a, a);
    }
    // Example: devices at (0, 0) and (30, 40) are 50 apart, so pull is (6, 8) and the line runs
    // from (6, 8) to (24, 32). middleY is 20, and the route goes (6, 8), (6, 20), (24, 20), (24,
    // 32).
    const double middleY = (line.p1().y() + line.p2().y()) / 2;
    routePoints[0] = line.p1();
    routePoints[1] = QPointF(line.p1().x(), middleY);
    routePoints[2] = QPointF(line.p2().x(), middleY);
    routePoints[3] = line.p2();
}

void GraphicsItemLine::UpdatePosition()
{
    ComputeGeometry();
    update();
}

void GraphicsItemLine::BlinkTick()
{
    ++blinkCount;
    update();
}

QRectF GraphicsItemLine::boundingRect() const
{
    const double extra = (penWidth + 1) / 2;
    // The two bends take their coordinates from the ends and middleY, so the rectangle spanned by
    // the ends holds the whole route. normalized is needed because the second end may lie left of
    // or above the first.
    return QRectF(line.p1(), line.p2()).normalized().adjusted(-extra, -extra, extra, extra);
}

void GraphicsItemLine::paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
                             QWidget *widget)
{
    Q_UNUSED(widget);
    if ((state != StateSteady && state != StateBlinking) || !endA || !endB)
        return;
    const bool selected = option && (option->state & QStyle::State_Selected);
    DrawSegment(painter, QLineF(line.p1(), routePoints[1]), selected, false);
    DrawSegment(painter, QLineF(routePoints[1], routePoints[2]), selected, true);
    DrawSegment(painter, QLineF(routePoints[2], line.p2()), selected, false);
}

void GraphicsItemLine::DrawSegment(QPainter *painter, const QLineF &segment, bool selected,
                                   bool middle)
{
    // This pen colours the label; the pen of the line itself is set after the label is drawn.
    painter->setPen(QPen(PlainBlue));
    // The middle part has no length when one device stands exactly above the other; it is then
    // skipped together with its label.
    if (qFuzzyCompare(segment.length(), 0.0))
        return;
    if (selected && middle)
        DrawLabel(painter, segment);
    // valid is read atomically, since it may be set from another thread during painting.
    painter->setPen(SegmentPen(selected, state, valid.load(), lineType, blinkCount));
    painter->drawLine(segment);
}

void GraphicsItemLine::DrawLabel(QPainter *painter, const QLineF &middle)
{
    const QString label = LabelText();
    QFont font;
    font.setPointSize(10);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    painter->setFont(font);
    // Centres the text by estimate, at 8 units per character: a label of 40 characters starts 160
    // to the left of the middle. The baseline lies 10 above the line.
    const double x = (middle.x1() + middle.x2()) / 2 - label.length() * 0.5 * 8;
    const double y = (middle.y1() + middle.y2()) / 2 - 10;
    painter->drawText(QPointF(x, y), label);
}

} // namespace tessaran
