/*
 * Reduces each message to its metaData object, one text per message in the same order; a message
 * that is not JSON or has no such object gives "{}".
 */
#include "tests/support/BatchMetaData.h"

#include <QJsonDocument>
#include <QJsonObject>

QStringList BatchMetaData(const QStringList &messages)
{
    QStringList texts;
    for (const QString &message : messages) {
        const QJsonObject metaData = QJsonDocument::fromJson(message.toUtf8()).object().value("metaData").toObject();
        texts.append(QString::fromUtf8(QJsonDocument(metaData).toJson(QJsonDocument::Compact)));
    }
    return texts;
}
