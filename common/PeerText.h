#pragma once

#include <QString>

// Text that came from a peer, shortened for a log line or the screen: at most the first
// ExcerptLength characters, followed by " …[n]" with the whole length when it was cut.
namespace PeerText {

constexpr int ExcerptLength = 512;

QString Excerpt(const QString &text);
QString Excerpt(const QByteArray &bytes);

} // namespace PeerText
