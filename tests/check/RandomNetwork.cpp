/*
 * Builds a random but connected network from a caller's generator and returns queries to run on
 * it. Devices are placed first, since cabling works on their indexes and server settings look up
 * terminals among them; cables, settings and queries follow. Values come from very small pools, so
 * duplicates, mismatches and unregistered terminals occur often. Each step draws from the same
 * generator, so adding, removing or moving one draw changes everything after it for a given seed.
 */
#include "tests/check/RandomNetwork.h"

#include "tests/check/TestNetwork.h"

#include <QRandomGenerator>
#include <QStringList>

#include <functional>
#include <set>

namespace tessaran {

namespace {

using Port = TestNetwork::Port;

// A kind listed twice would be drawn twice as often. The keys are matched by substring in Is.
const QStringList Kinds{
    "terminal_01_cir", "terminal_02_dd",  "terminal_03_pc",   "terminal_05_pad",  "terminal_06_camwatch",
    "terminal_07_camweb", "device_02_epc", "device_05_mds",   "device_06_mdssub", "server_02_net",
    "server_03_video", "device_03_hub",   "device_01_lte",    "device_09_gsm",    "device_08_route",
};
const QStringList Numbers{"1391", "1392", "2001", "2002"};
const QStringList Addresses{"10.0.0.1", "10.0.0.2", "10.0.0.3"};
const QStringList Users{"8001", "8002"};

// The list must not be empty, as there would be no valid index to draw. The result refers into the
// list and lives only as long as it does.
template <typename T>
const T &Pick(QRandomGenerator &random, const QList<T> &list)
{
    return list.at(random.bounded(list.size()));
}

// The draw runs from 0 to 99, so 0 percent never succeeds and 100 always does.
bool Chance(QRandomGenerator &random, int percent)
{
    return random.bounded(100) < percent;
}

struct Placed
{
    QString type;
    QString sn;
};

class Builder
{
public:
    Builder(TestNetwork &net, QRandomGenerator &random)
        : net(net)
        , random(random)
    {
    }

    // Device i gets serial number SN-R followed by i and sits at index i of the list, which is
    // what Cable relies on.
    void AddDevices(int count)
    {
        for (int i = 0; i < count; ++i) {
            const QString type = Pick(random, Kinds);
            const QString sn = QStringLiteral("SN-R%1").arg(i);
            net.AddDevice(type, QStringLiteral("R%1").arg(i), sn);
            devices.append({type, sn});
        }
    }

    // A random tree, then rings and meshes of extra cables.
    void AddCables()
    {
        // Each device is joined to one with a lower index, so everything hangs together: 5 devices
        // get 4 tree cables.
        for (int i = 1; i < devices.size(); ++i)
            Cable(i, random.bounded(i));
        // This is a number of attempts, not of cables. A pair of equal indexes or one already
        // cabled adds nothing, so fewer extra cables may result.
        const int extra = random.bounded(devices.size() + 1);
        for (int k = 0; k < extra; ++k) {
            const int a = random.bounded(devices.size());
            const int b = random.bounded(devices.size());
            if (a != b)
                Cable(a, b);
        }
    }

    void Configure()
    {
        for (const Placed &device : qAsConst(devices))
            ConfigureOwn(device);
        for (const Placed &device : qAsConst(devices))
            ConfigureServer(device);
    }

    // Radios and consoles always make a call and other terminals a ping; devices that are not
    // terminals ask nothing. A pad that fails the 50 percent draw falls through to the last branch
    // and pings an address like any other terminal. Targets are drawn from the pools, so they may
    // belong to no device.
    QList<RandomNetwork::Query> Queries()
    {
        QList<RandomNetwork::Query> queries;
        for (const Placed &device : qAsConst(devices)) {
            if (Is(device, "terminal_01_cir") || Is(device, "terminal_02_dd")) {
                queries.append({Chance(random, 50) ? QStringLiteral("call:tel") : QStringLiteral("call:mob"), device.sn,
                                Pick(random, Numbers), QString()});
            } else if (Is(device, "terminal_05_pad") && Chance(random, 50)) {
                queries.append({QStringLiteral("ping:pc-pc"), device.sn, Pick(random, Users), QStringLiteral("meet")});
            } else if (Is(device, "terminal_")) {
                queries.append({QStringLiteral("ping:pc-pc"), device.sn, Pick(random, Addresses), QStringLiteral("net")});
            }
        }
        return queries;
    }

private:
    static bool Is(const Placed &device, const char *key)
    {
        return device.type.contains(QLatin1String(key));
    }

    // Ports are not tracked, so several cables may land on the same one. ConfigureOwn gives
    // addresses to FE0 and FE1 only, so a cable on GE0 ends on a port without one.
    Port RandomPort()
    {
        static const QStringList names{"FE0", "FE1", "GE0"};
        return Port{QStringLiteral("网卡0"), 0, Pick(random, names), QStringLiteral("FE")};
    }

    void Cable(int a, int b)
    {
        // Ordering the pair makes direction irrelevant: 4 to 1 and 1 to 4 are both stored as (1,
        // 4). A repeat returns before any port is drawn.
        if (!cabled.insert(qMakePair(qMin(a, b), qMax(a, b))).second)
            return;
        net.AddCable(3, devices.at(a).sn, RandomPort(), devices.at(b).sn, RandomPort());
    }

    QStringList SnsOf(const char *key) const
    {
        QStringList sns;
        for (const Placed &device : devices) {
            if (Is(device, key))
                sns.append(device.sn);
        }
        return sns;
    }

    void ConfigureOwn(const Placed &device)
    {
        for (const char *port : {"FE0", "FE1"}) {
            // A port stays without an address in about three cases out of ten, and two devices may
            // share one.
            if (Chance(random, 70))
                net.Set(device.sn, QStringLiteral("硬件配置.网卡0.%1").arg(QLatin1String(port)), QStringLiteral("IP地址"),
                        Pick(random, Addresses));
        }
        if (Is(device, "terminal_01_cir")) {
            net.Set(device.sn, QStringLiteral("号码设置.CIR号码"), QStringLiteral("用户ISDN号"), Pick(random, Numbers));
            // Built from the serial number, so it is unique, and ConfigureServer forms the same
            // string for the core network account.
            net.Set(device.sn, QStringLiteral("号码设置.CIR号码"), QStringLiteral("用户IMSI号"), QStringLiteral("46020") + device.sn);
        } else if (Is(device, "terminal_02_dd")) {
            net.Set(device.sn, QStringLiteral("硬件配置.0.TEL0"), QStringLiteral("电话号码"), Pick(random, Numbers));
            net.Set(device.sn, QStringLiteral("硬件配置.0.TEL0"), QStringLiteral("信号类型"), QStringLiteral("2B+D"));
        } else if (Is(device, "terminal_05_pad")) {
            const QString user = Pick(random, Users);
            net.Set(device.sn, QStringLiteral("GK参数设置"), QStringLiteral("认证用户名"), user);
            net.Set(device.sn, QStringLiteral("GK参数设置"), QStringLiteral("认证密码"), QStringLiteral("pw") + user);
            net.Set(device.sn, QStringLiteral("GK参数设置"), QStringLiteral("GK地址"), Pick(random, Addresses));
        }
    }

    // Each server registers each terminal of its kind with an even chance.
    void ConfigureServer(const Placed &server)
    {
        // One counter serves all lists of a server and moves only when a terminal is registered. A
        // main dispatch that takes two consoles as 0 and 1 therefore numbers its first sub
        // dispatch 2.
        int entry = 0;
        auto entries = [&](const char *terminalKey, const std::function<void(const QString &, int)> &add) {
            for (const QString &sn : SnsOf(terminalKey)) {
                if (Chance(random, 50))
                    add(sn, entry++);
            }
        };
        if (Is(server, "device_02_epc")) {
            entries("terminal_01_cir", [&](const QString &sn, int k) {
                const QString node = QStringLiteral("用户配置.GSM用户开户配置.%1").arg(k);
                net.Set(server.sn, node, QStringLiteral("用户IMSI"), QStringLiteral("46020") + sn);
                // The IMSI fits the radio, but the ISDN is drawn anew and agrees with the radio's
                // own in about one case out of four.
                net.Set(server.sn, node, QStringLiteral("用户ISDN"), Pick(random, Numbers));
            });
        } else if (Is(server, "device_05_mds") || Is(server, "device_06_mdssub")) {
            entries("terminal_02_dd", [&](const QString &, int k) {
                net.Set(server.sn, QStringLiteral("调度台配置.%1").arg(k), QStringLiteral("调度台号码"), Pick(random, Numbers));
            });
            if (Is(server, "device_05_mds")) {
                entries("device_06_mdssub", [&](const QString &sn, int k) {
                    net.Set(server.sn, QStringLiteral("分调度集.%1").arg(k), QStringLiteral("对端SN码"), sn);
                });
            }
        } else if (Is(server, "server_02_net")) {
            // The short key matches every terminal kind, so radios, consoles and pads can be
            // monitored as well as cameras.
            entries("terminal_0", [&](const QString &sn, int k) {
                const QString node = QStringLiteral("添加监控.%1").arg(k);
                net.Set(server.sn, node, QStringLiteral("监控SN码"), sn);
                net.Set(server.sn, node, QStringLiteral("IP地址"), Pick(random, Addresses));
            });
        } else if (Is(server, "server_03_video")) {
            entries("terminal_05_pad", [&](const QString &sn, int k) {
                const QString node = QStringLiteral("添加会场.%1").arg(k);
                // Drawn independently of the pad's own user, so the two agree about half the time;
                // the password always fits the user stored beside it.
                const QString user = Pick(random, Users);
                net.Set(server.sn, node, QStringLiteral("会场SN码"), sn);
                net.Set(server.sn, node, QStringLiteral("呼叫地址"), user);
                net.Set(server.sn, node, QStringLiteral("注册密码"), QStringLiteral("pw") + user);
            });
        }
    }

    TestNetwork &net;
    QRandomGenerator &random;
    QList<Placed> devices;
    std::set<QPair<int, int>> cabled;
};

} // namespace

namespace RandomNetwork {

QList<Query> Build(TestNetwork &network, QRandomGenerator &random, int maxDevices)
{
    Builder builder(network, random);
    // With maxDevices 10 this gives 2 to 10 devices. A maximum of 2 or less always gives 2, so
    // there is at least one cable.
    builder.AddDevices(2 + random.bounded(qMax(1, maxDevices - 1)));
    builder.AddCables();
    builder.Configure();
    return builder.Queries();
}

} // namespace RandomNetwork

} // namespace tessaran
