/*
 * Collects the metaData texts of messages that share an id and starts afresh when the id rises.
 * Receive tests from cheap to costly: a substring, the JSON form, the type, then the id; a message
 * failing these leaves the batch unchanged.
 */
#include "tessaran/shell/InstallBatch.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace tessaran {

InstallBatch::InstallBatch(const QString &kind)
    : m_kind(kind)
{
}

InstallBatch::Outcome InstallBatch::Receive(const QString &text, int *id, int *previousId)
{
    if (!text.contains(m_kind))
        return Outcome::OtherKind;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return Outcome::NotAnObject;
    const QJsonObject object = document.object();
    if (!object.value(QStringLiteral("dataType")).toString().contains(m_kind))
        return Outcome::WrongType;
    const int batchId = object.value(QStringLiteral("id")).toInt();
    const QJsonObject metaData = object.value(QStringLiteral("metaData")).toObject();
    if (batchId < m_lastId || batchId < 0)
        return Outcome::Stale;
    if (batchId != m_lastId) {
        m_texts.clear();
        m_bytes = 0;
        m_full = false;
    }
    const QString metaText = QString::fromUtf8(QJsonDocument(metaData).toJson(QJsonDocument::Compact));
    if (m_full)
        return Outcome::Dropped;
    if (m_texts.size() >= MaxParts || m_bytes + metaText.size() > MaxBytes) {
        m_full = true;
        // Recording the id keeps later parts of this batch from looking like a new one, so they
        // end as Dropped.
        m_lastId = batchId;
        *id = batchId;
        return Outcome::OverLimit;
    }
    m_bytes += metaText.size();
    m_texts.append(metaText);
    *id = batchId;
    *previousId = m_lastId;
    // Updated after previousId is filled: ids 7, 7, 8 report -1, 7, 7 on a fresh object.
    m_lastId = batchId;
    return Outcome::Collected;
}

void InstallBatch::ResetId()
{
    m_lastId = -1;
}

const QStringList &InstallBatch::Texts() const
{
    return m_texts;
}

int InstallBatch::LastId() const
{
    return m_lastId;
}

} // namespace tessaran
