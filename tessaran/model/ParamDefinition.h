#pragma once

#include <QString>
#include <QStringList>

namespace tessaran {

class ParamCondition;

// One parameter of a menu entry: name$kind$values$default$visibility[$dependents].
class ParamDefinition
{
public:
    enum Kind { KindEdit = 0, KindSelect = 1, KindOther = 2 };

    ParamDefinition();
    ~ParamDefinition();

    // Fills the definition; a text with fewer than five fields leaves it empty.
    void Parse(const QString &text);

    QString name;
    int kind = KindOther;
    QStringList values;
    QString defaultValue;
    ParamCondition *condition = nullptr; // owned; null when always shown
    QStringList dependents;

private:
    Q_DISABLE_COPY(ParamDefinition)
};

} // namespace tessaran
