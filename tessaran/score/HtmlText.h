#pragma once

#include <QString>

namespace tessaran {

// A value for HTML text or attributes: & < > " ' become character references.
QString HtmlText(const QString &value);

} // namespace tessaran
