/*
 * Checks the message box seam with real boxes and with a handler standing in for them. A table of
 * requests pins the default answer. Two cases let a real modal box open and look at it from a zero
 * timer, because the call under test blocks until the box closes. The last case installs a
 * handler, which is shared by later calls and so has to be taken out again.
 */
#include "common/widgets/MessageBoxSeam.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// Runs the action on the modal box once it is shown.
void OnShownBox(const std::function<void(QMessageBox *)> &action)
{
    // A zero timer fires in the event loop that the box starts, so OnShownBox has to be called
    // before the blocking call. The action is copied into the lambda, because OnShownBox has
    // returned by then.
    QTimer::singleShot(0, [action]() {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // QVERIFY returns from the lambda only: without a message box the failure is recorded and
        // the action is left out.
        QVERIFY(box);
        action(box);
    });
}

} // namespace

class TestMessageBoxSeam : public QObject
{
    Q_OBJECT

private slots:
    void defaultAnswer_data();
    void defaultAnswer();
    void realBoxShowsButtonTexts();
    void realBoxClosesByItself();
    void handlerGetsTheRequest();
};

void TestMessageBoxSeam::defaultAnswer_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<int>("answer");

    QTest::newRow("close only") << int(QMessageBox::Close) << int(QMessageBox::NoButton) << int(QMessageBox::Close);
    QTest::newRow("default cancel") << int(QMessageBox::Ok | QMessageBox::Cancel) << int(QMessageBox::Cancel)
                                    << int(QMessageBox::Cancel);
    // With no default button the answer comes from the buttons offered: Ok | Cancel gives Ok.
    QTest::newRow("first of several") << int(QMessageBox::Ok | QMessageBox::Cancel) << int(QMessageBox::NoButton)
                                      << int(QMessageBox::Ok);
    QTest::newRow("timed notice") << int(QMessageBox::NoButton) << int(QMessageBox::NoButton) << int(QMessageBox::NoButton);
}

void TestMessageBoxSeam::defaultAnswer()
{
    QFETCH(int, buttons);
    QFETCH(int, defaultButton);
    QFETCH(int, answer);
    MessageBoxRequest request;
    request.buttons = QMessageBox::StandardButtons(buttons);
    request.defaultButton = static_cast<QMessageBox::StandardButton>(defaultButton);
    QCOMPARE(int(MessageBoxSeam::DefaultAnswer(request)), answer);
}

void TestMessageBoxSeam::realBoxShowsButtonTexts()
{
    QStringList texts;
    QString defaultText;
    OnShownBox([&](QMessageBox *box) {
        texts = QStringList{box->button(QMessageBox::Ok)->text(), box->button(QMessageBox::Cancel)->text()};
        defaultText = box->defaultButton()->text();
        // The texts are read before this click, which closes the box and lets Question return. Ok
        // is not the default here, so the answer shows that the click counted.
        box->button(QMessageBox::Ok)->click();
    });
    const QMessageBox::StandardButton answer = MessageBoxSeam::Question(
        nullptr, QString::fromUtf8("提示"), QString::fromUtf8("你确定退出该软件？"), QMessageBox::Ok | QMessageBox::Cancel,
        QMessageBox::Cancel, {{QMessageBox::Ok, QString::fromUtf8("确定")}, {QMessageBox::Cancel, QString::fromUtf8("取消")}});
    QCOMPARE(answer, QMessageBox::Ok);
    QCOMPARE(texts, QStringList({QString::fromUtf8("确定"), QString::fromUtf8("取消")}));
    QCOMPARE(defaultText, QString::fromUtf8("取消"));
}

void TestMessageBoxSeam::realBoxClosesByItself()
{
    QString styleSheet;
    // Leaves the box open: it offers no button, so the 50 ms of autoCloseMs have to end Show.
    OnShownBox([&](QMessageBox *box) { styleSheet = box->styleSheet(); });
    MessageBoxRequest request;
    request.icon = QMessageBox::Information;
    request.text = QStringLiteral("notice");
    request.buttons = QMessageBox::NoButton;
    request.styleSheet = QStringLiteral("color: #BBBBBB;");
    request.autoCloseMs = 50;
    QCOMPARE(MessageBoxSeam::Show(request), QMessageBox::NoButton);
    QCOMPARE(styleSheet, request.styleSheet);
}

void TestMessageBoxSeam::handlerGetsTheRequest()
{
    QList<MessageBoxRequest> requests;
    MessageBoxSeam::SetHandler([&](const MessageBoxRequest &request) {
        requests.append(request);
        // Yes is not among the buttons offered below, so this answer can only come from the
        // handler.
        return QMessageBox::Yes;
    });
    const QMessageBox::StandardButton answer = MessageBoxSeam::Information(
        nullptr, QStringLiteral("t"), QStringLiteral("x"), QMessageBox::Ok, QMessageBox::NoButton,
        {{QMessageBox::Ok, QString::fromUtf8("确定")}});
    // Comes before the checks: a failing QCOMPARE returns at once, and the handler would then keep
    // a reference to the destroyed list.
    MessageBoxSeam::SetHandler(MessageBoxSeam::Handler());
    QCOMPARE(answer, QMessageBox::Yes);
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().icon, QMessageBox::Information);
    QCOMPARE(requests.first().buttonTexts.value(QMessageBox::Ok), QString::fromUtf8("确定"));
}

QTEST_MAIN(TestMessageBoxSeam)
#include "tst_messageboxseam.moc"
