#pragma once

#include <QtGlobal>

// The workstation's UDP input ports. Each is held by exactly one program, bound to 127.0.0.1.
namespace UdpPorts {

constexpr quint16 HarlowenFrames = 8787;  // Tessaran's acknowledgements of the user heartbeat
constexpr quint16 Brannock = 8788;        // texts and query replies from Harlowen and Tessaran
constexpr quint16 TessaranControl = 8789; // Harlowen's control frames
constexpr quint16 HarlowenTexts = 8790;   // Brannock's control texts
constexpr quint16 TessaranInstall = 8791; // Brannock's batches and connectivity queries
constexpr quint16 TessaranChat = 8859;    // chat texts

} // namespace UdpPorts
