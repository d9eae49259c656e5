#pragma once

#include <QDialog>

#include <memory>

namespace tessaran {

namespace Ui {
class HelpDialog;
}

// The help box: the system's title with OK and Cancel.
class HelpDialog : public QDialog
{
    Q_OBJECT

public:
    explicit HelpDialog(QWidget *parent = nullptr);
    ~HelpDialog() override;

protected:
    bool event(QEvent *event) override;

private:
    std::unique_ptr<Ui::HelpDialog> m_pUi;
};

} // namespace tessaran
