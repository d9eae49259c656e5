#ifndef TIMEDNOTICE_H
#define TIMEDNOTICE_H

#include <QString>

// An information box without buttons and without parent that closes itself after the
// milliseconds; returns once it has closed.
void ShowTimedNotice(int milliseconds, const QString &title, const QString &text);

#endif
