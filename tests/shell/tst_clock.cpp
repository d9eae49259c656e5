/*
 * Checks the angles and texts of a clock as plain calculations from tables of rows, and then the
 * widget itself by resizing it and drawing it into an image. The time texts come from static
 * functions of the main window, so no window is opened for them.
 */
#include "tessaran/shell/Clock.h"
#include "tessaran/shell/MainWindow.h"

#include <QtTest>

using namespace tessaran;

class TestClock : public QObject
{
    Q_OBJECT

private slots:
    void hands_data();
    void hands();
    void numberRect_data();
    void numberRect();
    void fixedSize();
    void timeTexts_data();
    void timeTexts();
};

void TestClock::hands_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<double>("hour");
    QTest::addColumn<double>("minute");
    QTest::addColumn<double>("second");

    // The hour angle is not brought back below 360: 15 × 30 + 30 × 0.5 = 465.
    QTest::newRow("15:30:00") << QTime(15, 30, 0) << 465.0 << 180.0 << 0.0;
    QTest::newRow("00:00:00") << QTime(0, 0, 0) << 0.0 << 0.0 << 0.0;
    // The hour hand leaves the seconds out, 9 × 30 + 45 × 0.5 = 292.5; the minute hand counts them
    // in, 45 × 6 + 30 × 0.1 = 273.
    QTest::newRow("09:45:30") << QTime(9, 45, 30) << 292.5 << 273.0 << 180.0;
}

void TestClock::hands()
{
    QFETCH(QTime, time);
    QFETCH(double, hour);
    QFETCH(double, minute);
    QFETCH(double, second);
    QCOMPARE(Clock::HourAngle(time), hour);
    QCOMPARE(Clock::MinuteAngle(time), minute);
    QCOMPARE(Clock::SecondAngle(time), second);
}

void TestClock::numberRect_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<QPointF>("centre");

    QTest::newRow("3 to the right") << 0.0 << QPointF(80, 0);
    // Angles run clockwise from three o'clock because y grows downwards: 80 × (cos 90°, sin 90°)
    // is (0, 80).
    QTest::newRow("6 at the bottom") << 90.0 << QPointF(0, 80);
    QTest::newRow("12 at the top") << 270.0 << QPointF(0, -80);
}

void TestClock::numberRect()
{
    QFETCH(double, angle);
    QFETCH(QPointF, centre);
    const QRectF rect = Clock::NumberRect(80, 8, angle);
    QCOMPARE(rect.size(), QSizeF(32, 8));
    // The cosine of 90° comes out as a tiny number rather than 0, hence the fixed tolerance.
    QVERIFY(qAbs(rect.center().x() - centre.x()) < 1e-9);
    QVERIFY(qAbs(rect.center().y() - centre.y()) < 1e-9);
}

void TestClock::fixedSize()
{
    Clock clock;
    clock.resize(300, 40);
    QCOMPARE(clock.size(), QSize(105, 105));
    QImage image(clock.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    clock.render(&image);
    // The dial is drawn: the pixel on the circle's left edge is no longer white.
    bool drawn = false;
    for (int x = 0; x < 6 && !drawn; ++x)
        drawn = image.pixelColor(x, 52) != QColor(Qt::white);
    QVERIFY(drawn);
}

void TestClock::timeTexts_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("clock");
    QTest::addColumn<QString>("suffix");

    QTest::newRow("start") << 0 << "00:00:00" << " / 0:0:0]";
    QTest::newRow("3725 s") << 3725 << "01:02:05" << " / 1:2:5]";
    // 90061 = 25 × 3600 + 60 + 1: the time of day wraps after 24 hours, while the run time goes on
    // to 25 and has no leading zeros.
    QTest::newRow("25 h 1 min 1 s") << 90061 << "01:01:01" << " / 25:1:1]";
    QTest::newRow("59 s") << 59 << "00:00:59" << " / 0:0:59]";
}

void TestClock::timeTexts()
{
    QFETCH(int, seconds);
    QFETCH(QString, clock);
    QFETCH(QString, suffix);
    QCOMPARE(MainWindow::TimeOfDayText(seconds), clock);
    QCOMPARE(MainWindow::RunTimeSuffix(seconds), suffix);
}

QTEST_MAIN(TestClock)
#include "tst_clock.moc"
