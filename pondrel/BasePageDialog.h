#pragma once

#include "pondrel/QuestionRecord.h"

#include <QDialog>

class QCheckBox;

namespace pondrel {

// One page of the paper: a question and up to four exclusive options A to D.
class BasePageDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int OptionSlots = 4;

    BasePageDialog(int pageIndex, const QuestionRecord &record, QWidget *parent = nullptr);

    QString Id() const;
    QString ChosenAnswer() const;
    QString CorrectAnswer() const;
    int PageIndex() const;
    // The box of option slot 0 to 3, or null where the question has no such option.
    QCheckBox *OptionBox(int slot) const;

signals:
    // The student chose an option.
    void AnswerChanged();

public slots:
    // Takes the letter of the checked box as the chosen answer.
    void GetAnswer();

private:
    QString m_id;
    QString m_title;
    QString m_content;
    QString m_chosen;
    QString m_answer;
    QCheckBox *m_pOptions[OptionSlots] = {nullptr, nullptr, nullptr, nullptr};
    int m_pageIndex = 0;
};

} // namespace pondrel
