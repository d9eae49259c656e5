#pragma once

#include <QString>
#include <QStringList>

namespace tessaran {

// One condition item "object:parameter=value" (object "this" when omitted).
class ParamCondition
{
public:
    ParamCondition();
    ~ParamCondition();

    // Fills the item from its text; appends to values.
    void Parse(const QString &text);
    // True when the trimmed text equals one of the trimmed values.
    bool Contains(const QString &value) const;
    // Copies object and parameter and appends the other item's values.
    void CopyFrom(const ParamCondition &other);

    QString object;
    QString parameter;
    QStringList values;
};

} // namespace tessaran
