/*
 * Declares the judge that takes a path of device ids through all checks and answers with one
 * verdict, leaving the details in alarms. CheckPath is the entry and the other methods are its
 * steps, with one source file for each further subject beside the VLAN part. Segments pass from
 * the VLAN step to the subnet step, and what an SDH run has to agree on travels in an SdhRunState
 * given by reference. The checks return true where they do not apply.
 */
#pragma once

#include "common/ProcessSingleton.h"
#include "tessaran/model/DeviceRecord.h"
#include "tessaran/model/PortMeta.h"
#include "tessaran/check/SdhRunState.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tessaran {

class AlarmStore;

// Decides whether traffic can pass along one path of devices: VLANs, EPON, SDH runs,
// subnets and static routes. Every problem becomes an alarm. The checks keep nothing
// between calls, so paths may be checked from several threads at once.
class NetworkPathJudge : public ProcessSingleton<NetworkPathJudge>
{
public:
    using Path = QList<int>;
    using Segments = QList<QList<int>>;

    // The ids stand in path order, and neighbours in the list are taken as directly linked. An
    // empty path passes.
    bool CheckPath(const Path &path);

    // Frame, segments and VLAN.
    bool CheckVlan(const Path &path, Segments &segments);
    static Segments SplitPathSegments(const Path &path);
    bool CheckPortVlanConfig(const Segments &segments);
    bool CheckLinkVlans(const Segments &segments);
    bool CheckTransitVlans(const Segments &segments);
    // The entries are compared as text by the callers, without trimming or conversion to numbers.
    QStringList GetPortVlans(const PortMeta &port, const DeviceRecord &device) const;
    static bool AllContainedIn(const QStringList &listA, const QStringList &listB);
    static bool HasCommonValue(const QStringList &listA, const QStringList &listB);

    // EPON.
    bool CheckEpon(const Path &path);
    bool CheckEponOnu(const DeviceRecord &epon, const DeviceRecord &onu);

    // IP addressing and routing.
    bool CheckSubnets(const Segments &segments);
    bool CheckRouting(const Path &path);
    bool CheckSegmentSubnet(const QList<int> &segment);
    static void CollectRouters(QList<int> &routers, const Path &path);
    bool CheckRouterHop(int routerId, int pos, const Path &path);
    // Routes may be filled even when the result is false, and the caller goes on using them.
    bool CheckStaticRoutes(const PortMeta &outPort, const DeviceRecord &router, QList<quint32> &routes);
    // The index is a position in the router's static route table, as found in the list from
    // CheckStaticRoutes.
    bool CheckNextHop(const DeviceRecord &router, const PortMeta &outPort, int routeIndex);
    // Returns the address masked to its subnet, or 0 if there is no usable one. The gateway and ip
    // outputs are the configured text and are not validated for the caller.
    quint32 GetPortAddress(const PortMeta &port, const DeviceRecord &device, QString &gateway,
                           QString &ip);
    static bool IsValidIp(const QString &text);
    static bool IsValidMask(const QString &text);

    // SDH transmission.
    bool CheckSdh(const Path &path);
    bool IsSdhEntry(int index, const Path &path) const;
    // Returns the index from which the loop over the path goes on, not the length of the run.
    static int CollectOsnRun(const Path &path, int start, QList<int> &run);
    bool CheckOsnRun(const QList<int> &run, const Path &path, SdhRunState &state);
    // Returns the row of the service table that lists the port, or -1. With sourceOnly it may also
    // set the SDH and ring id of the run.
    int FindService(const PortMeta &port, const DeviceRecord &device, bool sourceOnly,
                    SdhRunState &state) const;
    bool CheckProtectionNeighbours(const DeviceRecord &device, const Path &path, SdhRunState &state);
    bool CheckService(const DeviceRecord &device, int serviceIndex, SdhRunState &state);
    bool CheckServiceRole(const DeviceRecord &device, const QString &serviceName, SdhRunState &state) const;
    static bool CheckEndOfficeVlans(const QList<DeviceRecord> &endOffices);
    static QString GetServiceRingId(const DeviceRecord &device, const QString &serviceName, SdhRunState &state);
    static QString GetServiceSdhId(const DeviceRecord &device, const QString &serviceName, SdhRunState &state);
    static QString GetServiceTimeSlot(const DeviceRecord &device, const QString &serviceName, SdhRunState &state);
    static bool FindRingIndex(const DeviceRecord &device, const QString &ringId, int &index);
    static QString GetRingType(const DeviceRecord &device, int ringIndex, SdhRunState &state);

private:
    friend class ProcessSingleton<NetworkPathJudge>;
    // Private, so that instances come from the singleton base, which needs the friend declaration
    // for it.
    NetworkPathJudge();

    void Alarm(int level, const DeviceRecord *a, const DeviceRecord *b, const QString &text);
    bool CheckSegmentPair(const DeviceRecord &device, const PortMeta &port, QList<quint32> &collected);
    // The member argument is the run's value for this parameter; it is filled if still empty.
    static QString ServiceParam(const DeviceRecord &device, const QString &serviceKind,
                                const QString &serviceName, const QString &param, QString &member);
    bool HasTributaryCable(const DeviceRecord &device) const;

    // Set once in the constructor and not owned, so it is not deleted here.
    AlarmStore *alarms = nullptr;
};

} // namespace tessaran
