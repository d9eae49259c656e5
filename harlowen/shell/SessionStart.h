#pragma once

#include <QString>

#include <memory>

namespace harlowen {

class MainWindow;

// Harlowen's start-up after the single-instance check.

QString SingleInstanceKey();
// The warning of a second start.
void ShowAlreadyRunning();
// Builds the launcher window, opens the database, records the MAC address, logs the user
// in, applies the style sheet, runs the post-login sequence and shows the window. Null when
// the start-up ends here (database, key text or login failed; the program then ends with 0).
std::unique_ptr<MainWindow> StartSession();
// The application style sheet of the program's resources: its bytes as Latin-1 up to the
// first zero byte; empty when the resource is missing.
QString ApplicationStyleSheet();

} // namespace harlowen
