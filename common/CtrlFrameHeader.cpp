/*
 * Converts control frames between the struct and their byte form. BuildFrame fills a header and
 * puts its ToBytes result in front of a payload, which UserPayload or IntPayload can supply. For
 * reading, FromBytes only needs enough bytes, while ParseFrame also requires the length field to
 * match. Neither looks at the magic, so HasMagicText is a separate test.
 */
#include "common/CtrlFrameHeader.h"

#include <QtEndian>

#include <cstring>

namespace {

void PutInt(char *target, qint32 value)
{
    qToLittleEndian<qint32>(value, target);
}

qint32 GetInt(const char *source)
{
    return qFromLittleEndian<qint32>(source);
}

} // namespace

QByteArray CtrlFrameHeader::ToBytes() const
{
    QByteArray bytes(Size, '\0');
    char *data = bytes.data();
    std::memcpy(data, magic, sizeof(magic));
    PutInt(data + 4, type);
    PutInt(data + 8, length);
    PutInt(data + 12, param1);
    PutInt(data + 16, param2);
    return bytes;
}

bool CtrlFrameHeader::FromBytes(const QByteArray &bytes, CtrlFrameHeader *header)
{
    if (bytes.size() < Size || !header)
        return false;
    const char *data = bytes.constData();
    std::memcpy(header->magic, data, sizeof(header->magic));
    header->type = GetInt(data + 4);
    header->length = GetInt(data + 8);
    header->param1 = GetInt(data + 12);
    header->param2 = GetInt(data + 16);
    return true;
}

// Parses into a local header first, so that *header stays untouched on failure. A null header is
// allowed and only checks the frame. With a 4-byte payload the length field must be 24.
bool CtrlFrameHeader::ParseFrame(const QByteArray &datagram, CtrlFrameHeader *header)
{
    CtrlFrameHeader parsed;
    if (!FromBytes(datagram, &parsed) || parsed.length != datagram.size())
        return false;
    if (header)
        *header = parsed;
    return true;
}

bool CtrlFrameHeader::HasMagicText(const QByteArray &bytes)
{
    const QByteArray head = bytes.left(Size);
    // Type 0x1000 begins with a zero byte, so the text is "COMM"; type 1 gives "COMM" and a 0x01
    // character, which contains accepts and an equality test would not.
    const int zero = head.indexOf('\0');
    const QString text = QString::fromLatin1(zero < 0 ? head : head.left(zero));
    return text.contains(QLatin1String("COMM"));
}

QByteArray CtrlFrameHeader::BuildFrame(qint32 type, qint32 param1, qint32 param2,
                                       const QByteArray &payload)
{
    CtrlFrameHeader header;
    header.type = type;
    header.length = payload.size() + Size;
    header.param1 = param1;
    header.param2 = param2;
    return header.ToBytes() + payload;
}

QByteArray CtrlFrameHeader::UserPayload(const QString &userId, const QString &userName)
{
    QByteArray payload(2 * UserFieldSize, '\0');
    const QByteArray id = userId.toLatin1();
    const QByteArray name = userName.toLatin1();
    // At most 127 bytes fit, so that each field keeps a closing zero byte.
    if (id.size() >= UserFieldSize || name.size() >= UserFieldSize)
        return payload;
    std::memcpy(payload.data(), id.constData(), static_cast<size_t>(id.size()));
    std::memcpy(payload.data() + UserFieldSize, name.constData(), static_cast<size_t>(name.size()));
    return payload;
}

QByteArray CtrlFrameHeader::IntPayload(qint32 value)
{
    QByteArray payload(4, '\0');
    PutInt(payload.data(), value);
    return payload;
}
