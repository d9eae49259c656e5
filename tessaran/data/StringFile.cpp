/*
 * Writes a text in Qt's stream form and reads it back, falling back to GBK when the bytes do not
 * fit that form. The count at the start decides which of the two applies.
 */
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

// Decodes a well-formed string-file body; ok is false when the bytes are no string file.
QString DecodeStringBytes(const QByteArray &bytes, bool *ok)
{
    *ok = false;
    if (bytes.size() < CountSize)
        return QString();
    const quint32 count = qFromBigEndian<quint32>(bytes.constData());
    // Empty and null texts both come back as a null string, so the difference is lost on reading.
    if (count == 0 || count == NullTextCount) {
        *ok = true;
        return QString();
    }
    // "AB" is stored with count 4 and the bytes 00 41 00 42. Plain text starting with {"ch gives
    // the count 0x7B226368, far above a normal file's size, and so goes to the GBK path. Extra
    // bytes behind the counted ones are ignored.
    if ((count & 1u) != 0 || count > quint32(bytes.size() - CountSize))
        return QString();
    const int units = int(count / 2);
    QString text(units, Qt::Uninitialized);
    const uchar *data = reinterpret_cast<const uchar *>(bytes.constData()) + CountSize;
    for (int i = 0; i < units; ++i)
        text[i] = QChar(qFromBigEndian<quint16>(data + 2 * i));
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
    // A short write is cancelled, so commit never replaces the old file with part of a text.
    if (file.write(bytes) != bytes.size()) {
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
