#pragma once

#include "tessaran/model/RulePath.h"

#include <QString>
#include <QStringList>

namespace tessaran {

class ParamNode;

// A literal or a "FROM_<kind>{path:parameter}" expression of a rule.
class RuleValue
{
public:
    void Parse(const QString &text);
    // Appends the value's texts.
    void Evaluate(const QString &context, const ParamNode *root, QStringList *out) const;
    QString Description() const;

    bool type = false;
    bool value_list_mode = false;
    QString value;
    RulePath node_name;
    QString parameter_name;
};

} // namespace tessaran
