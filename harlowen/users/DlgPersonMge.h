#pragma once

#include "harlowen/users/UserInfo.h"

#include <QDialog>
#include <QString>

class QPushButton;
class QVBoxLayout;

namespace harlowen {

// A student's personal centre: clears the student's own experiment data (database rows and
// the student's own local files) or the own local files only. After a confirmed clearing it
// asks Brannock and Tessaran to close.
class DlgPersonMge : public QDialog
{
    Q_OBJECT

public:
    DlgPersonMge(const QString &styleText, const UserInfo_t &user, QWidget *parent = nullptr);
    ~DlgPersonMge() override;

signals:
    void CloseSoftwareSignal();

private slots:
    void on_clrDataBtn_clicked();
    void on_okBtn_clicked();
    void on_clrDataBtn_2_clicked();

private:
    struct Form
    {
        QVBoxLayout *verticalLayout = nullptr;
        QPushButton *clrDataBtn = nullptr;
        QPushButton *clrDataBtn_2 = nullptr;
        QPushButton *okBtn = nullptr;
    };

    void SetupForm();
    // Both questions answered with Yes.
    bool Confirmed(const QString &title, const QString &first, const QString &second);
    void Report(bool done);

    UserInfo_t m_user;
    QString m_styleText;
    Form *m_pForm;
};

} // namespace harlowen
