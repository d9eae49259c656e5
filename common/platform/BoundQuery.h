#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

class QSqlQuery;

// A text to bind: never a null QString, which would bind SQL NULL and match no "= ?".
QVariant BindText(const QString &text);

// Prepares the statement on the query, binds the values in order and executes it; false
// when either step fails (the query's lastError tells why).
bool ExecBound(QSqlQuery &query, const QString &statement, const QVariantList &values);
