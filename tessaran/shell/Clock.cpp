/*
 * Draws an analog clock in a logical 200 x 200 square centred on the widget, with y pointing down.
 * A one-second timer only requests a repaint; paintEvent reads the current time itself, so late or
 * merged ticks cause no drift. The hands are triangles pointing up, turned by the angle functions,
 * and later ones are painted over earlier ones.
 */
#include "tessaran/shell/Clock.h"

#include <QPainter>
#include <QTimer>

#include <cmath>

namespace tessaran {

namespace {

const QColor HourColor(200, 100, 0, 200);
const QColor MinuteColor(0, 127, 127, 150);
const QColor SecondColor(0, 160, 230, 150);

const QPoint HourHand[3] = {QPoint(7, 8), QPoint(-7, 8), QPoint(0, -30)};
const QPoint MinuteHand[3] = {QPoint(7, 8), QPoint(-7, 8), QPoint(0, -65)};
const QPoint SecondHand[3] = {QPoint(7, 8), QPoint(-7, 8), QPoint(0, -80)};

// Pen and brush are set before save, so they outlast restore and only the rotation is undone. The
// caller has to set a pen again before it draws lines or text.
void DrawHand(QPainter &painter, const QColor &color, const QPoint *hand, double angle)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(color, Qt::SolidPattern));
    painter.save();
    painter.rotate(angle);
    painter.drawConvexPolygon(hand, 3);
    painter.restore();
}

} // namespace

Clock::Clock(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(105, 105);
    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, QOverload<>::of(&QWidget::update));
    timer->start(1000);
}

Clock::~Clock() = default;

QRectF Clock::NumberRect(double radius, int textSize, double angle)
{
    // With radius 80, text size 8 and angle 0 the rectangle starts at (64, -4) and measures 32 x
    // 8, centred on (80, 0).
    const double a = angle * M_PI / 180.0;
    return QRectF(radius * std::cos(a) - 2.0 * textSize, radius * std::sin(a) - 0.5 * textSize,
                  4.0 * textSize, textSize);
}

double Clock::HourAngle(const QTime &time)
{
    // Hours are not reduced to 12: 15:30 gives 465 degrees, which paints the same as 105.
    return 30.0 * (time.hour() + time.minute() / 60.0);
}

double Clock::MinuteAngle(const QTime &time)
{
    return 6.0 * (time.minute() + time.second() / 60.0);
}

double Clock::SecondAngle(const QTime &time)
{
    return 6.0 * time.second();
}

void Clock::paintEvent(QPaintEvent *)
{
    const QTime now = QTime::currentTime();
    const int side = qMin(width(), height());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2, height() / 2);
    // At 105 pixels one logical unit is 0.525 pixels.
    painter.scale(side / 200.0, side / 200.0);

    DrawHand(painter, HourColor, HourHand, HourAngle(now));

    painter.setPen(HourColor);
    for (int i = 0; i < 12; ++i) {
        painter.drawLine(88, 0, 96, 0);
        // Twelve turns of 30 degrees make a full circle, so the numbers below are drawn in an
        // upright coordinate system.
        painter.rotate(30.0);
    }

    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    const int textSize = font.pointSize() - 1;
    for (int k = 0; k < 12; ++k) {
        // Angle 0 lies at 3 o'clock, so counting starts at 3: k = 9 puts 12 at 270 degrees, and k
        // = 10 gives 13, wrapped to 1.
        int number = 3 + k;
        if (number > 12)
            number -= 12;
        painter.drawText(NumberRect(80, textSize, 30.0 * k), Qt::AlignCenter, QString::number(number));
    }

    DrawHand(painter, MinuteColor, MinuteHand, MinuteAngle(now));

    painter.setPen(MinuteColor);
    for (int j = 0; j < 60; ++j) {
        // Every fifth mark is skipped because the longer hour mark is already there.
        if (j % 5 != 0)
            painter.drawLine(92, 0, 96, 0);
        painter.rotate(6.0);
    }

    DrawHand(painter, SecondColor, SecondHand, SecondAngle(now));

    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::black);
    painter.drawEllipse(QRectF(-98, -98, 196, 196));
}

} // namespace tessaran
