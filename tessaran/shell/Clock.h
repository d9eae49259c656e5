#pragma once

#include <QRectF>
#include <QTime>
#include <QWidget>

namespace tessaran {

// The analog clock of the information panel, 105 x 105, repainted every second.
class Clock : public QWidget
{
    Q_OBJECT

public:
    explicit Clock(QWidget *parent = nullptr);
    ~Clock() override;

    // Rectangle centred on the point of the circle at the angle (degrees, 0 to the right,
    // 270 at the top) in which an hour number is drawn.
    static QRectF NumberRect(double radius, int textSize, double angle);
    // Clockwise turns of the hands from the 12 o'clock position, in degrees.
    static double HourAngle(const QTime &time);
    static double MinuteAngle(const QTime &time);
    static double SecondAngle(const QTime &time);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace tessaran
