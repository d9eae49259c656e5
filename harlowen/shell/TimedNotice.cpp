/*
 * Fills a message box request without buttons but with a closing time, and passes it to the shared
 * seam.
 */
#include "shell/TimedNotice.h"

#include "common/MessageBoxSeam.h"

void ShowTimedNotice(int milliseconds, const QString &title, const QString &text)
{
    MessageBoxRequest request;
    request.icon = QMessageBox::Information;
    request.title = title;
    request.text = text;
    request.buttons = QMessageBox::NoButton;
    request.autoCloseMs = milliseconds;
    MessageBoxSeam::Show(request);
}
