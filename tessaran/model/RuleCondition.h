#pragma once

#include "tessaran/model/RuleValue.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tessaran {

class ParamNode;

// One node of a rule condition: a keyword with "#"-separated arguments, or a value.
class RuleCondition
{
public:
    RuleCondition();
    ~RuleCondition();

    void Parse(const QString &text);
    // Whether the condition holds; may append values.
    bool Evaluate(const QString &context, const ParamNode *root, QStringList *out) const;
    bool StartsWithKeyword(const QString &text) const;

    bool isKeyword = true;
    QString keyword;
    RuleValue operand;
    QList<RuleCondition *> arguments;
    QStringList keywords;

private:
    Q_DISABLE_COPY(RuleCondition)

    void Parse(const QString &text, int depth);
    bool EvaluateKeyword(int keywordIndex, const QString &context, const ParamNode *root,
                         QStringList *out) const;
    QStringList ArgumentValues(int index, const QString &context, const ParamNode *root) const;
};

} // namespace tessaran
