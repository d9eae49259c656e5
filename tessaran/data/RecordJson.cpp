/*
 * Converts between device records and JSON, and holds the number check, parsing, compact writing
 * and digest that go with it. Reading is lenient: wrong or missing members become default values
 * instead of errors, so callers have to check the document itself.
 */
#include "tessaran/data/RecordJson.h"

#include <QCryptographicHash>

#include <cmath>
#include <limits>

namespace tessaran {

int WholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    // 2.5 and 3000000000 both give 0. NaN fails the first test because it differs from itself, and
    // infinity fails the range test. The check has to precede the cast, as converting a double
    // outside the int range is undefined.
    if (std::floor(number) != number || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        return 0;
    return int(number);
}

QJsonDocument ParseJsonText(const QString &text, QJsonParseError *error)
{
    QByteArray bytes = text.toUtf8();
    // Without the cut, anything behind a zero byte would reach the parser and could make a good
    // document fail.
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QJsonDocument::fromJson(bytes, error);
}

QString CompactJson(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QString Md5Hex(const QString &text)
{
    const QByteArray digest = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5);
    return QString::fromLatin1(digest.toHex());
}

QJsonObject DeviceConfigObject(const DeviceRecord &device)
{
    QJsonObject object;
    object.insert(QStringLiteral("deviceName"), device.device_name);
    object.insert(QStringLiteral("deviceSNcode"), device.device_SNcode);
    object.insert(QStringLiteral("deviceType"), device.device_type);
    object.insert(QStringLiteral("paramData"), device.paramdata);
    object.insert(QStringLiteral("posX"), device.pos_x);
    object.insert(QStringLiteral("posY"), device.pos_y);
    return object;
}

// Does not set the id, which these elements do not carry; a caller that stores one reads it
// itself.
DeviceRecord DeviceConfigRecord(const QJsonObject &object)
{
    DeviceRecord device;
    device.device_name = object.value(QStringLiteral("deviceName")).toString();
    device.device_type = object.value(QStringLiteral("deviceType")).toString();
    device.device_SNcode = object.value(QStringLiteral("deviceSNcode")).toString();
    device.paramdata = object.value(QStringLiteral("paramData")).toString();
    device.pos_x = WholeNumber(object.value(QStringLiteral("posX")));
    device.pos_y = WholeNumber(object.value(QStringLiteral("posY")));
    return device;
}

} // namespace tessaran
