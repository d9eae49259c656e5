/*
 * Opens the main window on a demo project and checks what its topology view shows. initTestCase
 * does the costly part once: database, user, stored project, window, synchronisation. The tests
 * then share that window, so each leaves its zoom, scroll position, look and language to the next,
 * and the reset action serves to return to a known state. Device positions are compared in the
 * viewport's coordinates, and one test judges the colours in a picture of the window.
 */
#include "tessaran/scene/GraphicsItemDevice.h"
#include "tessaran/scene/GraphicsScene.h"
#include "tessaran/shell/MainWindow.h"
#include "tests/support/BatchMetaData.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/TestWorkDir.h"
#include "tests/support/UdpPortsLock.h"
#include "tools/brannock-sim/BrannockScenario.h"
#include "tools/brannock-sim/ProjectWriter.h"
#include "tools/brannock-sim/ScenarioProject.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QGraphicsView>
#include <QHash>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QSqlDatabase>
#include <QtTest>

using namespace tessaran;

using namespace ShellTestSupport;

namespace {

const QString Mac = QStringLiteral("AA:BB:CC:00:11:44");

// The colour most pixels of an icon have, transparent ones left out.
QRgb MainColour(const QImage &icon)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            const QRgb pixel = icon.pixel(x, y);
            if (qAlpha(pixel) == 255)
                ++counts[pixel & 0xffffff];
        }
    }
    // Black is the starting candidate, with a count of 0 unless the icon has opaque black pixels,
    // since value() returns 0 for a missing key. An icon without opaque pixels therefore gives
    // black.
    QRgb best = 0;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
        if (it.value() > counts.value(best))
            best = it.key();
    }
    return best;
}

int PixelsNear(const QImage &image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // The three channel differences are added up: 7 off in each makes 21 and counts, 8 in
            // each makes 24 and does not. Slight changes from drawing the icon are let through.
            if (qAbs(qRed(pixel) - qRed(colour)) + qAbs(qGreen(pixel) - qGreen(colour))
                    + qAbs(qBlue(pixel) - qBlue(colour)) < 24)
                ++count;
        }
    }
    return count;
}

} // namespace

// The topology view of the main window with the demo network: the devices are in sight after
// a synchronisation, a reset and a change of look, and zooming keeps the centre of the view.
class TestDiagramView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void devicesInViewAfterSync();
    void zoomKeepsTheCentre();
    void resetAndLookBringTheDevicesBack();
    void screenshotShowsTheDevices();
    void edgesOfTheViewShowWholeDevices();
    void englishToolBarAndStatusFit();

private:
    // Found by object name, so renaming the widget in the window makes this null.
    QGraphicsView *View() const { return m_window->findChild<QGraphicsView *>("m_pCenterMasterGraphView"); }
    GraphicsScene *Scene() const { return static_cast<GraphicsScene *>(View()->scene()); }
    QPointF ViewCentre() const { return View()->mapToScene(View()->viewport()->rect().center()); }
    QStringList DevicesOutOfView() const;

    UdpPortsLock m_ports;
    TestWorkDir m_dir;
    std::unique_ptr<BoxRecorder> m_boxes;
    // Owned by the test and deleted in cleanupTestCase, while the working folder, the recorder and
    // the port lock still exist.
    MainWindow *m_window = nullptr;
};

void TestDiagramView::initTestCase()
{
    QVERIFY(m_ports.Locked());
    QVERIFY(m_dir.isValid());
    QVERIFY(PrepareDatabase(m_dir));
    m_boxes = std::make_unique<BoxRecorder>();
    const QString student = AddUser("s-view", QString::fromUtf8("学生丙"), 2, true, Mac);
    QVERIFY(!student.isEmpty());
    BrannockScenario scenario;
    QVERIFY2(scenario.Load(QStringLiteral(BRANNOCK_SCENARIO_DIR "/station-demo.json")), qPrintable(scenario.ErrorText()));
    ProjectWriter project(QLatin1String(QSqlDatabase::defaultConnection));
    // Stored before the window is built for the same student, so the project is there when the
    // window starts.
    QVERIFY2(project.Write(student, "1", ScenarioProject(scenario)), qPrintable(project.ErrorText()));

    m_window = new MainWindow(student);
    m_window->resize(1600, 900);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QSignalSpy synced(Scene(), &GraphicsScene::SwitchControl);
    Scene()->CenterMaster(BatchMetaData(scenario.DeviceMessages()), BatchMetaData(scenario.LineMessages()));
    // wait() needs an emission after it has begun, so SwitchControl has to come from the event
    // loop and not from within CenterMaster itself. Here it marks the end of the synchronisation.
    QVERIFY(synced.wait(30000));
    QCOMPARE(Scene()->deviceItems.size(), 17);
    QCoreApplication::processEvents();
}

void TestDiagramView::cleanupTestCase()
{
    delete m_window;
    m_window = nullptr;
}

QStringList TestDiagramView::DevicesOutOfView() const
{
    QStringList outside;
    const QRect viewport = View()->viewport()->rect();
    for (const GraphicsItemDevice *item : qAsConst(Scene()->deviceItems)) {
        // Only the centre of a device has to be in the viewport; edgesOfTheViewShowWholeDevices
        // deals with icons cut at the edge.
        if (!viewport.contains(View()->mapFromScene(item->sceneBoundingRect().center())))
            outside.append(item->Record().device_SNcode);
    }
    return outside;
}

void TestDiagramView::devicesInViewAfterSync()
{
    QCOMPARE(DevicesOutOfView(), QStringList());
}

void TestDiagramView::zoomKeepsTheCentre()
{
    auto *slider = m_window->findChild<QSlider *>("m_pZoomSlider");
    // Larger than the view, the diagram turns around the centre of the view.
    for (int value : {80, 99, 65}) {
        const QPointF before = ViewCentre();
        // No event loop runs between the two readings, so the view must be moved inside setValue.
        // A small shift is allowed because scroll bars move in whole pixels.
        slider->setValue(value);
        const QPointF after = ViewCentre();
        QVERIFY2((after - before).manhattanLength() < 3.0,
                 qPrintable(QStringLiteral("zoom %1 moved the centre by %2").arg(value).arg((after - before).manhattanLength())));
    }
    // Smaller than the view, it is whole in sight.
    slider->setValue(20);
    QCOMPARE(DevicesOutOfView(), QStringList());
    slider->setValue(50);
}

void TestDiagramView::resetAndLookBringTheDevicesBack()
{
    auto *slider = m_window->findChild<QSlider *>("m_pZoomSlider");
    slider->setValue(99);
    View()->centerOn(Scene()->sceneRect().topLeft());
    // Proves that the view was really disturbed; otherwise the check after the reset would pass
    // without the reset doing anything.
    QVERIFY(!DevicesOutOfView().isEmpty());
    m_window->findChild<QAction *>("m_pPositionResetAction")->trigger();
    QCOMPARE(slider->value(), 50);
    QCOMPARE(DevicesOutOfView(), QStringList());

    // At the reset's zoom the diagram is a little larger than the view: seen from its far
    // corner, the first column is out of sight.
    View()->centerOn(Scene()->sceneRect().bottomRight());
    QVERIFY(!DevicesOutOfView().isEmpty());
    // No reset here: the change of look alone has to bring the devices back from the far corner.
    m_window->findChild<QAction *>("m_pThemeChangeAction")->trigger();
    QCOMPARE(DevicesOutOfView(), QStringList());
}

// A cheap guard against an empty canvas: the window's picture (kept as a test artifact) holds
// the colours of the device icons.
void TestDiagramView::screenshotShowsTheDevices()
{
    const QImage shot = m_window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Saved before the colours are looked for, so the picture is there when that search fails.
    QVERIFY(shot.save(QStringLiteral(TEST_ARTIFACT_DIR "/tessaran-topology.png")));
    for (const QString &type : {QStringLiteral("terminal_03_pc"), QStringLiteral("device_03_hub"),
                                QStringLiteral("terminal_01_cir")}) {
        const QImage icon(QStringLiteral("Resource/deviceIcon/%1.png").arg(type));
        QVERIFY(!icon.isNull());
        // ARGB32 keeps the transparency that MainColour needs to leave pixels out, while the
        // window's picture is opaque RGB32.
        const QRgb colour = MainColour(icon.convertToFormat(QImage::Format_ARGB32));
        QVERIFY2(PixelsNear(shot, colour) > 20, qPrintable(type));
    }
}

// Scrolled to its first and to its last position, the view shows the icons and labels at
// the scene's edges whole.
void TestDiagramView::edgesOfTheViewShowWholeDevices()
{
    QScrollBar *horizontal = View()->horizontalScrollBar();
    QScrollBar *vertical = View()->verticalScrollBar();
    for (bool first : {true, false}) {
        horizontal->setValue(first ? horizontal->minimum() : horizontal->maximum());
        vertical->setValue(first ? vertical->minimum() : vertical->maximum());
        const QRect viewport = View()->viewport()->rect();
        QStringList cut;
        for (const GraphicsItemDevice *item : qAsConst(Scene()->deviceItems)) {
            const QRect drawn = View()->mapFromScene(item->mapRectToScene(item->DrawnRect())).boundingRect();
            // At each end only the two edges that belong to it are tested: left and top at the
            // start, right and bottom at the end. Devices may lie beyond the opposite edges there.
            const bool whole = first ? drawn.left() >= viewport.left() && drawn.top() >= viewport.top()
                                     : drawn.right() <= viewport.right() && drawn.bottom() <= viewport.bottom();
            if (!whole)
                cut.append(item->Record().device_SNcode);
        }
        QCOMPARE(cut, QStringList());
    }
    m_window->findChild<QAction *>("m_pPositionResetAction")->trigger();
}

// In English the tool bar's actions fit a 1600-pixel window (no overflow button) and the
// status bar's clock is whole.
void TestDiagramView::englishToolBarAndStatusFit()
{
    QVERIFY(InstallTranslations());
    m_window->findChild<QAction *>("ShowEnglish")->trigger();
    // The texts may change a little later, so this polls instead of comparing once.
    QTRY_COMPARE(m_window->findChild<QAction *>("m_pSysStartAction")->text(), QStringLiteral("Start"));
    // More than a second, so that a clock showing seconds can change before it is measured.
    QTest::qWait(1200);
    QCoreApplication::processEvents();
    const QImage shot = m_window->grab().toImage();
    shot.save(QStringLiteral(TEST_ARTIFACT_DIR "/tessaran-english.png"));

    auto *toolBar = m_window->findChild<QToolBar *>("mainToolBar");
    QVERIFY(toolBar);
    // This is the name Qt gives its own overflow button, which may be missing or merely hidden;
    // both are accepted.
    auto *extension = toolBar->findChild<QToolButton *>("qt_toolbar_ext_button");
    QVERIFY(!extension || !extension->isVisible());

    auto *statusBar = m_window->findChild<QStatusBar *>("statusBar");
    QLabel *clock = nullptr;
    for (QLabel *label : statusBar->findChildren<QLabel *>()) {
        // The label is recognised by its square brackets, the closing one being the end of the run
        // time text; if several labels match, the last one is used.
        if (label->text().startsWith(QLatin1Char('[')) && label->text().endsWith(QLatin1Char(']')))
            clock = label;
    }
    QVERIFY(clock);
    // Narrower than its size hint, the label would cut off its text; the next check catches a
    // label pushed past the bar's right edge.
    QVERIFY2(clock->width() >= clock->sizeHint().width(), qPrintable(clock->text()));
    QVERIFY(clock->geometry().right() < statusBar->width());
}

QTEST_MAIN(TestDiagramView)
#include "tst_diagramview.moc"
