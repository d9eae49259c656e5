// Times GetValueList and SelectNodes on a device tree of about 40 nodes and 200 parameters,
// beside the floor measured in the same run: one hash lookup of a parameter by its path text.
// Usage: bench_selectors [total calls, default 100000]

#include "tessaran/model/ParamNode.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QStringList>
#include <QTextStream>
#include <QVector>

using namespace tessaran;

namespace {

// First segment of every path here: the AddChild calls, the selectors, the index and the floor's
// key must all spell it alike.
const QString Device = QStringLiteral("device_04_osn");

// Every parameter of the tree by "path:name", the floor's table.
void IndexParams(const ParamNode *node, const QString &path, QHash<QString, QString> &index)
{
    // The path is built from the keys of the children maps, not from the nodes' name fields. Board
    // 3 thus yields entries such as "device_04_osn.硬件配置.3:物理槽位号".
    for (auto param = node->params.cbegin(); param != node->params.cend(); ++param)
        index.insert(path + QLatin1Char(':') + param.key(), param.value());
    for (auto child = node->children.cbegin(); child != node->children.cend(); ++child)
        IndexParams(child.value(), path + QLatin1Char('.') + child.key(), index);
}

// Returns the nodes of the subtree including its root and adds their parameters to the caller's
// counter, which must therefore start at 0.
int CountNodes(const ParamNode *node, int &params)
{
    params += node->params.size();
    int nodes = 1;
    for (const ParamNode *child : node->children)
        nodes += CountNodes(child, params);
    return nodes;
}

// Root, 设备信息, 8 boards with 2 ports each under 硬件配置, 10 users under 用户配置.
ParamNode *BuildDeviceTree()
{
    // The loops below lay out 39 nodes: root, 4 group nodes, 8 boards, 16 ports and 10 users.
    // Their parameters come to 6 + 10 + 48 + 96 + 40 = 200. Changing a loop shifts the result
    // counts of the cases and makes timings incomparable with earlier runs.
    auto *root = new ParamNode;
    root->name = QStringLiteral("传输设备1");
    for (int i = 0; i < 6; ++i)
        root->SetParam(QStringLiteral("属性%1").arg(i), QString::number(i));
    ParamNode *info = root->AddChild(Device, QStringLiteral("设备信息"));
    for (int i = 0; i < 9; ++i)
        info->SetParam(QStringLiteral("信息%1").arg(i), QStringLiteral("值%1").arg(i));
    // The nested case compares each board's type with this value; boards 1 and 5 carry PCU.
    info->SetParam(QStringLiteral("主板类型"), QStringLiteral("PCU"));
    root->AddChild(Device, QStringLiteral("硬件配置"));
    // The four types repeat over the eight boards, so LUU falls on boards 0, 3, 4 and 7, PCU on 1
    // and 5, SCU on 2 and 6.
    const QStringList boardTypes{"LUU", "PCU", "SCU", "LUU"};
    for (int b = 0; b < 8; ++b) {
        ParamNode *board = root->AddChild(Device + QStringLiteral(".硬件配置"), QString::number(b));
        // Slots count from 1 while board names count from 0: board 4 sits in slot 5 and is the one
        // LUU board that meets the AND condition.
        board->SetParam(QStringLiteral("物理槽位号"), QString::number(b + 1));
        board->SetParam(QStringLiteral("板卡类型"), boardTypes.at(b % boardTypes.size()));
        for (int i = 0; i < 4; ++i)
            board->SetParam(QStringLiteral("板卡参数%1").arg(i), QString::number(b * 10 + i));
        for (int p = 0; p < 2; ++p) {
            ParamNode *port = board->AddChild(QStringLiteral("x"), QStringLiteral("GE%1").arg(p + 1));
            // Gives the 16 ports the distinct numbers 1000 to 1015; board 7 with p = 1 gets 1000 +
            // 14 + 1.
            port->SetParam(QStringLiteral("用户号码"), QString::number(1000 + b * 2 + p));
            // Every board has one port UP and one DOWN, so no board has all its ports up.
            port->SetParam(QStringLiteral("端口状态"), p == 0 ? QStringLiteral("UP") : QStringLiteral("DOWN"));
            for (int i = 0; i < 4; ++i)
                port->SetParam(QStringLiteral("端口参数%1").arg(i), QString::number(i));
        }
    }
    root->AddChild(Device, QStringLiteral("用户配置"));
    root->AddChild(Device + QStringLiteral(".用户配置"), QStringLiteral("GSM用户开户配置"));
    for (int u = 0; u < 10; ++u) {
        ParamNode *user = root->AddChild(Device + QStringLiteral(".用户配置.GSM用户开户配置"),
                                         QStringLiteral("用户%1").arg(u));
        // This number and the next exceed the 32-bit range, so they are summed as 64-bit values.
        user->SetParam(QStringLiteral("用户ISDN"), QString::number(13900000000LL + u));
        user->SetParam(QStringLiteral("IMSI"), QString::number(460000000000000LL + u));
        user->SetParam(QStringLiteral("用户类型"), QStringLiteral("普通"));
        user->SetParam(QStringLiteral("状态"), QStringLiteral("开户"));
    }
    return root;
}

// One timed selector. The flag chooses between GetValueList and SelectNodes.
struct Case
{
    QString label;
    QString selector;
    // Passed to SelectNodes only; the value-list cases carry their conditions inside the selector
    // and leave this null.
    QString condition;
    bool valueList;
};

// arg() replaces every %1 in a text, so the nested case gets the device name in both places from
// one call.
QVector<Case> Cases()
{
    const QString d = Device;
    return {
        {QStringLiteral("slots of all boards"),
         QStringLiteral("FROM_VALUE_LIST{%1.硬件配置.*:物理槽位号}").arg(d), QString(), true},
        {QStringLiteral("slots of LUU boards"),
         QStringLiteral("FROM_VALUE_LIST{{%1.硬件配置.* IF{CURRENT:板卡类型=LUU}}:物理槽位号}").arg(d), QString(), true},
        {QStringLiteral("ISDN of all users"),
         QStringLiteral("FROM_VALUE_LIST{%1.用户配置.GSM用户开户配置.*:用户ISDN}").arg(d), QString(), true},
        {QStringLiteral("numbers of all ports"),
         QStringLiteral("FROM_VALUE_LIST{%1.硬件配置.*.*:用户号码}").arg(d), QString(), true},
        {QStringLiteral("boards with nested type list"),
         QStringLiteral("FROM_VALUE_LIST{{%1.硬件配置.* IF{CURRENT:板卡类型=FROM_VALUE_LIST{%1.设备信息:主板类型}}}:NODE_NAME}")
             .arg(d), QString(), true},
        {QStringLiteral("boards whose ports are all up"),
         QStringLiteral("FROM_VALUE_LIST{{%1.硬件配置.* IF{CURRENT.*:端口状态=UP}}:NODE_NAME}").arg(d), QString(), true},
        {QStringLiteral("SelectNodes with AND"),
         QStringLiteral("%1.硬件配置.*").arg(d), QStringLiteral("CURRENT:板卡类型=LUU AND CURRENT:物理槽位号=5"), false},
        {QStringLiteral("SelectNodes plain"), QStringLiteral("%1.硬件配置.*").arg(d), QString(), false},
    };
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    out.setCodec("UTF-8");
    const QStringList arguments = app.arguments();
    // Text that is no number converts to 0 and is raised to 1, as are negative counts.
    const int total = arguments.size() > 1 ? qMax(arguments.at(1).toInt(), 1) : 100000;

    ParamNode *root = BuildDeviceTree();
    int params = 0;
    const int nodes = CountNodes(root, params);
    out << "tree: " << nodes << " nodes, " << params << " parameters\n";

    QHash<QString, QString> index;
    IndexParams(root, Device, index);
    // Must match a key built by IndexParams exactly: value() returns an empty string for an absent
    // key without any error. Here it finds "4", the slot of board 3.
    const QString floorKey = Device + QStringLiteral(".硬件配置.3:物理槽位号");

    const QVector<Case> cases = Cases();
    // Shares the total evenly over the 8 cases: 100000 gives 12500 each, 100 gives 12 each with 4
    // calls dropped, and a total below 8 still gives one each.
    const int perCase = qMax(total / cases.size(), 1);
    qint64 totalNs = 0;
    qint64 totalFloorNs = 0;
    qint64 totalCalls = 0;
    // Collects the result sizes of both loops and is printed at the end, so the timed work has a
    // visible use and cannot be optimised away.
    qint64 checksum = 0;
    for (const Case &c : cases) {
        QStringList result;
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < perCase; ++i) {
            // Keeps the printed result count that of a single call, even if a call appends to the
            // list. The clearing is part of the measured time.
            result.clear();
            if (c.valueList)
                root->GetValueList(c.selector, result);
            else
                root->SelectNodes(c.selector, c.condition, result);
            checksum += result.size();
        }
        const qint64 ns = timer.nsecsElapsed();
        // The floor runs right after its case with the same number of calls, so the two times can
        // be divided directly.
        timer.restart();
        for (int i = 0; i < perCase; ++i)
            checksum += index.value(floorKey).size();
        const qint64 floorNs = timer.nsecsElapsed();
        totalNs += ns;
        totalFloorNs += floorNs;
        totalCalls += perCase;
        // Nanoseconds / 1000 / calls gives microseconds per call: 25,000,000 ns over 12500 calls
        // prints 2.00. The multi-argument arg() fills all places in one pass, so a percent sign in
        // a label would not be taken for a place marker.
        out << QStringLiteral("%1: %2 results, %3 us per call (floor %4 us, %5x)\n")
                   .arg(c.label, QString::number(result.size()), QString::number(ns / 1000.0 / perCase, 'f', 2),
                        QString::number(floorNs / 1000.0 / perCase, 'f', 3),
                        QString::number(double(ns) / qMax<qint64>(floorNs, 1), 'f', 1));
    }
    // Every case made the same number of calls, so this average weighs the cases equally.
    out << QStringLiteral("all: %1 calls in %2 ms, %3 us per call (floor %4 us, %5x) (checksum %6)\n")
               .arg(QString::number(totalCalls), QString::number(totalNs / 1000000.0, 'f', 1),
                    QString::number(totalNs / 1000.0 / totalCalls, 'f', 2),
                    QString::number(totalFloorNs / 1000.0 / totalCalls, 'f', 3),
                    QString::number(double(totalNs) / qMax<qint64>(totalFloorNs, 1), 'f', 1), QString::number(checksum));
    delete root;
    return 0;
}
