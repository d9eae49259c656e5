/*
 * Checks how one hardware address is picked from a list of network adapters. The first adapter
 * that is up, running, has an address and is neither loopback nor VMware wins; if there is none,
 * the first one that is not loopback is taken, and with only loopback the result is empty. The
 * adapters are made up, so the outcome does not depend on the machine running the test.
 */
#include "common/LocalMacAddress.h"

#include <QtTest>

namespace {

MacCandidate Candidate(const QString &name, const QString &mac, bool up, bool running, bool loopback,
                       int addresses)
{
    MacCandidate candidate;
    candidate.humanName = name;
    candidate.hardwareAddress = mac;
    candidate.up = up;
    candidate.running = running;
    candidate.loopback = loopback;
    candidate.addressCount = addresses;
    return candidate;
}

// Up, running and with an address, so those three conditions alone would accept it.
const MacCandidate Loopback = Candidate("lo", "00:00:00:00:00:00", true, true, true, 1);

} // namespace

// Lets QVariant carry the list, which addColumn and QFETCH need for their columns.
Q_DECLARE_METATYPE(QList<MacCandidate>)

class TestLocalMacAddress : public QObject
{
    Q_OBJECT

private slots:
    void choose_data();
    void choose();
};

void TestLocalMacAddress::choose_data()
{
    QTest::addColumn<QList<MacCandidate>>("interfaces");
    QTest::addColumn<QString>("expected");

    const MacCandidate eth = Candidate("eth0", "AA:BB:CC:00:00:01", true, true, false, 2);
    const MacCandidate vmware = Candidate("VMware Network Adapter VMnet8", "00:50:56:C0:00:08", true, true, false, 1);
    const MacCandidate down = Candidate("eth1", "AA:BB:CC:00:00:02", false, false, false, 0);
    // This adapter and the next each miss a single condition, so their rows test that condition
    // alone.
    const MacCandidate noAddress = Candidate("eth2", "AA:BB:CC:00:00:03", true, true, false, 0);
    const MacCandidate notRunning = Candidate("eth3", "AA:BB:CC:00:00:04", true, false, false, 1);

    QTest::newRow("VMware listed first") << QList<MacCandidate>{Loopback, vmware, eth} << eth.hardwareAddress;
    QTest::newRow("vmware in lower case") << QList<MacCandidate>{Candidate("vmware x", "11:11:11:11:11:11", true, true, false, 1), eth}
                                         << eth.hardwareAddress;
    QTest::newRow("only a disconnected adapter") << QList<MacCandidate>{Loopback, down} << down.hardwareAddress;
    // The unsuitable adapter stands first, so taking simply the first one would fail this row.
    QTest::newRow("up without address skipped") << QList<MacCandidate>{noAddress, eth} << eth.hardwareAddress;
    QTest::newRow("up but not running skipped") << QList<MacCandidate>{notRunning, eth} << eth.hardwareAddress;
    // The fallback looks only at loopback and list order: the VMware adapter is now accepted
    // because it stands before eth1.
    QTest::newRow("nothing qualifies: first non-loopback") << QList<MacCandidate>{Loopback, vmware, down}
                                                           << vmware.hardwareAddress;
    QTest::newRow("only loopback") << QList<MacCandidate>{Loopback} << QString();
    QTest::newRow("none") << QList<MacCandidate>{} << QString();
}

void TestLocalMacAddress::choose()
{
    QFETCH(QList<MacCandidate>, interfaces);
    QFETCH(QString, expected);
    QCOMPARE(ChooseMacAddress(interfaces), expected);
}

QTEST_GUILESS_MAIN(TestLocalMacAddress)
#include "tst_localmacaddress.moc"
