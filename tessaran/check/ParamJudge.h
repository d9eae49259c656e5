/*
 * Declares an object that is loaded with devices and then asked about one pair of ids at a time.
 * Judge finds both devices in the id index and uses a static table of member function pointers to
 * select a pair check, which may also be called directly with the devices in its own parameter
 * order. The comparison helpers and Alarm are shared by these checks. State kept between calls is
 * the device set, the path list and the user names gathered by CheckPadVideo, and all of it is
 * reached under one mutex.
 */
#pragma once

#include "common/ProcessSingleton.h"
#include "tessaran/data/DeviceTypeTable.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace tessaran {

class GraphicsItemDevice;
class AlarmStore;
// A declaration is enough for the CorePaths alias, but code that destroys the returned unique_ptr
// needs the full type.
class PathSource;

// Judges whether two connected devices are configured to work together and
// raises an alarm for every inconsistency it finds.
class ParamJudge : public QObject, public ProcessSingleton<ParamJudge>
{
    Q_OBJECT

public:
    // One conference terminal's authentication user name seen during a self-check.
    struct AuthName
    {
        // Acts as the key: the list holds at most one entry for a device id.
        int deviceId = 0;
        QString userName;
    };

    using ItemList = QList<GraphicsItemDevice *>;
    using ItemLists = QList<ItemList>;

    explicit ParamJudge(QObject *parent = nullptr);
    ~ParamJudge() override;

    // Takes no ownership. Call it before Judge, and again before any of the items is destroyed,
    // since the old pointers remain reachable until then.
    void SetDevices(const QList<GraphicsItemDevice *> &items);
    void SetPaths(const QList<QList<int>> &candidatePaths);
    // Returns null for an id that is not in the current set.
    GraphicsItemDevice *FindDevice(int id) const;
    // The order of the ids does not matter for finding a rule. False means that a check failed and
    // an alarm was raised; true can still come with an alarm, when NO7 fails but NO1 matches.
    bool Judge(int idA, int idB);

    // The user names collected by the conference-terminal check.
    QList<AuthName> AuthNames() const;
    // Call it before a new round of checks. Names survive both Judge and SetDevices, so an old
    // entry of another device would still count as a duplicate.
    void ClearAuthNames();

    // Terminal and server pair checks.
    bool CheckCirEpc(const GraphicsItemDevice *radio, const GraphicsItemDevice *core);
    bool CheckCameraNet(const GraphicsItemDevice *camera, const GraphicsItemDevice *server);
    // Unlike the other pair checks here, the result depends on earlier calls, because the pad's
    // user name is compared with those recorded before.
    bool CheckPadVideo(const GraphicsItemDevice *pad, const GraphicsItemDevice *server);
    bool CheckLteGsm(const GraphicsItemDevice *station, const GraphicsItemDevice *gsm);
    bool CheckDdMdsSub(const GraphicsItemDevice *server, const GraphicsItemDevice *console);
    bool CheckDdMds(const GraphicsItemDevice *server, const GraphicsItemDevice *console);
    // The two devices are not interchangeable: only the main device's peer list is searched.
    bool CheckMdsMdsSub(const GraphicsItemDevice *main, const GraphicsItemDevice *sub);

    // Base station and core network logical link.
    bool CheckLteEpc(const GraphicsItemDevice *station, const GraphicsItemDevice *core);
    bool CheckLteEpcLinks(const GraphicsItemDevice *station, const GraphicsItemDevice *core);
    // linkPath belongs to the core and directionPath to the station. The devices come in the
    // opposite order to the sibling checks, and the compiler cannot notice a swap because the
    // types are equal.
    bool CheckLinkParams(const QString &linkPath, const QString &directionPath,
                         const GraphicsItemDevice *core, const GraphicsItemDevice *station);
    bool CheckPlmn(const GraphicsItemDevice *station, const GraphicsItemDevice *core);

    // Signalling directions between core devices.
    bool CheckMobileDirection(const GraphicsItemDevice *a, const GraphicsItemDevice *b);
    // Fails when either side lacks an entry for the other. Called through Judge, such a failure is
    // not final, because CheckNo1Direction is tried next.
    bool CheckNo7Direction(const GraphicsItemDevice *a, const GraphicsItemDevice *b);
    bool CheckNo1Direction(const GraphicsItemDevice *a, const GraphicsItemDevice *b);

    // Registration along the candidate call path i.
    bool CheckDdRegistration(int i, const GraphicsItemDevice *caller, const GraphicsItemDevice *callee,
                             const ItemLists &mainLists, const ItemLists &subLists);
    bool CheckCirToDdRegistration(int i, const GraphicsItemDevice *caller,
                                  const GraphicsItemDevice *callee, const ItemLists &coreLists,
                                  const ItemLists &mainLists, const ItemLists &subLists);
    bool CheckDdToCirRegistration(int i, const GraphicsItemDevice *caller,
                                  const GraphicsItemDevice *callee, const ItemLists &coreLists,
                                  const ItemLists &mainLists, const ItemLists &subLists);
    bool CheckCirPath(int i, bool coreOnPath, const GraphicsItemDevice *caller,
                      const GraphicsItemDevice *callee, const ItemLists &coreLists,
                      const QList<QList<int>> &corePaths);
    // The caller's paths to one core network, in search order.
    using CorePaths = std::function<std::unique_ptr<PathSource>(int coreId)>;
    bool CheckCirPathSearched(int i, bool coreOnPath, const GraphicsItemDevice *caller,
                              const GraphicsItemDevice *callee, const ItemLists &coreLists,
                              const CorePaths &corePathsTo);
    bool CheckLteEpcOnPath(const QList<int> &path);
    bool CheckLteGsmOnPath(const QList<int> &path);
    bool FilterPathByType(const QString &typeKey, const QList<int> &path, QList<int> &ids) const;

    // 32-bit value of a dotted IPv4 text in network byte order; all bits set when it is no address.
    static quint32 IpToNumber(const QString &text);

private:
    friend class ProcessSingleton<ParamJudge>;
    // The registration state of one side of a call.
    struct Side
    {
        const GraphicsItemDevice *terminal = nullptr;
        const GraphicsItemDevice *server = nullptr;
        bool registered = false;
        bool atMain = false;
    };

    using PairCheck = bool (ParamJudge::*)(const GraphicsItemDevice *, const GraphicsItemDevice *);
    // One rule for an ordered pair of device kinds. kindA is tested against the first id given to
    // Judge and kindB against the second.
    struct DispatchRow
    {
        DeviceTypeRow kindA;
        DeviceTypeRow kindB;
        PairCheck check;
        // True when the check expects its devices as (b, a), which lets one function serve both
        // orders.
        bool swapped;
    };

    bool CheckMdsPair(const GraphicsItemDevice *a, const GraphicsItemDevice *b);
    // missingText must be fully formatted by the caller; it is used only when the number is absent
    // from the server, not when the console has no number.
    bool CheckConsoleNumber(const GraphicsItemDevice *server, const GraphicsItemDevice *console,
                            const QString &missingText);
    void RecordAuthName(int deviceId, const QString &userName);
    bool IsDuplicateAuthName(int deviceId, const QString &userName) const;

    // In each pair, first is read from a and second from b. text needs six placeholders: device,
    // entry and parameter name for a, then the same for b.
    bool CompareEntryPairs(int level, const GraphicsItemDevice *a, const GraphicsItemDevice *b,
                           const QString &entryA, const QString &entryB, const QString &nameA,
                           const QString &nameB, const QList<QPair<QString, QString>> &pairs,
                           const QString &text);
    // elementText needs eight placeholders: three from sideA and the position, then three from
    // sideB and the position. countText is used as it is.
    bool CompareLists(int level, const GraphicsItemDevice *a, const GraphicsItemDevice *b,
                      const QStringList &listA, const QStringList &listB, const QString &countText,
                      const QString &elementText, const QStringList &sideA,
                      const QStringList &sideB);

    const QList<int> PathAt(int i) const;
    void RegisterDirect(Side &side, const ItemList &servers);
    void RegisterAtMain(Side &side, const ItemList &mains);
    void RegisterConsole(Side &side, const ItemList &subs, const ItemList &mains);
    bool StationPasses(const GraphicsItemDevice *core, const QList<int> &stations,
                       const QList<int> &gsms, const QString &noStationText);
    void AlarmFor(int level, const GraphicsItemDevice *device, const QString &text);
    void AlarmForPair(int level, const GraphicsItemDevice *caller, const GraphicsItemDevice *callee,
                      const QString &text);
    void Alarm(int level, const GraphicsItemDevice *a, const GraphicsItemDevice *b, const QString &text);

    // The array has no size here, so code that loops over it must come after the definition in the
    // source file.
    static const DispatchRow dispatchRows[];

    AlarmStore *alarms = nullptr;
    // Replaced as a whole by SetPaths under the lock.
    QList<QList<int>> paths;
    QList<AuthName> authNames;
    // Holds the list exactly as it was passed in, including null and duplicate entries that the
    // index leaves out.
    QList<GraphicsItemDevice *> devices;
    QHash<int, GraphicsItemDevice *> m_devicesById;
    // Mutable so that const readers can lock it. It is not recursive, so a method holding it must
    // not call another one that takes it.
    mutable QMutex m_lock;
};

} // namespace tessaran
