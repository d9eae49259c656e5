#pragma once

#include <QStringList>

// The compact "metaData" texts of Brannock's batch messages, as Tessaran's receiver hands them
// to the scene.
QStringList BatchMetaData(const QStringList &messages);
