/*
 * Lets a source that includes it log under the shared lcModel category.
 */
#pragma once

#include <QLoggingCategory>

namespace tessaran {

Q_DECLARE_LOGGING_CATEGORY(lcModel)

} // namespace tessaran
