/*
 * Checks whether two devices describe the same signalling link from their two ends. Each side is
 * searched for the entry that names the other's serial number, and the two entry paths found are
 * then used to compare parameters, mostly crosswise, so that one side's local value must equal the
 * other side's peer value. A missing entry ends a check at once, because there would be nothing to
 * compare. CompareEntryPairs handles single parameters and CompareLists handles whole channel
 * lists; both raise the alarm themselves, so callers only pass on the result.
 */
#include "tessaran/check/ParamJudge.h"

#include "tessaran/check/CheckSupport.h"
#include "tessaran/data/DeviceTypeTable.h"
#include "tessaran/scene/GraphicsItemDevice.h"

namespace tessaran {

using namespace CheckSupport;

namespace {

QString Node(const GraphicsItemDevice *item, const QString &menu)
{
    return item->Record().device_type + QLatin1Char('.') + menu;
}

// Reads the serial number from the device's parameter tree, the same tree in which the partner's
// entry is searched, and not from the record's device_SNcode field.
QString OwnSn(const GraphicsItemDevice *item)
{
    return Param(item->Record().paramRoot, Node(item, QStringLiteral("设备信息")), QStringLiteral("SN码"));
}

QString Entry(const QString &parent, const QString &name)
{
    return parent + QLatin1Char('.') + name;
}

// The parameter through which an entry on either side names its partner.
const QString PeerSn = QStringLiteral("对端SN码");

} // namespace

// Both parts are evaluated before they are combined, so a broken link does not hide a wrong
// network code. The alarm raised here is a summary that follows the detailed ones.
bool ParamJudge::CheckLteEpc(const GraphicsItemDevice *station, const GraphicsItemDevice *core)
{
    const bool links = CheckLteEpcLinks(station, core);
    const bool plmn = CheckPlmn(station, core);
    if (links && plmn)
        return true;
    Alarm(10002, station, core,
          QStringLiteral("%1和%2逻辑层不通(提示：若两设备无关联可忽略该告警)")
              .arg(station->Record().device_name, core->Record().device_name));
    return false;
}

// The partner must be known in both directions. The core is searched for the station first, then
// the station for the core, and a failure in the first search means the second is not made.
bool ParamJudge::CheckLteEpcLinks(const GraphicsItemDevice *station, const GraphicsItemDevice *core)
{
    const QString stationSn = OwnSn(station);
    const QString links = Node(core, QStringLiteral("BSC链路"));
    QString link;
    if (!FindEntry(core->Record().paramRoot, links, PeerSn, stationSn, link)) {
        Alarm(10001, core, station,
              QStringLiteral("%1 局向配置信息中不含对端设备 %2的SN码：%3(提示：若无关联可忽略-5)")
                  .arg(core->Record().device_name, station->Record().device_name, stationSn));
        return false;
    }
    const QString coreSn = OwnSn(core);
    const QString directions = Node(station, QStringLiteral("局向配置"));
    QString direction;
    if (!FindEntry(station->Record().paramRoot, directions, PeerSn, coreSn, direction)) {
        Alarm(10001, station, core,
              QStringLiteral("%1 局向配置信息中不含对端设备 %2的SN码：%3(提示：若无关联可忽略-6)")
                  .arg(station->Record().device_name, core->Record().device_name, coreSn));
        return false;
    }
    // Entry names are relative to their menus, so each is joined to its parent before use. The two
    // names need not be equal.
    return CheckLinkParams(Entry(links, link), Entry(directions, direction), core, station);
}

// Stops at the first differing pair, so at most one alarm is raised. The same text serves all
// pairs and does not tell which parameter differed.
bool ParamJudge::CheckLinkParams(const QString &linkPath, const QString &directionPath,
                                 const GraphicsItemDevice *core, const GraphicsItemDevice *station)
{
    // The first name is read from the station and the second from the core. A station with local
    // port 5000 needs a core link with peer port 5000, and the reverse pair is listed as well
    // because one direction does not prove the other. Only the protocol type must be the same
    // under the same name.
    static const QList<QPair<QString, QString>> crosswise = {
        {QStringLiteral("本端IP地址"), QStringLiteral("对端IP地址")},
        {QStringLiteral("本端SCTP端口号"), QStringLiteral("对端SCTP端口号")},
        {QStringLiteral("对端IP地址"), QStringLiteral("本端IP地址")},
        {QStringLiteral("对端SCTP端口号"), QStringLiteral("本端SCTP端口号")},
        {QStringLiteral("SCTP承载协议类型"), QStringLiteral("SCTP承载协议类型")},
        {QStringLiteral("本端信令点"), QStringLiteral("对端信令点")},
        {QStringLiteral("对端信令点"), QStringLiteral("本端信令点")},
    };
    for (const auto &pair : crosswise) {
        if (Param(station->Record().paramRoot, directionPath, pair.first) != Param(core->Record().paramRoot, linkPath, pair.second)) {
            Alarm(10001, station, core,
                  QStringLiteral("本端%1和对端%2的IP信令/SCTP端口号不一致")
                      .arg(station->Record().device_name, core->Record().device_name));
            return false;
        }
    }
    return true;
}

// Country code and network code must both agree. They are compared as text, so 01 and 1 are
// different.
bool ParamJudge::CheckPlmn(const GraphicsItemDevice *station, const GraphicsItemDevice *core)
{
    const QString stationNode = Node(station, QStringLiteral("本局信息"));
    // The core keeps these codes one level deeper than the station, so the two nodes cannot share
    // one path.
    const QString coreNode = Node(core, QStringLiteral("本局信息.PLMN信息"));
    const QString mcc = QStringLiteral("移动国家码");
    const QString mnc = QStringLiteral("移动网络码");
    if (Param(station->Record().paramRoot, stationNode, mcc) == Param(core->Record().paramRoot, coreNode, mcc)
        && Param(station->Record().paramRoot, stationNode, mnc) == Param(core->Record().paramRoot, coreNode, mnc))
        return true;
    Alarm(10001, station, core,
          QStringLiteral("%1 和 %2之间移动国家/网络码不一致").arg(station->Record().device_name, core->Record().device_name));
    return false;
}

bool ParamJudge::CompareEntryPairs(int level, const GraphicsItemDevice *a, const GraphicsItemDevice *b,
                                   const QString &entryA, const QString &entryB, const QString &nameA,
                                   const QString &nameB, const QList<QPair<QString, QString>> &pairs,
                                   const QString &text)
{
    // The first difference is reported and ends the comparison, so later pairs stay unexamined
    // until it is corrected.
    for (const auto &pair : pairs) {
        if (Param(a->Record().paramRoot, entryA, pair.first) != Param(b->Record().paramRoot, entryB, pair.second)) {
            // All six values are filled in by one call, so a percent sign inside a device or entry
            // name is not taken for a placeholder.
            Alarm(level, a, b, text.arg(a->Record().device_name, nameA, pair.first, b->Record().device_name, nameB, pair.second));
            return false;
        }
    }
    return true;
}

// Compares position by position, so order matters: the lists 1, 2 and 2, 1 have equal content but
// raise two alarms. Two empty lists are equal.
bool ParamJudge::CompareLists(int level, const GraphicsItemDevice *a, const GraphicsItemDevice *b,
                              const QStringList &listA, const QStringList &listB,
                              const QString &countText, const QString &elementText,
                              const QStringList &sideA, const QStringList &sideB)
{
    // A different length ends the check with one alarm. This also protects the loop below, which
    // uses the index of listA to read listB.
    if (listA.size() != listB.size()) {
        Alarm(level, a, b, countText);
        return false;
    }
    bool same = true;
    // Runs to the end without stopping, so each differing position gets its own alarm. Positions
    // are counted from 0 in the text.
    for (int k = 0; k < listA.size(); ++k) {
        if (listA.at(k) == listB.at(k))
            continue;
        const QString position = QString::number(k);
        // value() returns an empty string for a missing element, so a side list with fewer than
        // three parts leaves a gap in the text instead of failing.
        Alarm(level, a, b,
              elementText.arg(sideA.value(0), sideA.value(1), sideA.value(2), position,
                              sideB.value(0), sideB.value(1), sideB.value(2), position));
        same = false;
    }
    return same;
}

// Treats both devices alike, so they may come in either order. The tests run from finding the
// entries through protocol and role to addresses and signalling points, and the first failure ends
// the check with one alarm.
bool ParamJudge::CheckMobileDirection(const GraphicsItemDevice *a, const GraphicsItemDevice *b)
{
    // A device of kind RowMds keeps these entries one level deeper, under 移动局向, while the other
    // kind reaching this check has them directly under 局向配置. The choice is made for each device,
    // which is why mixed pairs and equal pairs can share this code.
    auto parentOf = [](const GraphicsItemDevice *item) {
        return IsDeviceKind(item->Record().device_type, RowMds) ? Node(item, QStringLiteral("局向配置.移动局向"))
                                                          : Node(item, QStringLiteral("局向配置"));
    };
    const QString parentA = parentOf(a);
    const QString parentB = parentOf(b);
    const QString snA = OwnSn(a);
    const QString snB = OwnSn(b);
    QString i;
    if (!FindEntry(a->Record().paramRoot, parentA, PeerSn, snB, i)) {
        Alarm(10001, a, b,
              QStringLiteral("%1 局向配置信息中不含对端设备 %2的SN码：%3(提示：若无关联可忽略-3)")
                  .arg(a->Record().device_name, b->Record().device_name, snB));
        return false;
    }
    QString j;
    // The second search runs in b's tree with a's serial number. The alarm still passes a and b in
    // the same order, while the text names b first as the device lacking the entry.
    if (!FindEntry(b->Record().paramRoot, parentB, PeerSn, snA, j)) {
        Alarm(10001, a, b,
              QStringLiteral("%1 局向配置信息中不含对端设备 %2的SN码：%3(提示：若无关联可忽略-4)")
                  .arg(b->Record().device_name, a->Record().device_name, snA));
        return false;
    }
    const QString eA = Entry(parentA, i);
    const QString eB = Entry(parentB, j);
    // Fix the device and entry for each side, so the comparisons below differ only in the
    // parameter name.
    auto valueA = [&](const QString &name) { return Param(a->Record().paramRoot, eA, name); };
    auto valueB = [&](const QString &name) { return Param(b->Record().paramRoot, eB, name); };

    const QString protocol = QStringLiteral("SCTP承载协议类型");
    if (valueA(protocol) != valueB(protocol)) {
        Alarm(10001, a, b,
              QStringLiteral("%1.局向配置.%2-协议%3 和 %4.局向配置.%5-协议%6 SCTP承载协议类型不一致")
                  .arg(a->Record().device_name, i, valueA(protocol), b->Record().device_name, j, valueB(protocol)));
        return false;
    }
    const QString role = QStringLiteral("偶联的应用属性");
    const QString server = QStringLiteral("服务端");
    const QString client = QStringLiteral("客户端");
    // The roles must complement each other: one end is the server and the other the client. Two
    // servers, two clients or an empty role on either side all fail.
    const bool rolesMatch = (valueA(role).contains(server) && valueB(role).contains(client))
                            || (valueA(role).contains(client) && valueB(role).contains(server));
    if (!rolesMatch) {
        Alarm(10001, a, b,
              QStringLiteral("%1.局向配置.%2 和 %3.局向配置.%4 偶联的应用属性不匹配")
                  .arg(a->Record().device_name, i, b->Record().device_name, j));
        return false;
    }
    // Read with first from a and second from b. Each end's local address and port must be what the
    // other end has stored as its peer, so both directions are listed.
    static const QList<QPair<QString, QString>> addresses = {
        {QStringLiteral("本端IP地址"), QStringLiteral("对端IP地址")},
        {QStringLiteral("本端SCTP端口号"), QStringLiteral("对端SCTP端口号")},
        {QStringLiteral("对端IP地址"), QStringLiteral("本端IP地址")},
        {QStringLiteral("对端SCTP端口号"), QStringLiteral("本端SCTP端口号")},
    };
    for (const auto &pair : addresses) {
        if (valueA(pair.first) != valueB(pair.second)) {
            Alarm(10001, a, b,
                  QStringLiteral("%1.局向配置 和 %2.局向配置 本端/对端地址不相符").arg(a->Record().device_name, b->Record().device_name));
            return false;
        }
    }
    // Signalling points are tested apart from the addresses so that the alarm can show the two
    // values that disagree.
    const QString local = QStringLiteral("本端信令点");
    const QString peer = QStringLiteral("对端信令点");
    if (valueA(local) != valueB(peer)) {
        Alarm(10001, a, b,
              QStringLiteral("%1.局向配置本端信令点-%2 和 %3.局向配置 对端信令点-%4不相符")
                  .arg(a->Record().device_name, valueA(local), b->Record().device_name, valueB(peer)));
        return false;
    }
    if (valueA(peer) != valueB(local)) {
        Alarm(10001, a, b,
              QStringLiteral("%1.局向配置对端信令点-%2 和 %3.局向配置 本端信令点-%4不相符")
                  .arg(a->Record().device_name, valueA(peer), b->Record().device_name, valueB(local)));
        return false;
    }
    return true;
}

// Compares in growing detail: entries, point codes and routing, signalling type, link codes, then
// voice circuits. Each stage returns on failure, so later stages can rely on matching entries but
// are silent until earlier faults are gone.
bool ParamJudge::CheckNo7Direction(const GraphicsItemDevice *a, const GraphicsItemDevice *b)
{
    const QString kind = QStringLiteral("NO7局向");
    const QString parentA = Node(a, QStringLiteral("局向配置.") + kind);
    const QString parentB = Node(b, QStringLiteral("局向配置.") + kind);
    const QString snA = OwnSn(a);
    const QString snB = OwnSn(b);
    // One template serves both searches. The device lacking the entry is filled in first and its
    // partner third, so the values are exchanged for the second search.
    const QString missing =
        QStringLiteral("%1 局向配置(%2)信息中不含对端设备 %3的SN码：%4 (提示：如NO1局向中各参数匹配，则该告警可忽略)");
    QString i;
    if (!FindEntry(a->Record().paramRoot, parentA, PeerSn, snB, i)) {
        Alarm(10001, a, b, missing.arg(a->Record().device_name, kind, b->Record().device_name, snB));
        return false;
    }
    QString j;
    if (!FindEntry(b->Record().paramRoot, parentB, PeerSn, snA, j)) {
        Alarm(10001, a, b, missing.arg(b->Record().device_name, kind, a->Record().device_name, snA));
        return false;
    }
    const QString eA = Entry(parentA, i);
    const QString eB = Entry(parentB, j);
    // Crosswise again: a's origin code must be b's destination code, and a's own routing mode must
    // be what b holds for its partner.
    static const QList<QPair<QString, QString>> points = {
        {QStringLiteral("源信令点编码OPC"), QStringLiteral("目的信令点编码DPC")},
        {QStringLiteral("目的信令点编码DPC"), QStringLiteral("源信令点编码OPC")},
        {QStringLiteral("本局主控选路方式"), QStringLiteral("对局主控选路方式")},
        {QStringLiteral("对局主控选路方式"), QStringLiteral("本局主控选路方式")},
    };
    // The entry names i and j go into the text only; the values are read through the full paths eA
    // and eB.
    if (!CompareEntryPairs(10003, a, b, eA, eB, i, j, points,
                           QStringLiteral("%1.局向配置.NO7.%2-%3 和 %4.局向配置.NO7.%5-%6 不一致")))
        return false;
    const QString linkA = Entry(eA, QStringLiteral("信令链路"));
    const QString linkB = Entry(eB, QStringLiteral("信令链路"));
    const QString signalType = QStringLiteral("信令类型");
    // A single pair naming the same parameter twice, because the signalling type must be equal on
    // both ends and not mirrored.
    if (!CompareEntryPairs(10003, a, b, linkA, linkB, i, j, {{signalType, signalType}},
                           QStringLiteral("%1.局向配置.NO7.%2.信令链路-%3 和 %4.局向配置.NO7.%5.信令链路-%6 不一致")))
        return false;

    // Builds a list query below one entry. For type T, entry 2 and the circuit body the result is
    // FROM_VALUE_LIST{T.局向配置.NO7局向.2.用户话路.*:CIC值}.
    auto list = [&](const GraphicsItemDevice *item, const QString &entry, const QString &body) {
        return Values(item->Record().paramRoot, QStringLiteral("FROM_VALUE_LIST{%1.局向配置.%2.%3.%4}")
                                           .arg(item->Record().device_type, kind, entry, body));
    };
    // These three parts fill the first placeholders for each side in the element texts.
    // CompareLists adds the position as the fourth.
    const QStringList sideA = {a->Record().device_type, kind, i};
    const QStringList sideB = {b->Record().device_type, kind, j};
    const QString receive = QStringLiteral("信令链路.*:信令链路编码接收SLC");
    const QString send = QStringLiteral("信令链路.*:信令链路编码发送SLC");
    // What a receives, b must send, so a's receive codes are compared with b's send codes at the
    // same position. The next call covers the opposite direction.
    if (!CompareLists(10003, a, b, list(a, i, receive), list(b, j, send),
                      QStringLiteral("%1.局向配置.%2.%3.信令链路.*:信令链路编码接收SLC 和%4.局向配置.%5.%6.信令链路.*:信令链路编码发送SLC 链路数目 不一致")
                          .arg(a->Record().device_type, kind, i, b->Record().device_type, kind, j),
                      QStringLiteral("%1.局向配置.%2.%3.信令链路.%4:信令链路编码接收SLC 和%5.局向配置.%6.%7.信令链路.%8:信令链路编码发送SLC  不一致"),
                      sideA, sideB))
        return false;
    if (!CompareLists(10003, a, b, list(a, i, send), list(b, j, receive),
                      QStringLiteral("%1.局向配置.%2.%3.信令链路.*:信令链路编码发送SLC 和%4.局向配置.%5.%6.信令链路.*:信令链路编码接收SLC 链路数目 不一致")
                          .arg(a->Record().device_type, kind, i, b->Record().device_type, kind, j),
                      QStringLiteral("%1.局向配置.%2.%3.信令链路.%4:信令链路编码发送SLC 和%5.局向配置.%6.%7.信令链路.%8:信令链路编码接收SLC 链路数目 不一致"),
                      sideA, sideB))
        return false;
    const QString cic = QStringLiteral("用户话路.*:CIC值");
    // Circuit codes are not mirrored: the same position must carry the same value on both ends.
    // This is the last stage, so its result decides the check.
    return CompareLists(10003, a, b, list(a, i, cic), list(b, j, cic),
                        QStringLiteral("%1.局向配置.%2.%3.用户话路.*:CIC值 和 %4.局向配置.%5.%6.用户话路.*:CIC值 用户话路数目 不一致")
                            .arg(a->Record().device_type, kind, i, b->Record().device_type, kind, j),
                        QStringLiteral("%1.局向配置.%2.%3.用户话路.%4:CIC值 和 %5.局向配置.%6.%7.用户话路.%8:CIC值  不一致"),
                        sideA, sideB);
}

// Follows the same plan as the NO7 check with a shorter list of stages. When called from
// CheckMdsPair its result is final, since no other signalling type is tried afterwards.
bool ParamJudge::CheckNo1Direction(const GraphicsItemDevice *a, const GraphicsItemDevice *b)
{
    const QString kind = QStringLiteral("NO1局向");
    const QString parentA = Node(a, QStringLiteral("局向配置.") + kind);
    const QString parentB = Node(b, QStringLiteral("局向配置.") + kind);
    const QString snA = OwnSn(a);
    const QString snB = OwnSn(b);
    const QString missing = QStringLiteral("%1 局向配置-%2中不含对端设备 %3的SN码：%4");
    QString i;
    if (!FindEntry(a->Record().paramRoot, parentA, PeerSn, snB, i)) {
        // A missing entry is raised with level 10004, while differences between entries that were
        // found use 10001 further down.
        Alarm(10004, a, b, missing.arg(a->Record().device_name, kind, b->Record().device_name, snB));
        return false;
    }
    QString j;
    if (!FindEntry(b->Record().paramRoot, parentB, PeerSn, snA, j)) {
        Alarm(10004, a, b, missing.arg(b->Record().device_name, kind, a->Record().device_name, snA));
        return false;
    }
    const QString eA = Entry(parentA, i);
    const QString eB = Entry(parentB, j);
    // Only the two signalling point rows are crosswise. The other four name the same parameter
    // twice and require equal settings on both ends.
    static const QList<QPair<QString, QString>> params = {
        {QStringLiteral("本端信令点"), QStringLiteral("对端信令点")},
        {QStringLiteral("对端信令点"), QStringLiteral("本端信令点")},
        {QStringLiteral("收主叫号码标志"), QStringLiteral("收主叫号码标志")},
        {QStringLiteral("汇接方式"), QStringLiteral("汇接方式")},
        {QStringLiteral("业务类型"), QStringLiteral("业务类型")},
        {QStringLiteral("出入方式"), QStringLiteral("出入方式")},
    };
    if (!CompareEntryPairs(10001, a, b, eA, eB, i, j, params,
                           QStringLiteral("%1.局向配置.NO1.%2-%3 和 %4.局向配置.NO1.%5-%6 不一致")))
        return false;
    // Collects the sequence numbers of all MFC circuits below one entry. The kind is captured from
    // the enclosing method, so the query stays within the NO1 branch.
    auto list = [&](const GraphicsItemDevice *item, const QString &entry) {
        return Values(item->Record().paramRoot, QStringLiteral("FROM_VALUE_LIST{%1.局向配置.%2.%3.MFC话路.*:信令序号}")
                                           .arg(item->Record().device_type, kind, entry));
    };
    // Sequence numbers must agree position by position, so a differing number of circuits fails at
    // once and equal numbers in another order fail too.
    return CompareLists(10001, a, b, list(a, i), list(b, j),
                        QStringLiteral("%1.局向配置.%2.%3.MFC话路.*:信令序号 和 %4.局向配置.%5.%6.MFC话路.*:信令序号 MFC话路数目 不一致")
                            .arg(a->Record().device_name, kind, i, b->Record().device_name, kind, j),
                        QStringLiteral("%1.局向配置.%2.%3.MFC话路.%4:信令序号 和 %5.局向配置.%6.%7.MFC话路.%8:信令序号 不一致"),
                        {a->Record().device_type, kind, i}, {b->Record().device_type, kind, j});
}

} // namespace tessaran
