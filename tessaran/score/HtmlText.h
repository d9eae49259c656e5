#ifndef HTMLTEXT_H
#define HTMLTEXT_H

#include <QString>

// A value for HTML text or attributes: & < > " ' become character references.
QString HtmlText(const QString &value);

#endif
