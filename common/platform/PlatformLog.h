#pragma once

#include <QLoggingCategory>

// Diagnostics of the platform layers ("brevik.platform").
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
