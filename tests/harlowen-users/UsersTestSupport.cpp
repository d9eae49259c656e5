/*
 * Builds the database fixture for the user tests and measures the contrast of coloured box text.
 * Opening a database writes its settings, loads them back, connects and then sets the table
 * prefix; the row helpers need that done first, since ids and passwords go through the data-access
 * object. The contrast helper compares a font colour taken from markup with the average colour of
 * a background image.
 */
#include "tests/harlowen-users/UsersTestSupport.h"

#include "tests/support/TestDatabase.h"
#include "tests/support/TestWorkDir.h"
#include "common/platform/DbConnector.h"
#include "common/platform/DbSettings.h"
#include "harlowen/users/DataBaseOperation.h"

#include <QColor>
#include <QImage>
#include <QRegularExpression>

#include <cmath>

namespace harlowen {

namespace UsersTestSupport {

namespace {

double Luminance(const QColor &colour)
{
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// Smooth scaling to a single pixel averages the whole image. A missing image gives an invalid
// colour, which the caller tests for.
QColor DialogBackground()
{
    const QImage image(QStringLiteral("Resource/ProductPhoto/ResBrevikPlus/dlgbk.png"));
    if (image.isNull())
        return QColor();
    return image.scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixelColor(0, 0);
}

} // namespace

const QString kKeyText = QStringLiteral("Hy3Nw8Qe5Rt1Zu7Io4Pa9Sd2Fg6Jk0Lx3Cv8Bn5Mq1We7Rt4Yp");

bool OpenDatabase(const TestWorkDir &dir, const QString &databaseName)
{
    if (!TestDatabase::WriteSqliteConfig(dir, databaseName, kKeyText))
        return false;
    DbSettings settings;
    QString errorText;
    if (!settings.Load() || !DbConnector::Open(settings, QString(), errorText))
        return false;
    DataBaseOperation::GetInstance()->SetTablePrefix(QStringLiteral("tb_common"));
    return true;
}

// Rows are looked up by this text, so equal plain ids must give equal stored forms.
QString Stored(const QString &plainId)
{
    return DataBaseOperation::GetInstance()->CipherText(true, plainId);
}

// Fields not set here keep the defaults of UserInfo_t; an empty name falls back to the plain id.
UserInfo_t User(const QString &plainId, const QString &password, int type,
                const QString &userClass, const QString &name)
{
    UserInfo_t user;
    user.user_id = Stored(plainId);
    user.user_password = Stored(password);
    user.user_type = type;
    user.user_class = userClass;
    user.user_name = name.isEmpty() ? plainId : name;
    user.user_projectid = QStringLiteral("default_projecId_0001");
    return user;
}

// The values are bound by position: 15 columns, 15 placeholders and 15 values, which must stay in
// the same order.
bool InsertRow(const UserInfo_t &user)
{
    return TestDatabase::Exec(
        QStringLiteral("INSERT INTO tb_common_user (user_id, user_name, user_password, user_projectid, "
                       "user_class, user_type, user_online, reserve1, reserve2, reserve3, reserve4, "
                       "bak_1, bak_2, bak_3, bak_4) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {user.user_id, user.user_name, user.user_password, user.user_projectid, user.user_class,
         user.user_type, user.user_online ? 1 : 0, user.reserve1, user.reserve2, user.reserve3,
         user.reserve4, user.bak_1, user.bak_2, user.bak_3, user.bak_4});
}

UserInfo_t StoredRow(const QString &plainId)
{
    UserInfo_t user;
    DataBaseOperation::GetInstance()->GetUserInfo(Stored(plainId), &user);
    return user;
}

double ContrastOnDialogBackground(const QString &boxText)
{
    // Takes the first font tag with an unquoted six-digit colour; other spellings do not match and
    // give 0.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("<font color=(#[0-9A-Fa-f]{6})>")).match(boxText);
    const QColor background = DialogBackground();
    if (!match.hasMatch() || !background.isValid())
        return 0;
    const double text = Luminance(QColor(match.captured(1)));
    const double behind = Luminance(background);
    // Dividing the lighter by the darker makes the order irrelevant: equal colours give 1, white
    // on black 1.05 / 0.05 = 21. The 0 returned above is thus below any real ratio.
    return (qMax(text, behind) + 0.05) / (qMin(text, behind) + 0.05);
}

} // namespace UsersTestSupport

} // namespace harlowen
