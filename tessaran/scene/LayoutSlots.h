#pragma once

#include <QList>
#include <QPoint>
#include <QRectF>
#include <QVector>

#include <functional>

namespace tessaran {

// The layout slots of the scene's rows and which of them a device item already covers.
// A row of m devices has m slots, spread over the scene's width; a slot is taken when an
// item's rectangle holds its point. Placing n devices costs O(n) plus the slots covered,
// instead of one scene search per slot tried.
class LayoutSlots
{
public:
    using SlotX = std::function<int(int k, int m, double width)>;

    // slotCounts: the number of slots of each row; rowY gives a row's y.
    LayoutSlots(const QList<int> &slotCounts, double width, const QVector<int> &rowY, SlotX slotX);

    // The first free slot of the row. When every slot is taken, false with the row's last
    // slot in position.
    bool FirstFree(int row, QPoint *position) const;
    // Marks every slot whose point the rectangle holds.
    void Occupy(const QRectF &rect);

private:
    QList<int> m_counts;
    double m_width;
    QVector<int> m_rowY;
    SlotX m_slotX;
    QVector<QVector<bool>> m_taken;
    // Slots before this index are taken, per row.
    mutable QVector<int> m_firstCandidate;
};

} // namespace tessaran
