#ifndef SHELLLOG_H
#define SHELLLOG_H

#include <QLoggingCategory>

// Diagnostics of Harlowen's shell; debug output is off unless QT_LOGGING_RULES turns it on.
Q_DECLARE_LOGGING_CATEGORY(lcHarlowenShell)

#endif
