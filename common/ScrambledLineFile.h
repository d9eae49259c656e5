#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The byte that the three programs XOR into every byte of a scrambled line.
constexpr quint8 ScrambleMask = 0x0F;

// The UTF-8 encoding of the text.
QByteArray ToUtf8Bytes(const QString &text);
// The bytes up to the first zero byte (or all), decoded as UTF-8.
QString FromUtf8Bytes(const QByteArray &bytes);
// XORs every UTF-8 byte of the text with the mask; the same call scrambles and unscrambles.
QString XorScramble(const QString &text, quint8 mask);

// A one-line file holding a scrambled text, ended by "\r\n".
// readFlag non-zero: returns the unscrambled first line (a CR before the LF is dropped);
// empty when the file is missing, unreadable or empty. text is left alone; *ok tells
// whether the file could be read.
// readFlag zero: replaces text by its scrambled form and writes it as the file's only
// line; returns an empty text. *ok is true only when the file now reads back as the
// original text; a text that cannot read back (it scrambles to a zero or line-end byte,
// or to bytes that are not UTF-8) is not written at all.
QString ScrambledLineFile(const QString &path, int readFlag, QString &text, bool *ok = nullptr);
