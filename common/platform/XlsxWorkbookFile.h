#pragma once

#include "common/platform/WorkbookFile.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

#include <string>

class QuaZip;

// An Office Open XML (.xlsx) workbook: a zip package read with QuaZip, its small parts
// parsed with QXmlStreamReader, the worksheets and the shared strings in one pass each with
// XmlByteScanner. No part larger than WorkbookLimits::MaxEntryBytes is unpacked.
class XlsxWorkbookFile : public WorkbookFile
{
    Q_DECLARE_TR_FUNCTIONS(WorkbookReader)

public:
    ~XlsxWorkbookFile() override;

    static std::unique_ptr<XlsxWorkbookFile> Open(const QString &path, QString *errorText);

    QStringList SheetNames() const override;
    bool ReadSheet(int index, WorkbookSheet *sheet, QString *errorText) override;

private:
    explicit XlsxWorkbookFile(const QString &path);

    bool Load(QString *errorText);
    bool ReadPart(const QString &name, QByteArray *data, QString *errorText) const;
    bool LoadSharedStrings(const QString &partName, QString *errorText);
    bool ParseSheet(QByteArray &data, WorkbookSheet *sheet, QString *errorText) const;
    QString CellText(const std::string &value, const std::string &type) const;
    QString FileName() const;
    QString TooLargeText(const QString &partName) const;
    QString TooManyCellsText() const;
    QString BrokenText() const;

    QString m_path;
    std::unique_ptr<QuaZip> m_zip;
    QStringList m_sheetNames;
    QStringList m_sheetParts;
    QVector<QString> m_sharedStrings;
};
