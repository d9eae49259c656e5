#include "tessaran/scene/GraphicsItemDevice.h"
#include "tessaran/scene/GraphicsScene.h"
#include "tessaran/shell/MainWindow.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/BatchMetaData.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/TestWorkDir.h"
#include "tests/support/UdpPortsLock.h"
#include "tools/brannock-sim/BrannockScenario.h"
#include "tools/brannock-sim/ProjectWriter.h"
#include "tools/brannock-sim/ScenarioProject.h"

#include <QAction>
#include <QComboBox>
#include <QGraphicsView>
#include <QHeaderView>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace tessaran;

using namespace ShellTestSupport;

// A teacher's main window with the demo network at the two usual screen sizes: every tool-bar
// action has its button (no overflow), every device label lies inside the view's scene, the
// users page shows all its columns and its combo boxes their whole texts.
class TestWindowSizes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void fitsTheScreen_data();
    void fitsTheScreen();

private:
    template<typename T> T *Find(const char *name) const { return m_window->findChild<T *>(QLatin1String(name)); }

    UdpPortsLock m_ports;
    TestWorkDir m_dir;
    std::unique_ptr<BoxRecorder> m_boxes;
    MainWindow *m_window = nullptr;
};

void TestWindowSizes::initTestCase()
{
    QVERIFY(m_ports.Locked());
    QVERIFY(m_dir.isValid());
    QVERIFY(PrepareDatabase(m_dir));
    m_boxes = std::make_unique<BoxRecorder>();
    const QString teacher = AddUser("t-sizes", QStringLiteral("teacher"), 1, true, QStringLiteral("AA:BB:CC:00:11:55"));
    QVERIFY(!teacher.isEmpty());
    QVERIFY(!AddUser("s-sizes", QString::fromUtf8("学生甲"), 2, false, QString()).isEmpty());
    BrannockScenario scenario;
    QVERIFY2(scenario.Load(QStringLiteral(BRANNOCK_SCENARIO_DIR "/station-demo.json")), qPrintable(scenario.ErrorText()));
    ProjectWriter project(QLatin1String(QSqlDatabase::defaultConnection));
    QVERIFY2(project.Write(teacher, "1", ScenarioProject(scenario)), qPrintable(project.ErrorText()));

    m_window = new MainWindow(teacher);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    auto *scene = static_cast<GraphicsScene *>(Find<QGraphicsView>("m_pCenterMasterGraphView")->scene());
    QSignalSpy synced(scene, &GraphicsScene::SwitchControl);
    scene->CenterMaster(BatchMetaData(scenario.DeviceMessages()), BatchMetaData(scenario.LineMessages()));
    QVERIFY(synced.wait(30000));
    QCOMPARE(scene->deviceItems.size(), 17);
}

void TestWindowSizes::cleanupTestCase()
{
    delete m_window;
    m_window = nullptr;
}

void TestWindowSizes::fitsTheScreen_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1600x900") << QSize(1600, 900);
    QTest::newRow("1366x768") << QSize(1366, 768);
}

void TestWindowSizes::fitsTheScreen()
{
    QFETCH(QSize, size);
    m_window->resize(size);
    QCoreApplication::processEvents();

    auto *toolBar = Find<QToolBar>("mainToolBar");
    QStringList hidden;
    for (QAction *action : toolBar->actions()) {
        QWidget *button = toolBar->widgetForAction(action);
        if (action->isVisible() && !action->isSeparator() && (!button || !button->isVisible()))
            hidden << action->text();
    }
    QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join(QStringLiteral(", "))));
    auto *extension = toolBar->findChild<QToolButton *>("qt_toolbar_ext_button");
    QVERIFY(!extension || !extension->isVisible());

    auto *view = Find<QGraphicsView>("m_pCenterMasterGraphView");
    QStringList outside;
    for (const GraphicsItemDevice *item : qAsConst(static_cast<GraphicsScene *>(view->scene())->deviceItems)) {
        if (!view->sceneRect().contains(item->mapRectToScene(item->DrawnRect())))
            outside << item->Record().device_SNcode;
    }
    QCOMPARE(outside, QStringList());

    auto *pages = Find<QStackedWidget>("m_pMainStackedWidget");
    auto *users = Find<QTableWidget>("userTableWidget");
    for (int i = 0; i < pages->count(); ++i) {
        if (pages->widget(i)->isAncestorOf(users))
            pages->setCurrentIndex(i);
    }
    QCoreApplication::processEvents();
    const int last = users->columnCount() - 1;
    QVERIFY2(users->columnViewportPosition(last) + users->columnWidth(last) <= users->viewport()->width(),
             qPrintable(users->horizontalHeaderItem(last)->text()));
    for (const char *name : {"m_Stand", "classCombox", "stdUserIdCombox"}) {
        auto *combo = Find<QComboBox>(name);
        QVERIFY2(combo->width() >= combo->minimumSizeHint().width(), name);
    }
}

QTEST_MAIN(TestWindowSizes)
#include "tst_windowsizes.moc"
