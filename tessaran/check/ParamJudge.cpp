/*
 * Compares two devices by matching their types against a table of rules and running the check
 * named by the first fitting row. SetDevices has to load the devices first, because Judge turns
 * ids into devices through the index built there and accepts a pair it cannot resolve. A check
 * reads values from both parameter trees, compares them as text, sends a mismatch to the alarm
 * store and returns whether the pair agrees. The device index, the path list and the collected
 * user names share one mutex, which is taken only for short accesses and not across a whole check.
 */
#include "tessaran/check/ParamJudge.h"

#include "tessaran/check/CheckSupport.h"
#include "tessaran/scene/GraphicsItemDevice.h"
#include "tessaran/model/AlarmStore.h"

#include <QMutexLocker>
#include <QtEndian>

namespace tessaran {

using namespace CheckSupport;

namespace {

// Paths in the parameter tree start with the device type, so the same menu gives a different path
// for each type.
QString Node(const GraphicsItemDevice *item, const QString &menu)
{
    return item->Record().device_type + QLatin1Char('.') + menu;
}

// Builds the query string that Values expects. For a type T and the body 基站集.*:基站SN码 the result is
// FROM_VALUE_LIST{T.基站集.*:基站SN码}, where the part after the colon names the parameter to collect.
QString Selector(const GraphicsItemDevice *item, const QString &body)
{
    return QStringLiteral("FROM_VALUE_LIST{") + item->Record().device_type + QLatin1Char('.') + body
           + QLatin1Char('}');
}

// Node path of the first registration entry under the server's menu whose serial number
// parameter equals the terminal's; an empty serial number never matches.
bool FindRegistration(const GraphicsItemDevice *server, const QString &menu, const QString &snParam,
                      const QString &sn, QString &entryPath)
{
    const QString entries = Node(server, menu);
    QString entry;
    // The empty test comes first and short-circuits the search, so a terminal without a serial
    // number cannot match a registration entry whose own serial number is blank.
    if (sn.isEmpty() || !FindEntry(server->Record().paramRoot, entries, snParam, sn, entry))
        return false;
    // The search yields only the entry's own name, so the menu path is put in front to let callers
    // pass the result straight to Param. With entry 3 the path ends in the menu name followed by
    // .3. On failure entryPath is left untouched.
    entryPath = entries + QLatin1Char('.') + entry;
    return true;
}

} // namespace

// A row matches only in its written order, so a rule between two different kinds needs two rows.
// The last column is true where the check's parameters run the other way: console then main server
// arrives as (a, b), but CheckDdMds wants the server first and is called with (b, a). The first
// three rows need no swap because CheckMobileDirection works out each side's menu from its own
// type.
const ParamJudge::DispatchRow ParamJudge::dispatchRows[] = {
    {RowMds, RowEpc, &ParamJudge::CheckMobileDirection, false},
    {RowEpc, RowMds, &ParamJudge::CheckMobileDirection, false},
    {RowEpc, RowEpc, &ParamJudge::CheckMobileDirection, false},
    {RowMds, RowMds, &ParamJudge::CheckMdsPair, false},
    {RowConsole, RowMdsSub, &ParamJudge::CheckDdMdsSub, true},
    {RowMdsSub, RowConsole, &ParamJudge::CheckDdMdsSub, false},
    {RowConsole, RowMds, &ParamJudge::CheckDdMds, true},
    {RowMds, RowConsole, &ParamJudge::CheckDdMds, false},
    {RowMds, RowMdsSub, &ParamJudge::CheckMdsMdsSub, false},
    {RowMdsSub, RowMds, &ParamJudge::CheckMdsMdsSub, true},
    {RowCir, RowEpc, &ParamJudge::CheckCirEpc, false},
    {RowEpc, RowCir, &ParamJudge::CheckCirEpc, true},
    {RowCamWatch, RowNetServer, &ParamJudge::CheckCameraNet, false},
    {RowCamWeb, RowNetServer, &ParamJudge::CheckCameraNet, false},
    {RowNetServer, RowCamWatch, &ParamJudge::CheckCameraNet, true},
    {RowNetServer, RowCamWeb, &ParamJudge::CheckCameraNet, true},
    {RowPad, RowVideoServer, &ParamJudge::CheckPadVideo, false},
    {RowVideoServer, RowPad, &ParamJudge::CheckPadVideo, true},
    {RowLte, RowGsm, &ParamJudge::CheckLteGsm, false},
    {RowGsm, RowLte, &ParamJudge::CheckLteGsm, true},
    {RowLte, RowEpc, &ParamJudge::CheckLteEpc, false},
    {RowEpc, RowLte, &ParamJudge::CheckLteEpc, true},
};

ParamJudge::ParamJudge(QObject *parent)
    : QObject(parent)
    , alarms(AlarmStore::GetInstance())
{
}

ParamJudge::~ParamJudge() = default;

// Replaces the previous set completely. Only the pointers are stored, so the items must stay alive
// for as long as they can be looked up here. User names already collected are not cleared.
void ParamJudge::SetDevices(const QList<GraphicsItemDevice *> &items)
{
    QMutexLocker locker(&m_lock);
    devices = items;
    m_devicesById.clear();
    for (GraphicsItemDevice *item : items) {
        // Null items are left out of the index, and when two items carry the same id the first one
        // in the list wins, so a later duplicate is never found by id.
        if (item && !m_devicesById.contains(item->Record().id))
            m_devicesById.insert(item->Record().id, item);
    }
}

void ParamJudge::SetPaths(const QList<QList<int>> &candidatePaths)
{
    QMutexLocker locker(&m_lock);
    paths = candidatePaths;
}

GraphicsItemDevice *ParamJudge::FindDevice(int id) const
{
    QMutexLocker locker(&m_lock);
    return m_devicesById.value(id, nullptr);
}

// Returns true for an unknown id and for a pair without a rule, so true means that no mismatch was
// established, not that a check was run. A false result has raised at least one alarm.
bool ParamJudge::Judge(int idA, int idB)
{
    // Each lookup takes and releases the lock by itself. The lock must not be held while a check
    // runs, because CheckPadVideo takes the same non-recursive mutex and would block forever.
    const GraphicsItemDevice *a = FindDevice(idA);
    const GraphicsItemDevice *b = FindDevice(idB);
    if (!a || !b)
        return true;
    for (const DispatchRow &row : dispatchRows) {
        // The search ends at the first row that fits both kinds, so if a type could satisfy
        // several kinds, the row order would decide which check runs.
        if (IsDeviceKind(a->Record().device_type, row.kindA) && IsDeviceKind(b->Record().device_type, row.kindB))
            return row.swapped ? (this->*row.check)(b, a) : (this->*row.check)(a, b);
    }
    return true;
}

QList<ParamJudge::AuthName> ParamJudge::AuthNames() const
{
    QMutexLocker locker(&m_lock);
    return authNames;
}

void ParamJudge::ClearAuthNames()
{
    QMutexLocker locker(&m_lock);
    authNames.clear();
}

// Either signalling type is enough, so the NO1 comparison runs only after NO7 has failed. The NO7
// alarm has been raised by then and stays even when NO1 succeeds and the result is true.
bool ParamJudge::CheckMdsPair(const GraphicsItemDevice *a, const GraphicsItemDevice *b)
{
    if (CheckNo7Direction(a, b))
        return true;
    return CheckNo1Direction(a, b);
}

// Either device may be null; its id is then reported as 0 and its name as an empty string. Checks
// use this for findings that concern one device only.
void ParamJudge::Alarm(int level, const GraphicsItemDevice *a, const GraphicsItemDevice *b,
                       const QString &text)
{
    alarms->AddWarning(level, a ? a->Record().id : 0, b ? b->Record().id : 0, a ? a->Record().device_name : QString(),
                       b ? b->Record().device_name : QString(), text);
}

// Shared by the two console checks, which differ only in the text used when the number is not
// found. The number comes from the console's TEL0 node and must occur in one list of the server.
bool ParamJudge::CheckConsoleNumber(const GraphicsItemDevice *server,
                                    const GraphicsItemDevice *console, const QString &missingText)
{
    const QString tel = Node(console, QStringLiteral("硬件配置.0.TEL0"));
    const QString signalType = Param(console->Record().paramRoot, tel, QStringLiteral("信号类型"));
    const QString number = Param(console->Record().paramRoot, tel, QStringLiteral("电话号码"));
    // An empty number is reported against the console and ends the check, so a blank setting is
    // not searched for in the server's list and blamed on the server.
    if (number.isEmpty()) {
        Alarm(10001, console, nullptr, QStringLiteral("设备%1的电话号码为空").arg(console->Record().device_name));
        return false;
    }
    // The signal type of the line decides where the server keeps the number. A type containing
    // 2B+D is looked up among the console numbers under 调度台配置; anything else is looked up among
    // the user numbers two levels below 硬件配置.
    const QString body = signalType.contains(QStringLiteral("2B+D"))
                             ? QStringLiteral("调度台配置.*:调度台号码")
                             : QStringLiteral("硬件配置.*.*:用户号码");
    if (Values(server->Record().paramRoot, Selector(server, body)).contains(number))
        return true;
    Alarm(10001, server, nullptr, missingText);
    return false;
}

bool ParamJudge::CheckDdMdsSub(const GraphicsItemDevice *server, const GraphicsItemDevice *console)
{
    return CheckConsoleNumber(
        server, console,
        QStringLiteral("%1调度台配置/硬件配置中没有配置对应调度台%2的号码/用户号码(提示:若与两设备无联系，可忽略该告警！")
            .arg(server->Record().device_name, console->Record().device_name));
}

bool ParamJudge::CheckDdMds(const GraphicsItemDevice *server, const GraphicsItemDevice *console)
{
    return CheckConsoleNumber(
        server, console,
        QStringLiteral("%1调度台配置/硬件配置中没有配置对应调度台号码/用户号码").arg(server->Record().device_name));
}

// The link is judged from the main side only: the sub device's serial number must appear as a peer
// in the main device's list. It is taken from the record's device_SNcode field, not from the
// parameter tree as in CheckLteGsm.
bool ParamJudge::CheckMdsMdsSub(const GraphicsItemDevice *main, const GraphicsItemDevice *sub)
{
    const QStringList peers = Values(main->Record().paramRoot, Selector(main, QStringLiteral("分调度集.*:对端SN码")));
    if (peers.contains(sub->Record().device_SNcode))
        return true;
    Alarm(10002, main, sub,
          QStringLiteral("%1的分调度集中没有%2的SN码(提示：如果不是对应%3的管理设备，该告警可忽略)")
              .arg(main->Record().device_name, sub->Record().device_name, sub->Record().device_name));
    return false;
}

bool ParamJudge::CheckLteGsm(const GraphicsItemDevice *station, const GraphicsItemDevice *gsm)
{
    const QString sn = Param(gsm->Record().paramRoot, Node(gsm, QStringLiteral("设备信息")), QStringLiteral("SN码"));
    const QStringList listed =
        Values(station->Record().paramRoot, Selector(station, QStringLiteral("基站集.*:基站SN码")));
    if (listed.contains(sn))
        return true;
    // The alarm lists the gsm device first and the station second, the reverse of the parameter
    // order, and the text placeholders follow the alarm's order.
    Alarm(10001, gsm, station,
          QStringLiteral("设备:%1 在设备:%2的基站集中不存在(提示：若无关联可忽略)")
              .arg(gsm->Record().device_name, station->Record().device_name));
    return false;
}

// Both subscriber numbers of the radio must be listed in the core. They are looked up before
// anything is reported, so a radio with two wrong numbers gets two alarms in one run.
bool ParamJudge::CheckCirEpc(const GraphicsItemDevice *radio, const GraphicsItemDevice *core)
{
    const QString numbers = Node(radio, QStringLiteral("号码设置.CIR号码"));
    const QString imsi = Param(radio->Record().paramRoot, numbers, QStringLiteral("用户IMSI号"));
    const QString isdn = Param(radio->Record().paramRoot, numbers, QStringLiteral("用户ISDN号"));
    if (imsi.isEmpty() || isdn.isEmpty()) {
        Alarm(10001, radio, nullptr,
              QStringLiteral("设备%1的用户IMSI或者用户ISDN为空").arg(radio->Record().device_name));
        return false;
    }
    const QStringList imsiList =
        Values(core->Record().paramRoot, Selector(core, QStringLiteral("用户配置.GSM用户开户配置.*:用户IMSI")));
    const QStringList isdnList =
        Values(core->Record().paramRoot, Selector(core, QStringLiteral("用户配置.GSM用户开户配置.*:用户ISDN")));
    const bool imsiListed = imsiList.contains(imsi);
    const bool isdnListed = isdnList.contains(isdn);
    if (!imsiListed) {
        // Multi-argument arg() gives its values to the placeholders in ascending number order, so
        // %1, %3 and %4 receive the first, second and third value although there is no %2.
        Alarm(10001, radio, core,
              QStringLiteral("设备%1的用户IMSI号 - 设备%3的用户IMSI不匹配!！(提示：通讯路径上如有与设备%4匹配的中心管理设备则可忽略告警)")
                  .arg(radio->Record().device_name, core->Record().device_name, radio->Record().device_name));
    }
    if (!isdnListed) {
        Alarm(10001, radio, core,
              QStringLiteral("设备%1的用户ISDN号 - 设备%3的用户ISDN不匹配!！(提示：通讯路径上如有与设备%4匹配的中心管理设备则可忽略告警)")
                  .arg(radio->Record().device_name, core->Record().device_name, radio->Record().device_name));
    }
    return imsiListed && isdnListed;
}

// Works in two stages: the camera's serial number selects its registration entry on the server,
// then the address and mask stored in that entry are compared with the camera's own FE0 port.
// Without an entry there is nothing to compare, so the first stage returns early.
bool ParamJudge::CheckCameraNet(const GraphicsItemDevice *camera, const GraphicsItemDevice *server)
{
    const QString sn = Param(camera->Record().paramRoot, Node(camera, QStringLiteral("设备信息")), QStringLiteral("SN码"));
    QString matched;
    if (!FindRegistration(server, QStringLiteral("添加监控"), QStringLiteral("监控SN码"), sn, matched)) {
        Alarm(10001, camera, server,
              QStringLiteral("设备%1的SN码在%2中的 添加监控 中不存在(提示：若该设备已经在其它监控服务器中注册，则可忽略该告警)")
                  .arg(camera->Record().device_name, server->Record().device_name));
        return false;
    }
    const QString port = Node(camera, QStringLiteral("硬件配置.网卡0.FE0"));
    // Address and mask must both agree. They are compared as text, so two spellings of the same
    // value count as different.
    const bool same =
        Param(server->Record().paramRoot, matched, QStringLiteral("IP地址")) == Param(camera->Record().paramRoot, port, QStringLiteral("IP地址"))
        && Param(server->Record().paramRoot, matched, QStringLiteral("子网掩码"))
               == Param(camera->Record().paramRoot, port, QStringLiteral("子网掩码"));
    if (same)
        return true;
    Alarm(10001, camera, server,
          QStringLiteral("设备%1的ip/子网掩码 与%2中的ip/子网掩码 不匹配(提示：若该设备已经在其它监控服务器中注册，则可忽略该告警)")
              .arg(camera->Record().device_name, server->Record().device_name));
    return false;
}

// Keeps one entry per device by overwriting the old name. A pad judged against several servers, or
// judged again after a rename, therefore leaves only its latest name in the list.
void ParamJudge::RecordAuthName(int deviceId, const QString &userName)
{
    QMutexLocker locker(&m_lock);
    for (AuthName &entry : authNames) {
        if (entry.deviceId == deviceId) {
            entry.userName = userName;
            return;
        }
    }
    authNames.append({deviceId, userName});
}

// Entries of the asking device are skipped, because its own name has already been recorded and
// would otherwise always match.
bool ParamJudge::IsDuplicateAuthName(int deviceId, const QString &userName) const
{
    QMutexLocker locker(&m_lock);
    for (const AuthName &entry : authNames) {
        if (entry.deviceId != deviceId && entry.userName == userName)
            return true;
    }
    return false;
}

// Collects findings in ok instead of returning at the first one, so the duplicate name test runs
// even when the pad points to another server. Besides judging the pair it also updates the shared
// name list.
bool ParamJudge::CheckPadVideo(const GraphicsItemDevice *pad, const GraphicsItemDevice *server)
{
    const QString gk = Node(pad, QStringLiteral("GK参数设置"));
    const QString userName = Param(pad->Record().paramRoot, gk, QStringLiteral("认证用户名"));
    const QString password = Param(pad->Record().paramRoot, gk, QStringLiteral("认证密码"));
    const QString gkAddress = Param(pad->Record().paramRoot, gk, QStringLiteral("GK地址"));
    const QString fe0 = Param(server->Record().paramRoot, Node(server, QStringLiteral("硬件配置.网卡0.FE0")), QStringLiteral("IP地址"));
    const QString fe1 = Param(server->Record().paramRoot, Node(server, QStringLiteral("硬件配置.网卡0.FE1")), QStringLiteral("IP地址"));
    // Recorded before the duplicate test so that pads judged later can see this name. If pads 3
    // and 7 share a name and are judged in that order, 3 passes this test and 7 raises the alarm.
    RecordAuthName(pad->Record().id, userName);

    bool ok = true;
    // The server can be reached on either of two ports, so matching one of them is enough. If
    // neither matches, the registration is not examined at all.
    if (gkAddress != fe0 && gkAddress != fe1) {
        Alarm(10001, pad, server,
              QStringLiteral("设备:%1的GK参数配置中的GK地址与设备:%2 ip地址不一致(提示：若该设备已经在其它会议服务器中注册，则可忽略该告警)")
                  .arg(pad->Record().device_name, server->Record().device_name));
        ok = false;
    } else {
        const QString sn = Param(pad->Record().paramRoot, Node(pad, QStringLiteral("设备信息")), QStringLiteral("SN码"));
        QString matched;
        const bool found = FindRegistration(server, QStringLiteral("添加会场"), QStringLiteral("会场SN码"), sn, matched);
        if (!found) {
            Alarm(10001, pad, server,
                  QStringLiteral("设备%1的SN码在%2中的 添加会场 中不存在(提示：若该设备已经在其它会议服务器中注册，则可忽略该告警)")
                      .arg(pad->Record().device_name, server->Record().device_name));
        }
        // matched holds a path only if an entry was found, so found is tested first. A pad without
        // an entry fails here too and gets this alarm in addition to the one above.
        const bool credentials =
            found && userName == Param(server->Record().paramRoot, matched, QStringLiteral("呼叫地址"))
            && password == Param(server->Record().paramRoot, matched, QStringLiteral("注册密码"));
        if (!credentials) {
            Alarm(10001, pad, server,
                  QStringLiteral("设备%1的认证用户名/认证密码与%2中的呼叫地址/注册密码不匹配(提示：若该设备已经在其它会议服务器中注册，则可忽略该告警)")
                      .arg(pad->Record().device_name, server->Record().device_name));
            ok = false;
        }
    }
    if (IsDuplicateAuthName(pad->Record().id, userName)) {
        Alarm(10001, pad, nullptr, QStringLiteral("设备:%1认证用户名重复").arg(pad->Record().device_name));
        ok = false;
    }
    return ok;
}

// Accepts exactly four decimal parts from 0 to 255. The parts 1, 2, 3 and 4 build the host value
// 0x01020304, whose bytes are then arranged so that 1 comes first in memory. Four parts of 255
// give the same result as a rejected text.
quint32 ParamJudge::IpToNumber(const QString &text)
{
    const quint32 none = 0xFFFFFFFFu;
    // Empty parts are kept so that a doubled or trailing dot shows up as an empty or fifth part
    // and is rejected.
    const QStringList parts = text.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (parts.size() != 4)
        return none;
    quint32 host = 0;
    for (const QString &part : parts) {
        if (part.isEmpty() || part.size() > 3)
            return none;
        // Testing each character keeps out signs and spaces, which toUInt alone could accept. The
        // length limit above keeps the number at 999 or less, so the conversion cannot overflow.
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return none;
        }
        const uint value = part.toUInt();
        if (value > 255)
            return none;
        host = (host << 8) | value;
    }
    return qToBigEndian(host);
}

} // namespace tessaran
