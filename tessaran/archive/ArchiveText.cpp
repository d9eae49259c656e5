#include "tessaran/archive/ArchiveText.h"

#include "tessaran/data/RecordJson.h"

namespace tessaran {

namespace {

constexpr int DigestLength = 32;

} // namespace

QString ArchivePrefix()
{
    return QStringLiteral("qztsave") + QStringLiteral("SimulatorBrevikPlusX");
}

QString MakeArchiveText(const QString &json)
{
    return ArchivePrefix() + Md5Hex(json) + json;
}

ArchiveCheck CheckArchiveText(const QString &text, QString *json)
{
    const QString prefix = ArchivePrefix();
    if (!text.startsWith(prefix, Qt::CaseSensitive))
        return ArchiveCheck::BadPrefix;
    if (text.size() < prefix.size() + DigestLength)
        return ArchiveCheck::BadDigest;
    const QString digest = text.mid(prefix.size(), DigestLength);
    const QString jsonPart = text.mid(prefix.size() + DigestLength);
    if (Md5Hex(jsonPart) != digest)
        return ArchiveCheck::BadDigest;
    if (json != nullptr)
        *json = jsonPart;
    return ArchiveCheck::Valid;
}

} // namespace tessaran
