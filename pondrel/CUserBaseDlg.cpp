/*
 * Supplies what the student and teacher dialogs share: table styling, a label font, empty paging
 * slots and key handling that swallows Escape. It keeps no state of its own.
 */
#include "pondrel/CUserBaseDlg.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableWidget>

namespace pondrel {

CUserBaseDlg::CUserBaseDlg(QWidget *parent)
    : QDialog(parent)
{
}

void CUserBaseDlg::InitTableStyle(const QStringList &headers, QTableWidget *table)
{
    table->setColumnCount(headers.size());
    // Labels go only to columns that exist, so the column count is set first.
    table->setHorizontalHeaderLabels(headers);
    QHeaderView *header = table->horizontalHeader();
    header->setStretchLastSection(true);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setFixedHeight(35);
    header->setStyleSheet(QStringLiteral(
        "QHeaderView::section{background:lightgray;border:1px solid #E0DDDC;border-bottom:1px solid #E0DDDC;"
        "padding-left:0px;}"));
    table->setFrameShape(QFrame::StyledPanel);
    table->setShowGrid(true);
    table->verticalHeader()->setVisible(false);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setStyleSheet(QStringLiteral("selection-background-color:lightblue;"));
    const QString handle = QStringLiteral(
        "QScrollBar::handle{background:lightgray; border:2px solid transparent; border-radius:5px;}"
        "QScrollBar::handle:hover{background:gray;}QScrollBar::sub-line{background:transparent;}"
        "QScrollBar::add-line{background:transparent;}");
    table->horizontalScrollBar()->setStyleSheet(QStringLiteral("QScrollBar{background:transparent; height:10px;}") + handle);
    table->verticalScrollBar()->setStyleSheet(QStringLiteral("QScrollBar{background:transparent; width: 10px;}") + handle);
    // A right click then emits customContextMenuRequested instead of opening a built-in menu.
    table->setContextMenuPolicy(Qt::CustomContextMenu);
}

QFont CUserBaseDlg::ViewFont(int pointSize)
{
    QFont font(QStringLiteral("黑体"), pointSize);
    font.setWeight(QFont::Normal);
    return font;
}

// Not virtual: CStudentDlg and CTeacherDlg hide the two paging slots with their own, so a call
// through a CUserBaseDlg pointer ends in the empty body.
void CUserBaseDlg::PrevPage()
{
}

void CUserBaseDlg::NextPage()
{
}

void CUserBaseDlg::keyPressEvent(QKeyEvent *event)
{
    // QDialog would reject the dialog on Escape and so close it; returning before the base handler
    // keeps it open.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace pondrel
