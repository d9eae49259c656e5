#pragma once

namespace tessaran {

class TestNetwork;

// The test networks, each configured so that it passes its self-check without an alarm.
namespace CheckNetworks {

// Cab radios CIR1 and CIR2 on GSM-R GSM1, base station LTE1 and core network EPC1.
void AddMobileCore(TestNetwork &network);
// Joined to the mobile core: main dispatch MDS1 on EPC1, sub dispatch MDSSUB1 on MDS1 and the
// dispatch consoles DD1 (2B+D) and DD2 on MDSSUB1.
void AddDispatch(TestNetwork &network);
// Conference pads PAD1, PAD2 and PC1 on switch HUB1, router R1, switch HUB2 with video server
// V1 and PC2.
void AddIpNetwork(TestNetwork &network);
// Cameras CAM1 (surveillance) and CAM2 (smart) on ONU1 and ONU2, EPON1, switch HUB3 and
// monitoring server NET1.
void AddEponNetwork(TestNetwork &network);
// Camera CAM3 on OSN1, OSN2 with monitoring server NET2, OSN3 closing the protection ring.
void AddSdhRing(TestNetwork &network);

} // namespace CheckNetworks

} // namespace tessaran
