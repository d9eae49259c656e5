#pragma once

#include <QtGlobal>

// Kinds of the "COMM" control frame exchanged between Harlowen and Tessaran.
enum CtrlFrameType : qint32 {
    CTRL_FRAME_ACK = 1,
    CTRL_FRAME_QUIT = 0x1000,
    CTRL_FRAME_STATE = 0x1001,
    CTRL_FRAME_USER = 0x1002
};
