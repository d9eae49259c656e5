#pragma once

#include "tests/support/RecordBuilders.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace tessaran {

// Fixtures shared by the scene tests: the test user, stored rows, cache contents and
// Brannock's batch texts.
namespace SceneTestSupport {

UserInfo_t TestUser();
// Makes the test user current for the database and the local cache and empties both.
void ResetUserData();

// Inserts a row of the test user's project; returns its id.
int StoreDevice(const DeviceRecord &device);
int StoreConnection(const ConnectionRecord &connection);
// Puts the devices into the local cache, writes its file and reads it back.
bool CacheDevices(const QList<DeviceRecord> &devices);

QJsonObject DeviceElement(const QString &type, const QString &title, const QString &serial);
QString DeviceBatch(const QList<QJsonObject> &devices);
QJsonObject EndPoint(const QString &serial, const QString &port, const QString &board = "SCU",
                     int slot = 1);
QJsonObject Lan(int lanType, const QJsonObject &c1, const QJsonObject &c2);
QString LineBatch(const QList<QJsonObject> &lans);

// Rows of the test user: "type|name|sn|x|y|param" in id order.
QStringList StoredDevices();
// Rows of the test user: "startSN-endSN:type" in id order.
QStringList StoredConnections();
// Local cache devices: "type|name|sn|x|y|param" in list order.
QStringList CachedDevices();
QString Describe(const DeviceRecord &device);

} // namespace SceneTestSupport

} // namespace tessaran
