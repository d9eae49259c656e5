// Reads a 10,000-row .xlsx (written by the workbook writer) and a 10,000-row .xls (written by
// python3-xlwt) with the workbook reader and prints the rows per second of each.
//
//   bench_workbook [rows] [rounds]

#include "common/platform/WorkbookReader.h"
#include "common/platform/WorkbookWriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

QTextStream &Out()
{
    static QTextStream out(stdout);
    return out;
}

bool WriteXlsx(const QString &path, int rows)
{
    WorkbookWriter writer(path, "rows");
    for (int r = 0; r < rows; ++r) {
        writer.WriteRow(r + 1, { r + 1, QString("用户%1").arg(r), QString("2026%1").arg(r, 7, 10, QChar('0')),
                                 r * 0.25, QString("学生") });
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

// Best of several rounds: open, read the sheet and take every cell's text.
double RowsPerSecond(const QString &path, int rounds, int *rowsRead)
{
    qint64 best = -1;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        WorkbookReader reader;
        if (!reader.Open(path) || !reader.SelectSheet(0)) {
            Out() << reader.ErrorText() << "\n";
            return 0;
        }
        qint64 characters = 0;
        for (int r = reader.FirstRow(); r < reader.FirstRow() + reader.RowCount(); ++r) {
            for (int c = reader.FirstColumn(); c < reader.FirstColumn() + reader.ColumnCount(); ++c)
                characters += reader.CellText(r, c).size();
        }
        const qint64 elapsed = timer.nsecsElapsed();
        best = best < 0 ? elapsed : std::min(best, elapsed);
        *rowsRead = reader.RowCount();
        if (characters == 0)
            return 0;
    }
    return *rowsRead / (best / 1e9);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QString(argv[1]).toInt() : 10000;
    const int rounds = argc > 2 ? QString(argv[2]).toInt() : 5;
    QTemporaryDir dir;
    if (!dir.isValid() || !WriteXlsx(dir.filePath("rows.xlsx"), rows) || !WriteXls(dir.path(), rows)) {
        Out() << "cannot write the benchmark workbooks\n";
        return 1;
    }
    for (const QString &name : { QString("rows.xlsx"), QString("rows.xls") }) {
        int rowsRead = 0;
        const double rate = RowsPerSecond(dir.filePath(name), rounds, &rowsRead);
        Out() << name << ": " << rowsRead << " rows x 5 columns, " << qRound64(rate)
              << " rows/s (best of " << rounds << ")\n";
    }
    return 0;
}
