/*
 * Stores one text as a scrambled line and reads it back. Writing scrambles the text, tests in
 * memory that it can be recovered, replaces the file and then reads it again; both checks use the
 * same FirstLine and XorScramble as reading.
 */
#include "common/ScrambledLineFile.h"

#include <QFile>
#include <QSaveFile>

namespace {

const QByteArray LineEnd("\r\n");

// The first line of the bytes, without its line end, as the reader sees it.
QString FirstLine(const QByteArray &content)
{
    const int end = content.indexOf('\n');
    QByteArray line = end < 0 ? content : content.left(end);
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line.constData(), line.size());
}

QString ReadLine(const QString &path, bool &ok)
{
    QFile file(path);
    ok = file.open(QIODevice::ReadOnly);
    if (!ok)
        return QString();
    return XorScramble(FirstLine(file.readLine()), ScrambleMask);
}

bool WriteLine(const QString &path, const QString &original, const QByteArray &content)
{
    // Runs before the file is touched, so a rejected text leaves the old content in place. A 0x05
    // character, for example, becomes a line feed (0x05 XOR 0x0F = 0x0A) and would cut the line
    // short.
    if (XorScramble(FirstLine(content), ScrambleMask) != original)
        return false;
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()
        || !file.commit())
        return false;
    bool read = false;
    // A failed read also returns an empty text, which would equal an empty original, so read has
    // to be true as well.
    return ReadLine(path, read) == original && read;
}

} // namespace

QByteArray ToUtf8Bytes(const QString &text)
{
    return text.toUtf8();
}

QString FromUtf8Bytes(const QByteArray &bytes)
{
    const int zero = bytes.indexOf('\0');
    return QString::fromUtf8(bytes.constData(), zero < 0 ? bytes.size() : zero);
}

QString XorScramble(const QString &text, quint8 mask)
{
    QByteArray bytes = ToUtf8Bytes(text);
    // "a" (0x61) becomes "n" (0x6E), and a second pass restores it.
    for (char &byte : bytes)
        byte = char(quint8(byte) ^ mask);
    return FromUtf8Bytes(bytes);
}

QString ScrambledLineFile(const QString &path, int readFlag, QString &text, bool *ok)
{
    bool done = false;
    QString result;
    if (readFlag != 0) {
        result = ReadLine(path, done);
    } else {
        // Kept for the checks, because text is overwritten next and stays scrambled even when the
        // write fails.
        const QString original = text;
        text = XorScramble(text, ScrambleMask);
        done = WriteLine(path, original, ToUtf8Bytes(text) + LineEnd);
    }
    if (ok)
        *ok = done;
    return result;
}
