/*
 * Declares the log category that the archive code shares.
 */
#pragma once

#include <QLoggingCategory>

namespace tessaran {

Q_DECLARE_LOGGING_CATEGORY(lcArchive)

} // namespace tessaran
