// Appends lines shaped like the window's reception lines (a datagram of random bytes, shown
// as its first 512 characters with its length) to a run-information pane of the dock's
// width, and prints the mean and the longest append for each thousand lines: once through
// the pane's own trimming, once with the document's block limit, both at the window's
// limit of 5000 lines.
//
//   bench_runinfo [lines]   (default 12000)

#include "common/PeerText.h"
#include "tessaran/shell/MainWindow.h"
#include "tessaran/shell/RunInfoPane.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextBrowser>

#include <cstdio>

using namespace tessaran;

namespace {

QString ReceptionLine(QRandomGenerator &random)
{
    QByteArray bytes(2000, '\0');
    for (char &c : bytes)
        c = static_cast<char>(random.bounded(256));
    const QString text = PeerText::Excerpt(bytes).toHtmlEscaped();
    return QStringLiteral("<span style=\"color:#000000\">[2026-01-01_10:00:00]: 系统接收[127.0.0.1]信息长度:%1,内容：%2</span>")
        .arg(bytes.size())
        .arg(text);
}

void Run(const char *name, int lines, bool blockLimit)
{
    QTextBrowser pane;
    pane.resize(450, 600);
    pane.show();
    if (blockLimit)
        pane.document()->setMaximumBlockCount(MainWindow::RunInfoLineLimit);
    QRandomGenerator random(5);
    QElapsedTimer total;
    qint64 longest = 0;
    total.start();
    for (int i = 1; i <= lines; ++i) {
        const QString line = ReceptionLine(random);
        QElapsedTimer one;
        one.start();
        if (blockLimit)
            pane.append(line);
        else
            RunInfoPane::Append(&pane, line, MainWindow::RunInfoLineLimit);
        pane.moveCursor(QTextCursor::End);
        longest = qMax(longest, one.nsecsElapsed());
        if (i % 1000 == 0) {
            std::printf("%s: lines %5d-%5d: %.3f ms per append, longest %.1f ms, %d lines kept\n", name, i - 999, i,
                        total.nsecsElapsed() / 1e6 / 1000, longest / 1e6, pane.document()->blockCount());
            QCoreApplication::processEvents();
            longest = 0;
            total.restart();
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int lines = argc > 1 ? QByteArray(argv[1]).toInt() : 12000;
    Run("pane", lines, false);
    Run("block limit", lines, true);
    return 0;
}
