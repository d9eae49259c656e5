/*
 * Hands out free layout positions row by row. Occupy marks the slots an item covers and FirstFree
 * returns the leftmost unmarked one, so callers must mark each placed item before asking again.
 */
#include "tessaran/scene/LayoutSlots.h"

#include <algorithm>

namespace tessaran {

LayoutSlots::LayoutSlots(const QList<int> &slotCounts, double width, const QVector<int> &rowY, SlotX slotX)
    : m_counts(slotCounts)
    , m_width(width)
    , m_rowY(rowY)
    , m_slotX(std::move(slotX))
    , m_firstCandidate(slotCounts.size(), 0)
{
    // A row with a count of 0 still gets one slot, so FirstFree always has a position to return.
    for (int count : slotCounts)
        m_taken.append(QVector<bool>(std::max(count, 1), false));
}

bool LayoutSlots::FirstFree(int row, QPoint *position) const
{
    const int count = std::max(m_counts.value(row), 1);
    const QVector<bool> &taken = m_taken.at(row);
    // Resumes where the last call stopped, which is valid because slots are never freed.
    int &k = m_firstCandidate[row];
    while (k < count && taken.at(k))
        ++k;
    const int slot = std::min(k, count - 1);
    *position = QPoint(m_slotX(slot, count, m_width), m_rowY.at(row));
    return k < count;
}

void LayoutSlots::Occupy(const QRectF &rect)
{
    for (int row = 0; row < m_taken.size(); ++row) {
        const int y = m_rowY.at(row);
        // Top is inclusive and bottom exclusive, as left and right are below.
        if (y < rect.top() || y >= rect.bottom())
            continue;
        const int count = m_taken.at(row).size();
        // Slot x grows with k: the first slot at or right of the left edge, by bisection.
        int low = 0;
        int high = count;
        while (low < high) {
            const int middle = (low + high) / 2;
            if (m_slotX(middle, count, m_width) < rect.left())
                low = middle + 1;
            else
                high = middle;
        }
        for (int k = low; k < count && m_slotX(k, count, m_width) < rect.right(); ++k)
            m_taken[row][k] = true;
    }
}

} // namespace tessaran
