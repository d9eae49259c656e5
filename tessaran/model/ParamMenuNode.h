#pragma once

#include "tessaran/model/ParamCondition.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tessaran {

class ParamDefinition;

// One entry of a device type's parameter menu.
class ParamMenuNode
{
public:
    ParamMenuNode();
    ~ParamMenuNode();

    // Takes text and condition and refers to the other node's children and definitions
    // without owning them; actions are not copied.
    void CopyFrom(const ParamMenuNode &other);

    // Appends a child or a definition that this node owns.
    void AddOwnedChild(ParamMenuNode *child);
    void AddOwnedDefinition(ParamDefinition *definition);

    QString text;
    ParamCondition condition;
    QStringList actions;
    QList<ParamMenuNode *> children;
    QList<ParamDefinition *> definitions;

private:
    Q_DISABLE_COPY(ParamMenuNode)

    QList<ParamMenuNode *> m_ownedChildren;
    QList<ParamDefinition *> m_ownedDefinitions;
};

} // namespace tessaran
