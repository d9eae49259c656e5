#pragma once

#include <QString>

class QSettings;

// A text setting of an INI file. The INI reader splits an unquoted value at commas; such a
// value is put back together.
QString IniText(const QSettings &settings, const QString &key, const QString &fallback = QString());
