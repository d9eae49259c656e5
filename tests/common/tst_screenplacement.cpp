/*
 * Checks where a window is put on a screen. The geometry table feeds plain rectangles to the
 * calculation, so screens of any size can be tried without having them. The second test centres a
 * real window and expects the same calculation to give its geometry on the primary screen.
 */
#include "common/widgets/ScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtTest>

// Window placement: a share of the screen's available area within the window's size limits,
// centred on that area.
class TestScreenPlacement : public QObject
{
    Q_OBJECT

private slots:
    void geometry_data();
    void geometry();
    void centreOnScreen_data();
    void centreOnScreen();
};

void TestScreenPlacement::geometry_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("maximum");
    QTest::addColumn<QRect>("expected");

    // Qt's own default maximum, which stands for no upper limit.
    const QSize open(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The window takes 80 % of each side, and half of the rest is the margin: 1600 gives 1280 and
    // (1600 - 1280) / 2 = 160.
    QTest::newRow("1600x900") << QRect(0, 0, 1600, 900) << QSize(512, 384) << open << QRect(160, 90, 1280, 720);
    // Fractions are cut off: 80 % of 1366 is 1092.8 and gives 1092, with a margin of 137.
    QTest::newRow("1366x768") << QRect(0, 0, 1366, 768) << QSize(512, 384) << open << QRect(137, 77, 1092, 614);
    QTest::newRow("1366x768 above a task bar")
        << QRect(0, 0, 1366, 728) << QSize(512, 384) << open << QRect(137, 73, 1092, 582);
    // The area's own origin is added: 1600 + 137 = 1737.
    QTest::newRow("second screen to the right")
        << QRect(1600, 0, 1366, 768) << QSize(512, 384) << open << QRect(1737, 77, 1092, 614);
    // 80 % would be 480x320, below the minimum, so 512x384 is used with margins of 44 and 8.
    QTest::newRow("screen smaller than the minimum")
        << QRect(0, 0, 600, 400) << QSize(512, 384) << open << QRect(44, 8, 512, 384);
    // Equal limits fix the size whatever the screen: (1600 - 512) / 2 = 544 and (900 - 512) / 2 =
    // 194.
    QTest::newRow("fixed-size dialog at 1600x900")
        << QRect(0, 0, 1600, 900) << QSize(512, 512) << QSize(512, 512) << QRect(544, 194, 512, 512);
    QTest::newRow("fixed-size dialog at 1366x768")
        << QRect(0, 0, 1366, 768) << QSize(512, 512) << QSize(512, 512) << QRect(427, 128, 512, 512);
}

void TestScreenPlacement::geometry()
{
    QFETCH(QRect, available);
    QFETCH(QSize, minimum);
    QFETCH(QSize, maximum);
    QFETCH(QRect, expected);

    const QRect geometry = ScreenPlacement::Geometry(available, minimum, maximum);
    QCOMPARE(geometry, expected);
    QVERIFY(geometry.width() >= minimum.width() && geometry.height() >= minimum.height());
    // QRect::center() works in whole pixels, so an odd and an even width may differ by one.
    QVERIFY(qAbs(geometry.center().x() - available.center().x()) <= 1);
    QVERIFY(qAbs(geometry.center().y() - available.center().y()) <= 1);
}

void TestScreenPlacement::centreOnScreen_data()
{
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("maximum");

    QTest::newRow("main window") << QSize(512, 384) << QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    QTest::newRow("fixed-size dialog") << QSize(512, 512) << QSize(512, 512);
}

void TestScreenPlacement::centreOnScreen()
{
    QFETCH(QSize, minimum);
    QFETCH(QSize, maximum);

    QWidget window;
    // The limits are set before Centre, which gets nothing but the window and has to find them
    // there.
    window.setMinimumSize(minimum);
    window.setMaximumSize(maximum);
    ScreenPlacement::Centre(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(window.geometry(), ScreenPlacement::Geometry(available, minimum, maximum));
    QVERIFY(window.width() >= minimum.width() && window.height() >= minimum.height());
    QVERIFY(qAbs(window.geometry().center().x() - available.center().x()) <= 1);
}

QTEST_MAIN(TestScreenPlacement)
#include "tst_screenplacement.moc"
