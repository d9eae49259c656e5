#pragma once

#include <QLoggingCategory>

namespace harlowen {

// Diagnostics of Harlowen's shell; debug output is off unless QT_LOGGING_RULES turns it on.
Q_DECLARE_LOGGING_CATEGORY(lcHarlowenShell)

} // namespace harlowen
