#include "tessaran/scene/GraphicsItemDevice.h"
#include "tessaran/scene/GraphicsScene.h"
#include "tessaran/shell/MainWindow.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/BatchMetaData.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/PixelCount.h"
#include "tests/support/TestWorkDir.h"
#include "tests/support/UdpPortsLock.h"
#include "tools/brannock-sim/BrannockScenario.h"
#include "tools/brannock-sim/ProjectWriter.h"
#include "tools/brannock-sim/ScenarioProject.h"

#include <QAction>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QGraphicsView>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace tessaran;

using namespace ShellTestSupport;

namespace {

// Where a device's label text lands in item coordinates, measured apart from the item:
// centred under the icon, from the icon's lower edge down.
QRectF LabelTextRect(const GraphicsItemDevice *item)
{
    const QFont font(QString::fromUtf8("宋体"), item->fontSize, 50, false);
    const QRect text = QFontMetrics(font).boundingRect(QRect(), Qt::AlignHCenter | Qt::AlignTop, item->LabelText());
    const int half = item->iconSize / 2;
    const qreal centre = (item->iconSize - 2 * half) / 2.0;
    return QRectF(centre - text.width() / 2.0, half, text.width(), text.height());
}

// The part of the scene the view reaches by scrolling, in viewport coordinates, less a few
// pixels so that nothing touches its edges.
QRect ScrollArea(const QGraphicsView *view)
{
    const QScrollBar *across = view->horizontalScrollBar();
    const QScrollBar *down = view->verticalScrollBar();
    const QSize size = view->viewport()->size();
    return QRect(across->minimum() - across->value(), down->minimum() - down->value(),
                 size.width() + across->maximum() - across->minimum(), size.height() + down->maximum() - down->minimum())
        .adjusted(4, 4, -4, -4);
}

} // namespace

// A teacher's main window with the demo network at the two usual screen sizes: every tool-bar
// action has its button (no overflow), every device's icon and whole label can be seen in the
// view, uncut by the label's band, the users page shows all its columns and its combo boxes
// their whole texts.
class TestWindowSizes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void fitsTheScreen_data();
    void fitsTheScreen();
    void combosShowTheirWholeText_data();
    void combosShowTheirWholeText();

private:
    template<typename T> T *Find(const char *name) const { return m_window->findChild<T *>(QLatin1String(name)); }
    // The demo network synchronised into the window's scene as it stands.
    bool Synchronise();

    UdpPortsLock m_ports;
    TestWorkDir m_dir;
    std::unique_ptr<BoxRecorder> m_boxes;
    MainWindow *m_window = nullptr;
    QStringList m_deviceBatches;
    QStringList m_lineBatches;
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

    m_deviceBatches = BatchMetaData(scenario.DeviceMessages());
    m_lineBatches = BatchMetaData(scenario.LineMessages());

    m_window = new MainWindow(teacher);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

bool TestWindowSizes::Synchronise()
{
    auto *scene = static_cast<GraphicsScene *>(Find<QGraphicsView>("m_pCenterMasterGraphView")->scene());
    QSignalSpy synced(scene, &GraphicsScene::SwitchControl);
    scene->CenterMaster(m_deviceBatches, m_lineBatches);
    return synced.wait(30000) && scene->deviceItems.size() == 17;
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
    QVERIFY(Synchronise());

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
    const QRect reach = ScrollArea(view);
    const QRect viewport = view->viewport()->rect().adjusted(4, 4, -4, -4);
    QStringList cut;
    QStringList outside;
    QRect shown;
    for (const GraphicsItemDevice *item : qAsConst(static_cast<GraphicsScene *>(view->scene())->deviceItems)) {
        const QRectF label = LabelTextRect(item);
        if (!QRectF(item->LabelBand()).contains(label))
            cut << item->Record().device_name;
        for (const QRectF &part : {item->boundingRect(), label}) {
            const QRect onView = view->mapFromScene(item->mapRectToScene(part)).boundingRect();
            shown |= onView;
            if (!reach.contains(onView))
                outside << item->Record().device_name;
        }
    }
    QCOMPARE(cut, QStringList());
    QCOMPARE(outside, QStringList());
    // The view starts at the topology's left and top edges; the rest is a scroll away.
    QVERIFY2(shown.left() >= viewport.left() && shown.top() >= viewport.top(),
             qPrintable(QStringLiteral("%1,%2").arg(shown.left()).arg(shown.top())));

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

void TestWindowSizes::combosShowTheirWholeText_data()
{
    QTest::addColumn<QString>("styleSheet");
    const QDir folder(QStringLiteral(BREVIK_WORKDIR_SOURCE "/Resource/styleSheet"));
    const QStringList sheets = folder.entryList({QStringLiteral("*.qss")}, QDir::Files, QDir::Name);
    QVERIFY(!sheets.isEmpty());
    for (const QString &sheet : sheets)
        QTest::newRow(qPrintable(sheet)) << folder.filePath(sheet);
}

// A combo box sized to its contents under each shipped style sheet paints as much of its text
// as one with room to spare: the pixels inside its frame that differ from its background.
void TestWindowSizes::combosShowTheirWholeText()
{
    QFETCH(QString, styleSheet);
    QFile file(styleSheet);
    QVERIFY(file.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromUtf8(file.readAll()));
    const auto painted = [](int extraWidth) {
        QComboBox combo;
        combo.setSizeAdjustPolicy(QComboBox::AdjustToContents);
        combo.addItem(QStringLiteral("teacher"));
        combo.ensurePolished();
        combo.resize(combo.sizeHint() + QSize(extraWidth, 0));
        const QImage image = combo.grab().toImage();
        const QImage inside = image.copy(image.rect().adjusted(3, 3, -3, -3));
        const int background = qGray(inside.pixel(0, 0));
        return CountPixels(inside, [background](QRgb pixel) { return qAbs(qGray(pixel) - background) > 40; });
    };
    const int sized = painted(0);
    const int roomy = painted(60);
    qApp->setStyleSheet(QString());
    QVERIFY(roomy > 0);
    QCOMPARE(sized, roomy);
}

QTEST_MAIN(TestWindowSizes)
#include "tst_windowsizes.moc"
