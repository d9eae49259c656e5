#pragma once

#include "tessaran/shell/ProtocolRow.h"

#include <QList>
#include <QString>
#include <QThread>

namespace tessaran {

// Reads the protocol workbooks of "ProtocalData/" in the working directory, worksheets 1
// and 2 of each. The lists and the results are read by the GUI thread after finished().
class ProtocolThread : public QThread
{
public:
    // A workbook that could not be loaded: its file name, and the reader's message
    // (empty when the file does not exist).
    struct Failure
    {
        QString fileName;
        QString reason;
    };

    explicit ProtocolThread(QObject *parent = nullptr);
    ~ProtocolThread() override;

    QList<ProtocolRow> pcTcpIpRows1;
    QList<ProtocolRow> pcTcpIpRows2;
    QList<ProtocolRow> h323Rows1;
    QList<ProtocolRow> h323Rows2;
    QList<ProtocolRow> sipRows1;
    QList<ProtocolRow> sipRows2;
    QList<ProtocolRow> phoneRows1;
    QList<ProtocolRow> phoneRows2;
    // True when every workbook was found and both of its worksheets were read.
    bool loaded = true;
    QList<Failure> failures;

protected:
    void run() override;

private:
    void LoadWorkbook(const QString &fileName, QList<ProtocolRow> *first, QList<ProtocolRow> *second);
};

} // namespace tessaran
