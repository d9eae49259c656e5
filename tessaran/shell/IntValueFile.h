#pragma once

#include <QString>

namespace tessaran {

// Reading (read true): the first line of the file as a decimal integer (0 when it is no
// number), -1 when the file is missing or empty. Writing: the value and a line end replace
// the file's content; returns -1.
int IntValueFile(const QString &path, bool read, int value);

} // namespace tessaran
