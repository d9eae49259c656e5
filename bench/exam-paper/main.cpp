// The student's paper after "开始考试": the time from building the paper to its first paint
// in the exam window, for papers of 50 and 200 pages drawn from the shipped questions, beside
// its floor: a paper of one page, built and shown the same way. The median of several runs.
//
//   bench_exam_paper [runs]      (default 5)

#include "pondrel/CStudentDlg.h"
#include "pondrel/DatabaseOperation.h"
#include "pondrel/PendingPaper.h"
#include "pondrel/QuestionBankFile.h"
#include "pondrel/QuestionStore.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace pondrel;

namespace {

constexpr int WaitLimitMs = 60000;
const QString BenchUser = QStringLiteral("be0c4");

// Tells when a widget or one of its children was first painted.
class PaintWatch : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

// Milliseconds from building a paper to its first paint as the window's central widget.
double TimeToPaint(QMainWindow &window)
{
    delete window.takeCentralWidget();
    // A new paper each time, not the one in progress.
    PendingPaper::Remove(BenchUser);
    PaintWatch watch;
    qApp->installEventFilter(&watch);
    QElapsedTimer clock;
    clock.start();
    auto *paper = new CStudentDlg;
    window.setCentralWidget(paper);
    paper->show();
    while (!watch.painted && clock.elapsed() < WaitLimitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const double elapsed = watch.painted ? clock.nsecsElapsed() / 1e6 : -1;
    qApp->removeEventFilter(&watch);
    return elapsed;
}

// The median of the runs for a paper of that many pages, drawn from a bank of as many
// questions; -1 when one was not painted.
double Median(QMainWindow &window, int runs, const QList<QuestionRecord> &questions, int pages)
{
    QuestionStore::GetInstance()->Replace(questions.mid(0, pages));
    QList<double> times;
    for (int run = 0; run < runs; ++run) {
        const double ms = TimeToPaint(window);
        if (ms < 0)
            return -1;
        times << ms;
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

// The shipped pictures and questions in a working directory of its own, with papers of up to
// the largest size.
bool PrepareWorkDir(const QTemporaryDir &dir)
{
    if (!dir.isValid() || !QDir().mkpath(dir.filePath(QStringLiteral("ExamRes")))
        || !QDir().mkpath(dir.filePath(QStringLiteral("Dunmere/Varto"))))
        return false;
    const QDir shipped(QStringLiteral(BREVIK_WORKDIR_SOURCE "/ExamRes"));
    for (const QString &name : shipped.entryList(QDir::Files))
        QFile::copy(shipped.filePath(name), dir.filePath(QStringLiteral("ExamRes/") + name));
    QFile settings(dir.filePath(QStringLiteral("Dunmere/Varto/SetExamNum.ini")));
    return settings.open(QIODevice::WriteOnly)
           && settings.write(QStringLiteral("[ExamNum]\nEM=%1\nTM=2700\n").arg(CStudentDlg::MaxPages).toUtf8()) > 0
           && QDir::setCurrent(dir.path());
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = std::max(1, app.arguments().value(1, QStringLiteral("5")).toInt());
    QTemporaryDir dir;
    QList<QuestionRecord> questions;
    QString errorText;
    if (!PrepareWorkDir(dir) || !QuestionBankFile::Read(QuestionStore::QuestionFilePath(), questions, errorText)) {
        std::fprintf(stderr, "exam-paper: cannot prepare the working directory %s\n", qPrintable(errorText));
        return 1;
    }
    // Repeated up to the largest paper.
    QList<QuestionRecord> bank;
    for (int i = 0; bank.size() < CStudentDlg::MaxPages; ++i) {
        QuestionRecord record = questions.at(i % questions.size());
        record.id += QStringLiteral("r%1").arg(i / questions.size());
        bank << record;
    }
    // Without a database: the paper in progress is kept in the working directory only.
    DatabaseOperation::GetInstance()->SetSession(nullptr, BenchUser);

    QMainWindow window;
    window.resize(1366, 768);
    window.show();
    // The first paper loads the fonts and pictures; it is not counted.
    if (Median(window, 1, bank, 1) < 0)
        return 1;
    const double floor = Median(window, runs, bank, 1);
    bool complete = floor > 0;
    for (const int pages : {50, CStudentDlg::MaxPages}) {
        const double ms = Median(window, runs, bank, pages);
        complete = complete && ms > 0;
        std::printf("exam-paper: %d pages %.1f ms, one page %.1f ms, ratio %.1f\n", pages, ms, floor,
                    floor > 0 ? ms / floor : 0.0);
    }
    return complete ? 0 : 1;
}
