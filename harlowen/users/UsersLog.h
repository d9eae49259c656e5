/*
 * Declares the logging category shared by the user sources.
 */
#pragma once

#include <QLoggingCategory>

namespace harlowen {

Q_DECLARE_LOGGING_CATEGORY(lcUsers)

} // namespace harlowen
