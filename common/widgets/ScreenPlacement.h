#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// Places a top-level window on its screen: a share of the available area, never below the
// window's minimum size nor above its maximum, centred on the available area.
class ScreenPlacement
{
public:
    static QRect Geometry(const QRect &available, const QSize &minimum, const QSize &maximum);
    // Sizes and centres the window on the available area of its screen.
    static void Centre(QWidget *window);
};
