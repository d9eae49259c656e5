#pragma once

#include <QString>

// An information box without buttons and without parent that closes itself after the
// milliseconds, through MessageBoxSeam.
class TimedNotice
{
public:
    // Returns once the box has closed. An empty style sheet keeps the application's look.
    static void Show(int milliseconds, const QString &title, const QString &text,
                     const QString &styleSheet = QString());
};
