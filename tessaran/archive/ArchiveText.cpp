/*
 * Builds and checks archive texts, which consist of a fixed prefix, an MD5 digest in hex and the
 * JSON itself. Checking works on UTF-8 bytes; the QString form converts, calls the byte form and
 * cuts out the JSON at the offset it returns.
 */
#include "tessaran/archive/ArchiveText.h"

#include "tessaran/data/RecordJson.h"

#include <QCryptographicHash>

namespace tessaran {

namespace {

// MD5 gives 16 bytes, written as two hex digits each.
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

QByteArray ArchiveHead(const QByteArray &jsonUtf8)
{
    return ArchivePrefix().toUtf8() + QCryptographicHash::hash(jsonUtf8, QCryptographicHash::Md5).toHex();
}

ArchiveCheck CheckArchiveText(const QString &text, QString *json)
{
    const QByteArray utf8 = text.toUtf8();
    int jsonAt = 0;
    const ArchiveCheck outcome = CheckArchiveUtf8(utf8, &jsonAt);
    // A caller that wants only the outcome may pass null for json.
    if (outcome == ArchiveCheck::Valid && json != nullptr)
        *json = QString::fromUtf8(utf8.constData() + jsonAt, utf8.size() - jsonAt);
    return outcome;
}

// Prefix and digest are ASCII, so the JSON part starts at the same place in either form.
ArchiveCheck CheckArchiveUtf8(const QByteArray &text, int *jsonAt)
{
    const QByteArray prefix = ArchivePrefix().toLatin1();
    if (!text.startsWith(prefix))
        return ArchiveCheck::BadPrefix;
    // The prefix has 27 characters, so the JSON starts at 27 + 32 = 59. A text of exactly 59 bytes
    // has empty JSON and is still checked.
    const int start = prefix.size() + DigestLength;
    if (text.size() < start)
        return ArchiveCheck::BadDigest;
    QCryptographicHash md5(QCryptographicHash::Md5);
    md5.addData(text.constData() + start, text.size() - start);
    // toHex() writes lower case, so a digest in upper case does not match. fromRawData compares in
    // place without a copy.
    if (md5.result().toHex() != QByteArray::fromRawData(text.constData() + prefix.size(), DigestLength))
        return ArchiveCheck::BadDigest;
    *jsonAt = start;
    return ArchiveCheck::Valid;
}

} // namespace tessaran
