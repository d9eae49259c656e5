/*
 * Tests GraphicsScene through its public calls and its own lists: placing device icons,
 * synchronising JSON batches into icons and cables, clearing, self-check, themes, path blinking,
 * context menus and parameter dialogs. A test that needs a scene calls NewScene and then fills it,
 * either with BuildFrom, which hands records straight to the item building, or with Synchronise,
 * which runs CenterMaster up to its closing signal. Results are compared with the scene's lists,
 * the database rows and the LocalCache content. Database, cache and ParamJudge outlive a single
 * test, so user data is reset before each test and the scene is deleted after it. Part of the work
 * finishes on other threads, which is why spies and wait calls stand between an action and its
 * checks.
 */
#include "tessaran/data/DataBaseManager.h"
#include "tessaran/data/DataBaseOperation.h"
#include "tessaran/scene/ConnectionAndParamJudgeThread.h"
#include "tessaran/data/LocalCache.h"
#include "tessaran/scene/GraphicsItemDevice.h"
#include "tessaran/scene/GraphicsItemLine.h"
#include "tessaran/scene/GraphicsScene.h"
#include "tessaran/check/ParamJudge.h"
#include "tessaran/model/ParamNode.h"
#include "tests/scene/SceneTestSupport.h"
#include "tests/support/RecordBuilders.h"
#include "tessaran/params/ShowParamDialog.h"
#include "tests/support/TestWorkDir.h"

#include <QAction>
#include <QApplication>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsView>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace tessaran;

using namespace RecordBuilders;
using namespace SceneTestSupport;

namespace {

// One device of a placement case: its type, which decides the row, and the position its record
// already holds. A zero in either coordinate makes the scene treat the device as not placed yet.
struct Placed
{
    QString type;
    int x;
    int y;
};

// Stored parameter text of one device. The outer key BTS-1 is expected as the name of the tree's
// root, the plain text entry as one of its params and the array entry as one of its children.
const QString Param = QStringLiteral("[{\"BTS-1\":[{\"SN码\":\"S1\"},{\"设备信息\":[{}]}]}]");

// Takes the first argument of each recorded emission, in order of emission, so it fits only
// signals that carry at least one argument.
QStringList SpiedTexts(const QSignalSpy &spy)
{
    QStringList texts;
    for (const QList<QVariant> &arguments : spy)
        texts.append(arguments.at(0).toString());
    return texts;
}

// Whole coordinates print without decimals, so 40.0 and 400.0 give "40,400". An unrounded position
// such as 456.67 would show its fraction and fail the comparison.
QString PointText(const QPointF &point)
{
    return QStringLiteral("%1,%2").arg(point.x()).arg(point.y());
}

} // namespace

// Lets QList<Placed> travel inside a QVariant, which QTest::addColumn and QFETCH depend on. The
// macro has to stand outside any namespace and after the definition of Placed.
Q_DECLARE_METATYPE(QList<Placed>)

class GraphicsSceneTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void layoutRow_data();
    void layoutRow();
    void slotX_data();
    void slotX();
    void placement_data();
    void placement();
    void dragStoresTruncatedPosition();
    void autoLayoutPlacesByRow();
    void viewsShowAllThatIsDrawn();
    void clearThenAutoLayoutChangesNothing();

    void centerMasterBuildsItems();
    void centerMasterRefusesBrokenBatch();
    void clearAllDevice();
    void clearingWaitsForSelfCheck();
    void centerMasterRefusedWhileBusy();
    void themeIndexClamped();
    void showPathAndBlink();

    void deviceMenus_data();
    void deviceMenus();
    void paramDialogCreatedOnce();
    void paramDialogsOfSelectedDevices();
    void themeRestylesExistingDialogs();
    void clearingDestroysDialogs();
    void openDialogSavedBeforeResync();

private:
    GraphicsScene *NewScene(const QString &userId = QStringLiteral("0a1b2c"));
    // Builds the items of the given records as a finished synchronisation would.
    void BuildFrom(const QList<DeviceRecord> &records);
    bool Synchronise(const QStringList &devices, const QStringList &lines,
                     QList<QString> *messages = nullptr);

    // Held by the test object and not by initTestCase, so the directory exists for as long as the
    // tests run.
    std::unique_ptr<TestWorkDir> m_work;
    // The scene of the running test, owned here. NewScene replaces it and cleanup deletes it; a
    // test must not delete it without resetting this pointer.
    GraphicsScene *m_scene = nullptr;
};

// A failing check here makes Qt Test skip all test functions, so none of them runs without a work
// directory and a database connection.
void GraphicsSceneTest::initTestCase()
{
    m_work = std::make_unique<TestWorkDir>();
    QVERIFY(m_work->isValid());
    QVERIFY(DataBaseManager::Connect());
}

// Runs before each data row too, not just once per function. The tests compare complete lists of
// stored devices, so a row left by an earlier case would break them.
void GraphicsSceneTest::init()
{
    ResetUserData();
}

// Qt Test calls this even when a failed check has left the test function early, so the scene is
// released in that case as well. Resetting the pointer keeps NewScene from deleting the same scene
// again.
void GraphicsSceneTest::cleanup()
{
    delete m_scene;
    m_scene = nullptr;
}

// Replaces the current scene with an empty one for the given user, starting with theme "light" and
// index 0. The user id matters to the context menu, where an empty id leads to one entry less.
GraphicsScene *GraphicsSceneTest::NewScene(const QString &userId)
{
    UserInfo_t user = TestUser();
    user.user_id = userId;
    // The old scene goes before the new one is built, so two scenes never exist side by side in a
    // test. Deleting a null pointer does nothing, which covers the first call.
    delete m_scene;
    m_scene = new GraphicsScene(user, QStringLiteral("light"), 0);
    return m_scene;
}

// Skips JSON, CenterMaster and cables, so a test controls exactly which records reach the
// placement. The records should already be in the database under the ids they carry, or there is
// no row to receive a new position.
void GraphicsSceneTest::BuildFrom(const QList<DeviceRecord> &records)
{
    m_scene->deviceRecords = records;
    m_scene->BuildDeviceItems();
    // Positions are written on another thread; without this wait a test could read the database
    // before the new values have arrived.
    m_scene->WaitForStoredPositions();
}

// Runs one synchronisation to its end and returns false if SwitchControl has not come within ten
// seconds. True means only that the run ended: a refused batch ends with the same signal, so
// callers have to look at the messages or the items. Texts are appended to the list, which is left
// untouched on a timeout.
bool GraphicsSceneTest::Synchronise(const QStringList &devices, const QStringList &lines,
                                    QList<QString> *messages)
{
    // Both spies must exist before CenterMaster is called, because the starting message would
    // otherwise be missed.
    QSignalSpy done(m_scene, &GraphicsScene::SwitchControl);
    QSignalSpy texts(m_scene, &GraphicsScene::SendStateMessage);
    m_scene->CenterMaster(devices, lines);
    // QSignalSpy::wait looks for a new emission from this moment on and runs the event loop
    // meanwhile. It works here because the signal is delivered through that loop and not during
    // the CenterMaster call.
    if (!done.wait(10000))
        return false;
    if (messages) {
        for (const QList<QVariant> &arguments : texts)
            messages->append(arguments.at(0).toString());
    }
    return true;
}

// Lists the layout row of each type. A type is recognised by a key contained in it, so
// "xx_device_07_epon_2" still belongs to row 1, while an unknown or empty type falls back to row
// 0.
void GraphicsSceneTest::layoutRow_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("row");
    const QList<QPair<const char *, int>> rows{
        {"device_01_lte", 2},     {"device_02_epc", 2},        {"device_03_hub", 1},
        {"device_04_osn", 2},     {"device_05_mds", 3},        {"device_06_mdssub", 3},
        {"device_07_epon", 1},    {"device_08_route", 2},      {"device_09_gsm", 4},
        {"device_10_monitor", 4}, {"terminal_01_cir", 4},      {"terminal_02_dd", 4},
        {"terminal_03_pc", 0},    {"terminal_04_onu", 0},      {"terminal_05_pad", 0},
        {"terminal_06_camwatch", 0}, {"terminal_07_camweb", 0}, {"server_02_net", 0},
        {"server_03_video", 0},   {"fridge", 0},               {"xx_device_07_epon_2", 1},
        {"", 0}};
    // The empty type would give a data row without a name, so it is listed as "empty"; the tested
    // value itself stays an empty string.
    for (const auto &row : rows)
        QTest::newRow(row.first[0] ? row.first : "empty") << QString(row.first) << row.second;
}

void GraphicsSceneTest::layoutRow()
{
    QFETCH(QString, type);
    QFETCH(int, row);
    QCOMPARE(GraphicsScene::LayoutRow(type), row);
    // Rows lie 150 apart, starting at 100: row 2 is at 150 * 2 + 100 = 400 and row 4 at 700. The
    // placement cases below use these heights.
    QCOMPARE(GraphicsScene::RowY(row), 150 * row + 100);
}

// Slot k, counted from 0, of m slots in a scene 1250 wide. The expected values follow 40 + k *
// 1250 / m rounded to the nearest whole number: 1 of 3 gives 456.67 and so 457, where truncation
// would give 456, and 6 of 7 gives 1111.43 and so 1111.
void GraphicsSceneTest::slotX_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("m");
    QTest::addColumn<int>("x");
    QTest::newRow("only slot") << 0 << 1 << 40;
    QTest::newRow("second of two") << 1 << 2 << 665;
    QTest::newRow("second of three") << 1 << 3 << 457;
    QTest::newRow("third of three") << 2 << 3 << 873;
    QTest::newRow("seventh of seven") << 6 << 7 << 1111;
}

void GraphicsSceneTest::slotX()
{
    QFETCH(int, k);
    QFETCH(int, m);
    QFETCH(int, x);
    QCOMPARE(GraphicsScene::SlotX(k, m, 1250), x);
}

// The column "positions" is where the icons stand, "stored" what database and cache hold
// afterwards. They differ only in the case where no slot is free.
void GraphicsSceneTest::placement_data()
{
    QTest::addColumn<QList<Placed>>("devices");
    QTest::addColumn<QStringList>("positions");
    QTest::addColumn<QStringList>("stored");

    const QString lte = "device_01_lte";
    QTest::newRow("three of row 2")
        << QList<Placed>{{lte, 0, 0}, {"device_02_epc", 0, 0}, {"device_08_route", 0, 0}}
        << QStringList{"40,400", "457,400", "873,400"}
        << QStringList{"40,400", "457,400", "873,400"};
    QTest::newRow("two of row 2") << QList<Placed>{{lte, 0, 0}, {lte, 0, 0}}
                                  << QStringList{"40,400", "665,400"}
                                  << QStringList{"40,400", "665,400"};
    QTest::newRow("one of row 2") << QList<Placed>{{lte, 0, 0}} << QStringList{"40,400"}
                                  << QStringList{"40,400"};
    // Row 1 counts both devices and so has the slots 40,250 and 665,250. The first is taken by the
    // hub with its stored position, so the unplaced device moves on to the second.
    QTest::newRow("stored device covers the first slot")
        << QList<Placed>{{"device_03_hub", 40, 250}, {"device_07_epon", 0, 0}}
        << QStringList{"40,250", "665,250"} << QStringList{"40,250", "665,250"};
    // One zero coordinate is enough for a new placement: the 300 is dropped too, and the row 4
    // device goes to 40 and 150 * 4 + 100 = 700.
    QTest::newRow("x without y is placed") << QList<Placed>{{"terminal_02_dd", 300, 0}}
                                           << QStringList{"40,700"} << QStringList{"40,700"};
    QTest::newRow("y without x is placed") << QList<Placed>{{"terminal_03_pc", 0, 500}}
                                           << QStringList{"40,100"} << QStringList{"40,100"};
    // The hub belongs to row 1 but stands on 40,100, the only slot of row 0. The second icon is
    // drawn there all the same, yet its position is not saved, so its record stays at 0,0 and
    // still counts as unplaced.
    QTest::newRow("every slot occupied: last slot, not stored")
        << QList<Placed>{{"device_03_hub", 40, 100}, {"terminal_03_pc", 0, 0}}
        << QStringList{"40,100", "40,100"} << QStringList{"40,100", "0,0"};
    QTest::newRow("unknown type in row 0") << QList<Placed>{{"fridge", 0, 0}}
                                           << QStringList{"40,100"} << QStringList{"40,100"};
}

// Builds the items from records known to both database and cache, then compares icons, rows and
// cache separately, since a position can be shown without being stored.
void GraphicsSceneTest::placement()
{
    QFETCH(QList<Placed>, devices);
    QFETCH(QStringList, positions);
    QFETCH(QStringList, stored);
    NewScene();
    QList<DeviceRecord> records;
    for (int i = 0; i < devices.size(); ++i) {
        DeviceRecord record = Device(devices[i].type, "D" + QString::number(i),
                                     "S" + QString::number(i), devices[i].x, devices[i].y);
        record.id = StoreDevice(record);
        records.append(record);
    }
    // The cache gets the records with their database ids before the build, so that the positions
    // chosen by the build have entries to go to.
    LocalCache::GetInstance()->SetLocalDevices(records);
    BuildFrom(records);

    QStringList shown;
    for (GraphicsItemDevice *item : m_scene->deviceItems)
        shown << PointText(item->pos());
    QCOMPARE(shown, positions);

    QStringList rows;
    // Fields 3 and 4 of a described row are x and y, as in "device_01_lte|BTS|S1|123|456|".
    for (const QString &row : StoredDevices()) {
        const QStringList fields = row.split('|');
        rows << fields.at(3) + "," + fields.at(4);
    }
    QStringList cached;
    for (const QString &row : CachedDevices()) {
        const QStringList fields = row.split('|');
        cached << fields.at(3) + "," + fields.at(4);
    }
    QCOMPARE(rows, stored);
    QCOMPARE(cached, stored);
    // The build leaves deviceRecords as received, so a device placed at 40,400 still has x 0
    // there. The parameter tree hangs on the icon's own record and not on the entry in
    // itemRecords, which must stay null at this point.
    for (int i = 0; i < records.size(); ++i) {
        QCOMPARE(m_scene->deviceRecords.at(i).pos_x, devices[i].x);
        QCOMPARE(m_scene->itemRecords.at(i).id, records[i].id);
        QCOMPARE(m_scene->itemRecords.at(i).paramRoot, nullptr);
        QVERIFY(m_scene->deviceItems.at(i)->Record().paramRoot != nullptr);
    }
}

// Saving cuts the fraction off and does not round: 123.9 is stored as 123 and 456.7 as 456. The
// signal is emitted by hand, since moving the item with setPos is no mouse drag.
void GraphicsSceneTest::dragStoresTruncatedPosition()
{
    NewScene();
    DeviceRecord record = Device("device_01_lte", "BTS", "S1", 300, 300);
    record.id = StoreDevice(record);
    QVERIFY(CacheDevices({record}));
    BuildFrom({record});
    GraphicsItemDevice *item = m_scene->deviceItems.at(0);
    item->setPos(123.9, 456.7);
    emit item->SendUpdateDevicePos();
    QCOMPARE(StoredDevices(), QStringList{"device_01_lte|BTS|S1|123|456|"});
    QCOMPARE(CachedDevices(), QStringList{"device_01_lte|BTS|S1|123|456|"});
}

// A new layout overrides stored positions, here 777,777 for all three. Slots are handed out within
// a row in record order: the first and third device share row 2 and get x 40 and 665, while the
// second is alone in row 0 at 40,100.
void GraphicsSceneTest::autoLayoutPlacesByRow()
{
    NewScene();
    QList<DeviceRecord> records;
    for (const QString &type : QStringList{"device_01_lte", "terminal_03_pc", "device_02_epc"}) {
        DeviceRecord record = Device(type, type, "S" + type, 777, 777);
        record.id = StoreDevice(record);
        records << record;
    }
    BuildFrom(records);
    // Counting with a spy made before the call also catches an early signal, which
    // QSignalSpy::wait, looking only for a later one, would miss.
    QSignalSpy done(m_scene, &GraphicsScene::SwitchControl);
    m_scene->ResetPosition();
    // The positions are stored on a thread of their own; the tools return after them.
    QTRY_COMPARE(done.count(), 1);
    QStringList shown;
    for (GraphicsItemDevice *item : m_scene->deviceItems)
        shown << PointText(item->pos());
    QCOMPARE(shown, (QStringList{"40,400", "40,100", "665,400"}));
    QCOMPARE(StoredDevices().at(2), QStringLiteral("device_02_epc|device_02_epc|Sdevice_02_epc|665|400|"));
}

// Devices at the scene's edges draw past it; the view's rectangle takes them in after the
// build, a drag, an enlargement and a new layout, while the scene keeps its own rectangle.
void GraphicsSceneTest::viewsShowAllThatIsDrawn()
{
    NewScene();
    // The widened rectangle belongs to the view, not to the scene, so a view must be attached
    // before the build. As a local object it is gone before cleanup deletes the scene.
    QGraphicsView view(m_scene);
    QList<DeviceRecord> records;
    for (const DeviceRecord &device : {Device("server_03_video", QString::fromUtf8("视频会议服务器"), "S1", 1, 300),
                                       Device("terminal_03_pc", "PC", "S2", 1250, 850)}) {
        DeviceRecord record = device;
        record.id = StoreDevice(record);
        records << record;
    }
    BuildFrom(records);
    // Collects the names of devices whose drawn area, mapped to scene coordinates, is not
    // completely inside the view's rectangle. It reads both anew at each call, so it can be
    // repeated after each change; an empty list means that all are covered.
    const auto outside = [&] {
        QStringList names;
        for (const GraphicsItemDevice *item : qAsConst(m_scene->deviceItems)) {
            if (!view.sceneRect().contains(item->mapRectToScene(item->DrawnRect())))
                names << item->Record().device_name;
        }
        return names;
    };
    QCOMPARE(outside(), QStringList());
    QVERIFY(view.sceneRect().left() < 0);
    QVERIFY(view.sceneRect().bottom() > 850 + 42);

    GraphicsItemDevice *left = m_scene->deviceItems.at(0);
    left->setPos(0, 0);
    emit left->SendUpdateDevicePos();
    QCOMPARE(outside(), QStringList());
    m_scene->BlowupItem(m_scene->deviceItems.at(1));
    QCOMPARE(outside(), QStringList());
    m_scene->ResetPosition();
    // Waits for the position write that ResetPosition started, so that it does not run on while
    // later checks or tests use the same data.
    m_scene->WaitForStoredPositions();
    QCOMPARE(outside(), QStringList());
    QCOMPARE(m_scene->sceneRect(), QRectF(0, 0, GraphicsScene::SceneWidth, GraphicsScene::SceneHeight));
    QVERIFY(view.sceneRect().contains(m_scene->sceneRect()));
}

// Clearing empties the scene but not the database. A layout afterwards has no items to place and
// must neither bring any back nor overwrite the stored 300,300.
void GraphicsSceneTest::clearThenAutoLayoutChangesNothing()
{
    NewScene();
    DeviceRecord record = Device("device_01_lte", "BTS", "S1", 300, 300);
    record.id = StoreDevice(record);
    BuildFrom({record});
    m_scene->ClearAllDevice();
    m_scene->AutoLayout();
    QVERIFY(m_scene->items().isEmpty());
    QCOMPARE(StoredDevices(), QStringList{"device_01_lte|BTS|S1|300|300|"});
}

// Follows one full synchronisation: the stored device keeps its position and parameters, the two
// new ones are placed, and items, records, cables and port lists must agree with each other.
void GraphicsSceneTest::centerMasterBuildsItems()
{
    NewScene();
    StoreDevice(Device("device_01_lte", "old", "S1", 300, 200, Param));
    QList<QString> messages;
    QVERIFY(Synchronise(
        {DeviceBatch({DeviceElement("device_01_lte", "BTS-1", "S1"),
                      DeviceElement("device_06_mdssub", "SUB", "S2"),
                      DeviceElement("terminal_03_pc", "PC", "S3")})},
        {LineBatch({Lan(3, EndPoint("S1", "FE0"), EndPoint("S2", "FE1")),
                    Lan(0, EndPoint("S2", "PORT1"), EndPoint("S3", "FE0"))})},
        &messages));

    QCOMPARE(m_scene->deviceItems.size(), 3);
    QCOMPARE(m_scene->itemRecords.size(), 3);
    QCOMPARE(m_scene->deviceRecords.size(), 3);
    QCOMPARE(m_scene->lineItems.size(), 2);
    QCOMPARE(m_scene->connectionRecords.size(), 2);
    // The line item holds the address of the entry in connectionRecords, not a copy, so the list
    // has to stay in place for as long as the line items exist.
    QCOMPARE(m_scene->lineItems.at(0)->record, &m_scene->connectionRecords[0]);
    QCOMPARE(m_scene->lineItems.at(0)->endA, m_scene->deviceItems.at(0));
    QCOMPARE(m_scene->lineItems.at(0)->endB, m_scene->deviceItems.at(1));
    QCOMPARE(m_scene->deviceItems.at(0)->pos(), QPointF(300, 200));
    // The only device of row 3 gets that row's first slot: x 40 and y 150 * 3 + 100 = 550.
    QCOMPARE(m_scene->deviceItems.at(1)->pos(), QPointF(40, 550));

    QCOMPARE(messages.value(0), QString::fromUtf8("集中网管启动,同步设备/连线任务,请稍后...\n"));
    // Only the beginning is compared, because the text goes on with the time taken, which changes
    // from run to run.
    QVERIFY(messages.value(1).startsWith(QString::fromUtf8("完成集中网管!同步设备数: 3，连接: 2,耗时:")));

    for (GraphicsItemDevice *item : m_scene->deviceItems)
        QCOMPARE(ParamJudge::GetInstance()->FindDevice(item->Record().id), item);

    // The parameter trees may still be loading when the synchronisation reports its end, so the
    // names and params below can be read only after this wait.
    m_scene->WaitParamTreesLoaded();
    GraphicsItemDevice *bts = m_scene->deviceItems.at(0);
    QVERIFY(bts->IsParamLoaded());
    QCOMPARE(bts->Record().paramRoot->name, QStringLiteral("BTS-1"));
    QVERIFY(bts->Record().paramRoot->children.contains(QString::fromUtf8("设备信息")));
    QCOMPARE(bts->Record().paramRoot->params.value(QString::fromUtf8("SN码")), QStringLiteral("S1"));

    // Of the three devices only the first two get a port list. The scene has completed these lists
    // with its own device records, so the first one shares its parameter tree with the icon, and
    // the second holds two ends because S2 is part of both cables.
    QCOMPARE(m_scene->portRecords.size(), 2);
    QCOMPARE(m_scene->portRecords.at(0).deviceRecord.paramRoot, bts->Record().paramRoot);
    QCOMPARE(m_scene->portRecords.at(1).deviceRecord.id, m_scene->deviceItems.at(1)->Record().id);
    QCOMPARE(m_scene->portRecords.at(1).endPoints.size(), 2);
}

// A batch that cannot be parsed leaves the scene empty and the database as it was. The run still
// ends with SwitchControl, after exactly two messages: the start and a red failure text.
void GraphicsSceneTest::centerMasterRefusesBrokenBatch()
{
    NewScene();
    StoreDevice(Device("device_01_lte", "BTS", "S1", 300, 200));
    QList<QString> messages;
    QVERIFY(Synchronise({"{\"devices\":[<b>"}, {}, &messages));
    QVERIFY(m_scene->deviceItems.isEmpty());
    QVERIFY(m_scene->items().isEmpty());
    QCOMPARE(messages.size(), 2);
    QVERIFY(messages.at(1).contains("#ff0000"));
    QCOMPARE(StoredDevices(), QStringList{"device_01_lte|BTS|S1|300|200|"});
}

// Clearing must empty the scene's lists together and also remove the devices from ParamJudge,
// which would otherwise hand out pointers to deleted items. The two database rows stay.
void GraphicsSceneTest::clearAllDevice()
{
    NewScene();
    QVERIFY(Synchronise({DeviceBatch({DeviceElement("device_01_lte", "BTS-1", "S1"),
                                      DeviceElement("device_02_epc", "EPC", "S2")})},
                        {LineBatch({Lan(3, EndPoint("S1", "FE0"), EndPoint("S2", "FE1"))})}));
    const int id = m_scene->deviceItems.at(0)->Record().id;
    QVERIFY(ParamJudge::GetInstance()->FindDevice(id));
    m_scene->ClearAllDevice();
    QVERIFY(m_scene->items().isEmpty());
    QVERIFY(m_scene->deviceItems.isEmpty());
    QVERIFY(m_scene->itemRecords.isEmpty());
    QVERIFY(m_scene->deviceRecords.isEmpty());
    QVERIFY(m_scene->lineItems.isEmpty());
    QVERIFY(m_scene->connectionRecords.isEmpty());
    QVERIFY(m_scene->portRecords.isEmpty());
    QCOMPARE(ParamJudge::GetInstance()->FindDevice(id), nullptr);
    QCOMPARE(StoredDevices().size(), 2);
}

// ClearAllDevice may delete items only once the self-check has stopped using them, so the thread
// must already be finished when the call returns.
void GraphicsSceneTest::clearingWaitsForSelfCheck()
{
    NewScene();
    QVERIFY(Synchronise({DeviceBatch({DeviceElement("device_01_lte", "BTS-1", "S1"),
                                      DeviceElement("device_02_epc", "EPC", "S2"),
                                      DeviceElement("terminal_01_cir", "CIR", "S3")})},
                        {LineBatch({Lan(3, EndPoint("S1", "FE0"), EndPoint("S2", "FE1")),
                                    Lan(8, EndPoint("S3", "Uu"), EndPoint("S1", "Uu"))})}));
    m_scene->StartSelfCheck();
    QVERIFY(m_scene->checkThread);
    m_scene->ClearAllDevice();
    QVERIFY(m_scene->checkThread->isFinished());
    QVERIFY(m_scene->items().isEmpty());
    QVERIFY(m_scene->deviceItems.isEmpty());

    // The check's closing signal is still on its way through the event loop here, so a spy created
    // after clearing catches it. Its arrival also shows that the end of a check copes with an
    // empty scene.
    QSignalSpy done(m_scene, &GraphicsScene::SwitchControl);
    QVERIFY(done.wait(10000));
}

// Self-check and synchronisation exclude each other, and so do two synchronisations. A call that
// comes too early is answered with a message and is not queued.
void GraphicsSceneTest::centerMasterRefusedWhileBusy()
{
    NewScene();
    const QStringList devices{DeviceBatch({DeviceElement("device_01_lte", "BTS-1", "S1"),
                                           DeviceElement("device_02_epc", "EPC", "S2")})};
    const QStringList lines{LineBatch({Lan(3, EndPoint("S1", "FE0"), EndPoint("S2", "FE1"))})};
    QVERIFY(Synchronise(devices, lines));
    const QList<GraphicsItemDevice *> items = m_scene->deviceItems;

    QSignalSpy texts(m_scene, &GraphicsScene::SendStateMessage);
    m_scene->StartSelfCheck();
    m_scene->CenterMaster(devices, lines);
    // Compares pointers, not content: rebuilt items with the same data would fail, so this proves
    // that the refused call touched nothing.
    QCOMPARE(m_scene->deviceItems, items);
    QSignalSpy checked(m_scene, &GraphicsScene::SwitchControl);
    QVERIFY(checked.wait(10000));
    QVERIFY(SpiedTexts(texts).contains(QString::fromUtf8("系统自检正在进行,请稍后...")));

    texts.clear();
    QSignalSpy synced(m_scene, &GraphicsScene::SwitchControl);
    m_scene->CenterMaster(devices, lines);
    m_scene->CenterMaster(devices, lines);
    QVERIFY(synced.wait(10000));
    const QStringList syncTexts = SpiedTexts(texts);
    // Two calls give three messages: the start of the first, the refusal of the second and the
    // completion of the first. A fourth would mean that the second call had run as well.
    QCOMPARE(syncTexts.size(), 3);
    QCOMPARE(syncTexts.at(0), QString::fromUtf8("集中网管启动,同步设备/连线任务,请稍后...\n"));
    QCOMPARE(syncTexts.at(1), QString::fromUtf8("同步任务正在进行,请稍后..."));
    QVERIFY(syncTexts.at(2).startsWith(QString::fromUtf8("完成集中网管!")));
    QCOMPARE(m_scene->deviceItems.size(), 2);
}

// An index beyond the range is lowered to 5 instead of being passed on, and the items get the
// lowered value: 9 becomes 5 in the scene and in the icon, while 1 is taken as it is.
void GraphicsSceneTest::themeIndexClamped()
{
    NewScene();
    DeviceRecord record = Device("device_01_lte", "BTS", "S1", 300, 300);
    record.id = StoreDevice(record);
    BuildFrom({record});
    m_scene->SetTheme(9, QStringLiteral("dark"));
    QCOMPARE(m_scene->themeIndex, 5);
    QCOMPARE(m_scene->themeName, QStringLiteral("dark"));
    QCOMPARE(m_scene->deviceItems.at(0)->themeIndex, 5);
    m_scene->SetTheme(1, QStringLiteral("light"));
    QCOMPARE(m_scene->deviceItems.at(0)->themeIndex, 1);
}

// Shows the path A, B, C over two cables. Each cable adds four points, its two ends and the two
// route points between them, so two cables give eight, listed in the direction of travel.
void GraphicsSceneTest::showPathAndBlink()
{
    NewScene();
    QVERIFY(Synchronise({DeviceBatch({DeviceElement("device_01_lte", "A", "S1"),
                                      DeviceElement("device_02_epc", "B", "S2"),
                                      DeviceElement("terminal_03_pc", "C", "S3")})},
                        {LineBatch({Lan(3, EndPoint("S1", "FE0"), EndPoint("S2", "FE1")),
                                    Lan(3, EndPoint("S3", "FE0"), EndPoint("S2", "FE2"))})}));
    const int a = m_scene->deviceItems.at(0)->Record().id;
    const int b = m_scene->deviceItems.at(1)->Record().id;
    const int c = m_scene->deviceItems.at(2)->Record().id;
    m_scene->currentPath = {a, b, c};
    m_scene->ShowPath(true);
    QVERIFY(m_scene->blinkTimer->isActive());
    QCOMPARE(m_scene->blinkTimer->interval(), 500);
    QCOMPARE(m_scene->pathLines.size(), 2);
    QCOMPARE(m_scene->pathPoints.size(), 8);
    GraphicsItemLine *first = m_scene->lineItems.at(0);
    GraphicsItemLine *second = m_scene->lineItems.at(1);
    QCOMPARE(first->state, 2);
    QCOMPARE(second->state, 2);
    // First cable runs A to B as travelled, the second C to B against the travel.
    QCOMPARE(m_scene->pathPoints.at(0), first->line.p1());
    QCOMPARE(m_scene->pathPoints.at(1), first->routePoints[1]);
    QCOMPARE(m_scene->pathPoints.at(3), first->line.p2());
    QCOMPARE(m_scene->pathPoints.at(4), second->line.p2());
    QCOMPARE(m_scene->pathPoints.at(5), second->routePoints[2]);
    QCOMPARE(m_scene->pathPoints.at(7), second->line.p1());

    // Takes one blink step by hand. No event loop runs in this test, so the timer cannot tick in
    // between and the count is exactly 1.
    m_scene->LinkDynShow();
    QCOMPARE(first->blinkCount, 1);
    m_scene->SetPathBlink(false);
    QVERIFY(!m_scene->blinkTimer->isActive());
    QCOMPARE(first->state, 1);
    QCOMPARE(second->state, 1);
}

void GraphicsSceneTest::deviceMenus_data()
{
    QTest::addColumn<QString>("userId");
    QTest::addColumn<int>("selectedDevices");
    QTest::addColumn<bool>("selectCable");
    QTest::addColumn<QList<int>>("menuSizes");
    QTest::newRow("no user id: three entries") << "" << 1 << false << QList<int>{3};
    QTest::newRow("user: four entries") << "0a1b2c" << 1 << false << QList<int>{4};
    QTest::newRow("two selected devices: two menus") << "0a1b2c" << 2 << false << QList<int>{4, 4};
    QTest::newRow("selected cable gets no menu") << "0a1b2c" << 0 << true << QList<int>{};
}

// Sends a context menu event and inspects the menus it opens. A menu keeps the call from returning
// until it is closed, so a timer started beforehand has to read and close it.
void GraphicsSceneTest::deviceMenus()
{
    QFETCH(QString, userId);
    QFETCH(int, selectedDevices);
    QFETCH(bool, selectCable);
    QFETCH(QList<int>, menuSizes);
    NewScene(userId);
    QVERIFY(Synchronise({DeviceBatch({DeviceElement("device_01_lte", "A", "S1"),
                                      DeviceElement("device_02_epc", "B", "S2")})},
                        {LineBatch({Lan(3, EndPoint("S1", "FE0"), EndPoint("S2", "FE1"))})}));
    for (int i = 0; i < selectedDevices; ++i)
        m_scene->deviceItems.at(i)->setSelected(true);
    if (selectCable)
        m_scene->lineItems.at(0)->setSelected(true);

    QList<int> sizes;
    QStringList texts;
    QTimer closer;
    // Runs inside the menu's own event loop, once per tick. With two selected devices the second
    // menu opens after the first is closed, so a later tick records it and sizes becomes 4, 4.
    connect(&closer, &QTimer::timeout, this, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        sizes << menu->actions().size();
        for (QAction *action : menu->actions())
            texts << action->text();
        menu->close();
    });
    closer.start(20);
    QGraphicsSceneContextMenuEvent event(QEvent::GraphicsSceneContextMenu);
    event.setScreenPos(QPoint(10, 10));
    QCoreApplication::sendEvent(m_scene, &event);
    closer.stop();

    QCOMPARE(sizes, menuSizes);
    if (!sizes.isEmpty()) {
        // Picks the last three entries of the first menu: from index 0 if it has three, from index
        // 1 if it has four. The extra entry of a known user therefore stands first.
        QCOMPARE(texts.mid(sizes.at(0) - 3, 3),
                 (QStringList{QString::fromUtf8("放大图元"), QString::fromUtf8("缩小图元"),
                              QString::fromUtf8("设备介绍")}));
        if (sizes.at(0) == 4)
            QCOMPARE(texts.at(0), QString::fromUtf8("参数配置"));
    }
    // Closing a menu without a choice must not enlarge or shrink the icon.
    QCOMPARE(m_scene->deviceItems.at(0)->iconSize, 85);
}

// The first call creates the dialog even when asked not to show it, and loads the parameters.
// Later calls only show or hide that same object, so a pointer to it stays valid in between.
void GraphicsSceneTest::paramDialogCreatedOnce()
{
    NewScene();
    QVERIFY(Synchronise({DeviceBatch({DeviceElement("device_01_lte", "BTS-1", "S1")})}, {}));
    GraphicsItemDevice *item = m_scene->deviceItems.at(0);
    item->ShowParamDlg(false, QStringLiteral("light"));
    ShowParamDialog *dialog = item->paramDialog;
    QVERIFY(dialog);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->windowFlags() & Qt::WindowStaysOnTopHint, Qt::WindowStaysOnTopHint);
    QVERIFY(item->IsParamLoaded());
    item->ShowParamDlg(true, QStringLiteral("light"));
    QCOMPARE(item->paramDialog, dialog);
    QVERIFY(dialog->isVisible());
    item->ShowParamDlg(false, QStringLiteral("light"));
    QCOMPARE(item->paramDialog, dialog);
    QVERIFY(!dialog->isVisible());
}

// Dialogs open for selected devices only; the fourth device is not selected and must not even get
// a hidden one.
void GraphicsSceneTest::paramDialogsOfSelectedDevices()
{
    NewScene();
    QVERIFY(Synchronise({DeviceBatch({DeviceElement("device_01_lte", "A", "S1"),
                                      DeviceElement("device_02_epc", "B", "S2"),
                                      DeviceElement("device_03_hub", "C", "S3"),
                                      DeviceElement("terminal_03_pc", "D", "S4")})},
                        {}));
    for (int i = 0; i < 3; ++i)
        m_scene->deviceItems.at(i)->setSelected(true);
    m_scene->OpenParamDialogs();
    for (int i = 0; i < 3; ++i) {
        QVERIFY(m_scene->deviceItems.at(i)->paramDialog);
        QVERIFY(m_scene->deviceItems.at(i)->paramDialog->isVisible());
    }
    QCOMPARE(m_scene->deviceItems.at(3)->paramDialog, nullptr);
    // Hides the dialogs without destroying them, so the pointers read in the next loop are still
    // valid.
    m_scene->ShowParamDialogs(false);
    for (int i = 0; i < 3; ++i)
        QVERIFY(!m_scene->deviceItems.at(i)->paramDialog->isVisible());
}

// A theme change reaches dialogs that exist, even hidden ones, but must neither show them nor
// create one for a device that has none.
void GraphicsSceneTest::themeRestylesExistingDialogs()
{
    NewScene();
    QVERIFY(Synchronise({DeviceBatch({DeviceElement("device_01_lte", "A", "S1"),
                                      DeviceElement("device_02_epc", "B", "S2")})},
                        {}));
    GraphicsItemDevice *withDialog = m_scene->deviceItems.at(0);
    withDialog->ShowParamDlg(false, QStringLiteral("light"));
    const QString before = withDialog->paramDialog->styleSheet();
    m_scene->SetTheme(2, QStringLiteral("dark"));
    QVERIFY(withDialog->paramDialog->styleSheet() != before);
    QVERIFY(!withDialog->paramDialog->isVisible());
    QCOMPARE(m_scene->deviceItems.at(1)->paramDialog, nullptr);
}

// Dialogs belong to the life of their device item. The QPointer turns null when the dialog is
// destroyed and is read straight after the call, so a deletion left to a later turn of the event
// loop would not pass.
void GraphicsSceneTest::clearingDestroysDialogs()
{
    NewScene();
    QVERIFY(Synchronise({DeviceBatch({DeviceElement("device_01_lte", "A", "S1")})}, {}));
    m_scene->deviceItems.at(0)->ShowParamDlg(true, QStringLiteral("light"));
    QPointer<ShowParamDialog> dialog = m_scene->deviceItems.at(0)->paramDialog;
    QVERIFY(dialog);
    m_scene->ClearAllDevice();
    QVERIFY(dialog.isNull());

    // The second half repeats this with a hidden dialog and a new synchronisation, which replaces
    // the items; the new item starts without a dialog.
    QVERIFY(Synchronise({DeviceBatch({DeviceElement("device_01_lte", "A", "S1")})}, {}));
    m_scene->deviceItems.at(0)->ShowParamDlg(false, QStringLiteral("light"));
    dialog = m_scene->deviceItems.at(0)->paramDialog;
    QVERIFY(Synchronise({DeviceBatch({DeviceElement("device_01_lte", "A", "S1")})}, {}));
    QVERIFY(dialog.isNull());
    QCOMPARE(m_scene->deviceItems.at(0)->paramDialog, nullptr);
}

// A synchronisation rebuilds the items and their trees, so changes in an open dialog's tree must
// be saved first. The edit has to turn up both in the reloaded tree and in the database row.
void GraphicsSceneTest::openDialogSavedBeforeResync()
{
    NewScene();
    const QStringList batch{DeviceBatch({DeviceElement("device_01_lte", "BTS-1", "S1")})};
    QVERIFY(Synchronise(batch, {}));
    GraphicsItemDevice *item = m_scene->deviceItems.at(0);
    item->ShowParamDlg(true, QStringLiteral("light"));
    // Changes the tree directly without calling any save, so the value can reach the database only
    // through the synchronisation that follows.
    item->Record().paramRoot->params.insert(QStringLiteral("edited"), QStringLiteral("yes"));

    QVERIFY(Synchronise(batch, {}));
    m_scene->WaitParamTreesLoaded();
    QCOMPARE(m_scene->deviceItems.at(0)->Record().paramRoot->params.value(QStringLiteral("edited")),
             QStringLiteral("yes"));
    QVERIFY(StoredDevices().at(0).contains("edited"));
}

// The class with Q_OBJECT is defined in a source file, so the moc output has to be included after
// it; without that include the test does not link.
QTEST_MAIN(GraphicsSceneTest)
#include "tst_graphicsscene.moc"
