#include "tessaran/shell/HelpDialog.h"
#include "ui_HelpDialog.h"

#include <QEvent>

namespace tessaran {

HelpDialog::HelpDialog(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::HelpDialog>())
{
    ui->setupUi(this);
}

HelpDialog::~HelpDialog() = default;

bool HelpDialog::event(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    return QWidget::event(event);
}

} // namespace tessaran
