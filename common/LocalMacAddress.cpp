/*
 * Picks one MAC address for the workstation. LocalMacAddress copies the facts of each interface
 * into MacCandidate values, and ChooseMacAddress decides from those alone, so the choice does not
 * depend on the real network.
 */
#include "common/LocalMacAddress.h"

#include <QNetworkInterface>

namespace {

bool Qualifies(const MacCandidate &candidate)
{
    return candidate.up && candidate.running && !candidate.loopback && candidate.addressCount > 0
           && !candidate.humanName.contains(QLatin1String("VMware"), Qt::CaseInsensitive);
}

MacCandidate CandidateOf(const QNetworkInterface &networkInterface)
{
    const QNetworkInterface::InterfaceFlags flags = networkInterface.flags();
    MacCandidate candidate;
    candidate.humanName = networkInterface.humanReadableName();
    candidate.hardwareAddress = networkInterface.hardwareAddress();
    candidate.up = flags.testFlag(QNetworkInterface::IsUp);
    candidate.running = flags.testFlag(QNetworkInterface::IsRunning);
    candidate.loopback = flags.testFlag(QNetworkInterface::IsLoopBack);
    candidate.addressCount = networkInterface.addressEntries().size();
    return candidate;
}

} // namespace

QString ChooseMacAddress(const QList<MacCandidate> &interfaces)
{
    // This pass must finish before the fallback starts. With loopback, an interface that is down
    // and then a qualifying one, the third is chosen; a single combined loop would stop at the
    // second.
    for (const MacCandidate &candidate : interfaces) {
        if (Qualifies(candidate))
            return candidate.hardwareAddress;
    }
    // Here an interface may be down, without addresses or a VMware adapter; the first one in list
    // order wins.
    for (const MacCandidate &candidate : interfaces) {
        if (!candidate.loopback)
            return candidate.hardwareAddress;
    }
    return QString();
}

QString LocalMacAddress()
{
    QList<MacCandidate> candidates;
    for (const QNetworkInterface &networkInterface : QNetworkInterface::allInterfaces())
        candidates.append(CandidateOf(networkInterface));
    return ChooseMacAddress(candidates);
}
