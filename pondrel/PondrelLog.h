/*
 * Declares the logging category that Pondrel's sources write to.
 */
#pragma once

#include <QLoggingCategory>

namespace pondrel {

Q_DECLARE_LOGGING_CATEGORY(lcPondrel)

} // namespace pondrel
