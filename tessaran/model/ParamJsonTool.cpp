/*
 * Converts a parameter tree to JSON and back, and reads the JSON texts that describe cable ends.
 * Each node becomes an array whose first element holds its parameters and whose later elements are
 * one-key objects, one per child. NodeArray writes that layout and JsonToNode relies on it, so the
 * two must change together. Loading merges into the given tree rather than clearing it first.
 * GetBoardNodeName uses the slot number of a cable end to find the matching board in a device's
 * tree.
 */
#include "tessaran/model/ParamJsonTool.h"

#include "tessaran/model/DeviceRecord.h"
#include "tessaran/model/ModelLog.h"
#include "tessaran/model/ParamNode.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace tessaran {

ParamJsonTool::ParamJsonTool() = default;

ParamJsonTool::~ParamJsonTool() = default;

ParamJsonTool *ParamJsonTool::GetInstance()
{
    // Created once, on the first call, and never deleted, so the pointer stays valid until the
    // process ends.
    static ParamJsonTool *const instance = new ParamJsonTool;
    return instance;
}

QJsonArray ParamJsonTool::NodeToJson(const ParamNode *root) const
{
    QJsonArray result;
    if (!root || (root->params.isEmpty() && root->children.isEmpty()))
        return result;
    QJsonObject rootObject;
    rootObject.insert(root->name, NodeArray(root));
    result.append(rootObject);
    return result;
}

QJsonArray ParamJsonTool::NodeArray(const ParamNode *node) const
{
    QJsonArray array;
    QJsonObject paramObject;
    for (auto it = node->params.constBegin(); it != node->params.constEnd(); ++it)
        paramObject.insert(it.key(), it.value());
    // Appended even when empty, since JsonToNode takes element 0 as the parameters and would
    // otherwise read the first child as such.
    array.append(paramObject);
    for (auto it = node->children.constBegin(); it != node->children.constEnd(); ++it) {
        QJsonObject childObject;
        childObject.insert(it.key(), NodeArray(it.value()));
        array.append(childObject);
    }
    return array;
}

void ParamJsonTool::LoadParamJson(const QString &text, ParamNode *root) const
{
    if (!root)
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        qCDebug(lcModel).noquote() << QStringLiteral("error-------------") + root->name;
        return;
    }
    if (!document.isArray())
        return;
    const QJsonArray array = document.array();
    for (const QJsonValue &element : array)
        JsonToNode(element, root);
}

void ParamJsonTool::JsonToNode(const QJsonValue &value, ParamNode *node) const
{
    if (!node || !value.isObject())
        return;
    const QJsonObject object = value.toObject();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        // Set before the children are read, because their fullPath is built from it; a name the
        // node already has is kept.
        if (node->name.isEmpty())
            node->name = it.key();
        const QJsonArray nodeArray = it.value().toArray();
        for (int i = 0; i < nodeArray.size(); ++i) {
            const QJsonValue element = nodeArray.at(i);
            if (i == 0) {
                if (!element.isObject())
                    continue;
                const QJsonObject paramObject = element.toObject();
                // Values are expected as strings, the way NodeArray writes them; toString gives an
                // empty text for any other JSON type.
                for (auto p = paramObject.constBegin(); p != paramObject.constEnd(); ++p)
                    node->params.insert(p.key(), p.value().toString());
                continue;
            }
            auto *child = new ParamNode;
            // This is the parent's path, without the child's own name: under a root "R" with an
            // empty fullPath, child "A" gets "R" and a child of "A" gets "R.A".
            child->fullPath = node->fullPath.isEmpty() ? node->name
                                                       : node->fullPath + QLatin1Char('.') + node->name;
            const QStringList keys = element.toObject().keys();
            const QString key = keys.isEmpty() ? QString() : keys.last();
            // Frees an earlier child of the same name, which the insert would otherwise drop
            // undeleted; for a new key take gives null, and deleting null does nothing.
            delete node->children.take(key);
            node->children.insert(key, child);
            JsonToNode(element, child);
        }
    }
}

void ParamJsonTool::ParsePortMeta(const QString &text, PortMeta *meta) const
{
    if (!meta)
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || document.isNull() || !document.isObject())
        return;
    const QJsonObject object = document.object();
    const QJsonValue boardType = object.value(QLatin1String("BoradType"));
    if (boardType.isString())
        meta->BoardType = boardType.toString();
    const QJsonValue deviceType = object.value(QLatin1String("DeviceType"));
    if (deviceType.isString())
        meta->DeviceType = deviceType.toString();
    const QJsonValue slot = object.value(QLatin1String("BoardSlotNumber"));
    // The current slot is also the fallback of toInt, so a number that is not whole, such as 2.5,
    // changes nothing.
    if (slot.isDouble())
        meta->BoardSlotNumber = slot.toInt(meta->BoardSlotNumber);
    const QJsonValue deviceName = object.value(QLatin1String("DeviceName"));
    if (deviceName.isString())
        meta->DeviceName = deviceName.toString();
    const QJsonValue portName = object.value(QLatin1String("PortName"));
    if (portName.isString())
        meta->PortName = NormalisePortName(portName.toString());
    const QJsonValue portType = object.value(QLatin1String("PortType"));
    if (portType.isString())
        meta->PortType = portType.toString();
}

QString ParamJsonTool::NormalisePortName(const QString &portName)
{
    // A name ending in "0" is kept as it is, so "P10" stays while "P01" becomes "P1".
    if (portName.endsWith(QLatin1Char('0')))
        return portName;
    QString normalised = portName;
    normalised.remove(QLatin1Char('0'));
    return normalised;
}

QString ParamJsonTool::GetBoardNodeName(const PortMeta *meta, const DeviceRecord *device) const
{
    if (!meta || !device || !device->paramRoot)
        return QString();
    // Both lists run over the same children in the same order, with one slot text per child, so
    // equal indexes belong to the same board.
    QStringList slotNumbers;
    device->paramRoot->GetValueList(
        QStringLiteral("FROM_VALUE_LIST{%1.硬件配置.*:物理槽位号}").arg(device->device_type), slotNumbers);
    QStringList boards;
    device->paramRoot->GetChildNames(QStringLiteral("%1.硬件配置").arg(device->device_type), boards);
    for (int i = 0; i < slotNumbers.size() && i < boards.size(); ++i) {
        if (slotNumbers.at(i).toInt() == meta->BoardSlotNumber)
            return boards.at(i);
    }
    return QString();
}

} // namespace tessaran
