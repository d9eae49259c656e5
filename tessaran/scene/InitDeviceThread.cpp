/*
 * Synchronises database rows and cached devices with JSON batches of devices and cables on a
 * worker thread. run() first parses the batches, then makes the device pass and the cable pass
 * inside one transaction, and changes the cache after the commit. The device pass must come first,
 * because it fills m_idBySerial, through which the cable pass turns serial numbers into row ids.
 * Devices are matched by serial number, cables by their unordered pair of device ids, and stored
 * rows left unmatched are deleted. Failures end in Fail(), which keeps the text for the thread's
 * owner.
 */
#include "tessaran/scene/InitDeviceThread.h"

#include "common/platform/DbConnector.h"
#include "tessaran/data/DataBaseManager.h"
#include "tessaran/data/DataBaseOperation.h"
#include "tessaran/data/DeviceTypeTable.h"
#include "tessaran/data/LocalCache.h"
#include "tessaran/scene/SceneLog.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QPair>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QVector>

#include <cmath>
#include <limits>

namespace tessaran {

namespace {

using DevicePair = QPair<int, int>;

// Puts the smaller id first, so a cable and its reverse share one key: (7, 3) and (3, 7) both give
// (3, 7).
DevicePair UnorderedPair(int a, int b)
{
    return a < b ? DevicePair(a, b) : DevicePair(b, a);
}

// The value of an integral JSON number, else 0.
int IntegralValue(const QJsonValue &value)
{
    // A value that is not a number reads as 0 here.
    const double number = value.toDouble();
    // 2.5 fails the floor test and 3e9 the range test, so both give 0. The range test must precede
    // the cast, since casting a double that does not fit an int is undefined.
    if (std::floor(number) != number || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(number);
}

// Direction counts here: a row stored as 3 to 7 differs from a cable 7 to 3 and is rewritten by
// SaveCable. The port texts are compared character by character, so PortMetaText must keep its
// output format stable or unchanged cables would look changed.
bool SameCable(const ConnectionRecord &row, const ConnectionRecord &cable)
{
    return row.start_device_id == cable.start_device_id && row.end_device_id == cable.end_device_id
           && row.line_type == cable.line_type && row.start_device_port == cable.start_device_port
           && row.end_device_port == cable.end_device_port;
}

// A text that the JSON writer copies unchanged between its quotes.
bool NeedsNoEscape(const QString &text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        // Surrogates take the slow path too, as an unpaired half has no UTF-8 form of its own.
        if (u < 0x20 || u == '"' || u == '\\' || u == 0x7f || c.isSurrogate())
            return false;
    }
    return true;
}

// A missing key and a value of another type, such as a number, both give an empty text.
QString TextOf(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}

// Refuses malformed JSON and also a valid document whose top level is an array. On failure the
// target object is left as it was.
bool ParseObject(const QString &text, QJsonObject *object)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    *object = document.object();
    return true;
}

// The context is the class's qualified name, the one its own tr() would use, so the free helpers
// and the members share one set of translations.
QString Tr(const char *text)
{
    return QCoreApplication::translate("tessaran::InitDeviceThread", text);
}

} // namespace

// The batches are copied into members, so the worker does not depend on the caller's lists. No
// parent is passed, so no QObject parent will delete the thread.
InitDeviceThread::InitDeviceThread(const QStringList &deviceBatchList,
                                   const QStringList &lineBatchList)
    : QThread(nullptr), dbOperation(DataBaseOperation::GetInstance()),
      deviceBatches(deviceBatchList), lineBatches(lineBatchList)
{
}

InitDeviceThread::~InitDeviceThread() = default;

// The flag starts as true and Fail() lowers it, without a lock. A true result therefore means
// something only once the thread has finished.
bool InitDeviceThread::Succeeded() const
{
    return m_succeeded;
}

QString InitDeviceThread::FailureText() const
{
    return m_failureText;
}

void InitDeviceThread::Fail(const QString &text)
{
    m_succeeded = false;
    m_failureText = text;
}

void InitDeviceThread::run()
{
    // Both kinds of batch are parsed before the database is opened, so a malformed batch ends the
    // run with nothing written. The reader has already called Fail().
    if (!ReadDeviceBatches() || !ReadLineBatches())
        return;
    // Fetched here and not in the constructor, because Qt allows a database connection to be used
    // only in the thread that created it.
    QSqlDatabase connection = DataBaseManager::ThreadConnection();
    // Without the database every stored device would look vanished and every cable unresolved.
    if (!connection.isOpen()) {
        Fail(Tr("数据库连接失败,设备/连线未同步"));
        return;
    }
    LocalCache *cache = LocalCache::GetInstance();
    // The passes edit this working list instead of the cache.
    m_workingDevices = cache->LocalDevices();
    // The cache changes only after the commit, so a failure leaves it and its file as they were.
    QString beginError;
    if (!DbConnector::BeginWrite(connection, &beginError)) {
        Fail(Tr("数据库事务无法开始: %1").arg(beginError));
        return;
    }
    // The failing pass has recorded its text before the rollback here runs, so the rollback cannot
    // replace the statement's error.
    if (!SyncDevices() || !GetDeviceInfo()) {
        connection.rollback();
        return;
    }
    if (!connection.commit()) {
        // Read before the rollback, which may overwrite the connection's last error.
        const QString reason = connection.lastError().text();
        connection.rollback();
        Fail(Tr("数据库提交失败,设备/连线未写入数据库: %1").arg(reason));
        return;
    }
    // The order matters: ApplyToCache fills syncedDevices and syncedConnections, which
    // HandOverLists passes on and BuildPortRecords reads.
    ApplyToCache();
    HandOverLists();
    qCDebug(lcScene) << "Finish SyncLine";
    BuildPortRecords();
    cache->SaveLocalData();
}

// Returns false in every case, so that a pass can report a failed statement and leave in one
// return. Call it directly after the failure, while the last statement error is still the right
// one.
bool InitDeviceThread::FailStatement(const QString &what)
{
    Fail(Tr("%1失败: %2").arg(what, DataBaseOperation::LastStatementError()));
    return false;
}

void InitDeviceThread::ApplyToCache()
{
    // Positions and parameters saved into the cache while the sync ran are the newest.
    syncedDevices = LocalCache::GetInstance()->ApplySyncedLists(m_workingDevices, receivedConnections);
    syncedConnections = receivedConnections;
}

// Fills receivedDevices from all batches. At least one batch is required and each needs a
// "devices" array; one bad batch refuses the whole sync.
bool InitDeviceThread::ReadDeviceBatches()
{
    receivedDevices.clear();
    if (deviceBatches.isEmpty()) {
        Fail(Tr("未收到设备数据"));
        return false;
    }
    // Counts every element, recognised or not, to tell an empty delivery from an unreadable one.
    // An empty "devices" array passes and makes SyncDevices delete all stored devices, while three
    // elements of unknown type are refused below.
    int elementCount = 0;
    for (int batch = 0; batch < deviceBatches.size(); ++batch) {
        QJsonObject object;
        if (!ParseObject(deviceBatches.at(batch), &object) || !object.value("devices").isArray()) {
            Fail(Tr("第%1批设备数据格式有误").arg(batch + 1));
            return false;
        }
        // Cabinets are optional and run through the same loop as devices, so later steps treat
        // both alike.
        QList<QJsonArray> arrays{object.value("devices").toArray()};
        if (object.value("cabinets").isArray())
            arrays.append(object.value("cabinets").toArray());
        for (const QJsonArray &array : qAsConst(arrays)) {
            for (const QJsonValue &element : array) {
                ++elementCount;
                const QJsonObject item = element.toObject();
                DeviceRecord record;
                record.id = -1;
                record.device_type = TextOf(item, "deviceType");
                record.device_name = TextOf(item, "title");
                record.device_SNcode = TextOf(item, "sNumber");
                if (DeviceKindRow(record.device_type) >= 0)
                    receivedDevices.append(record);
            }
        }
    }
    if (receivedDevices.isEmpty() && elementCount > 0) {
        Fail(Tr("设备数据中没有可识别类型的设备"));
        return false;
    }
    return true;
}

// Unlike the device batches, an empty list of line batches is accepted. No cable is then received,
// and GetDeviceInfo deletes every stored one.
bool InitDeviceThread::ReadLineBatches()
{
    m_lanArrays.clear();
    for (int batch = 0; batch < lineBatches.size(); ++batch) {
        const QString &text = lineBatches.at(batch);
        QJsonObject object;
        if (!ParseObject(text, &object)) {
            qCDebug(lcScene) << "===>please check the string " << text;
            Fail(Tr("第%1批连线数据格式有误").arg(batch + 1));
            return false;
        }
        if (!object.value("lans").isArray()) {
            Fail(Tr("第%1批连线数据格式有误").arg(batch + 1));
            return false;
        }
        m_lanArrays.append(object.value("lans").toArray());
    }
    return true;
}

// Runs the device pass inside the transaction opened by run(). The stored rows are read once, and
// the same list serves the merge and the final comparison.
bool InitDeviceThread::SyncDevices()
{
    QList<DeviceRecord> stored;
    if (!dbOperation->GetDevices(stored))
        return FailStatement(Tr("读取数据库中的设备"));
    // Cleared ahead of the empty case as well: with no serial number known, no cable end resolves,
    // and the cable pass then removes all stored cables.
    m_idBySerial.clear();

    if (receivedDevices.isEmpty()) {
        for (const DeviceRecord &device : qAsConst(stored)) {
            if (!dbOperation->DeleteDevice(device.id))
                return FailStatement(Tr("删除设备 %1").arg(device.device_SNcode));
        }
        m_workingDevices.clear();
        syncedDevices.clear();
        return true;
    }

    qCDebug(lcScene) << "size" << m_workingDevices.size();
    // Merging adds new devices, removal drops those no longer received, and only then is the list
    // written. Storing earlier would save devices that are about to go.
    MergeReceivedDevices(stored);
    qCDebug(lcScene) << "size33" << m_workingDevices.size();
    RemoveVanishedDevices();
    return StoreDevices(stored);
}

void InitDeviceThread::MergeReceivedDevices(const QList<DeviceRecord> &stored)
{
    // The last stored row of a serial number gives position and parameters; the first
    // cached device of a serial number takes the received name.
    QHash<QString, int> storedBySerial;
    // insert() overwrites, so the last row of a serial number wins.
    for (int i = 0; i < stored.size(); ++i)
        storedBySerial.insert(stored.at(i).device_SNcode, i);
    QHash<QString, int> localBySerial;
    // Walks backwards so that the overwriting insert() leaves the lowest index, the first cached
    // device.
    for (int i = m_workingDevices.size() - 1; i >= 0; --i)
        localBySerial.insert(m_workingDevices.at(i).device_SNcode, i);

    // Works on a copy, so receivedDevices stays as parsed for the count in RemoveVanishedDevices.
    for (DeviceRecord device : qAsConst(receivedDevices)) {
        const auto row = storedBySerial.constFind(device.device_SNcode);
        if (row != storedBySerial.constEnd()) {
            const DeviceRecord &storedRow = stored.at(row.value());
            device.paramdata = storedRow.paramdata;
            device.pos_x = storedRow.pos_x;
            device.pos_y = storedRow.pos_y;
        }
        // Stricter than the DeviceKindRow test at parsing. A device that stops here is neither
        // added nor renamed, yet it still counts as received when vanished devices are sought.
        if (!IsExactTypeKey(device.device_type)) {
            qCDebug(lcScene) << "Insert Error" << device.device_name << ", Ignore!!";
            continue;
        }
        const auto local = localBySerial.constFind(device.device_SNcode);
        if (local != localBySerial.constEnd()) {
            // A device already cached keeps its own position and parameters and takes only the
            // name.
            m_workingDevices[local.value()].device_name = device.device_name;
            continue;
        }
        device.paramRoot = nullptr;
        // Registering the new index before the append makes a second received device of the same
        // serial number rename this entry instead of adding another.
        localBySerial.insert(device.device_SNcode, m_workingDevices.size());
        m_workingDevices.append(device);
    }
}

void InitDeviceThread::RemoveVanishedDevices()
{
    // Each received device vouches for one local device of its serial number.
    QHash<QString, int> unmatched;
    for (const DeviceRecord &device : qAsConst(receivedDevices))
        ++unmatched[device.device_SNcode];
    QSet<QString> vanished;
    for (const DeviceRecord &local : qAsConst(m_workingDevices)) {
        // operator[] creates a zero count for a serial number that was not received, so such a
        // device falls into the vanished branch.
        int &left = unmatched[local.device_SNcode];
        if (left > 0) {
            --left;
        } else {
            qCDebug(lcScene) << "Remove" << local.device_SNcode;
            vanished.insert(local.device_SNcode);
        }
    }
    if (vanished.isEmpty())
        return;
    m_workingDevices.erase(std::remove_if(m_workingDevices.begin(), m_workingDevices.end(),
                                        [&vanished](const DeviceRecord &device) {
                                            return vanished.contains(device.device_SNcode);
                                        }),
                         m_workingDevices.end());
}

// Writes m_workingDevices to the device table in three steps: pair each device with a stored row,
// update or insert where they differ, then delete the rows that no device claimed. It ends by
// rebuilding m_idBySerial.
bool InitDeviceThread::StoreDevices(const QList<DeviceRecord> &stored)
{
    using DeviceKey = QPair<QString, QString>;
    // Row indexes per serial number, in stored order. Each working device takes one from the
    // front, so two devices of one serial number claim two different rows.
    QHash<QString, QList<int>> unstruckBySerial;
    QHash<DeviceKey, int> firstIdOfKey;
    QHash<DeviceKey, int> rowsOfKey;
    for (int i = 0; i < stored.size(); ++i) {
        const DeviceRecord &row = stored.at(i);
        const DeviceKey key(row.device_type, row.device_SNcode);
        unstruckBySerial[row.device_SNcode].append(i);
        if (!firstIdOfKey.contains(key))
            firstIdOfKey.insert(key, row.id);
        ++rowsOfKey[key];
    }
    QVector<bool> kept(stored.size(), false);
    QList<QPair<int, QString>> newRows;

    for (DeviceRecord &local : m_workingDevices) {
        const DeviceKey key(local.device_type, local.device_SNcode);
        int rowIndex = -1;
        const auto unstruck = unstruckBySerial.find(local.device_SNcode);
        if (unstruck != unstruckBySerial.end() && !unstruck->isEmpty()) {
            rowIndex = unstruck->takeFirst();
            kept[rowIndex] = true;
        }
        // A row that already holds exactly this device needs no statement.
        if (rowIndex >= 0) {
            const DeviceRecord &row = stored.at(rowIndex);
            // The serial number agrees already through the pairing. The key must also be unique:
            // if rows 4 and 9 share type and serial number, the code below updates row 4,
            // whichever row was claimed.
            if (row.device_type == local.device_type && row.device_name == local.device_name
                && row.id > 0 && rowsOfKey.value(key) == 1) {
                local.id = row.id;
                continue;
            }
        }
        // Saved by type key and serial number: the first such row is updated, else one is added.
        int id = firstIdOfKey.value(key, -1);
        // -1 stands for a key without a row, which leads to the insert.
        if (id > 0) {
            if (!dbOperation->UpdateDevice(id, local))
                return FailStatement(Tr("保存设备 %1").arg(local.device_SNcode));
        } else {
            if (!dbOperation->InsertDevice(local, id))
                return FailStatement(Tr("保存设备 %1").arg(local.device_SNcode));
            // A later device with the same type and serial number then finds this id and updates
            // the row instead of inserting a second one.
            firstIdOfKey.insert(key, id);
            newRows.append(qMakePair(id, local.device_SNcode));
        }
        if (id > 0)
            local.id = id;
    }

    // A row is spared because a device claimed it by serial number, even if the statement above
    // went to another row.
    for (int i = 0; i < stored.size(); ++i) {
        if (kept.at(i))
            continue;
        if (!dbOperation->DeleteDevice(stored.at(i).id))
            return FailStatement(Tr("删除设备 %1").arg(stored.at(i).device_SNcode));
    }

    // Cable ends resolve to the first remaining row of their serial number.
    auto note = [this](int id, const QString &serial) {
        // Keeps the smallest id whatever the order of the calls: ids 9 and then 4 for one serial
        // number leave 4.
        const auto known = m_idBySerial.find(serial);
        if (known == m_idBySerial.end())
            m_idBySerial.insert(serial, id);
        else if (id < known.value())
            known.value() = id;
    };
    // Deleted rows are not noted, so a cable end cannot resolve to one of them.
    for (int i = 0; i < stored.size(); ++i) {
        if (kept.at(i))
            note(stored.at(i).id, stored.at(i).device_SNcode);
    }
    for (const auto &row : qAsConst(newRows))
        note(row.first, row.second);
    return true;
}

// Compares the received cables with the stored ones and writes the difference. It needs
// m_idBySerial from SyncDevices, as ParseLans drops each cable with an unresolved end.
bool InitDeviceThread::GetDeviceInfo()
{
    qCDebug(lcScene) << "GetDeviceInfo";
    m_receivedPairs.clear();
    for (const QJsonArray &lans : qAsConst(m_lanArrays))
        ParseLans(lans);

    QList<ConnectionRecord> stored;
    if (!dbOperation->GetConnections(stored))
        return FailStatement(Tr("读取数据库中的连线"));
    QHash<DevicePair, QList<int>> rowsOfPair;
    for (int i = 0; i < stored.size(); ++i)
        rowsOfPair[UnorderedPair(stored.at(i).start_device_id, stored.at(i).end_device_id)].append(i);

    for (const ConnectionRecord &local : qAsConst(receivedConnections)) {
        // Lists the stored rows of this pair in either direction. An empty list makes SaveCable
        // insert.
        const QList<int> rows = rowsOfPair.value(UnorderedPair(local.start_device_id, local.end_device_id));
        // A single row that already holds exactly this cable needs no statement.
        if (rows.size() == 1 && SameCable(stored.at(rows.first()), local))
            continue;
        if (!SaveCable(local, stored, rows))
            return FailStatement(Tr("保存连线 %1-%2").arg(local.start_device_id).arg(local.end_device_id));
    }
    for (const ConnectionRecord &row : qAsConst(stored)) {
        // The test ignores direction, so a row 9 to 5 stays when the cable 5 to 9 was received;
        // SaveCable has already turned it round.
        if (m_receivedPairs.contains(UnorderedPair(row.start_device_id, row.end_device_id)))
            continue;
        if (!dbOperation->DeleteConnection(row.id))
            return FailStatement(Tr("删除连线 %1").arg(row.id));
    }
    qCDebug(lcScene) << "Sysnc Line";
    return true;
}

bool InitDeviceThread::SaveCable(const ConnectionRecord &cable, const QList<ConnectionRecord> &stored,
                                 const QList<int> &rowsOfPair)
{
    // The row that joins the two devices in the cable's direction, else in the other one.
    for (const bool forward : {true, false}) {
        // For a cable 5 to 9, a row 5 to 9 is preferred even if a row 9 to 5 comes earlier. The
        // update replaces the row's content and keeps its id.
        for (int index : rowsOfPair) {
            const ConnectionRecord &row = stored.at(index);
            const bool matches = forward ? row.start_device_id == cable.start_device_id
                                               && row.end_device_id == cable.end_device_id
                                         : row.start_device_id == cable.end_device_id
                                               && row.end_device_id == cable.start_device_id;
            if (matches)
                return dbOperation->UpdateConnection(row.id, cable);
        }
    }
    int id = -1;
    return dbOperation->InsertConnection(cable, id);
}

QString InitDeviceThread::PortMetaText(const QJsonObject &endPoint)
{
    // Each pair holds the key read and the key written, and the spellings must match the table in
    // EscapedPortMetaText. The written keys stand in sorted order, as QJsonObject emits them, so
    // both ways give the same text.
    static const QPair<QLatin1String, QLatin1String> textKeys[] = {
        {QLatin1String("BoardType"), QLatin1String("BoradType")},
        {QLatin1String("DeviceName"), QLatin1String("DeviceName")},
        {QLatin1String("DeviceType"), QLatin1String("DeviceType")},
        {QLatin1String("PortName"), QLatin1String("PortName")},
        {QLatin1String("PortType"), QLatin1String("PortType")},
    };
    const QJsonValue slot = endPoint.value(QLatin1String("BoardSlotNumber"));
    // Texts that need no escaping are written directly, as the JSON writer would write them
    // (it is slow, and a sync writes two texts per cable); any other text goes through it.
    // Appended piece by piece into one reserved buffer: no temporaries, no regrowth.
    QString text;
    text.reserve(256);
    text += QLatin1Char('{');
    // A slot that is not a number is left out, while a fractional one is written as 0. Slot 3 with
    // PortName "FE0" gives {"BoardSlotNumber":3,"PortName":"FE0"}.
    if (slot.isDouble()) {
        text += QLatin1String("\"BoardSlotNumber\":");
        text += QString::number(IntegralValue(slot));
    }
    for (const auto &key : textKeys) {
        const QJsonValue value = endPoint.value(key.first);
        if (!value.isString())
            continue;
        const QString string = value.toString();
        // The half-built text is dropped and the whole object is written again by the JSON writer.
        if (!NeedsNoEscape(string))
            return EscapedPortMetaText(endPoint);
        // More than the opening brace means that a member precedes this one and needs a comma.
        if (text.size() > 1)
            text += QLatin1Char(',');
        text += QLatin1Char('"');
        text += key.second;
        text += QLatin1String("\":\"");
        text += string;
        text += QLatin1Char('"');
    }
    text += QLatin1Char('}');
    return text;
}

QString InitDeviceThread::EscapedPortMetaText(const QJsonObject &endPoint)
{
    QJsonObject meta;
    const QJsonValue slot = endPoint.value(QLatin1String("BoardSlotNumber"));
    if (slot.isDouble())
        meta.insert(QLatin1String("BoardSlotNumber"), IntegralValue(slot));
    const QPair<const char *, const char *> textKeys[] = {
        {"BoardType", "BoradType"}, {"DeviceName", "DeviceName"}, {"DeviceType", "DeviceType"},
        {"PortName", "PortName"},   {"PortType", "PortType"},
    };
    for (const auto &key : textKeys) {
        const QJsonValue value = endPoint.value(QLatin1String(key.first));
        if (value.isString())
            meta.insert(QLatin1String(key.second), value);
    }
    return QString::fromUtf8(QJsonDocument(meta).toJson(QJsonDocument::Compact));
}

// Gives the row id for the end's serial number, or 0 when the end is no object or its serial
// number is missing or unknown. The port text is filled before the serial number is checked.
int InitDeviceThread::DeviceIdOfEnd(const QJsonValue &endPoint, QString *portText)
{
    if (!endPoint.isObject())
        return 0;
    const QJsonObject object = endPoint.toObject();
    *portText = PortMetaText(object);
    const QJsonValue serial = object.value("DeviceSN");
    if (!serial.isString())
        return 0;
    return m_idBySerial.value(serial.toString(), 0);
}

// Appends the usable cables to receivedConnections and their pairs to m_receivedPairs, which
// GetDeviceInfo uses to decide what to delete.
void InitDeviceThread::ParseLans(const QJsonArray &lans)
{
    for (const QJsonValue &element : lans) {
        if (!element.isObject())
            continue;
        const QJsonObject lan = element.toObject();
        ConnectionRecord record;
        record.id = -1;
        record.start_device_id = -1;
        record.end_device_id = -1;
        if (lan.contains("lanType")) {
            if (lan.value("lanType").isDouble())
                record.line_type = IntegralValue(lan.value("lanType"));
            // Cables of these two types are skipped before their pair is noted, so a stored row
            // between the same devices is deleted unless another cable joins them.
            if (record.line_type == 4 || record.line_type == 5)
                continue;
        }
        if (lan.contains("c1Meta"))
            record.start_device_id = DeviceIdOfEnd(lan.value("c1Meta"), &record.start_device_port);
        if (lan.contains("c2Meta"))
            record.end_device_id = DeviceIdOfEnd(lan.value("c2Meta"), &record.end_device_port);
        // Catches both the -1 of a missing end and the 0 of an unresolved one.
        if (record.start_device_id <= 0 || record.end_device_id <= 0)
            continue;
        const DevicePair pair = UnorderedPair(record.start_device_id, record.end_device_id);
        // The first cable between two devices wins; a later one is dropped, also when it runs the
        // other way.
        if (m_receivedPairs.contains(pair))
            continue;
        m_receivedPairs.insert(pair);
        receivedConnections.append(record);
    }
}

void InitDeviceThread::HandOverLists()
{
    dbOperation->SetSyncLists(syncedDevices, syncedConnections);
}

void InitDeviceThread::BuildPortRecords()
{
    portRecords.clear();
    // Peers of every device in the order of the connections.
    QHash<int, QList<int>> peersOf;
    for (const ConnectionRecord &connection : qAsConst(syncedConnections)) {
        peersOf[connection.start_device_id].append(connection.end_device_id);
        // A cable from a device to itself is entered once, not twice.
        if (connection.end_device_id != connection.start_device_id)
            peersOf[connection.end_device_id].append(connection.start_device_id);
    }
    for (const DeviceRecord &device : qAsConst(syncedDevices)) {
        if (!IsMainEquipment(device.device_type))
            continue;
        DevicePortList record;
        record.deviceId = device.id;
        record.deviceType = device.device_type;
        record.deviceName = device.device_name;
        for (int peer : peersOf.value(device.id)) {
            QString ownEnd;
            QString peerEnd;
            // The call fills both texts, and only the device's own end is kept.
            dbOperation->GetConnectionPorts(device.id, peer, ownEnd, peerEnd);
            record.endPoints.append(ownEnd);
        }
        portRecords.append(record);
    }
}

// Returns the first group with a word contained in the name, case-sensitively. Order matters:
// "灯光控制器" also contains "控制器" from the last group, but gives 2 because group 2 is tried first. A
// name without a match gives 0, like a server.
int ClassifyDeviceName(const QString &name)
{
    static const QStringList groups[] = {
        {QString::fromUtf8("服务器")},
        {QString::fromUtf8("路由器"), "AC", "AP", "NGN", QString::fromUtf8("交换机"), "ONU", "PON"},
        {QString::fromUtf8("摄像头"), QString::fromUtf8("门禁"), QString::fromUtf8("灯光控制器"),
         QString::fromUtf8("传感器")},
        {QString::fromUtf8("电视机"), QString::fromUtf8("电脑"), QString::fromUtf8("平板"),
         QString::fromUtf8("手机"), QString::fromUtf8("固话"), QString::fromUtf8("音响"),
         QString::fromUtf8("多媒体机顶盒"), QString::fromUtf8("控制器")},
    };
    for (int category = 0; category < 4; ++category) {
        for (const QString &word : groups[category]) {
            if (name.contains(word))
                return category;
        }
    }
    return 0;
}

} // namespace tessaran
