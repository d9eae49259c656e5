#pragma once

#include <QList>
#include <QString>

class QRandomGenerator;

namespace tessaran {

class TestNetwork;

// Small random networks of terminals, servers and transport devices (rings and meshes),
// partly configured so that some servers accept their terminals and some calls and pings
// can succeed, with queries that use the numbers and addresses they hold. (The
// synchronisation keeps one cable per pair of devices.)
namespace RandomNetwork {

struct Query
{
    QString type;
    QString startSn;
    QString endParam;
    QString bakUp;
};

// Builds a network of at most maxDevices devices into `network`; returns queries for it.
QList<Query> Build(TestNetwork &network, QRandomGenerator &random, int maxDevices);

} // namespace RandomNetwork

} // namespace tessaran
