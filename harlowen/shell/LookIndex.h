#pragma once

#include <QString>

// The look index of "ResultRecord/bkCount.dat": look = index % 6 (a negative remainder
// counts as look 0); look 5 is the English one.

namespace harlowen {

// Mode != 0 reads the first line as a decimal integer (0 when the file is missing, empty or
// holds no number). Mode 0 writes the value as the file's one line and returns 0; a file that
// cannot be written is left unchanged.
int BackgroundIndexFile(int mode, int value);
int LookOf(int lookIndex);
bool IsEnglishLook(int lookIndex);

} // namespace harlowen
