/*
 * Drives the running application from a text file that may grow while it is followed. A timer
 * reads newly completed lines into a queue and carries them out: clicks, field input, requests to
 * print a widget's text, and answers stored for later boxes and dialogs. The script object
 * installs itself as handler of MessageBoxSeam and DialogSeam, so those stored answers are used up
 * in order as requests arrive. Results go to the report stream, along with the first paint of each
 * window, so that an outside process can keep in step.
 */
#include "common/widgets/UnattendedScript.h"

#include "common/widgets/UnattendedAnswers.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMetaEnum>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

namespace {

// Drops the mnemonic marks, so a button labelled "&Save" is found as "Save". The script's own name
// is compared as written and must not contain them.
QString Plain(const QString &text)
{
    return QString(text).remove(QLatin1Char('&')).trimmed();
}

bool Names(const QObject *object, const QString &text, const QString &name)
{
    return object->objectName() == name || Plain(text) == name;
}

// The first visible, enabled button or action of the window with that name; disabled is set
// when only disabled ones bear it.
template <typename T>
T *FindNamed(const QWidget *window, const QString &name, bool &disabled)
{
    for (T *item : window->findChildren<T *>()) {
        if (!item->isVisible() || !Names(item, item->text(), name))
            continue;
        if (item->isEnabled())
            return item;
        disabled = true;
    }
    return nullptr;
}

// Reads the model, not the view: hidden columns are included, and only top-level rows are listed,
// so the children in a tree are left out.
QStringList ViewRows(const QAbstractItemView *view)
{
    QStringList rows;
    const QAbstractItemModel *model = view->model();
    if (!model)
        return rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells.append(model->index(row, column).data().toString());
        rows.append(cells.join(QStringLiteral(" | ")));
    }
    return rows;
}

// The lines a widget shows; false for a widget that shows no text of its own.
bool WidgetText(const QWidget *widget, QStringList *lines)
{
    // A label gives its source text, markup included. Types not listed here, such as a combo box,
    // return false, and Show then tries the next widget of that name.
    if (const auto *view = qobject_cast<const QAbstractItemView *>(widget))
        *lines = ViewRows(view);
    else if (const auto *edit = qobject_cast<const QTextEdit *>(widget))
        *lines = edit->toPlainText().split(QLatin1Char('\n'));
    else if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        *lines = plain->toPlainText().split(QLatin1Char('\n'));
    else if (const auto *label = qobject_cast<const QLabel *>(widget))
        *lines = label->text().split(QLatin1Char('\n'));
    else if (const auto *line = qobject_cast<const QLineEdit *>(widget))
        *lines = QStringList{line->text()};
    else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        *lines = QStringList{button->text()};
    else
        return false;
    return true;
}

} // namespace

// Needs the application object and its name, since the script file is the one in the folder that
// bears the application's name. A later InstallUnattendedAnswers would replace the script's
// message box handler.
void UnattendedScript::Install()
{
    const QString folder = qEnvironmentVariable("BREVIK_UNATTENDED_SCRIPT_DIR");
    if (!IsUnattended() || folder.isEmpty())
        return;
    // Static, because the script keeps a reference to the stream and lives as long as the
    // application.
    static QTextStream report(stderr);
    auto *script = new UnattendedScript(QDir(folder).filePath(QCoreApplication::applicationName()), report, qApp);
    qApp->installEventFilter(script);
}

bool UnattendedScript::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()
        && !m_painted.contains(watched)) {
        m_painted.insert(watched);
        // Windows are remembered by address. Forgetting a destroyed one lets a new window that is
        // given the same address be reported too.
        connect(watched, &QObject::destroyed, this, [this, watched] { m_painted.remove(watched); });
        Report(QStringLiteral("painted %1").arg(watched->objectName()));
    }
    return QObject::eventFilter(watched, event);
}

UnattendedScript::UnattendedScript(const QString &path, QTextStream &report, QObject *parent)
    : QObject(parent)
    , m_path(path)
    , m_report(report)
    , m_pTimer(new QTimer(this))
{
    // Both handlers capture this, which is why the destructor has to replace them before the
    // object is gone.
    MessageBoxSeam::SetHandler([this](const MessageBoxRequest &request) { return AnswerBox(request); });
    DialogSeam::SetHandler([this](const DialogSeam::Request &request) { return AnswerDialog(request); });
    connect(m_pTimer, &QTimer::timeout, this, &UnattendedScript::Poll);
    m_pTimer->start(PollMs);
    Report(QStringLiteral("following %1").arg(QDir::toNativeSeparators(m_path)));
}

UnattendedScript::~UnattendedScript()
{
    // In an unattended run boxes fall back to their automatic answers, so none is left waiting for
    // a user; dialogs go back to the real ones.
    MessageBoxSeam::SetHandler(IsUnattended() ? MessageBoxSeam::Handler(UnattendedAnswer) : MessageBoxSeam::Handler());
    DialogSeam::SetHandler(DialogSeam::Handler());
}

void UnattendedScript::Poll()
{
    ReadNewLines();
    FollowPending();
}

void UnattendedScript::ReadNewLines()
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // A file shorter than what was already read has been rewritten, so reading starts again at its
    // beginning.
    if (file.size() < m_offset)
        m_offset = 0;
    if (!file.seek(m_offset))
        return;
    const QByteArray bytes = file.readAll();
    // Only lines ended by a newline are taken; a half-written one waits for a later poll. For
    // "Save\nOp" end is 4, the offset moves on by 5, "Save" is queued and "Op" is read again next
    // time. Cutting at newlines before decoding also keeps UTF-8 characters whole.
    const int end = bytes.lastIndexOf('\n');
    if (end < 0)
        return;
    m_offset += end + 1;
    for (const QByteArray &line : bytes.left(end).split('\n'))
        m_pending.append(QString::fromUtf8(line).trimmed());
}

void UnattendedScript::FollowPending()
{
    // A click runs from the event loop after this poll has returned, and the lines after it
    // wait for the next poll: a click may open a modal dialog, whose event loop polls on.
    while (!m_pending.isEmpty()) {
        if (Follow(m_pending.takeFirst()))
            return;
    }
}

// Returns true only when a click was scheduled, which makes FollowPending stop until the next
// poll. The other lines take effect at once, so the queue runs on.
bool UnattendedScript::Follow(const QString &line)
{
    if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
        return false;
    const QString rest = line.mid(1);
    switch (line.at(0).unicode()) {
    case '!':
        m_boxAnswers.append(rest);
        return false;
    case '=':
        m_dialogAnswers.append(rest);
        return false;
    case '?':
        Show(rest);
        return false;
    case '+':
        // Only the first equals sign separates: "+user=a=b" fills the field user with "a=b".
        Fill(rest.section(QLatin1Char('='), 0, 0), rest.section(QLatin1Char('='), 1));
        return false;
    default:
        return Click(line);
    }
}

bool UnattendedScript::Click(const QString &name)
{
    bool disabled = false;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        if (QAbstractButton *button = FindNamed<QAbstractButton>(window, name, disabled)) {
            Report(QStringLiteral("clicked %1").arg(name));
            // The report comes before the click itself. With the button as context, a button
            // destroyed in the meantime cancels the call.
            QTimer::singleShot(0, button, &QAbstractButton::click);
            return true;
        }
        if (QAction *action = FindNamed<QAction>(window, name, disabled)) {
            Report(QStringLiteral("triggered %1").arg(name));
            QTimer::singleShot(0, action, &QAction::trigger);
            return true;
        }
    }
    // A failed click does not hold up the script: the next line is followed in the same poll.
    Report(disabled ? QStringLiteral("%1 is disabled").arg(name) : QStringLiteral("nothing named %1").arg(name));
    return false;
}

void UnattendedScript::Fill(const QString &name, const QString &text)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        // findChild gives just one line edit of that name per window; if it is hidden or disabled,
        // a combo box and then the other windows are tried.
        if (auto *edit = window->findChild<QLineEdit *>(name); edit && edit->isVisible() && edit->isEnabled()) {
            edit->setText(text);
            Report(QStringLiteral("filled %1").arg(name));
            return;
        }
        auto *box = window->findChild<QComboBox *>(name);
        // findText matches the whole item text, case included, and gives -1 when there is none, so
        // a combo box can only be set to an item it already has.
        const int index = box && box->isVisible() && box->isEnabled() ? box->findText(text) : -1;
        if (index >= 0) {
            box->setCurrentIndex(index);
            Report(QStringLiteral("filled %1").arg(name));
            return;
        }
    }
    // The text may be a secret: it is never reported.
    Report(QStringLiteral("cannot fill %1").arg(name));
}

void UnattendedScript::Show(const QString &name)
{
    // Unlike Click and Fill, this does not check visibility, so the text of hidden windows and
    // widgets can be read as well.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        QList<QWidget *> widgets = window->findChildren<QWidget *>(name);
        // findChildren leaves out the window itself, so it is added by hand.
        if (window->objectName() == name)
            widgets.prepend(window);
        for (const QWidget *widget : widgets) {
            QStringList lines;
            if (!WidgetText(widget, &lines))
                continue;
            for (const QString &text : lines)
                Report(QStringLiteral("%1: %2").arg(name, text));
            // The number of lines varies, so this closing line tells the reader that the text is
            // complete.
            Report(QStringLiteral("end of %1").arg(name));
            return;
        }
    }
    Report(QStringLiteral("nothing named %1").arg(name));
}

QMessageBox::StandardButton UnattendedScript::AnswerBox(const MessageBoxRequest &request)
{
    if (m_boxAnswers.isEmpty())
        return UnattendedAnswer(request);
    // The answer is used up even if the box has no such button, so that it cannot slip to the next
    // box.
    const QString wanted = m_boxAnswers.takeFirst();
    const QMetaEnum names = QMetaEnum::fromType<QMessageBox::StandardButtons>();
    for (int bit = QMessageBox::FirstButton; bit <= QMessageBox::LastButton; bit <<= 1) {
        const auto button = static_cast<QMessageBox::StandardButton>(bit);
        // A button matches by its replacement text or by its enum name, such as "Yes"; the caption
        // Qt itself would show is not compared.
        if (request.buttons.testFlag(button)
            && (request.buttonTexts.value(button) == wanted || QLatin1String(names.valueToKey(bit)) == wanted)) {
            Report(QStringLiteral("message box %1 | %2 answered %3").arg(request.title, request.text, wanted));
            return button;
        }
    }
    Report(QStringLiteral("message box %1 has no button %2").arg(request.title, wanted));
    return UnattendedAnswer(request);
}

QStringList UnattendedScript::AnswerDialog(const DialogSeam::Request &request)
{
    // Opening an address is only reported and uses up no stored answer.
    if (request.kind == DialogSeam::Desktop) {
        Report(QStringLiteral("not opened %1").arg(request.initial));
        return {};
    }
    if (m_dialogAnswers.isEmpty()) {
        Report(QStringLiteral("dialog %1 cancelled").arg(request.caption));
        return {};
    }
    const QString answer = m_dialogAnswers.takeFirst();
    Report(QStringLiteral("dialog %1 answered %2").arg(request.caption, answer));
    // One entry at most, also for a dialog that allows several files. An empty answer is confirmed
    // empty input for GetText, but looks like a cancel to callers that get a single path.
    return {answer};
}

void UnattendedScript::Report(const QString &text)
{
    // endl flushes the stream, so a process reading the output sees each line at once.
    m_report << "script: " << text << Qt::endl;
}
