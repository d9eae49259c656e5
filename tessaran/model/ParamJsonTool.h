#pragma once

#include "tessaran/model/PortMeta.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QString>

namespace tessaran {

class ParamNode;
struct DeviceRecord;

// Parameter JSON of a device tree and end-point texts of cables. Stateless.
class ParamJsonTool
{
public:
    ParamJsonTool();
    ~ParamJsonTool();

    static ParamJsonTool *GetInstance();

    // The parameter JSON array of a tree; [] for a root without parameters and children.
    QJsonArray NodeToJson(const ParamNode *root) const;
    // Fills the tree below the root from a parameter JSON text.
    void LoadParamJson(const QString &text, ParamNode *root) const;
    // Applies one node object to a node.
    void JsonToNode(const QJsonValue &value, ParamNode *node) const;
    // Fills the record from an end-point text; unknown or mistyped keys are skipped.
    void ParsePortMeta(const QString &text, PortMeta *meta) const;
    // Name of the board node whose slot number equals the end point's slot, or empty.
    QString GetBoardNodeName(const PortMeta *meta, const DeviceRecord *device) const;

    // Port names lose every "0" unless they end in "0".
    static QString NormalisePortName(const QString &portName);

private:
    QJsonArray NodeArray(const ParamNode *node) const;
};

} // namespace tessaran
