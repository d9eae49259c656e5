#pragma once

#include "tessaran/data/ConnectionRecord.h"
#include "tessaran/model/DeviceRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tessaran {

class GraphicsItemDevice;
class ParamNode;

// A network as Brannock would report it: devices with their parameter trees and the
// cables between them. It yields the device and line batches Brannock sends and the
// parameter JSON of every device (through ParamJsonTool).
class TestNetwork
{
public:
    struct Port
    {
        QString board;
        int slot = 0;
        QString name;
        QString type;
    };
    struct Device
    {
        QString type;
        QString name;
        QString sn;
        ParamNode *root = nullptr;
    };
    struct Cable
    {
        int lanType = 3;
        QString snA;
        Port a;
        QString snB;
        Port b;
    };

    // Port FE<number> of the network card "网卡0" of a terminal or server.
    static Port NicPort(int number = 0);
    // Port FE<number> of board "HUB0" of a switch.
    static Port HubPort(int number);

    TestNetwork() = default;
    TestNetwork(const TestNetwork &) = delete;
    TestNetwork &operator=(const TestNetwork &) = delete;
    ~TestNetwork();

    void AddDevice(const QString &type, const QString &name, const QString &sn);
    // Sets a parameter at a node path below the device's root ("硬件配置.0.TEL0"), creating
    // the nodes on the way; an empty parameter name only creates the nodes.
    void Set(const QString &sn, const QString &nodePath, const QString &param, const QString &value);
    // Removes the node at the path below the device's root.
    void Remove(const QString &sn, const QString &nodePath);
    void AddCable(int lanType, const QString &snA, const Port &a, const QString &snB, const Port &b);
    // The end point of device sn on the cable between the two devices, or null.
    Port *CablePort(const QString &sn, const QString &otherSn);

    const QList<Device> &Devices() const;
    const QList<Cable> &Cables() const;
    const Device *FindDevice(const QString &sn) const;
    QString ParamJson(const QString &sn) const;
    QStringList DeviceBatches() const;
    QStringList LineBatches() const;
    // End-point text of one cable end, as the synchronisation stores it.
    QString PortText(const QString &sn, const Port &port) const;

private:
    QList<Device> devices;
    QList<Cable> cables;
};

// The devices of a network as scene items with ids 1, 2, ... (in device order), trees read
// back from their parameter JSON, handed to ParamJudge, and the cables handed to
// DataBaseOperation as the in-memory connection list. For checks without a scene.
class DetachedNetwork
{
public:
    explicit DetachedNetwork(const TestNetwork &network);
    DetachedNetwork(const DetachedNetwork &) = delete;
    DetachedNetwork &operator=(const DetachedNetwork &) = delete;
    ~DetachedNetwork();

    int Id(const QString &sn) const;
    GraphicsItemDevice *Item(const QString &sn) const;
    QList<int> Path(const QStringList &sns) const;
    const QList<ConnectionRecord> &Connections() const;

private:
    QList<GraphicsItemDevice *> items;
    QList<ConnectionRecord> connections;
};

} // namespace tessaran
