/*
 * Fills a request with a closing time and passes it to MessageBoxSeam::Show, so an installed
 * handler can answer it without any waiting.
 */
#include "common/widgets/TimedNotice.h"

#include "common/widgets/MessageBoxSeam.h"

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
