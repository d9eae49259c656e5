#pragma once

#include <QString>
#include <QStringList>

// Start-up steps of Pondrel before its window is shown.

namespace pondrel {

// Title of the start-up boxes.
QString StartUpTitle();

// Reads the hand-off argument "<name>-<stored id>-<x>-<y>", the last element of the argument
// list, split on "-" keeping empty parts. False (after the warning) with fewer than three parts.
bool ParseStartArgument(const QStringList &arguments, QString &userId, QString &userName);

// True when the handed-over user exists under that name and is online on this workstation;
// otherwise the refusal warning is shown.
bool CheckHandOffUser(const QString &userId, const QString &userName, const QString &macAddress);

} // namespace pondrel
