/*
 * Declares the log category that shell code passes to qCDebug and its siblings.
 */
#ifndef SHELLLOG_H
#define SHELLLOG_H

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcShell)

#endif
