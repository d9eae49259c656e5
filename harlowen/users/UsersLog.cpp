#include "users/UsersLog.h"

Q_LOGGING_CATEGORY(lcUsers, "brevik.harlowen.users", QtWarningMsg)
