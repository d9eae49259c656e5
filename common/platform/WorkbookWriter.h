#pragma once

// Workbook engine, writing side (header common/platform/WorkbookWriter.h, class WorkbookWriter).
//
//   WorkbookWriter writer(path);                       // one worksheet, .xlsx content
//   writer.WriteRow(1, {"序号", "用户名"});
//   writer.WriteRow(2, {1, "张三"});
//   if (!writer.Close()) show(writer.ErrorText());      // nothing replaced on failure
//
// Writes Office Open XML with libxlsxwriter into a temporary file beside the target and
// renames it over the target only when libxlsxwriter reports success, so a failed or
// interrupted write leaves the previous file as it was. Rows and columns count from 1.
// Numbers (int, double, ...) become numeric cells, bool boolean cells, everything else
// text; empty values leave the cell empty.

#include <QCoreApplication>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

class QTemporaryFile;
struct lxw_workbook;
struct lxw_worksheet;

class WorkbookWriter
{
    Q_DECLARE_TR_FUNCTIONS(WorkbookWriter)

public:
    explicit WorkbookWriter(const QString &path, const QString &sheetName = QString());
    // Without Close() the target stays untouched.
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter &) = delete;
    WorkbookWriter &operator=(const WorkbookWriter &) = delete;

    bool WriteCell(int row, int column, const QVariant &value);
    // Writes values into row, from column 1 on.
    bool WriteRow(int row, const QVariantList &values);
    // Finishes the file and puts it in place; false with ErrorText() when any write or
    // the file itself failed.
    bool Close();

    QString ErrorText() const;

private:
    bool Fail(const QString &text);
    void Discard();

    QString m_path;
    std::unique_ptr<QTemporaryFile> m_temporary;
    lxw_workbook *m_workbook = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    QString m_error;
};
