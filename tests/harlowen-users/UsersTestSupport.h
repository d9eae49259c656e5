#pragma once

#include "harlowen/users/UserInfo.h"

#include <QString>

class TestWorkDir;

namespace harlowen {

// A fresh embedded database for the user tests, and user rows made from plain ids and
// passwords the way Harlowen stores them.
namespace UsersTestSupport {

extern const QString kKeyText;

// Writes the settings for a database of that name, opens it as the default connection and
// sets the table prefix "tb_common". The first call creates the data-access object.
bool OpenDatabase(const TestWorkDir &dir, const QString &databaseName);

// A user record with the stored forms of the plain id and password.
UserInfo_t User(const QString &plainId, const QString &password, int type,
                const QString &userClass, const QString &name = QString());
// Inserts the record as a row with every column of the record.
bool InsertRow(const UserInfo_t &user);
// The stored row of a plain id (empty record when there is none).
UserInfo_t StoredRow(const QString &plainId);
QString Stored(const QString &plainId);

// The least contrast of readable text (WCAG AA for normal text).
constexpr double kReadableContrast = 4.5;
// The contrast of the box text's font colour against the mean colour of the dialog background
// that boxes over the user windows show; 0 without a font colour or background image.
double ContrastOnDialogBackground(const QString &boxText);

} // namespace UsersTestSupport

} // namespace harlowen
