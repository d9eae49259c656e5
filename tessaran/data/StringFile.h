#pragma once

#include <QString>

// A string file holds one text as a Qt data stream writes it: a big-endian 32-bit byte
// count (0xFFFFFFFF for a null text) followed by the UTF-16 big-endian code units.

namespace tessaran {

// Writes text as the whole content of dir + name (plain concatenation). The file is
// replaced in one step, so a failed or interrupted write leaves the old file intact.
// Returns false when the file could not be written.
bool WriteStringFile(const QString &dir, const QString &name, const QString &text);

// Text of a string file; a file that is no string file is read as GBK text. Every CR LF
// pair is removed. Empty when nothing can be read; a missing file is not created.
QString ReadStringFile(const QString &path);

// The serialised form written by WriteStringFile.
QByteArray StringFileBytes(const QString &text);

} // namespace tessaran
