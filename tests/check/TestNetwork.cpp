/*
 * Holds a network described by hand and turns it into the forms the checks need. TestNetwork keeps
 * devices with their parameter trees and cables that refer to devices by serial number, and writes
 * them out as JSON text. DetachedNetwork takes such a network, gives the devices numeric ids,
 * rebuilds the trees from the JSON and registers items and cables with two singletons until it is
 * destroyed. Its items are independent of the source, so changes to the TestNetwork have to be
 * made before it is built.
 */
#include "tests/check/TestNetwork.h"

#include "tessaran/data/DataBaseOperation.h"
#include "tessaran/scene/GraphicsItemDevice.h"
#include "tessaran/model/ParamJsonTool.h"
#include "tessaran/check/ParamJudge.h"
#include "tessaran/model/ParamNode.h"
#include "tests/support/RecordBuilders.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>

namespace tessaran {

namespace {

QString Compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

// The network owns the trees. Copying is disabled in the class, so no second object can delete the
// same roots.
TestNetwork::~TestNetwork()
{
    for (const Device &device : qAsConst(devices))
        delete device.root;
}

TestNetwork::Port TestNetwork::NicPort(int number)
{
    return Port{QStringLiteral("网卡0"), 0, QStringLiteral("FE%1").arg(number), QStringLiteral("FE")};
}

TestNetwork::Port TestNetwork::HubPort(int number)
{
    return Port{QStringLiteral("HUB0"), 0, QStringLiteral("FE%1").arg(number), QStringLiteral("FE")};
}

void TestNetwork::AddDevice(const QString &type, const QString &name, const QString &sn)
{
    Device device{type, name, sn, new ParamNode};
    device.root->name = name;
    devices.append(device);
    // Set finds the device by its serial number, so this has to come after the append.
    Set(sn, QStringLiteral("设备信息"), QStringLiteral("SN码"), sn);
}

void TestNetwork::Set(const QString &sn, const QString &nodePath, const QString &param, const QString &value)
{
    const Device *device = FindDevice(sn);
    if (!device)
        return;
    // Node paths start with the device type, while the root node's name is the device name. For
    // "硬件配置.0.TEL0" the loop checks <type>, <type>.硬件配置 and <type>.硬件配置.0 in turn and adds the
    // child that is missing at each.
    QString path = device->type;
    for (const QString &element : nodePath.split(QLatin1Char('.'))) {
        QStringList children;
        device->root->GetChildNames(path, children);
        if (!children.contains(element))
            device->root->AddChild(path, element);
        path += QLatin1Char('.') + element;
    }
    if (!param.isEmpty())
        device->root->SetParamByPath(path, param, value);
}

void TestNetwork::Remove(const QString &sn, const QString &nodePath)
{
    const Device *device = FindDevice(sn);
    if (!device)
        return;
    // "分调度集.0" splits into parent <type>.分调度集 and child "0". Without a dot cut is -1, so the
    // parent is the type itself and mid(0) yields the whole path.
    const int cut = nodePath.lastIndexOf(QLatin1Char('.'));
    const QString parent = cut < 0 ? device->type : device->type + QLatin1Char('.') + nodePath.left(cut);
    device->root->RemoveChild(parent, nodePath.mid(cut + 1));
}

void TestNetwork::AddCable(int lanType, const QString &snA, const Port &a, const QString &snB, const Port &b)
{
    cables.append({lanType, snA, a, snB, b});
}

// Works for either order of the two serial numbers; with several cables between a pair the first
// one added is used. The pointer leads into the stored cable, so a write through it shows up in
// LineBatches.
TestNetwork::Port *TestNetwork::CablePort(const QString &sn, const QString &otherSn)
{
    for (Cable &cable : cables) {
        if (cable.snA == sn && cable.snB == otherSn)
            return &cable.a;
        if (cable.snB == sn && cable.snA == otherSn)
            return &cable.b;
    }
    return nullptr;
}

const QList<TestNetwork::Device> &TestNetwork::Devices() const
{
    return devices;
}

const QList<TestNetwork::Cable> &TestNetwork::Cables() const
{
    return cables;
}

const TestNetwork::Device *TestNetwork::FindDevice(const QString &sn) const
{
    for (const Device &device : devices) {
        if (device.sn == sn)
            return &device;
    }
    return nullptr;
}

QString TestNetwork::ParamJson(const QString &sn) const
{
    const Device *device = FindDevice(sn);
    if (!device)
        return QString();
    const QJsonArray array = ParamJsonTool::GetInstance()->NodeToJson(device->root);
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QStringList TestNetwork::DeviceBatches() const
{
    QJsonArray list;
    for (const Device &device : devices) {
        list.append(QJsonObject{{QStringLiteral("deviceType"), device.type},
                                {QStringLiteral("title"), device.name},
                                {QStringLiteral("sNumber"), device.sn}});
    }
    return {Compact(QJsonObject{{QStringLiteral("devices"), list}})};
}

QStringList TestNetwork::LineBatches() const
{
    // A serial number without a device still gives an end point: the number is kept, type and name
    // stay empty.
    auto meta = [this](const QString &sn, const Port &port) {
        const Device *device = FindDevice(sn);
        return QJsonObject{{QStringLiteral("DeviceSN"), sn},
                           {QStringLiteral("DeviceType"), device ? device->type : QString()},
                           {QStringLiteral("DeviceName"), device ? device->name : QString()},
                           {QStringLiteral("BoardType"), port.board},
                           {QStringLiteral("BoardSlotNumber"), port.slot},
                           {QStringLiteral("PortType"), port.type},
                           {QStringLiteral("PortName"), port.name}};
    };
    QJsonArray lans;
    for (const Cable &cable : cables) {
        lans.append(QJsonObject{{QStringLiteral("lanType"), cable.lanType},
                                {QStringLiteral("c1Meta"), meta(cable.snA, cable.a)},
                                {QStringLiteral("c2Meta"), meta(cable.snB, cable.b)}});
    }
    return {Compact(QJsonObject{{QStringLiteral("lans"), lans}})};
}

QString TestNetwork::PortText(const QString &sn, const Port &port) const
{
    const Device *device = FindDevice(sn);
    // The keys are not those of LineBatches: the board is stored under BoradType here, and there
    // is no serial number.
    return Compact(QJsonObject{{QStringLiteral("BoardSlotNumber"), port.slot},
                               {QStringLiteral("BoradType"), port.board},
                               {QStringLiteral("DeviceName"), device ? device->name : QString()},
                               {QStringLiteral("DeviceType"), device ? device->type : QString()},
                               {QStringLiteral("PortName"), port.name},
                               {QStringLiteral("PortType"), port.type}});
}

DetachedNetwork::DetachedNetwork(const TestNetwork &network)
{
    int id = 0;
    for (const TestNetwork::Device &device : network.Devices()) {
        DeviceRecord record = RecordBuilders::Device(device.type, device.name, device.sn, 0, 0,
                                                     network.ParamJson(device.sn));
        // Ids start at 1, which leaves 0 free as the answer of Id for an unknown serial number.
        record.id = ++id;
        record.paramRoot = new ParamNode;
        record.paramRoot->name = device.name;
        ParamJsonTool::GetInstance()->LoadParamJson(record.paramdata, record.paramRoot);
        items.append(new GraphicsItemDevice(0, 0, record, QPixmap(), 0));
    }
    // Id searches the items, so the devices must all be in place before the cables are translated.
    for (const TestNetwork::Cable &cable : network.Cables()) {
        connections.append(RecordBuilders::Connection(Id(cable.snA), Id(cable.snB), cable.lanType,
                                                      network.PortText(cable.snA, cable.a),
                                                      network.PortText(cable.snB, cable.b)));
    }
    ParamJudge::GetInstance()->SetDevices(items);
    DataBaseOperation::GetInstance()->SetSyncLists({}, connections);
}

DetachedNetwork::~DetachedNetwork()
{
    // Both singletons outlive this object. They are emptied first, so that ParamJudge is not left
    // with pointers to items deleted below.
    ParamJudge::GetInstance()->SetDevices({});
    DataBaseOperation::GetInstance()->SetSyncLists({}, {});
    for (GraphicsItemDevice *item : qAsConst(items)) {
        // The root is reached through the item's record and therefore has to go before the item.
        delete item->Record().paramRoot;
        delete item;
    }
}

int DetachedNetwork::Id(const QString &sn) const
{
    for (const GraphicsItemDevice *item : items) {
        if (item->Record().device_SNcode == sn)
            return item->Record().id;
    }
    return 0;
}

GraphicsItemDevice *DetachedNetwork::Item(const QString &sn) const
{
    for (GraphicsItemDevice *item : items) {
        if (item->Record().device_SNcode == sn)
            return item;
    }
    return nullptr;
}

// An unknown serial number puts a 0 into the path instead of shortening it.
QList<int> DetachedNetwork::Path(const QStringList &sns) const
{
    QList<int> path;
    for (const QString &sn : sns)
        path.append(Id(sn));
    return path;
}

const QList<ConnectionRecord> &DetachedNetwork::Connections() const
{
    return connections;
}

} // namespace tessaran
