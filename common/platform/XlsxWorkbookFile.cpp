/*
 * Reads .xlsx workbooks by walking the parts of their zip package. Opening follows the
 * relationships from the package root to the workbook part and from there to the worksheets and
 * shared strings, keeping sheet names, part names and strings in memory. Worksheets are unpacked
 * and parsed only when a sheet is read, and cells that refer to shared strings are then looked up
 * by index, so the strings must be loaded first. Each part goes through one size-limited reader,
 * which tells an absent part from an unreadable one by whether the error text is empty.
 */
#include "common/platform/XlsxWorkbookFile.h"

#include "common/platform/PlatformLog.h"
#include "common/platform/WorkbookLimits.h"
#include "common/platform/WorkbookNumberText.h"
#include "common/platform/WorkbookSheet.h"
#include "common/platform/XmlByteScanner.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

#include <quazip5/quazip.h>
#include <quazip5/quazipfile.h>
#include <quazip5/quazipfileinfo.h>

#include <cctype>
#include <limits>
#include <string_view>

namespace {

// One link from a part to another. The type is matched by its last path segment, and the target
// stays as written until ResolvePart turns it into a part name.
struct Relationship
{
    QString type;
    QString target;
};

// Relationship id -> type and target of a ".rels" part.
QHash<QString, Relationship> ParseRelationships(const QByteArray &data)
{
    // Broken XML ends the loop without an error, keeping the entries read so far; callers then
    // fall back to the conventional part names. A repeated id keeps its last entry.
    QHash<QString, Relationship> relationships;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement
            && xml.name() == QLatin1String("Relationship")) {
            const QXmlStreamAttributes attributes = xml.attributes();
            relationships.insert(attributes.value(QLatin1String("Id")).toString(),
                                 { attributes.value(QLatin1String("Type")).toString(),
                                   attributes.value(QLatin1String("Target")).toString() });
        }
    }
    return relationships;
}

// A relationship target resolved against the folder of the part that names it.
QString ResolvePart(const QString &sourcePart, const QString &target)
{
    // A leading slash means the path starts at the package root; zip entry names carry no such
    // slash.
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    const int slash = sourcePart.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : sourcePart.left(slash + 1);
    // "worksheets/sheet1.xml" named by "xl/workbook.xml" becomes "xl/worksheets/sheet1.xml". A
    // target that climbs above the root, such as "../../a.xml" there, cleans to "../a.xml" and is
    // cut to "a.xml" below.
    QString resolved = QDir::cleanPath(folder + target);
    while (resolved.startsWith(QLatin1String("../")))
        resolved = resolved.mid(3);
    return resolved;
}

// The ".rels" part that belongs to a part: "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels".
QString RelationshipsPartOf(const QString &part)
{
    // Without a slash the index is -1, so the folder is empty and the whole name is kept: "a.xml"
    // gives "_rels/a.xml.rels".
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return part.left(slash + 1) + QLatin1String("_rels/") + part.mid(slash + 1)
        + QLatin1String(".rels");
}

// The id attribute in the relationships namespace ("r:id"), whatever its prefix.
QString RelationshipIdOf(const QXmlStreamAttributes &attributes)
{
    // Only the end of the namespace is compared, because the transitional and strict forms of
    // Office Open XML use different addresses with the same last segment.
    for (const QXmlStreamAttribute &attribute : attributes) {
        if (attribute.name() == QLatin1String("id")
            && attribute.namespaceUri().endsWith(QLatin1String("/relationships")))
            return attribute.value().toString();
    }
    return QString();
}

// The text of a string item (<si> or <is>) at its start element: plain <t> and the <t>
// of every rich-text run, without phonetic runs (<rPh>). Reads to the item's end; false
// when the XML is broken.
bool ReadStringItem(XmlByteScanner &xml, std::string &text)
{
    text.clear();
    // The item's own start tag has already been consumed, so it counts as the first open level,
    // and the loop ends exactly on its end tag.
    int depth = 1;
    int phoneticDepth = 0;
    // Depth of the <t> being read; 0 outside one.
    int textDepth = 0;
    while (depth > 0) {
        switch (xml.Next()) {
        case XmlByteScanner::Token::StartElement:
            ++depth;
            // Elements nested inside a <t> are not interpreted, which keeps textDepth and
            // phoneticDepth balanced. For <si><r><t> the depth is 3 at the <t>, and textDepth
            // becomes 3.
            if (textDepth == 0 && xml.NameIs("rPh"))
                ++phoneticDepth;
            else if (textDepth == 0 && phoneticDepth == 0 && xml.NameIs("t"))
                textDepth = depth;
            break;
        case XmlByteScanner::Token::EndElement:
            // Compared before depth is lowered, since textDepth was recorded with the <t> itself
            // counted.
            if (depth == textDepth)
                textDepth = 0;
            else if (textDepth == 0 && xml.NameIs("rPh"))
                --phoneticDepth;
            --depth;
            break;
        case XmlByteScanner::Token::Text:
            // Appends, because comments, CDATA sections and rich-text runs split one string into
            // several text tokens.
            if (textDepth != 0)
                text.append(xml.Text());
            break;
        default:
            return false;
        }
    }
    return true;
}

// The raw value of the cell at its start element <c>: the text of its <v> or of its inline
// string <is>. Reads to the cell's end; false when the XML is broken.
bool ReadCellValue(XmlByteScanner &xml, std::string &value, bool &hasValue)
{
    value.clear();
    // Tells a cell without a value from one whose value is empty. CellText would turn a boolean
    // cell without a value into "false".
    hasValue = false;
    int depth = 1;
    // Depth of the <v> being read; 0 outside one.
    int valueDepth = 0;
    while (depth > 0) {
        switch (xml.Next()) {
        case XmlByteScanner::Token::StartElement:
            // ReadStringItem also consumes the end tag of <is>, so depth must not be raised for
            // it; otherwise the loop would run on past the end of the cell.
            if (valueDepth == 0 && xml.NameIs("is")) {
                if (!ReadStringItem(xml, value))
                    return false;
                hasValue = true;
                break;
            }
            ++depth;
            if (valueDepth == 0 && xml.NameIs("v")) {
                valueDepth = depth;
                value.clear();
                hasValue = true;
            }
            break;
        case XmlByteScanner::Token::EndElement:
            if (depth == valueDepth)
                valueDepth = 0;
            --depth;
            break;
        case XmlByteScanner::Token::Text:
            // Text outside <v>, such as the formula in <f>, is dropped here.
            if (valueDepth != 0)
                value.append(xml.Text());
            break;
        default:
            return false;
        }
    }
    return true;
}

std::string_view TrimmedSpace(std::string_view text)
{
    // Returns a view into the caller's text, so it is valid only as long as that text is.
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// A whole number between blanks, with an optional sign; false for anything else.
bool ToInt(std::string_view text, int *number)
{
    text = TrimmedSpace(text);
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    // Ten characters are enough for any int and keep the sum far from overflowing 64 bits. Leading
    // zeros count towards the ten.
    if (text.empty() || text.size() > 10)
        return false;
    qint64 value = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9')
            return false;
        value = value * 10 + (digit - '0');
    }
    value = negative ? -value : value;
    // Ten digits can still exceed an int: "4294967296" passes the length check and is refused
    // here. The output is written only on success.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return false;
    *number = int(value);
    return true;
}

// A number that is already written as its own shortest text: a whole number without
// leading zeros, short enough to be exact.
bool IsPlainWholeNumber(std::string_view text)
{
    // A double represents every whole number of up to 15 digits exactly, so converting such a
    // number and back could not change it.
    constexpr std::size_t ExactDigits = 15;
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    // Refuses "007" and "-0", whose text would change on conversion, but accepts "0" and "-5".
    // Blanks are not trimmed, so " 5" is refused too.
    if (text.empty() || text.size() > ExactDigits || (text.front() == '0' && (text.size() > 1 || negative)))
        return false;
    for (const char digit : text) {
        if (digit < '0' || digit > '9')
            return false;
    }
    return true;
}

// "B3" -> row 3, column 2; false for anything else. Positions beyond the sheet's limits
// give one more than the limit.
bool ParseCellReference(std::string_view reference, int *row, int *column)
{
    std::size_t index = 0;
    qint64 columnValue = 0;
    while (index < reference.size() && std::isalpha(static_cast<unsigned char>(reference[index]))) {
        const char letter = char(std::toupper(static_cast<unsigned char>(reference[index])));
        // Letters are digits in base 26 running from 1 to 26: "AB" gives 1 * 26 + 2 = 28.
        columnValue = columnValue * 26 + (letter - 'A' + 1);
        // Stops a long run of letters before it can overflow. Columns moderately beyond the limit
        // still parse, so that the caller can report the limit instead of a broken file.
        if (columnValue > WorkbookLimits::MaxColumns * 26LL)
            return false;
        ++index;
    }
    const std::size_t letters = index;
    qint64 rowValue = 0;
    while (index < reference.size() && reference[index] >= '0' && reference[index] <= '9') {
        // Clamping after each digit keeps the value small however many digits follow, and leaves
        // it just above the limit for the caller to detect.
        rowValue = qMin<qint64>(rowValue * 10 + (reference[index] - '0'), WorkbookLimits::MaxRows + 1LL);
        ++index;
    }
    // Needs at least one letter, at least one digit and nothing after them; "B", "3", "B3x" and
    // "B0" all fail. The outputs are written only after this check.
    if (letters == 0 || index == letters || index != reference.size() || rowValue < 1)
        return false;
    *column = int(qMin<qint64>(columnValue, WorkbookLimits::MaxColumns + 1));
    *row = int(rowValue);
    return true;
}

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), int(text.size()));
}

} // namespace

XlsxWorkbookFile::XlsxWorkbookFile(const QString &path)
    : m_path(path), m_zip(new QuaZip(path))
{
}

// Defined here because the header only declares QuaZip, and unique_ptr needs the complete type to
// delete it.
XlsxWorkbookFile::~XlsxWorkbookFile() = default;

std::unique_ptr<XlsxWorkbookFile> XlsxWorkbookFile::Open(const QString &path, QString *errorText)
{
    // Constructing only records the path; Load does all work that can fail, and a partly loaded
    // object is discarded.
    std::unique_ptr<XlsxWorkbookFile> file(new XlsxWorkbookFile(path));
    if (!file->Load(errorText))
        return nullptr;
    return file;
}

bool XlsxWorkbookFile::Load(QString *errorText)
{
    if (!m_zip->open(QuaZip::mdUnzip)) {
        *errorText = BrokenText();
        return false;
    }
    QByteArray data;
    // The conventional location, used when the root relationships are absent or name no workbook.
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    if (ReadPart(QStringLiteral("_rels/.rels"), &data, errorText)) {
        for (const Relationship &relationship : ParseRelationships(data)) {
            if (relationship.type.endsWith(QLatin1String("/officeDocument")))
                workbookPart = ResolvePart(QString(), relationship.target);
        }
    } else if (!errorText->isEmpty()) {
        return false;
    }
    // The workbook part is the one part Load cannot do without, so here absence is turned into an
    // error as well.
    if (!ReadPart(workbookPart, &data, errorText)) {
        if (errorText->isEmpty())
            *errorText = BrokenText();
        return false;
    }
    // Holds one relationship id for each entry in m_sheetNames, in workbook order. The ids can be
    // resolved only once the workbook's own relationships have been read.
    QStringList sheetIds;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement
            && xml.name() == QLatin1String("sheet")) {
            m_sheetNames.append(xml.attributes().value(QLatin1String("name")).toString());
            sheetIds.append(RelationshipIdOf(xml.attributes()));
        }
    }
    // The reader also reports its end after a syntax error, so this check keeps a truncated sheet
    // list from passing as a complete one.
    if (xml.hasError()) {
        *errorText = BrokenText();
        return false;
    }
    QHash<QString, Relationship> relationships;
    if (ReadPart(RelationshipsPartOf(workbookPart), &data, errorText))
        relationships = ParseRelationships(data);
    else if (!errorText->isEmpty())
        return false;
    QString sharedStringsPart = QStringLiteral("xl/sharedStrings.xml");
    for (const Relationship &relationship : relationships) {
        if (relationship.type.endsWith(QLatin1String("/sharedStrings")))
            sharedStringsPart = ResolvePart(workbookPart, relationship.target);
    }
    // Keeps m_sheetParts parallel to m_sheetNames, so one index serves both. An id that is unknown
    // or has no target falls back to the name by position: the third sheet becomes
    // "xl/worksheets/sheet3.xml".
    for (int index = 0; index < sheetIds.size(); ++index) {
        const QString target = relationships.value(sheetIds.at(index)).target;
        m_sheetParts.append(target.isEmpty()
                                ? QStringLiteral("xl/worksheets/sheet%1.xml").arg(index + 1)
                                : ResolvePart(workbookPart, target));
    }
    return LoadSharedStrings(sharedStringsPart, errorText);
}

// Reads one part of the package; false with an empty errorText when the part is absent,
// with a message when it is too large or broken.
bool XlsxWorkbookFile::ReadPart(const QString &name, QByteArray *data, QString *errorText) const
{
    // Must come first: callers take an empty text after a false result to mean that the part is
    // absent, so an older message must not survive.
    errorText->clear();
    data->clear();
    // Moves the current entry of the shared zip object, although the method is const. Only one
    // part can therefore be read at a time.
    if (!m_zip->setCurrentFile(name, QuaZip::csInsensitive))
        return false;
    QuaZipFileInfo64 info;
    if (!m_zip->getCurrentFileInfo(&info)) {
        *errorText = BrokenText();
        return false;
    }
    // Refuses an oversized part by its declared size before anything is unpacked.
    if (info.uncompressedSize > quint64(WorkbookLimits::MaxEntryBytes)) {
        *errorText = TooLargeText(name);
        return false;
    }
    QuaZipFile entry(m_zip.get());
    if (!entry.open(QIODevice::ReadOnly)) {
        *errorText = BrokenText();
        return false;
    }
    // The declared size may lie: never unpack more than the limit.
    constexpr qint64 ChunkBytes = 256 * 1024;
    while (true) {
        const QByteArray chunk = entry.read(ChunkBytes);
        // An empty chunk means either the end or a read error; the zip error checked after closing
        // tells them apart.
        if (chunk.isEmpty())
            break;
        if (data->size() + chunk.size() > WorkbookLimits::MaxEntryBytes) {
            data->clear();
            *errorText = TooLargeText(name);
            return false;
        }
        data->append(chunk);
    }
    // The zip code compares the checksum when a fully read entry is closed, so the error has to be
    // queried after this and not before.
    entry.close();
    if (entry.getZipError() != UNZ_OK) {
        data->clear();
        *errorText = BrokenText();
        return false;
    }
    return true;
}

bool XlsxWorkbookFile::LoadSharedStrings(const QString &partName, QString *errorText)
{
    QByteArray data;
    // A workbook without shared strings is valid, so an absent part counts as success and leaves
    // the list empty.
    if (!ReadPart(partName, &data, errorText))
        return errorText->isEmpty();
    if (!XmlByteScanner::ToUtf8(data)) {
        *errorText = BrokenText();
        return false;
    }
    // The scanner points into data, which must stay alive and unchanged until scanning ends. That
    // is why the conversion to UTF-8 comes first.
    XmlByteScanner xml(data);
    std::string text;
    while (true) {
        const XmlByteScanner::Token token = xml.Next();
        if (token == XmlByteScanner::Token::End)
            return true;
        if (token == XmlByteScanner::Token::Error
            || (token == XmlByteScanner::Token::StartElement && xml.NameIs("si") && !ReadStringItem(xml, text))) {
            *errorText = BrokenText();
            return false;
        }
        // The name still matches after ReadStringItem, because the last tag it consumed is the end
        // tag of the same <si>. Empty items are appended as well, since cells refer to strings by
        // position.
        if (token == XmlByteScanner::Token::StartElement && xml.NameIs("si"))
            m_sharedStrings.append(FromUtf8(text));
    }
}

QStringList XlsxWorkbookFile::SheetNames() const
{
    return m_sheetNames;
}

bool XlsxWorkbookFile::ReadSheet(int index, WorkbookSheet *sheet, QString *errorText)
{
    QByteArray data;
    // Unlike the shared strings, a worksheet that the workbook lists but the package lacks is an
    // error.
    if (!ReadPart(m_sheetParts.value(index), &data, errorText)) {
        if (errorText->isEmpty())
            *errorText = BrokenText();
        return false;
    }
    return ParseSheet(data, sheet, errorText);
}

bool XlsxWorkbookFile::ParseSheet(QByteArray &data, WorkbookSheet *sheet, QString *errorText) const
{
    if (!XmlByteScanner::ToUtf8(data)) {
        *errorText = BrokenText();
        return false;
    }
    XmlByteScanner xml(data);
    // The position of the latest cell, carried across tokens so that rows and cells without a
    // reference can be counted on. Both start at 0, so the first one counted becomes 1.
    int row = 0;
    int column = 0;
    std::string reference;
    std::string type;
    std::string value;
    while (true) {
        const XmlByteScanner::Token token = xml.Next();
        if (token == XmlByteScanner::Token::End)
            break;
        if (token == XmlByteScanner::Token::Error) {
            *errorText = BrokenText();
            return false;
        }
        if (token != XmlByteScanner::Token::StartElement)
            continue;
        if (xml.NameIs("row")) {
            // A row without "r" follows the previous one.
            int number = 0;
            row = xml.Attribute("r", reference) && ToInt(reference, &number) ? number : row + 1;
            column = 0;
        } else if (xml.NameIs("c")) {
            // A cell without "r" follows the previous cell of its row.
            if (!xml.Attribute("r", reference) || reference.empty()) {
                ++column;
            } else if (!ParseCellReference(reference, &row, &column)) {
                *errorText = BrokenText();
                return false;
            }
            // Checked before the value is read, so a cell beyond the limits is refused even when
            // it is empty.
            if (column > WorkbookLimits::MaxColumns || row > WorkbookLimits::MaxRows) {
                *errorText = tr("工作簿 %1 的工作表超过 %2 行或 %3 列, 拒绝读取")
                                 .arg(FileName(), QString::number(WorkbookLimits::MaxRows),
                                      QString::number(WorkbookLimits::MaxColumns));
                return false;
            }
            // The string is reused between cells and Attribute leaves it alone when there is no
            // "t", so the previous cell's type has to be cleared. It must also be read before
            // ReadCellValue, whose nested tags replace the current attributes.
            if (!xml.Attribute("t", type))
                type.clear();
            bool hasValue = false;
            // Consumes everything up to the cell's end tag, so this loop sees only rows, cells and
            // elements outside cells.
            if (!ReadCellValue(xml, value, hasValue)) {
                *errorText = BrokenText();
                return false;
            }
            const QString text = hasValue ? CellText(value, type) : QString();
            if (!text.isEmpty() && !sheet->SetCell(row, column, text)) {
                *errorText = TooManyCellsText();
                return false;
            }
        }
    }
    if (!sheet->Finish()) {
        *errorText = TooManyCellsText();
        return false;
    }
    return true;
}

// The text of a cell from its raw value and its type ("t").
QString XlsxWorkbookFile::CellText(const std::string &value, const std::string &type) const
{
    if (type == "s") {
        // The value is an index into the shared strings. One that is malformed or out of range
        // gives an empty text, and the cell is then not stored.
        int index = -1;
        return ToInt(value, &index) ? m_sharedStrings.value(index) : QString();
    }
    if (type == "b")
        return TrimmedSpace(value) == "1" ? QStringLiteral("true") : QStringLiteral("false");
    if (type.empty() || type == "n") {
        // Skips the conversion to double and back for the common case. The check admits only
        // digits and a minus sign, so Latin-1 decoding is exact.
        if (IsPlainWholeNumber(value))
            return QString::fromLatin1(value.data(), int(value.size()));
        const QString text = FromUtf8(value);
        bool ok = false;
        const double number = text.toDouble(&ok);
        // Other spellings are normalised, for example "1E3" is parsed as 1000 and formatted by
        // WorkbookNumberText. Text that is not a number is kept as it stands.
        return ok ? WorkbookNumberText(number) : text;
    }
    // The other types, such as formula strings, inline strings and error codes, already carry
    // their text.
    return FromUtf8(value);
}

QString XlsxWorkbookFile::FileName() const
{
    return QFileInfo(m_path).fileName();
}

QString XlsxWorkbookFile::TooLargeText(const QString &partName) const
{
    // Shifting by 20 bits divides by 1048576, turning bytes into MiB: 67108864 would show as 64.
    return tr("工作簿 %1 中的 %2 解压后超过 %3 MiB, 拒绝读取")
        .arg(FileName(), partName, QString::number(WorkbookLimits::MaxEntryBytes >> 20));
}

QString XlsxWorkbookFile::TooManyCellsText() const
{
    return tr("工作簿 %1 的工作表超过 %2 个单元格, 拒绝读取")
        .arg(FileName(), QString::number(WorkbookLimits::MaxCells));
}

QString XlsxWorkbookFile::BrokenText() const
{
    qCWarning(lcPlatform) << "Unreadable xlsx package" << m_path;
    return tr("工作簿 %1 已损坏或不是有效的 Excel 文件").arg(FileName());
}
