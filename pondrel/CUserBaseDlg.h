#pragma once

#include <QDialog>
#include <QFont>
#include <QStringList>

class QTableWidget;

namespace pondrel {

// The common base of the student paper and the teacher view.
class CUserBaseDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CUserBaseDlg(QWidget *parent = nullptr);

    // Headers and the shared look of a read-only table that selects whole rows.
    static void InitTableStyle(const QStringList &headers, QTableWidget *table);
    // "黑体" of that point size at normal weight, the font of the views' labels and buttons.
    static QFont ViewFont(int pointSize);

public slots:
    void PrevPage();
    void NextPage();
};

} // namespace pondrel
