#include "tessaran/data/StringFile.h"

#include <QDataStream>
#include <QFile>
#include <QSaveFile>
#include <QTextCodec>
#include <QtEndian>

namespace tessaran {

namespace {

constexpr quint32 NullTextCount = 0xFFFFFFFFu;
constexpr int CountSize = 4;
constexpr int SliceSize = 1 << 20;

// Decodes a well-formed string-file body; ok is false when the bytes are no string file.
QString DecodeStringBytes(const QByteArray &bytes, bool *ok)
{
    *ok = false;
    if (bytes.size() < CountSize)
        return QString();
    const quint32 count = qFromBigEndian<quint32>(bytes.constData());
    if (count == 0 || count == NullTextCount) {
        *ok = true;
        return QString();
    }
    if ((count & 1u) != 0 || count > quint32(bytes.size() - CountSize))
        return QString();
    const int units = int(count / 2);
    QString text(units, Qt::Uninitialized);
    qFromBigEndian<quint16>(bytes.constData() + CountSize, units, text.data());
    *ok = true;
    return text;
}

QString DecodeGbk(const QByteArray &bytes)
{
    QTextCodec *codec = QTextCodec::codecForName("GBK");
    if (codec == nullptr)
        return QString::fromLocal8Bit(bytes);
    return codec->toUnicode(bytes);
}

// The text of a string file's bytes; bytes that are no string file are GBK text.
QString StringFileText(const QByteArray &bytes)
{
    bool ok = false;
    QString text = DecodeStringBytes(bytes, &ok);
    if (!ok)
        text = DecodeGbk(bytes);
    text.remove(QStringLiteral("\r\n"));
    return text;
}

// UTF-16 code units of well-formed UTF-8: one per lead byte, two for a four-byte sequence.
qint64 Utf16Length(const QByteArray &utf8)
{
    qint64 units = 0;
    for (const char c : utf8) {
        const uchar byte = uchar(c);
        units += ((byte & 0xC0) != 0x80) + (byte >= 0xF0);
    }
    return units;
}

} // namespace

QByteArray StringFileBytes(const QString &text)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << text;
    return bytes;
}

bool WriteStringFile(const QString &dir, const QString &name, const QString &text)
{
    QSaveFile file(dir + name);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = StringFileBytes(text);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool WriteStringFileUtf8(const QString &dir, const QString &name, const QList<QByteArray> &parts)
{
    qint64 units = 0;
    for (const QByteArray &part : parts)
        units += Utf16Length(part);
    if (2 * units >= qint64(NullTextCount))
        return false;
    QSaveFile file(dir + name);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    uchar count[CountSize];
    qToBigEndian<quint32>(quint32(2 * units), count);
    bool ok = file.write(reinterpret_cast<const char *>(count), CountSize) == CountSize;
    QTextDecoder decoder(QTextCodec::codecForMib(106), QTextCodec::IgnoreHeader);
    qint64 written = 0;
    QByteArray slice;
    for (const QByteArray &part : parts) {
        for (int at = 0; ok && at < part.size(); at += SliceSize) {
            const QString text = decoder.toUnicode(part.constData() + at, qMin(SliceSize, part.size() - at));
            slice.resize(2 * text.size());
            qToBigEndian<quint16>(text.utf16(), text.size(), slice.data());
            ok = file.write(slice) == slice.size();
            written += text.size();
        }
    }
    if (!ok || written != units) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString ReadStringFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return StringFileText(file.readAll());
}

} // namespace tessaran
