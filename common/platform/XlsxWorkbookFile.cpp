#include "common/platform/XlsxWorkbookFile.h"

#include "common/platform/PlatformLog.h"
#include "common/platform/WorkbookLimits.h"
#include "common/platform/WorkbookNumberText.h"
#include "common/platform/WorkbookSheet.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

#include <quazip5/quazip.h>
#include <quazip5/quazipfile.h>
#include <quazip5/quazipfileinfo.h>

namespace {

struct Relationship
{
    QString type;
    QString target;
};

// Relationship id -> type and target of a ".rels" part.
QHash<QString, Relationship> ParseRelationships(const QByteArray &data)
{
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
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    const int slash = sourcePart.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : sourcePart.left(slash + 1);
    QString resolved = QDir::cleanPath(folder + target);
    while (resolved.startsWith(QLatin1String("../")))
        resolved = resolved.mid(3);
    return resolved;
}

// The ".rels" part that belongs to a part: "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels".
QString RelationshipsPartOf(const QString &part)
{
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return part.left(slash + 1) + QLatin1String("_rels/") + part.mid(slash + 1)
        + QLatin1String(".rels");
}

// The id attribute in the relationships namespace ("r:id"), whatever its prefix.
QString RelationshipIdOf(const QXmlStreamAttributes &attributes)
{
    for (const QXmlStreamAttribute &attribute : attributes) {
        if (attribute.name() == QLatin1String("id")
            && attribute.namespaceUri().endsWith(QLatin1String("/relationships")))
            return attribute.value().toString();
    }
    return QString();
}

// The text of a string item (<si> or <is>) at its start element: plain <t> and the <t>
// of every rich-text run, without phonetic runs (<rPh>).
QString StringItemText(QXmlStreamReader &xml)
{
    QString text;
    const QString endName = xml.name().toString();
    int phoneticDepth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("rPh"))
                ++phoneticDepth;
            else if (xml.name() == QLatin1String("t") && phoneticDepth == 0)
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("rPh"))
                --phoneticDepth;
            else if (xml.name() == endName)
                break;
        }
    }
    return text;
}

// "B3" -> row 3, column 2; false for anything else.
bool ParseCellReference(const QStringRef &reference, int *row, int *column)
{
    int index = 0;
    qint64 columnValue = 0;
    while (index < reference.size() && reference.at(index).isLetter()) {
        const QChar letter = reference.at(index).toUpper();
        if (letter < QLatin1Char('A') || letter > QLatin1Char('Z'))
            return false;
        columnValue = columnValue * 26 + (letter.unicode() - 'A' + 1);
        if (columnValue > WorkbookLimits::MaxColumns * 26LL)
            return false;
        ++index;
    }
    bool ok = false;
    const qint64 rowValue = reference.mid(index).toLongLong(&ok);
    if (index == 0 || !ok || rowValue < 1)
        return false;
    *column = int(qMin<qint64>(columnValue, WorkbookLimits::MaxColumns + 1));
    *row = int(qMin<qint64>(rowValue, WorkbookLimits::MaxRows + 1LL));
    return true;
}

} // namespace

XlsxWorkbookFile::XlsxWorkbookFile(const QString &path)
    : m_path(path), m_zip(new QuaZip(path))
{
}

XlsxWorkbookFile::~XlsxWorkbookFile() = default;

std::unique_ptr<XlsxWorkbookFile> XlsxWorkbookFile::Open(const QString &path, QString *errorText)
{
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
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    if (ReadPart(QStringLiteral("_rels/.rels"), &data, errorText)) {
        for (const Relationship &relationship : ParseRelationships(data)) {
            if (relationship.type.endsWith(QLatin1String("/officeDocument")))
                workbookPart = ResolvePart(QString(), relationship.target);
        }
    } else if (!errorText->isEmpty()) {
        return false;
    }
    if (!ReadPart(workbookPart, &data, errorText)) {
        if (errorText->isEmpty())
            *errorText = BrokenText();
        return false;
    }
    QStringList sheetIds;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement
            && xml.name() == QLatin1String("sheet")) {
            m_sheetNames.append(xml.attributes().value(QLatin1String("name")).toString());
            sheetIds.append(RelationshipIdOf(xml.attributes()));
        }
    }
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
    errorText->clear();
    data->clear();
    if (!m_zip->setCurrentFile(name, QuaZip::csInsensitive))
        return false;
    QuaZipFileInfo64 info;
    if (!m_zip->getCurrentFileInfo(&info)) {
        *errorText = BrokenText();
        return false;
    }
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
        if (chunk.isEmpty())
            break;
        if (data->size() + chunk.size() > WorkbookLimits::MaxEntryBytes) {
            data->clear();
            *errorText = TooLargeText(name);
            return false;
        }
        data->append(chunk);
    }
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
    if (!ReadPart(partName, &data, errorText))
        return errorText->isEmpty();
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si"))
            m_sharedStrings.append(StringItemText(xml));
    }
    if (xml.hasError()) {
        *errorText = BrokenText();
        return false;
    }
    return true;
}

QStringList XlsxWorkbookFile::SheetNames() const
{
    return m_sheetNames;
}

bool XlsxWorkbookFile::ReadSheet(int index, WorkbookSheet *sheet, QString *errorText)
{
    QByteArray data;
    if (!ReadPart(m_sheetParts.value(index), &data, errorText)) {
        if (errorText->isEmpty())
            *errorText = BrokenText();
        return false;
    }
    return ParseSheet(data, sheet, errorText);
}

bool XlsxWorkbookFile::ParseSheet(const QByteArray &data, WorkbookSheet *sheet,
                                  QString *errorText) const
{
    QXmlStreamReader xml(data);
    int row = 0;
    int column = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        const QStringRef reference = attributes.value(QLatin1String("r"));
        if (xml.name() == QLatin1String("row")) {
            // A row without "r" follows the previous one.
            bool ok = false;
            const int number = reference.toInt(&ok);
            row = ok ? number : row + 1;
            column = 0;
        } else if (xml.name() == QLatin1String("c")) {
            // A cell without "r" follows the previous cell of its row.
            if (reference.isEmpty()) {
                ++column;
            } else if (!ParseCellReference(reference, &row, &column)) {
                *errorText = BrokenText();
                return false;
            }
            if (column > WorkbookLimits::MaxColumns || row > WorkbookLimits::MaxRows) {
                *errorText = tr("工作簿 %1 的工作表超过 %2 行或 %3 列, 拒绝读取")
                                 .arg(FileName(), QString::number(WorkbookLimits::MaxRows),
                                      QString::number(WorkbookLimits::MaxColumns));
                return false;
            }
            const QString text = CellValue(xml, attributes.value(QLatin1String("t")).toString());
            if (!text.isEmpty() && !sheet->SetCell(row, column, text)) {
                *errorText = TooManyCellsText();
                return false;
            }
        }
    }
    if (xml.hasError()) {
        *errorText = BrokenText();
        return false;
    }
    if (sheet->UsedCellCount() > WorkbookLimits::MaxCells) {
        *errorText = TooManyCellsText();
        return false;
    }
    return true;
}

// The text of the cell at its start element <c>; reads to the cell's end element.
QString XlsxWorkbookFile::CellValue(QXmlStreamReader &xml, const QString &type) const
{
    QString value;
    bool hasValue = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("c"))
            break;
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("v")) {
            value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            hasValue = true;
        } else if (xml.name() == QLatin1String("is")) {
            value = StringItemText(xml);
            hasValue = true;
        }
    }
    if (!hasValue)
        return QString();
    if (type == QLatin1String("s")) {
        bool ok = false;
        const int index = value.toInt(&ok);
        return ok ? m_sharedStrings.value(index) : QString();
    }
    if (type == QLatin1String("b"))
        return value.trimmed() == QLatin1String("1") ? QStringLiteral("true")
                                                      : QStringLiteral("false");
    if (type.isEmpty() || type == QLatin1String("n")) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        return ok ? WorkbookNumberText(number) : value;
    }
    return value;
}

QString XlsxWorkbookFile::FileName() const
{
    return QFileInfo(m_path).fileName();
}

QString XlsxWorkbookFile::TooLargeText(const QString &partName) const
{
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
