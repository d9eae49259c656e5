#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Fixture workbooks of the workbook tests: .xlsx packages written part by part, .xls files
// made by the fixture script with Debian's python3-xlwt.
namespace WorkbookFixtures {

using Part = QPair<QString, QByteArray>;

// Debian's interpreter, where python3-xlwt and python3-openpyxl are installed.
QString Python();
// Runs a script of the source tree (path relative to it); false with its output on failure.
bool RunScript(const QString &script, const QStringList &arguments, QString *output);

// The whole content of a file; empty when it cannot be read.
QByteArray FileBytes(const QString &path);

bool WriteZip(const QString &path, const QList<Part> &parts);
// A workbook of two worksheets: the first, "名单", with sheetPart as its whole part, and a
// second worksheet "第二页" with "second" in A1; sharedStrings holds the <si> items.
bool WriteXlsxWithSheetPart(const QString &path, const QByteArray &sheetPart,
                            const QByteArray &sharedStrings = QByteArray());
// The same with the first worksheet's part made of an XML declaration, prolog, the
// <worksheet> element around sheetXml, and epilog.
bool WriteXlsxSheet(const QString &path, const QByteArray &sheetXml, const QByteArray &sharedStrings = QByteArray(),
                    const QByteArray &prolog = QByteArray(), const QByteArray &epilog = QByteArray());
// The same with sheetData as the content of the first worksheet's <sheetData>.
bool WriteXlsx(const QString &path, const QByteArray &sheetData,
               const QByteArray &sharedStrings = QByteArray());

// The shared fixture table, used range B3:E6, as .xlsx (shared strings with a rich-text
// run and a phonetic run, an inline string, a row and cells without "r").
bool WriteTableXlsx(const QString &path);
// The shared fixture table as .xls, with the huge worksheet "huge.xls" beside it.
bool WriteTableXls(const QString &folder);

} // namespace WorkbookFixtures
