#pragma once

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

// Splits and checks an archive text; json gets the JSON part when it is valid.
ArchiveCheck CheckArchiveText(const QString &text, QString *json);

} // namespace tessaran
