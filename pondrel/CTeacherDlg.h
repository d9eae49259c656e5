#pragma once

#include "pondrel/CUserBaseDlg.h"

#include <QStringList>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;

namespace pondrel {

// The teacher's view: the question bank, the scores of the class (or of all users) and the
// answers of one user, on three pages; the bank can be reloaded from the question file.
class CTeacherDlg : public CUserBaseDlg
{
    Q_OBJECT

public:
    explicit CTeacherDlg(QWidget *parent = nullptr);

    void LoadStudentList();
    void FillScoreTable();
    void FillExamTable();
    void FillAnswerTable(const QString &shownId, const QString &answerText);

    QTableWidget *ScoreTable() const;
    QTableWidget *QuestionTable() const;
    QTableWidget *AnswerTable() const;
    int CurrentPage() const;
    QString PageLabelText() const;
    QString ReloadButtonText() const;

signals:
    void sendQuitSignal();

public slots:
    void GetStudentChoose(int row, int column);
    void UpdateScoreCheckPage();
    void SysQuitExtr();
    void PrevPage();
    void NextPage();
    void ReloadExamLib();

private:
    void InitUi();
    void ShowPage(int index);
    static QString PageTitle(int index);

    QStringList m_userIds;
    QStringList m_names;
    QStringList m_scores;
    QTableWidget *m_pScoreTable = nullptr;
    QTableWidget *m_pQuestionTable = nullptr;
    QTableWidget *m_pAnswerTable = nullptr;
    QLabel *m_pPageLabel = nullptr;
    QStackedWidget *m_pStack = nullptr;
    QPushButton *m_pPrevButton = nullptr;
    QPushButton *m_pNextButton = nullptr;
    QPushButton *m_pReloadButton = nullptr;
    bool m_allUsers = false;
    QPushButton *m_pRefreshButton = nullptr;
};

} // namespace pondrel
