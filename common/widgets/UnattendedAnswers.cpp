/*
 * Switches message boxes to automatic answers when an environment variable exists, even with an
 * empty value; each answered box is logged to stderr before its default is returned.
 */
#include "common/widgets/UnattendedAnswers.h"

#include "common/widgets/MessageBoxSeam.h"

#include <QTextStream>
#include <QtGlobal>

bool IsUnattended()
{
    return qEnvironmentVariableIsSet("BREVIK_UNATTENDED");
}

void InstallUnattendedAnswers()
{
    if (!IsUnattended())
        return;
    MessageBoxSeam::SetHandler(UnattendedAnswer);
}

QMessageBox::StandardButton UnattendedAnswer(const MessageBoxRequest &request)
{
    QTextStream(stderr) << "message box: " << request.title << " | " << request.text << '\n';
    return MessageBoxSeam::DefaultAnswer(request);
}
