#pragma once

#include "common/widgets/DialogSeam.h"
#include "common/widgets/MessageBoxSeam.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

class QTextStream;
class QTimer;
class QWidget;

// Drives a program in an unattended run (process tests, scripted demonstrations). When
// BREVIK_UNATTENDED is set and BREVIK_UNATTENDED_SCRIPT_DIR names a folder, the program
// follows the file named after it there ("harlowen", "tessaran", "pondrel"), one line at a
// time as lines are appended:
//   <name>   clicks the visible, enabled button or triggers the enabled action of a visible
//            top-level window whose object name or text (without "&", trimmed) is <name>
//   !<text>  answers the next message box with the button showing <text> (or named so, such
//            as "Ok") instead of its default button
//   =<text>  answers the next input or file dialog with <text>; a dialog without an answer
//            is cancelled, and the desktop is never asked to open anything
//   +<name>=<text>  types the text into the visible, enabled line edit with that object name,
//            or chooses the item showing the text in such a combo box
//   ?<name>  writes the text of the widget with that object name (an item view: one line
//            per row, cells joined by " | ") to the report
// A program follows its file from the start, so a new run of it wants a new file.
// Empty lines and lines starting with "#" are skipped. Each step is reported as a line
// "script: ..." on the error output; a line that names nothing is reported and skipped.
// Installed by Install, it also reports the first paint of each window ("painted <name>").
class UnattendedScript : public QObject
{
    Q_OBJECT

public:
    static constexpr int PollMs = 200;

    // Follows this program's script when the environment names one; otherwise does nothing.
    static void Install();

    // Follows the script file, reporting to the stream; answers the program's message boxes
    // and dialogs while it lives.
    UnattendedScript(const QString &path, QTextStream &report, QObject *parent = nullptr);
    ~UnattendedScript() override;

    // Reads the lines appended since the last call and follows them up to the next click.
    void Poll();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ReadNewLines();
    void FollowPending();
    // True when the line clicked something.
    bool Follow(const QString &line);
    bool Click(const QString &name);
    void Fill(const QString &name, const QString &text);
    void Show(const QString &name);
    QMessageBox::StandardButton AnswerBox(const MessageBoxRequest &request);
    QStringList AnswerDialog(const DialogSeam::Request &request);
    void Report(const QString &text);

    QString m_path;
    QTextStream &m_report;
    QTimer *m_pTimer = nullptr;
    qint64 m_offset = 0;
    QStringList m_pending;
    QStringList m_boxAnswers;
    QStringList m_dialogAnswers;
    QSet<const QObject *> m_painted;
};
