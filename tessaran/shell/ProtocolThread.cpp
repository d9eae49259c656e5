#include "tessaran/shell/ProtocolThread.h"

#include "common/platform/ExcelEngine.h"

#include <QDir>
#include <QFileInfo>

namespace tessaran {

namespace {

// Appends one row per used row of the open worksheet, its columns counted from the
// first used column.
void ReadRows(const ExcelEngine &engine, QList<ProtocolRow> *rows)
{
    for (int r = 0; r < engine.GetRowCount(); ++r) {
        ProtocolRow row;
        for (int c = 0; c < engine.GetColumnCount(); ++c)
            row.SetColumn(c + 1, engine.GetCell(engine.GetStartRow() + r, engine.GetStartColumn() + c).toString());
        rows->append(row);
    }
}

} // namespace

ProtocolThread::ProtocolThread(QObject *parent)
    : QThread(parent)
{
}

ProtocolThread::~ProtocolThread()
{
    wait();
}

void ProtocolThread::run()
{
    LoadWorkbook(QStringLiteral("PcTcpIp.xls"), &pcTcpIpRows1, &pcTcpIpRows2);
    LoadWorkbook(QStringLiteral("H323.xls"), &h323Rows1, &h323Rows2);
    LoadWorkbook(QStringLiteral("Phone.xls"), &phoneRows1, &phoneRows2);
    LoadWorkbook(QStringLiteral("SIP.xls"), &sipRows1, &sipRows2);
}

void ProtocolThread::LoadWorkbook(const QString &fileName, QList<ProtocolRow> *first,
                                  QList<ProtocolRow> *second)
{
    const QString path = QDir::currentPath() + QLatin1String("/ProtocalData/") + fileName;
    // A missing workbook leaves only its own lists empty.
    if (!QFileInfo(path).isFile()) {
        failures.append({ fileName, QString() });
        return;
    }
    ExcelEngine engine(path);
    QList<ProtocolRow> *lists[] = { first, second };
    for (int sheet = 1; sheet <= 2; ++sheet) {
        if (!engine.Open(sheet, false)) {
            loaded = false;
            // An unreadable file fails both worksheets: it is named once.
            if (failures.isEmpty() || failures.last().fileName != fileName)
                failures.append({ fileName, engine.ErrorText() });
            continue;
        }
        ReadRows(engine, lists[sheet - 1]);
        engine.Close();
    }
}

} // namespace tessaran
