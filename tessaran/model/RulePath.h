#pragma once

#include <QString>
#include <QStringList>

namespace tessaran {

class ParamNode;

// The path of a rule expression: segments, each with the condition of its "IF".
class RulePath
{
public:
    void Parse(const QString &text);
    // Appends the selected paths.
    void Evaluate(const QString &context, const ParamNode *root, QStringList *out) const;

    QStringList node_name;
    QStringList condition;
};

} // namespace tessaran
