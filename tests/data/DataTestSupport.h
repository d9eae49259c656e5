#pragma once

#include <QString>

namespace tessaran {

// Rows the data tests need.
namespace DataTestSupport {

bool InsertUser(const QString &userId, const QString &projectId, const QString &userClass = QString(),
                int userType = 2, const QString &name = QString());

} // namespace DataTestSupport

} // namespace tessaran
