/*
 * Shows the help form and sets its texts again on a language change, so an open box follows the
 * switch.
 */
#include "tessaran/shell/HelpDialog.h"
#include "ui_HelpDialog.h"

#include <QEvent>

namespace tessaran {

HelpDialog::HelpDialog(QWidget *parent)
    : QDialog(parent)
    , m_pUi(std::make_unique<Ui::HelpDialog>())
{
    m_pUi->setupUi(this);
}

HelpDialog::~HelpDialog() = default;

bool HelpDialog::event(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        m_pUi->retranslateUi(this);
    return QWidget::event(event);
}

} // namespace tessaran
