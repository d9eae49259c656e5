/*
 * Moves worksheet cells into and out of a row by column number and prepares rows for display.
 * Shown takes its placeholder list from ReplacementsOf, while the detail text is converted
 * separately by DetailText.
 */
#include "tessaran/shell/ProtocolRow.h"

#include <QPair>
#include <QVector>

namespace tessaran {

namespace {

// Placeholder and which query text replaces it (1 the start side, 2 the far side), in
// replacing order.
using Replacement = QPair<QString, int>;

// An unknown kind yields an empty list, so Shown then returns the row unchanged.
QVector<Replacement> ReplacementsOf(int kind)
{
    switch (kind) {
    case 1:
        return { { QStringLiteral("pelorine_telIp1"), 1 }, { QStringLiteral("pelorine_telIp2"), 2 },
                 { QStringLiteral("pelorine_ngnfe"), 1 },  { QStringLiteral("pelorine_telNo1"), 1 },
                 { QStringLiteral("pelorine_telNo2"), 2 } };
    case 2:
        return { { QStringLiteral("pelorine_phoneNumber"), 2 }, { QStringLiteral("pelorine_4gNodeB"), 2 },
                 { QStringLiteral("pelorine_4gCoreNet"), 2 } };
    case 3:
        return { { QStringLiteral("pelorine_pc1"), 1 }, { QStringLiteral("pelorine_pc2"), 2 } };
    default:
        return {};
    }
}

} // namespace

void ProtocolRow::SetColumn(int column, const QString &text)
{
    switch (column) {
    case 1: sequence = text; break;
    case 2: source = text; break;
    case 3: destination = text; break;
    case 4: protocolType = text; break;
    case 5: content = text; break;
    case 6: detail = text; break;
    default: break;
    }
}

QString ProtocolRow::Column(int column) const
{
    switch (column) {
    case 1: return sequence;
    case 2: return source;
    case 3: return destination;
    case 4: return protocolType;
    case 5: return content;
    case 6: return detail;
    default: return QString();
    }
}

ProtocolRow ProtocolRow::Shown(int kind, const QString &firstText, const QString &secondText) const
{
    // Works on a copy, so the loaded row keeps its placeholders for the next query. For kind 3
    // with the texts A and B, a source of "pelorine_pc1" becomes A and a destination of
    // "pelorine_pc2" becomes B.
    ProtocolRow shown = *this;
    for (const Replacement &replacement : ReplacementsOf(kind)) {
        const QString &text = replacement.second == 1 ? firstText : secondText;
        for (QString *field : { &shown.source, &shown.destination, &shown.protocolType, &shown.content })
            field->replace(replacement.first, text, Qt::CaseSensitive);
    }
    return shown;
}

QString ProtocolRow::DetailText(const QString &stored)
{
    // The doubled backslash matches a literal backslash in the text: the six characters a\r\nb
    // become four, with a real carriage return and line feed in the middle.
    QString text = stored;
    text.replace(QLatin1String("\\r"), QLatin1String("\r"));
    text.replace(QLatin1String("\\n"), QLatin1String("\n"));
    return text;
}

} // namespace tessaran
