#include "common/PeerText.h"

#include <QByteArray>

QString PeerText::Excerpt(const QString &text)
{
    if (text.size() <= ExcerptLength)
        return text;
    return text.left(ExcerptLength) + QStringLiteral(" …[%1]").arg(text.size());
}

QString PeerText::Excerpt(const QByteArray &bytes)
{
    // Decode only what can be shown; the length stays that of the whole datagram.
    if (bytes.size() <= ExcerptLength)
        return QString::fromUtf8(bytes);
    return QString::fromUtf8(bytes.left(ExcerptLength)) + QStringLiteral(" …[%1]").arg(bytes.size());
}
