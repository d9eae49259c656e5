#pragma once

#include <QString>

namespace tessaran {

// One message of a protocol workbook. A worksheet row gives its columns 1 to 6:
// sequence, source, destination, protocol type, content, detail.
struct ProtocolRow
{
    QString protocolType; // column 4
    QString sequence;     // column 1
    QString reserved;     // stays empty
    QString source;       // column 2
    QString destination;  // column 3
    QString content;      // column 5
    QString detail;       // column 6; "\r" and "\n" written as two characters

    // Sets the field of worksheet column 1..6; other columns are ignored.
    void SetColumn(int column, const QString &text);
    // The field of worksheet column 1..6; empty for other columns.
    QString Column(int column) const;

    // The row as the protocol view shows it for a query of kind (1 "call:tel",
    // 2 "call:mob", 3 "ping:pc-pc"): the "pelorine_" placeholders of columns 2 to 5
    // replaced by the query's two texts.
    ProtocolRow Shown(int kind, const QString &firstText, const QString &secondText) const;
    // The detail text with its "\r" and "\n" pairs turned into line breaks.
    static QString DetailText(const QString &stored);
};

} // namespace tessaran
