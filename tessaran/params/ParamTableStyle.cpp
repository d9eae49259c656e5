/*
 * Gives a QTableWidget its columns, selection behaviour and style sheets in a single call on the
 * caller's table. No rows or items are created here, so filling the table stays with the caller.
 */
#include "tessaran/params/ParamTableStyle.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>

namespace tessaran {

namespace {

const QString ScrollBarStyle = QStringLiteral(
    "QScrollBar{background:transparent; height:10px;}QScrollBar::handle{background:lightgray; "
    "border:2px solid transparent; border-radius:5px;}QScrollBar::handle:hover{background:gray;}"
    "QScrollBar::sub-line{background:transparent;}QScrollBar::add-line{background:transparent;}");

} // namespace

void StyleParamTable(QTableWidget *table, const QString &title, const QStringList &headerLabels,
                     const QString &headerBackground)
{
    table->setWindowTitle(title);
    table->setColumnCount(headerLabels.size());
    table->setHorizontalHeaderLabels(headerLabels);
    table->setColumnWidth(0, 200);
    table->setColumnWidth(1, 280);
    // The last column takes the remaining width. With just two headers that is column 1, which
    // then stretches instead of staying at 280.
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->verticalHeader()->setVisible(false);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setFixedHeight(35);
    table->setStyleSheet(QStringLiteral("selection-background-color:lightblue;"));
    table->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section{background:%1;border:1px solid #E0DDDC;"
                       "border-bottom:1px solid #E0DDDC;padding-left:0px;}")
            .arg(headerBackground));
    table->horizontalScrollBar()->setStyleSheet(ScrollBarStyle);
    // A vertical bar takes its thickness from width, so a copy of the sheet gets the height rule
    // replaced. The searched text must match the constant character for character, or the vertical
    // bar keeps the height rule.
    table->verticalScrollBar()->setStyleSheet(
        QString(ScrollBarStyle).replace(QLatin1String("height:10px;"), QLatin1String("width: 10px;")));
    table->setContextMenuPolicy(Qt::CustomContextMenu);
}

} // namespace tessaran
