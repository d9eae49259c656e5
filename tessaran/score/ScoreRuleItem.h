#pragma once

#include <QJsonObject>
#include <QString>

namespace tessaran {

// One rule of all.json: how one parameter (or a whole device) is scored.
struct ScoreRuleItem
{
    // -1 full weight, 0 equal values, 1 equal or similar values, 2 regular expression on the
    // installed value, 3 reference value in a value list.
    int type = 0;
    float weight = 0.0f;
    QString menu;
    QString regular;
    int isShow = -1;

    // The rule a lookup gives when nothing matches: type 0, weight 1, "NULL", "NULL", -1.
    static ScoreRuleItem Default();
    // A rule object of all.json; members of another JSON type give the field's default.
    static ScoreRuleItem FromJson(const QJsonObject &object);

    // Score of one parameter under a rule of type -1, 0, 1 or 2 (other types give 0).
    float Evaluate(const QString &referenceValue, const QString &installedValue) const;

    // Edit distance of two texts (unit costs, UTF-16 code units).
    static int Levenshtein(const QString &a, const QString &b);
};

} // namespace tessaran
