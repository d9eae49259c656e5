#pragma once

#include "tessaran/model/AlarmRecord.h"

#include <QList>
#include <QWidget>
class QTableWidgetItem;

namespace tessaran {

class AlarmStore;
class DataBaseOperation;

namespace Ui {
class WarningInformationWidget;
}

// The window of the program-wide alarm list (AlarmStore). The list may be changed from any
// thread; the window is touched on the GUI thread only.
class WarningInformationWidget : public QWidget
{
    Q_OBJECT

public:
    enum AlarmCode {
        LevelHint = 10001,
        LevelOrdinary = 10002,
        LevelImportant = 10003,
        LevelSerious = 10004
    };

    static WarningInformationWidget *GetInstance();
    ~WarningInformationWidget() override;

    // Appends an alarm unless one with the same text is listed. Any thread.
    void AddWarning(int level, int deviceAId, int deviceBId, const QString &deviceAName,
                    const QString &deviceBName, const QString &text);
    void ClearWarnings();
    int WarningCount() const;
    // Copy of the list as it stands.
    QList<AlarmRecord> Warnings() const;
    // Rebuilds the table from the list. GUI thread.
    void UpdateTable();
    void SetWarningList(const QList<AlarmRecord> &warnings);

signals:
    void UpdateWarning();

protected:
    bool event(QEvent *e) override;

private slots:
    void on_warningTableWidget_itemClicked(QTableWidgetItem *item);
    void on_updatePushButton_clicked();

private:
    explicit WarningInformationWidget(QWidget *parent = nullptr);
    Q_DISABLE_COPY(WarningInformationWidget)

    void SetupTable();
    void RefreshView();
    QString LevelName(int level) const;

    Ui::WarningInformationWidget *m_pUi;
    DataBaseOperation *m_pDataBase;
    AlarmStore *m_pAlarms;
};

} // namespace tessaran
