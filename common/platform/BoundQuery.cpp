/*
 * Runs a statement by preparing it, binding values by position and executing it; BindText turns a
 * null text into an empty one.
 */
#include "common/platform/BoundQuery.h"

#include <QSqlQuery>

QVariant BindText(const QString &text)
{
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

bool ExecBound(QSqlQuery &query, const QString &statement, const QVariantList &values)
{
    if (!query.prepare(statement))
        return false;
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec();
}
