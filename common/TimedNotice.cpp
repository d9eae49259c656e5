/*
 * Fills a MessageBoxRequest for an information box without buttons, with the duration in
 * autoCloseMs, and hands it to MessageBoxSeam::Show.
 */
#include "common/TimedNotice.h"

#include "common/MessageBoxSeam.h"

void TimedNotice::Show(int milliseconds, const QString &title, const QString &text, const QString &styleSheet)
{
    MessageBoxRequest request;
    request.icon = QMessageBox::Information;
    request.title = title;
    request.text = text;
    request.buttons = QMessageBox::NoButton;
    request.styleSheet = styleSheet;
    request.autoCloseMs = milliseconds;
    MessageBoxSeam::Show(request);
}
