#pragma once

#include <QByteArray>

// OpenSSL's AES-128-ECB without padding, the independent reference for the cipher tests.
// The data must be whole 16-byte blocks; an empty result means OpenSSL refused.
QByteArray OpenSslAes128Ecb(const QByteArray &key, const QByteArray &data, bool encrypt = true);
