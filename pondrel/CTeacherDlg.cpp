/*
 * Shows the question bank, the score list and one user's answers as tables on the pages of a
 * stack. Students are first loaded into three parallel lists and then written into the score
 * table; a double-click on one of its rows looks up that user's answers and opens the answer page.
 * The refresh button switches between the class and all users and repeats the load. Reloading the
 * bank goes from the file through the database to the shared QuestionStore and last to the table,
 * stopping at the first failure.
 */
#include "pondrel/CTeacherDlg.h"

#include "common/widgets/MessageBoxSeam.h"
#include "pondrel/DatabaseOperation.h"
#include "pondrel/ExamScoring.h"
#include "pondrel/PondrelLog.h"
#include "pondrel/QuestionBankFile.h"
#include "pondrel/QuestionStore.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pondrel {

namespace {

// Has to match the pages added to the stack in InitUi and the titles in PageTitle, which share the
// same order.
constexpr int PageCount = 3;

// The table takes ownership of the items. Its row and column counts must already cover the cells,
// since setItem stores nothing outside them.
void SetRow(QTableWidget *table, int row, const QStringList &cells)
{
    for (int column = 0; column < cells.size(); ++column)
        table->setItem(row, column, new QTableWidgetItem(cells.at(column)));
}

} // namespace

CTeacherDlg::CTeacherDlg(QWidget *parent)
    : CUserBaseDlg(parent)
{
    InitUi();
}

QString CTeacherDlg::PageTitle(int index)
{
    return QStringList{tr("题库"), tr("成绩统计"), tr("答题情况")}.value(index);
}

void CTeacherDlg::InitUi()
{
    m_pStack = new QStackedWidget(this);
    m_pQuestionTable = new QTableWidget(this);
    m_pScoreTable = new QTableWidget(this);
    m_pAnswerTable = new QTableWidget(this);
    m_pQuestionTable->setObjectName(QStringLiteral("questionTable"));
    m_pScoreTable->setObjectName(QStringLiteral("scoreTable"));
    m_pAnswerTable->setObjectName(QStringLiteral("answerTable"));
    InitTableStyle({tr("题号"), tr("题目"), tr("选项"), tr("答案")},
                   m_pQuestionTable);
    InitTableStyle({tr("序号"), tr("学号"), tr("姓名"), tr("成绩")},
                   m_pScoreTable);
    InitTableStyle({tr("学号"), tr("题号"), tr("题目"), tr("正确答案"), tr("学生答案")},
                   m_pAnswerTable);
    m_pQuestionTable->setColumnWidth(0, 40);
    m_pQuestionTable->setColumnWidth(1, 400);
    m_pQuestionTable->setColumnWidth(2, 400);
    // Long option lists wrap onto more lines instead of being cut off.
    m_pQuestionTable->setWordWrap(true);
    m_pQuestionTable->setTextElideMode(Qt::ElideNone);
    // InitTableStyle hides the vertical header, but the header still sets the row heights, so this
    // gives wrapped text the height it needs.
    m_pQuestionTable->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_pAnswerTable->setColumnWidth(2, 600);
    m_pScoreTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    // The lists must be loaded before FillScoreTable reads them. The question table is filled from
    // QuestionStore, which has to be loaded by then.
    LoadStudentList();
    FillExamTable();
    FillScoreTable();
    m_pStack->addWidget(m_pQuestionTable);
    m_pStack->addWidget(m_pScoreTable);
    m_pStack->addWidget(m_pAnswerTable);
    m_pStack->setCurrentIndex(0);

    m_pReloadButton = new QPushButton(tr("重新加载题库"), this);
    m_pRefreshButton = new QPushButton(tr("刷新(全部/班级)"), this);
    auto *quitButton = new QPushButton(tr("退出"), this);
    m_pPrevButton = new QPushButton(tr("上一页"), this);
    m_pNextButton = new QPushButton(tr("下一页"), this);
    connect(m_pReloadButton, &QPushButton::clicked, this, &CTeacherDlg::ReloadExamLib);
    connect(m_pRefreshButton, &QPushButton::clicked, this, &CTeacherDlg::UpdateScoreCheckPage);
    connect(quitButton, &QPushButton::clicked, this, &CTeacherDlg::SysQuitExtr);
    connect(m_pPrevButton, &QPushButton::clicked, this, &CTeacherDlg::PrevPage);
    connect(m_pNextButton, &QPushButton::clicked, this, &CTeacherDlg::NextPage);
    connect(m_pScoreTable, &QTableWidget::cellDoubleClicked, this, &CTeacherDlg::GetStudentChoose);

    m_pPageLabel = new QLabel(PageTitle(0), this);
    m_pPageLabel->setFont(ViewFont(11));

    auto *titleRow = new QHBoxLayout;
    titleRow->addStretch();
    titleRow->addWidget(m_pPageLabel);
    titleRow->addStretch();
    auto *buttonRow = new QHBoxLayout;
    for (QPushButton *button : {m_pPrevButton, m_pNextButton, m_pReloadButton, m_pRefreshButton, quitButton}) {
        button->setFixedHeight(40);
        buttonRow->addWidget(button);
    }
    auto *column = new QVBoxLayout(this);
    column->addSpacing(20);
    column->addLayout(titleRow);
    column->addSpacing(20);
    column->addWidget(m_pStack);
    column->addLayout(buttonRow);
}

void CTeacherDlg::LoadStudentList()
{
    // The database calls append to the lists. Without clearing, CollectUsers would also fetch
    // scores again for ids left from before: 2 old ids and 3 new rows would give 5 ids but 7
    // scores.
    m_userIds.clear();
    m_names.clear();
    m_scores.clear();
    DatabaseOperation *db = DatabaseOperation::GetInstance();
    QString unused;
    const QString classKey =
        m_allUsers ? QString() : db->ScrambledLineFile(QStringLiteral("./ResultRecord/SecretKeyDate.dat"), 1, unused);
    // An empty class key also leads to all users, so without one both states of the refresh button
    // list the same users.
    if (classKey.isEmpty())
        db->GetAllUsers(m_userIds, m_names, m_scores);
    else
        db->GetClassUsers(m_userIds, m_names, m_scores, classKey);
}

void CTeacherDlg::FillScoreTable()
{
    const int count = m_userIds.size();
    // The lists are read by the same row index, so unequal lengths would run past an end. The
    // return comes before clearContents and leaves the former rows on show.
    if (m_names.size() != count || m_scores.size() != count) {
        qCWarning(lcPondrel).noquote() << QStringLiteral("ListSize Error%1:%2:%3").arg(count).arg(m_names.size()).arg(m_scores.size());
        return;
    }
    m_pScoreTable->clearContents();
    m_pScoreTable->setRowCount(count);
    const DatabaseOperation *db = DatabaseOperation::GetInstance();
    for (int row = 0; row < count; ++row) {
        SetRow(m_pScoreTable, row,
               {QString::number(row + 1), db->CipherText(false, m_userIds.at(row)), m_names.at(row), m_scores.at(row)});
    }
}

void CTeacherDlg::FillExamTable()
{
    const QList<QuestionRecord> records = QuestionStore::GetInstance()->Records();
    m_pQuestionTable->clearContents();
    m_pQuestionTable->setRowCount(records.size());
    for (int row = 0; row < records.size(); ++row) {
        const QuestionRecord &record = records.at(row);
        SetRow(m_pQuestionTable, row, {record.id, record.title, record.content, record.answer});
    }
}

void CTeacherDlg::FillAnswerTable(const QString &shownId, const QString &answerText)
{
    // Each item becomes a row, so 12_A-7_C gives question 12 with A and question 7 with C.
    // KeepEmptyParts turns an empty text into one empty item, which yields a single row with an
    // empty question id; an item without an underscore is treated the same way.
    const QStringList items = answerText.split(QLatin1Char('-'), Qt::KeepEmptyParts);
    m_pAnswerTable->clearContents();
    m_pAnswerTable->setRowCount(items.size());
    DatabaseOperation *db = DatabaseOperation::GetInstance();
    for (int row = 0; row < items.size(); ++row) {
        const QStringList parts = items.at(row).split(QLatin1Char('_'), Qt::KeepEmptyParts);
        const QString questionId = parts.size() >= 2 ? parts.at(0) : QString();
        const QString chosen = parts.size() >= 2 ? parts.at(1) : QString();
        QString title;
        QString answer;
        // GetQuestion leaves title and answer unchanged when no row is found, so declaring them
        // inside the loop keeps one row's text from appearing in the next.
        db->GetQuestion(questionId, title, answer);
        SetRow(m_pAnswerTable, row, {shownId, questionId, title, answer, chosen});
    }
}

void CTeacherDlg::ShowPage(int index)
{
    m_pStack->setCurrentIndex(index);
    m_pPageLabel->setText(PageTitle(index));
}

void CTeacherDlg::PrevPage()
{
    const int i = m_pStack->currentIndex();
    if (i > 0 && i <= PageCount)
        ShowPage(i - 1);
}

void CTeacherDlg::NextPage()
{
    const int i = m_pStack->currentIndex();
    if (i >= 0 && i < PageCount - 1)
        ShowPage(i + 1);
}

void CTeacherDlg::GetStudentChoose(int row, int)
{
    const QTableWidgetItem *item = m_pScoreTable->item(row, 1);
    const QString shownId = item ? item->text() : QString();
    DatabaseOperation *db = DatabaseOperation::GetInstance();
    // The table shows ids passed through CipherText with false; passing true has to turn the shown
    // text back into the stored id, or the lookup finds no answers.
    const QString answerText = db->GetRecordResult(db->CipherText(true, shownId));
    ShowPage(2);
    FillAnswerTable(shownId, answerText);
}

void CTeacherDlg::UpdateScoreCheckPage()
{
    m_allUsers = !m_allUsers;
    LoadStudentList();
    FillScoreTable();
}

void CTeacherDlg::SysQuitExtr()
{
    emit sendQuitSignal();
}

// Each stage runs only after the one before succeeded, so a bad file or a failed database write
// leaves the store and the table as they were. Every way out also replaces the loading text on the
// button.
void CTeacherDlg::ReloadExamLib()
{
    m_pReloadButton->setText(tr("加载中..."));
    QList<QuestionRecord> records;
    QString errorText;
    if (!QuestionBankFile::Read(QuestionStore::QuestionFilePath(), records, errorText)) {
        m_pReloadButton->setText(tr("更新加载题库"));
        MessageBoxSeam::Warning(this, tr("提示"), tr("题库文件有误，题库未更改：\n%1").arg(errorText));
        return;
    }
    const QString time = ExamScoring::RecordTimeText(QDateTime::currentDateTime());
    if (!DatabaseOperation::GetInstance()->ReplaceExamLib(time, records)) {
        m_pReloadButton->setText(tr("更新加载题库"));
        MessageBoxSeam::Warning(this, tr("提示"), tr("题库保存失败，题库未更改！"));
        return;
    }
    QuestionStore::GetInstance()->Replace(records);
    FillExamTable();
    m_pReloadButton->setText(tr("更新加载题库"));
}

QTableWidget *CTeacherDlg::ScoreTable() const
{
    return m_pScoreTable;
}

QTableWidget *CTeacherDlg::QuestionTable() const
{
    return m_pQuestionTable;
}

QTableWidget *CTeacherDlg::AnswerTable() const
{
    return m_pAnswerTable;
}

int CTeacherDlg::CurrentPage() const
{
    return m_pStack->currentIndex();
}

QString CTeacherDlg::PageLabelText() const
{
    return m_pPageLabel->text();
}

QString CTeacherDlg::ReloadButtonText() const
{
    return m_pReloadButton->text();
}

} // namespace pondrel
