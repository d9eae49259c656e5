/*
 * Defines the logging category that the user code writes its warnings to.
 */
#include "harlowen/users/UsersLog.h"

namespace harlowen {

// Debug and info messages are off unless logging rules enable them.
Q_LOGGING_CATEGORY(lcUsers, "brevik.harlowen.users", QtWarningMsg)

} // namespace harlowen
