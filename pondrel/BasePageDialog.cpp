/*
 * Shows one question with its options as checkboxes and keeps the chosen letter. The constructor
 * only copies the record; BuildContent creates the widgets later, called directly or through
 * OptionBox. A click on a box runs GetAnswer, which updates m_chosen and emits AnswerChanged. The
 * answer getters read plain members and so work on a page whose widgets were never built.
 */
#include "pondrel/BasePageDialog.h"

#include "pondrel/CUserBaseDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

namespace pondrel {

BasePageDialog::BasePageDialog(int pageIndex, const QuestionRecord &record, QWidget *parent)
    : QDialog(parent)
    , m_id(record.id)
    , m_title(record.title)
    , m_content(record.content)
    , m_chosen(record.result)
    , m_answer(record.answer)
    , m_pageIndex(pageIndex)
{
}

void BasePageDialog::BuildContent()
{
    if (m_built)
        return;
    m_built = true;
    // The number is filled in before the title is appended, so a "%1" inside the title stays as it
    // is. Page index 0 shows as 1.
    auto *question = new QLabel(tr("%1：").arg(m_pageIndex + 1) + m_title, this);
    question->setStyleSheet(QStringLiteral("background:transparent;"));
    question->setFont(CUserBaseDlg::ViewFont(12));
    // Plain text keeps a title with characters such as "<" from being rendered as HTML.
    question->setTextFormat(Qt::PlainText);
    question->setWordWrap(true);
    question->setAlignment(Qt::AlignTop);

    auto *column = new QVBoxLayout;
    column->addStretch();
    column->addWidget(question);

    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    // Only the first four options have a slot; further ones are not shown.
    const QStringList options = m_content.split(QLatin1Char(';'), Qt::KeepEmptyParts);
    // Empty parts keep their slot: "x;;z" gives A, a blank B and C, so the letters still match the
    // positions in the content.
    for (int slot = 0; slot < options.size() && slot < OptionSlots; ++slot) {
        auto *box = new QCheckBox(options.at(slot) + QString(19, QLatin1Char(' ')), this);
        box->setObjectName(QStringLiteral("option%1").arg(QChar('A' + slot)));
        box->setFont(CUserBaseDlg::ViewFont(11));
        box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        box->setStyleSheet(QStringLiteral("background:transparent;"));
        connect(box, &QCheckBox::clicked, this, &BasePageDialog::GetAnswer);
        group->addButton(box, slot + 1);
        // Restores an earlier choice: "B" checks slot 1. setChecked does not emit clicked, so
        // building the page does not report a new answer.
        box->setChecked(m_chosen == QChar('A' + slot));
        m_pOptions[slot] = box;
        auto *row = new QHBoxLayout;
        row->addSpacing(50);
        row->addWidget(box);
        column->addStretch();
        column->addLayout(row);
    }
    column->addStretch();

    // The layout given the dialog as parent takes ownership of the nested ones, which were created
    // without a parent.
    auto *outer = new QHBoxLayout(this);
    outer->addSpacing(100);
    outer->addLayout(column);
    outer->addSpacing(100);
}

QString BasePageDialog::Id() const
{
    return m_id;
}

QString BasePageDialog::ChosenAnswer() const
{
    return m_chosen;
}

QString BasePageDialog::CorrectAnswer() const
{
    return m_answer;
}

int BasePageDialog::PageIndex() const
{
    return m_pageIndex;
}

QCheckBox *BasePageDialog::OptionBox(int slot)
{
    BuildContent();
    return slot >= 0 && slot < OptionSlots ? m_pOptions[slot] : nullptr;
}

void BasePageDialog::GetAnswer()
{
    static const QString letters = QStringLiteral("ABCD");
    for (int slot = 0; slot < OptionSlots; ++slot) {
        // The exclusive group allows at most one checked box, and null slots are options the
        // question lacks or widgets not built yet. With nothing checked m_chosen keeps its value,
        // yet the signal is still emitted.
        if (m_pOptions[slot] && m_pOptions[slot]->isChecked())
            m_chosen = letters.at(slot);
    }
    emit AnswerChanged();
}

void BasePageDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // QDialog would reject and close the page on Escape; accepting the event also keeps it
        // from reaching the parent widget.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace pondrel
