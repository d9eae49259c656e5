/*
 * Keeps the lists that callers walk apart from the lists of what the node must delete, so nodes
 * can share entries.
 */
#include "tessaran/model/ParamMenuNode.h"

#include "tessaran/model/ParamDefinition.h"

namespace tessaran {

ParamMenuNode::ParamMenuNode() = default;

ParamMenuNode::~ParamMenuNode()
{
    qDeleteAll(m_ownedChildren);
    qDeleteAll(m_ownedDefinitions);
}

void ParamMenuNode::CopyFrom(const ParamMenuNode &other)
{
    text = other.text;
    condition = other.condition;
    // Just the pointers are taken, so their owner must outlive this node's use of them; repeated
    // calls accumulate.
    children.append(other.children);
    definitions.append(other.definitions);
}

void ParamMenuNode::AddOwnedChild(ParamMenuNode *child)
{
    children.append(child);
    m_ownedChildren.append(child);
}

void ParamMenuNode::AddOwnedDefinition(ParamDefinition *definition)
{
    definitions.append(definition);
    m_ownedDefinitions.append(definition);
}

} // namespace tessaran
