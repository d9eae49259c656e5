/*
 * Keeps the login function in a function-local static, built on first use, so Set does not depend
 * on static initialisation order.
 */
#include "harlowen/shell/LoginSeam.h"

namespace harlowen {

namespace {

LoginSeam::Function &Current()
{
    static LoginSeam::Function function;
    return function;
}

} // namespace

void LoginSeam::Set(Function function)
{
    Current() = std::move(function);
}

bool LoginSeam::Run(UserInfo_t *user, const LoginRequest &request)
{
    return Current() && Current()(user, request);
}

} // namespace harlowen
