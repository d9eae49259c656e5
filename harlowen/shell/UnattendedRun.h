#ifndef UNATTENDEDRUN_H
#define UNATTENDEDRUN_H

#include "shell/LoginSeam.h"

class QIODevice;

// Unattended runs (common/UnattendedAnswers.h: process tests, scripted demonstrations) answer
// every message box with its default button and take the login from standard input.
// Reads the user ID and the password, one line each, from standard input and logs in as the
// login dialog does (the same checks, the user marked online with this workstation's MAC, the
// class key bound and the last user recorded). False, with the reason on the error output,
// when the login is refused.
bool StdinLogin(UserInfo_t *user, const LoginRequest &request);
// The same login with the two lines read from the input.
bool LoginFromInput(QIODevice &input, UserInfo_t *user);

#endif
