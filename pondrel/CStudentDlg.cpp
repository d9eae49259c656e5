/*
 * Runs one exam paper from reading the settings to storing the score. The constructor reads the
 * limits and then builds the pages, either from the kept paper or from a new draw; m_pPages and
 * the stack hold them at matching indexes. Answer changes and the one-second timer lead to
 * KeepPaper, while the submit button and the end of the count-down lead to ScoreAndStore. m_timeUp
 * and m_submitted end the keeping of the paper in progress, and a signal goes out only after the
 * score was stored.
 */
#include "pondrel/CStudentDlg.h"

#include "common/widgets/MessageBoxSeam.h"
#include "pondrel/BasePageDialog.h"
#include "pondrel/DatabaseOperation.h"
#include "pondrel/PendingPaper.h"
#include "pondrel/PondrelLog.h"
#include "pondrel/QuestionStore.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace pondrel {

namespace {

// Returns the fallback for a missing, non-numeric or out-of-range value instead of clamping it.
// With a maximum of 200 and a fallback of 100, a stored 250 gives 100, not 200, and so does 0.
int SettingInRange(const QSettings &settings, const QString &key, int maximum, int fallback)
{
    bool ok = false;
    const int value = settings.value(key).toInt(&ok);
    return ok && value >= 1 && value <= maximum ? value : fallback;
}

} // namespace

CStudentDlg::CStudentDlg(QWidget *parent)
    : CUserBaseDlg(parent)
{
    // Must run before InitUi, which takes the number of questions to draw and the starting time
    // from these members.
    ReadExamConfig();
    InitUi();
}

void CStudentDlg::ReadExamConfig()
{
    const QSettings settings(QStringLiteral("Dunmere/Varto/SetExamNum.ini"), QSettings::IniFormat);
    m_questionCount = SettingInRange(settings, QStringLiteral("ExamNum/EM"), MaxPages, DefaultQuestionCount);
    m_remainingSeconds = SettingInRange(settings, QStringLiteral("ExamNum/TM"), MaxSeconds, DefaultSeconds);
}

void CStudentDlg::InitUi()
{
    setStyleSheet(QStringLiteral("background:url(./ExamRes/exambackground_20.png);color:white"));
    m_pStack = new QStackedWidget(this);
    m_pStack->setObjectName(QStringLiteral("topLevel"));
    m_pStack->setStyleSheet(QStringLiteral("background:url(./ExamRes/exambackground_21.png);color:black"));
    m_pStack->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pPageLabel = new QLabel(tr("-第1题-"), this);

    QList<QuestionRecord> questions;
    // Resuming also replaces m_remainingSeconds, so it has to come before the remaining-time label
    // is created.
    if (!ResumeKeptPaper(questions))
        questions = DrawQuestions();
    m_questionCount = questions.size();
    for (int i = 0; i < questions.size(); ++i) {
        // The page has no parent yet; addWidget hands it to the stack, which then owns it. Both
        // sources of questions are limited to MaxPages, the size of m_pPages.
        m_pPages[i] = new BasePageDialog(i, questions.at(i));
        m_pStack->addWidget(m_pPages[i]);
        connect(m_pPages[i], &BasePageDialog::AnswerChanged, this, &CStudentDlg::KeepPaper);
    }

    m_pClockLabel = new QLabel(ClockText(), this);
    m_pRemainLabel = new QLabel(tr("剩余时间：%1分 %2秒")
                                    .arg(m_remainingSeconds / 60)
                                    .arg(m_remainingSeconds % 60, 2, 10, QLatin1Char('0')),
                                this);
    m_pRemainLabel->setObjectName(QStringLiteral("remainLabel"));
    for (QLabel *label : {m_pClockLabel, m_pRemainLabel, m_pPageLabel}) {
        label->setFont(ViewFont(11));
        label->setStyleSheet(QStringLiteral("background:transparent;"));
    }

    m_pTimer = new QTimer(this);
    m_pTimer->setInterval(1000);
    connect(m_pTimer, &QTimer::timeout, this, &CStudentDlg::UpdateTime);
    m_pTimer->start();
    if (m_pStack->count() > 0) {
        m_pPages[0]->BuildContent();
        m_pStack->setCurrentIndex(0);
    }

    m_pPrevButton = new QPushButton(tr("上一题"), this);
    m_pNextButton = new QPushButton(tr("下一题"), this);
    m_pSubmitButton = new QPushButton(tr("交卷"), this);
    for (QPushButton *button : {m_pPrevButton, m_pNextButton, m_pSubmitButton}) {
        button->setFixedSize(120, 40);
        button->setStyleSheet(QStringLiteral("QPushButton{border:3px solid lightgray;border-radius:5px}"));
    }
    connect(m_pPrevButton, &QPushButton::clicked, this, &CStudentDlg::PrevPage);
    connect(m_pNextButton, &QPushButton::clicked, this, &CStudentDlg::NextPage);
    connect(m_pSubmitButton, &QPushButton::clicked, this, &CStudentDlg::SaveScoreToDb);
    // True on the last page only: of 100 questions, index 99 gives 100 == 99 + 1. An empty paper
    // has index -1, so 0 == -1 + 1 holds and it can still be submitted.
    m_pSubmitButton->setVisible(m_questionCount == m_pStack->currentIndex() + 1);

    auto *top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(m_pClockLabel);
    top->addStretch();
    top->addWidget(m_pRemainLabel);
    top->addStretch();
    top->addWidget(m_pPageLabel);
    top->addStretch();
    m_pClockLabel->setFixedHeight(50);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_pPrevButton);
    bottom->addWidget(m_pNextButton);
    bottom->addWidget(m_pSubmitButton);
    auto *column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addWidget(m_pStack);
    column->addLayout(bottom);
    for (QLayout *layout : {static_cast<QLayout *>(top), static_cast<QLayout *>(bottom), static_cast<QLayout *>(column)})
        layout->setSizeConstraint(QLayout::SetMaximumSize);
    KeepPaper();
}

// Rebuilds the paper in its kept order by looking up each id in the bank and putting the chosen
// answer into a copy of the record. m_remainingSeconds changes only on success, so after a false
// the configured time still applies.
bool CStudentDlg::ResumeKeptPaper(QList<QuestionRecord> &questions)
{
    PaperInProgress kept;
    if (!PendingPaper::ReadInProgress(DatabaseOperation::GetInstance()->CurrentUserId(), kept)
        || kept.idAndChosen.size() > MaxPages)
        return false;
    QHash<QString, QuestionRecord> bank;
    for (const QuestionRecord &record : QuestionStore::GetInstance()->Records())
        bank.insert(record.id, record);
    for (const auto &page : qAsConst(kept.idAndChosen)) {
        // One unknown id is enough to drop the whole paper, even if the other 99 are found; the
        // list filled so far is emptied.
        if (!bank.contains(page.first)) {
            qCWarning(lcPondrel) << "kept paper names a question the bank no longer has; a new paper is drawn";
            questions.clear();
            return false;
        }
        QuestionRecord record = bank.value(page.first);
        record.result = page.second;
        questions.append(record);
    }
    m_remainingSeconds = qMin(kept.remainingSeconds, MaxSeconds);
    return true;
}

QList<QuestionRecord> CStudentDlg::DrawQuestions()
{
    const QuestionStore *store = QuestionStore::GetInstance();
    QList<int> picks;
    // Asks for no more questions than the store has: with 100 configured and 60 stored, 60 are
    // requested.
    QuestionStore::PickRandomQuestions(store->Size(), qMin(m_questionCount, store->Size()), picks);
    QList<QuestionRecord> questions;
    for (int pick : qAsConst(picks))
        questions.append(store->At(pick));
    return questions;
}

void CStudentDlg::KeepPaper()
{
    // The timer still runs after a submission from the button, so without this check a later tick
    // would write the paper again after ScoreAndStore removed it.
    if (m_timeUp || m_submitted)
        return;
    PaperInProgress paper;
    paper.remainingSeconds = m_remainingSeconds;
    for (int i = 0; i < m_pStack->count(); ++i)
        paper.idAndChosen.append({m_pPages[i]->Id(), m_pPages[i]->ChosenAnswer()});
    PendingPaper::WriteInProgress(DatabaseOperation::GetInstance()->CurrentUserId(), paper);
}

// The index is not checked here, so callers must pass 0 to count - 1. BuildContent is called on
// every visit, not just the first, and the label counts from 1: index 4 of 100 reads 5/100.
void CStudentDlg::ShowPage(int index)
{
    m_pPages[index]->BuildContent();
    m_pStack->setCurrentIndex(index);
    m_pPageLabel->setText(tr("-第%1/%2题-").arg(index + 1).arg(m_pStack->count()));
}

void CStudentDlg::PrevPage()
{
    const int i = m_pStack->currentIndex();
    if (i > 0 && i <= m_pStack->count())
        ShowPage(i - 1);
    m_pSubmitButton->setVisible(m_questionCount == m_pStack->currentIndex() + 1);
}

void CStudentDlg::NextPage()
{
    const int i = m_pStack->currentIndex();
    if (i >= 0 && i < m_pStack->count() - 1)
        ShowPage(i + 1);
    m_pSubmitButton->setVisible(m_questionCount == m_pStack->currentIndex() + 1);
}

void CStudentDlg::UpdateTime()
{
    m_pClockLabel->setText(ClockText());
    m_pRemainLabel->setText(RemainingText());
    --m_remainingSeconds;
    // From 2700 seconds the paper is kept at 2695, 2690 and so on; zero is left out because
    // ScoreAndStore takes over there.
    if (m_remainingSeconds > 0 && m_remainingSeconds % KeepEverySeconds == 0)
        KeepPaper();
    if (m_remainingSeconds > 0 || m_timeUp)
        return;
    // Time is up: the paper is submitted as it stands and can no longer be changed.
    m_timeUp = true;
    m_pTimer->stop();
    // Only the stack is disabled. The buttons lie outside it, so after a failed store the student
    // can still go to the last page and submit again.
    m_pStack->setEnabled(false);
    if (ScoreAndStore())
        emit sendTimeUpSignal();
}

PaperResult CStudentDlg::ScorePaper() const
{
    int right = 0;
    QList<QPair<QString, QString>> items;
    for (int i = 0; i < m_pStack->count(); ++i) {
        const BasePageDialog *page = m_pPages[i];
        if (ExamScoring::IsCorrect(page->ChosenAnswer(), page->CorrectAnswer()))
            ++right;
        items.append({page->Id(), page->ChosenAnswer()});
    }
    PaperResult result;
    result.scoreText = ExamScoring::ScoreText(right, m_pStack->count());
    result.timeText = ExamScoring::RecordTimeText(QDateTime::currentDateTime());
    result.answerText = ExamScoring::AnswerText(items);
    return result;
}

// The result is written to the pending paper before the first database attempt and removed only
// after a successful one, so cancelling, or a program end in between, leaves it in place. The
// record time is taken once, so a store after several retries carries the time of scoring.
bool CStudentDlg::ScoreAndStore()
{
    m_lastResult = ScorePaper();
    DatabaseOperation *db = DatabaseOperation::GetInstance();
    const QString userId = db->CurrentUserId();
    PendingPaper::Write(userId, m_lastResult);
    while (!db->SaveScore(m_lastResult.scoreText, m_lastResult.timeText, m_lastResult.answerText)) {
        const QMessageBox::StandardButton answer = MessageBoxSeam::Warning(
            this, tr("提示"), tr("成绩保存失败，答卷已保留。是否重试？"),
            QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry,
            {{QMessageBox::Retry, tr("重试")}, {QMessageBox::Cancel, tr("取消")}});
        if (answer != QMessageBox::Retry)
            return false;
    }
    m_submitted = true;
    PendingPaper::Remove(userId);
    return true;
}

void CStudentDlg::SaveScoreToDb()
{
    if (ScoreAndStore())
        emit sendQuitSignal();
}

PaperResult CStudentDlg::LastResult() const
{
    return m_lastResult;
}

int CStudentDlg::QuestionCount() const
{
    return m_questionCount;
}

int CStudentDlg::RemainingSeconds() const
{
    return m_remainingSeconds;
}

int CStudentDlg::PageCount() const
{
    return m_pStack->count();
}

BasePageDialog *CStudentDlg::Page(int index) const
{
    return index >= 0 && index < m_pStack->count() ? m_pPages[index] : nullptr;
}

int CStudentDlg::CurrentIndex() const
{
    return m_pStack->currentIndex();
}

bool CStudentDlg::SubmitVisible() const
{
    // isVisible() would be false as long as the dialog itself is not shown; isHidden() reflects
    // the button's own setting.
    return !m_pSubmitButton->isHidden();
}

bool CStudentDlg::TimeIsUp() const
{
    return m_timeUp;
}

QString CStudentDlg::RemainingLabelText() const
{
    return m_pRemainLabel->text();
}

QString CStudentDlg::ClockText()
{
    return tr("当前时间：") + QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
}

QString CStudentDlg::RemainingText() const
{
    return tr("剩余时间：%1分 %2秒").arg(m_remainingSeconds / 60).arg(m_remainingSeconds % 60);
}

} // namespace pondrel
