#pragma once

#include "tessaran/data/ConnectionRecord.h"
#include "tessaran/data/UserInfo.h"
#include "tessaran/model/DeviceRecord.h"

#include <QString>

namespace tessaran {

// Records the tests hand to Tessaran's classes, and raw rows of them in the embedded database.
namespace RecordBuilders {

// A student of the project.
UserInfo_t User(const QString &userId, const QString &projectId);
DeviceRecord Device(const QString &type, const QString &name, const QString &sn, int x = 0,
                    int y = 0, const QString &param = QString());
ConnectionRecord Connection(int start, int end, int lineType, const QString &startPort = QString(),
                            const QString &endPort = QString());

// Inserts a row of the user's project on the default connection; returns its id, -1 when
// the insert fails.
int InsertDeviceRow(const DeviceRecord &device, const QString &userId, const QString &projectId);
int InsertConnectionRow(const ConnectionRecord &connection, const QString &userId,
                        const QString &projectId);

} // namespace RecordBuilders

} // namespace tessaran
