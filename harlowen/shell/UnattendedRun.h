#pragma once

#include "harlowen/shell/LoginSeam.h"

namespace harlowen {

// Unattended runs (common/UnattendedAnswers.h: process tests, scripted demonstrations) answer
// every message box with its default button and take the login from standard input.
// Reads the user ID and the password, one line each, from standard input and logs in through
// the login dialog's own steps (the same verification, the user marked online with this
// workstation's MAC, the workstation's class key bound, "UserId.txt" written). False, after
// the dialog's message box, when the login is refused.
// A third line "refresh" first clears a stale online flag with the dialog's refresh button.
bool StdinLogin(UserInfo_t *user, const LoginRequest &request);

// The MAC check's interval: BREVIK_UNATTENDED_MAC_CHECK_MS in an unattended run (a process
// test ends a session that another workstation took over without waiting minutes), else
// normalMs.
int MacCheckInterval(int normalMs);

} // namespace harlowen
