#pragma once

#include <QMessageBox>

struct MessageBoxRequest;

// True when the environment variable BREVIK_UNATTENDED is set (unattended runs and process
// tests).
bool IsUnattended();

// In an unattended run every message box is answered at once with its default button (else
// its first button) and its title and text are written to the error output.
void InstallUnattendedAnswers();

// The unattended answer to one box: written to the error output, answered by default.
QMessageBox::StandardButton UnattendedAnswer(const MessageBoxRequest &request);
