#pragma once

namespace tessaran {

class TestNetwork;

// A generated railway line: a core site (core network with the main dispatch behind it, router,
// servers, consoles and PCs) on an SDH ring through every station; each station has its OSN, a
// switch (the switches also join their neighbours), a base station with GSM-R and two cab
// radios, a sub dispatch system with two consoles, an EPON with a camera, a PC and a
// conference pad. 20 stations and 11 core PCs give 300 devices.
namespace RailwayNetwork {

void Build(TestNetwork &network, int stations, int corePcs);

} // namespace RailwayNetwork

} // namespace tessaran
