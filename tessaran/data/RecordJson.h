#pragma once

#include "tessaran/model/DeviceRecord.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// The JSON texts that the archive files and the local cache file share.

namespace tessaran {

// A JSON number that is whole and fits 32 bits; 0 for anything else.
int WholeNumber(const QJsonValue &value);

// The JSON document of a text: its UTF-8 bytes up to the first zero byte.
QJsonDocument ParseJsonText(const QString &text, QJsonParseError *error);

QString CompactJson(const QJsonObject &object);

// Lower-case hexadecimal MD5 of the UTF-8 bytes of the text: the digest both files keep of
// their JSON.
QString Md5Hex(const QString &text);

// A device as one element of "configs": name, serial number, type, parameters, position.
QJsonObject DeviceConfigObject(const DeviceRecord &device);
DeviceRecord DeviceConfigRecord(const QJsonObject &object);

} // namespace tessaran
