#pragma once

#include <QByteArray>
#include <QString>

namespace tessaran {

// Outcome of checking an archive text.
enum class ArchiveCheck {
    Valid,
    BadPrefix,
    BadDigest
};

// Identity prefix of every archive text.
QString ArchivePrefix();

// Archive text of a JSON text: prefix, digest of the JSON, JSON.
QString MakeArchiveText(const QString &json);

// Prefix and digest of the JSON text given in UTF-8: what precedes it in the archive text.
QByteArray ArchiveHead(const QByteArray &jsonUtf8);

// Splits and checks an archive text; json gets the JSON part when it is valid.
ArchiveCheck CheckArchiveText(const QString &text, QString *json);

// The same for the archive text in UTF-8; jsonAt gets where the JSON part starts.
ArchiveCheck CheckArchiveUtf8(const QByteArray &text, int *jsonAt);

} // namespace tessaran
