#pragma once

#include "tessaran/data/ConnectionRecord.h"

#include <QGraphicsItem>
#include <QLineF>
#include <QPen>
#include <QPointF>
#include <QString>

#include <atomic>

namespace tessaran {

class GraphicsItemDevice;

// One cable: an orthogonal route of three segments between two device items,
// coloured by line type, dashed grey until judged valid, blinking on a shown path.
class GraphicsItemLine : public QGraphicsItem
{
public:
    enum LineState { StateSteady = 1, StateBlinking = 2 };

    GraphicsItemLine(GraphicsItemDevice *endA, GraphicsItemDevice *endB, ConnectionRecord *record);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget) override;

    // Recomputes the end points and bend points from the two device items and repaints.
    void UpdatePosition();
    // Advances the blink counter and repaints.
    void BlinkTick();

    // Name of a cable's line type as shown in the label.
    static QString CableName(int lineType);
    // Pen of one segment for the given state; the label of a selected middle segment
    // is drawn separately.
    static QPen SegmentPen(bool selected, int state, bool valid, int lineType, int blinkCount);
    // Label of the cable: both end points' ids, boards, slots and ports with the cable name.
    QString LabelText() const;

    QLineF line;
    double penWidth = 10.0;
    ConnectionRecord *record = nullptr;
    int lineType = 0;
    int state = StateSteady;
    std::atomic<bool> valid{false};
    int blinkCount = 0;
    GraphicsItemDevice *endA = nullptr;
    GraphicsItemDevice *endB = nullptr;
    QPointF routePoints[4];

private:
    void ComputeGeometry();
    void DrawSegment(QPainter *painter, const QLineF &segment, bool selected, bool middle);
    void DrawLabel(QPainter *painter, const QLineF &middle);
};

} // namespace tessaran
