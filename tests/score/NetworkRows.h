#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace tessaran {

class TestNetwork;
struct WorkItem;

// A generated network stored as one user's scored project: device rows with their parameter
// JSON, cables with end-point texts, and one SceneDevice row per room.
namespace NetworkRows {

// The generated railway line with exactly the given number of devices (at least 30).
void BuildLine(TestNetwork &network, int devices);
// Stores the project; the device ids by serial number.
QHash<QString, int> Store(const TestNetwork &network, const QString &userId, const QString &projectId);
// A stored result text passing every template in full, each on a route of three of the ids.
QString PassedResults(const QList<WorkItem> &templates, const QList<int> &ids);

} // namespace NetworkRows

} // namespace tessaran
