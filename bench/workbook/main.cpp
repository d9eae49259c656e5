// Reads a workbook of user rows (.xlsx written by the workbook writer, seven columns like the
// user workbooks, 100,000 rows unless told) and prints the time of opening it and taking every
// cell's text, and of ExcelEngine::ReadAllRows, beside the floor measured in the same run:
// unpacking the sheet and shared-string parts alone. A .xls of up to 65,535 rows (python3-xlwt)
// is read too and its rows per second printed.
//
//   bench_workbook [rows] [rounds]

#include "common/platform/ExcelEngine.h"
#include "common/platform/WorkbookReader.h"
#include "common/platform/WorkbookWriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <quazip5/quazip.h>
#include <quazip5/quazipfile.h>

#include <algorithm>
#include <functional>

namespace {

// The .xls format holds at most 65,536 rows.
constexpr int MaxXlsRows = 65535;

QTextStream &Out()
{
    static QTextStream out(stdout);
    return out;
}

bool WriteXlsx(const QString &path, int rows)
{
    WorkbookWriter writer(path, "users");
    writer.WriteRow(1, { "序号", "用户名", "学号", "密码", "用户类型", "是否在线", "所属班级(团体/ID)" });
    for (int r = 0; r < rows; ++r) {
        writer.WriteRow(r + 2, { r + 1, QString("学生%1").arg(r), QString("2024%1").arg(r, 6, 10, QChar('0')),
                                 QString("pw%1").arg(r), QString("学生"), QString("离线"), QString("C1") });
    }
    return writer.Close();
}

bool WriteXls(const QString &folder, int rows)
{
    QProcess python;
    python.start("/usr/bin/python3", { BREVIK_SOURCE_DIR "/tests/common/fixtures/make_xls_fixtures.py",
                                       folder, QString::number(rows) });
    return python.waitForFinished(300000) && python.exitCode() == 0;
}

// Best time of several rounds in milliseconds; -1 when a round fails.
double BestMs(int rounds, const std::function<bool()> &round)
{
    qint64 best = -1;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!round())
            return -1;
        const qint64 elapsed = timer.nsecsElapsed();
        best = best < 0 ? elapsed : std::min(best, elapsed);
    }
    return best / 1e6;
}

// The floor: the sheet and the shared strings unpacked, nothing parsed.
bool Unpack(const QString &path)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        return false;
    qint64 bytes = 0;
    for (const QString &part : { QString("xl/worksheets/sheet1.xml"), QString("xl/sharedStrings.xml") }) {
        if (!zip.setCurrentFile(part))
            return false;
        QuaZipFile entry(&zip);
        if (!entry.open(QIODevice::ReadOnly))
            return false;
        bytes += entry.readAll().size();
    }
    return bytes > 0;
}

bool ReadEveryCell(const QString &path, int *rowsRead)
{
    WorkbookReader reader;
    if (!reader.Open(path) || !reader.SelectSheet(0)) {
        Out() << reader.ErrorText() << "\n";
        return false;
    }
    qint64 characters = 0;
    for (int r = reader.FirstRow(); r < reader.FirstRow() + reader.RowCount(); ++r) {
        for (int c = reader.FirstColumn(); c < reader.FirstColumn() + reader.ColumnCount(); ++c)
            characters += reader.CellText(r, c).size();
    }
    *rowsRead = reader.RowCount();
    return characters > 0;
}

bool ReadAllRows(const QString &path, int expectedRows)
{
    ExcelEngine engine(path);
    QStringList rows;
    const bool read = engine.Open(1, false) && engine.ReadAllRows(rows);
    engine.Close();
    return read && rows.size() == expectedRows;
}

void PrintBesideFloor(const char *what, double ms, double floorMs)
{
    Out() << what << ": " << QString::number(ms, 'f', 1) << " ms (floor " << QString::number(floorMs, 'f', 1)
          << " ms, " << QString::number(ms / std::max(floorMs, 0.001), 'f', 1) << "x the floor)\n";
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QString(argv[1]).toInt() : 100000;
    const int rounds = argc > 2 ? QString(argv[2]).toInt() : 3;
    const int xlsRows = std::min(rows, MaxXlsRows);
    QTemporaryDir dir;
    const QString xlsx = dir.filePath("users.xlsx");
    const QString xls = dir.filePath("rows.xls");
    if (!dir.isValid() || rows < 1 || !WriteXlsx(xlsx, rows) || !WriteXls(dir.path(), xlsRows)) {
        Out() << "cannot write the benchmark workbooks\n";
        return 1;
    }
    int rowsRead = 0;
    const double floorMs = BestMs(rounds, [&] { return Unpack(xlsx); });
    const double cellsMs = BestMs(rounds, [&] { return ReadEveryCell(xlsx, &rowsRead); });
    const double linesMs = BestMs(rounds, [&] { return ReadAllRows(xlsx, rows); });
    if (floorMs < 0 || cellsMs < 0 || linesMs < 0) {
        Out() << "cannot read the benchmark workbook\n";
        return 1;
    }
    Out() << "users.xlsx: " << rowsRead << " rows x 7 columns, best of " << rounds << "\n";
    PrintBesideFloor("  every cell's text", cellsMs, floorMs);
    PrintBesideFloor("  ExcelEngine::ReadAllRows", linesMs, floorMs);

    int xlsRowsRead = 0;
    const double xlsMs = BestMs(rounds, [&] { return ReadEveryCell(xls, &xlsRowsRead); });
    if (xlsMs < 0) {
        Out() << "cannot read the .xls workbook\n";
        return 1;
    }
    Out() << "rows.xls: " << xlsRowsRead << " rows x 5 columns, " << qRound64(xlsRowsRead / (xlsMs / 1000))
          << " rows/s (best of " << rounds << ")\n";
    return 0;
}
