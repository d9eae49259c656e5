/*
 * Escapes text for HTML, including the apostrophe that Qt's own escaping leaves alone.
 */
#include "tessaran/score/HtmlText.h"

namespace tessaran {

QString HtmlText(const QString &value)
{
    QString escaped = value.toHtmlEscaped();
    // Comes second, or the ampersand of the reference would be escaped again.
    escaped.replace(QLatin1Char('\''), QLatin1String("&#39;"));
    return escaped;
}

} // namespace tessaran
