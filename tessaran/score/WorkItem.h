#pragma once

#include "tessaran/score/WorkNode.h"

#include <QList>
#include <QString>

namespace tessaran {

// A connectivity-test template of work.json and, once it has won a test, its result.
struct WorkItem
{
    int id = 0;
    QList<WorkNode> nodes;
    float weight = 0.0f;
    float score = 0.0f;
    // "MM-dd hh:mm:ss" of the stored result.
    QString date;
    // Device ids of the scored path.
    QList<int> route;
};

} // namespace tessaran
