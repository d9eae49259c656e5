#pragma once

#include "pondrel/QuestionRecord.h"

#include <QDialog>

class QCheckBox;
class QKeyEvent;

namespace pondrel {

// One page of the paper: a question and up to four exclusive options A to D. The page builds
// its widgets when first needed, so that a paper of many pages opens at once.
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
    QCheckBox *OptionBox(int slot);
    // Builds the question label and the option boxes unless they exist.
    void BuildContent();

signals:
    // The student chose an option.
    void AnswerChanged();

public slots:
    // Takes the letter of the checked box as the chosen answer.
    void GetAnswer();

protected:
    // Escape does nothing: the page stays in the paper.
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_id;
    QString m_title;
    QString m_content;
    QString m_chosen;
    QString m_answer;
    QCheckBox *m_pOptions[OptionSlots] = {nullptr, nullptr, nullptr, nullptr};
    int m_pageIndex = 0;
    bool m_built = false;
};

} // namespace pondrel
