/*
 * Builds the input files of the workbook tests. The .xlsx writers are layered: the fixture table
 * goes through WriteXlsx, WriteXlsxSheet and WriteXlsxWithSheetPart, each wrapping more XML around
 * its argument, until WriteZip stores the finished parts in one archive. The .xls files come from
 * a Python script started by RunScript instead. Failures travel up as a plain false; RunScript
 * also hands out what the script printed.
 */
#include "tests/common/WorkbookFixtures.h"

#include <QFile>
#include <QProcess>

#include <quazip5/quazip.h>
#include <quazip5/quazipfile.h>
#include <quazip5/quazipnewinfo.h>

namespace WorkbookFixtures {

QString Python()
{
    return QStringLiteral("/usr/bin/python3");
}

bool RunScript(const QString &script, const QStringList &arguments, QString *output)
{
    QProcess process;
    // Standard error is merged into standard output, so a Python traceback ends up in *output
    // together with the script's own messages.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(Python(), QStringList{ QStringLiteral(BREVIK_SOURCE_DIR "/") + script } + arguments);
    // The limit is in milliseconds, so a script gets two minutes. The wait also returns false when
    // the interpreter could not be started.
    const bool finished = process.waitForFinished(120000);
    *output = QString::fromUtf8(process.readAll());
    // The exit code has a meaning only after a normal exit, so a crash is ruled out before the
    // code is compared with 0.
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    // An unreadable file and an empty one give the same result, so a caller that must tell them
    // apart has to check for existence itself.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteZip(const QString &path, const QList<Part> &parts)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    // A zip being created can have one entry open for writing at a time, so each part is opened,
    // written and closed before the next. Entries are stored in list order.
    for (const Part &part : parts) {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(part.first)))
            return false;
        if (file.write(part.second) != part.second.size())
            return false;
        file.close();
        // Closing an entry flushes its remaining compressed data, so a write error may first show
        // up here, after write() has already reported the full size.
        if (file.getZipError() != UNZ_OK)
            return false;
    }
    zip.close();
    // The central directory is written by close(), and without it the archive cannot be opened.
    // The error is therefore read after closing, not before.
    return zip.getZipError() == UNZ_OK;
}

namespace {

const QByteArray XmlHeader("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
const QByteArray MainNs("http://schemas.openxmlformats.org/spreadsheetml/2006/main");

} // namespace

bool WriteXlsxWithSheetPart(const QString &path, const QByteArray &sheetPart, const QByteArray &sharedStrings)
{
    const QByteArray relNs("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
    const QByteArray packageNs("http://schemas.openxmlformats.org/package/2006/relationships");
    QList<Part> parts;
    // Every .xml part gets the generic default type and there are no Override entries, so a reader
    // has to find the role of a part through the relationships, not through its content type.
    parts << Part(QStringLiteral("[Content_Types].xml"),
                  XmlHeader + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                  "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                  "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>");
    parts << Part(QStringLiteral("_rels/.rels"),
                  XmlHeader + "<Relationships xmlns=\"" + packageNs + "\">"
                  "<Relationship Id=\"rId1\" Type=\"" + relNs + "/officeDocument\" Target=\"xl/workbook.xml\"/>"
                  "</Relationships>");
    parts << Part(QStringLiteral("xl/workbook.xml"),
                  XmlHeader + "<workbook xmlns=\"" + MainNs + "\" xmlns:r=\"" + relNs + "\"><sheets>"
                  "<sheet name=\"名单\" sheetId=\"1\" r:id=\"rId7\"/>"
                  "<sheet name=\"第二页\" sheetId=\"2\" r:id=\"rId8\"/></sheets></workbook>");
    // The ids and part names differ from the usual rId1 and sheet1.xml, so a reader that guesses
    // them fails. The targets come in both legal forms: "worksheets/data.xml" is relative to xl/
    // and gives xl/worksheets/data.xml, while "/xl/worksheets/second.xml" starts at the package
    // root.
    parts << Part(QStringLiteral("xl/_rels/workbook.xml.rels"),
                  XmlHeader + "<Relationships xmlns=\"" + packageNs + "\">"
                  "<Relationship Id=\"rId7\" Type=\"" + relNs + "/worksheet\" Target=\"worksheets/data.xml\"/>"
                  "<Relationship Id=\"rId8\" Type=\"" + relNs + "/worksheet\" Target=\"/xl/worksheets/second.xml\"/>"
                  "<Relationship Id=\"rId9\" Type=\"" + relNs + "/sharedStrings\" Target=\"strings.xml\"/>"
                  "</Relationships>");
    parts << Part(QStringLiteral("xl/strings.xml"),
                  XmlHeader + "<sst xmlns=\"" + MainNs + "\">" + sharedStrings + "</sst>");
    parts << Part(QStringLiteral("xl/worksheets/data.xml"), sheetPart);
    parts << Part(QStringLiteral("xl/worksheets/second.xml"),
                  XmlHeader + "<worksheet xmlns=\"" + MainNs + "\"><sheetData>"
                  "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>second</t></is></c></row>"
                  "</sheetData></worksheet>");
    return WriteZip(path, parts);
}

bool WriteXlsxSheet(const QString &path, const QByteArray &sheetXml, const QByteArray &sharedStrings,
                    const QByteArray &prolog, const QByteArray &epilog)
{
    // The sheet part is put together in the order XML declaration, prolog, worksheet element,
    // epilog. The declaration has to be the very first thing in the part, so prolog may hold only
    // what XML allows after it.
    return WriteXlsxWithSheetPart(path,
                                  XmlHeader + prolog + "<worksheet xmlns=\"" + MainNs + "\">" + sheetXml
                                      + "</worksheet>" + epilog,
                                  sharedStrings);
}

bool WriteXlsx(const QString &path, const QByteArray &sheetData, const QByteArray &sharedStrings)
{
    return WriteXlsxSheet(path, "<sheetData>" + sheetData + "</sheetData>", sharedStrings);
}

bool WriteTableXlsx(const QString &path)
{
    // Cells refer to these items by their position, counted from 0, so inserting or reordering one
    // changes the table. Item 5 reads as its two runs joined, "主用链路"; the phonetic text in rPh
    // does not belong to the value.
    const QByteArray strings =
        "<si><t>序号</t></si>"                                    // 0
        "<si><t>名称</t></si>"                                    // 1
        "<si><t>数值</t></si>"                                    // 2
        "<si><t>备注</t></si>"                                    // 3
        "<si><t>调度台 A</t></si>"                                // 4
        "<si><r><rPr><b/></rPr><t>主用</t></r><r><t>链路</t></r>" // 5: rich text
        "<rPh sb=\"0\" eb=\"2\"><t>ZHUYONG</t></rPh><phoneticPr fontId=\"1\"/></si>"
        "<si><t xml:space=\"preserve\">  前后空格  </t></si>"       // 6
        "<si><t>a+b</t></si>";                                     // 7
    // The third row has no "r" and follows row 4, so it is row 5. In row 6 only B6 is addressed,
    // and the three cells after it fall on C6, D6 and E6. D4 is too large for a 32-bit integer, D5
    // is 0.1 written with 17 significant digits, and E5 has a style but no value, so it is empty.
    const QByteArray sheet =
        "<row r=\"3\"><c r=\"B3\" t=\"s\"><v>0</v></c><c r=\"C3\" t=\"s\"><v>1</v></c>"
        "<c r=\"D3\" t=\"s\"><v>2</v></c><c r=\"E3\" t=\"s\"><v>3</v></c></row>"
        "<row r=\"4\"><c r=\"B4\"><v>1</v></c><c r=\"C4\" t=\"s\"><v>4</v></c>"
        "<c r=\"D4\"><v>13800138000</v></c><c r=\"E4\" t=\"s\"><v>5</v></c></row>"
        "<row><c r=\"B5\" t=\"n\"><v>2</v></c>"
        "<c r=\"C5\" t=\"inlineStr\"><is><t>内联文本</t></is></c>"
        "<c r=\"D5\"><v>0.10000000000000001</v></c><c r=\"E5\" s=\"1\"/></row>"
        "<row r=\"6\"><c r=\"B6\"><v>3</v></c><c t=\"s\"><v>6</v></c><c><v>-2.5</v></c>"
        "<c t=\"s\"><v>7</v></c></row>";
    return WriteXlsx(path, sheet, strings);
}

bool WriteTableXls(const QString &folder)
{
    QString output;
    // The script gets the target folder as its one argument. Its printed output is dropped here,
    // and the caller sees only success or failure.
    return RunScript(QStringLiteral("tests/common/fixtures/make_xls_fixtures.py"),
                     { folder }, &output);
}

} // namespace WorkbookFixtures
