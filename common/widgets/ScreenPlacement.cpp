/*
 * Computes a centred window rectangle from the available screen area and applies it to a widget,
 * doing nothing when there is no screen.
 */
#include "common/widgets/ScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

constexpr int SharePercent = 80;

} // namespace

QRect ScreenPlacement::Geometry(const QRect &available, const QSize &minimum, const QSize &maximum)
{
    const QSize share(available.width() * SharePercent / 100, available.height() * SharePercent / 100);
    // The minimum is applied last and wins: 1920x1080 gives 1536x864, but a minimum width of 1600
    // makes it 1600x864.
    const QSize size = share.boundedTo(maximum).expandedTo(minimum);
    QRect geometry(QPoint(0, 0), size);
    geometry.moveCenter(available.center());
    return geometry;
}

void ScreenPlacement::Centre(QWidget *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    window->setGeometry(Geometry(screen->availableGeometry(), window->minimumSize(), window->maximumSize()));
}
