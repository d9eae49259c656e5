#pragma once

#include "pondrel/CUserBaseDlg.h"
#include "pondrel/ExamScoring.h"
#include "pondrel/QuestionRecord.h"

#include <QList>
class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;

namespace pondrel {

class BasePageDialog;

// The student's paper: questions drawn from the bank, one page each, a clock and a
// count-down; submitting scores the paper and stores it for the current user. The paper in
// progress is kept in the user's file after every answer and every few seconds; a paper kept
// by an earlier run that ended without submitting is continued with the time it had left.
class CStudentDlg : public CUserBaseDlg
{
    Q_OBJECT

public:
    static constexpr int MaxPages = 200;
    static constexpr int DefaultQuestionCount = 100;
    static constexpr int DefaultSeconds = 2700;
    static constexpr int MaxSeconds = 86400;
    static constexpr int KeepEverySeconds = 5;

    explicit CStudentDlg(QWidget *parent = nullptr);

    // Scores the current answers, keeps them in the user's file and stores them; when the
    // store fails the student may retry. False when the paper is still not stored.
    bool ScoreAndStore();
    PaperResult LastResult() const;

    int QuestionCount() const;
    int RemainingSeconds() const;
    int PageCount() const;
    BasePageDialog *Page(int index) const;
    int CurrentIndex() const;
    bool SubmitVisible() const;
    bool TimeIsUp() const;
    QString RemainingLabelText() const;

signals:
    void sendQuitSignal();
    // The time ran out and the paper was stored.
    void sendTimeUpSignal();

public slots:
    void PrevPage();
    void NextPage();
    void UpdateTime();
    void SaveScoreToDb();

private:
    void ReadExamConfig();
    void InitUi();
    // The questions of the paper kept for the user; false when there is none or one of its
    // questions is no longer in the bank.
    bool ResumeKeptPaper(QList<QuestionRecord> &questions);
    QList<QuestionRecord> DrawQuestions();
    void KeepPaper();
    void ShowPage(int index);
    PaperResult ScorePaper() const;
    QString RemainingText() const;
    static QString ClockText();

    QStackedWidget *m_pStack = nullptr;
    BasePageDialog *m_pPages[MaxPages] = {};
    int m_questionCount = DefaultQuestionCount;
    QLabel *m_pClockLabel = nullptr;
    QLabel *m_pRemainLabel = nullptr;
    QLabel *m_pPageLabel = nullptr;
    int m_remainingSeconds = DefaultSeconds;
    QPushButton *m_pPrevButton = nullptr;
    QPushButton *m_pNextButton = nullptr;
    QPushButton *m_pSubmitButton = nullptr;
    QTimer *m_pTimer = nullptr;
    bool m_timeUp = false;
    bool m_submitted = false;
    PaperResult m_lastResult;
};

} // namespace pondrel
