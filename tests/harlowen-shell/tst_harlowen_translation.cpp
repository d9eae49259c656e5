/*
 * Checks a Qt translation file in two ways: its messages must carry finished translations, and a
 * fresh lupdate run over the sources must find no text that the file lacks. Both tests parse .ts
 * XML into a flat message list; the second turns two such lists into key sets and subtracts them.
 * The paths come from the macros HARLOWEN_TS_FILE and HARLOWEN_SOURCE_DIR, which the build must
 * define as string literals.
 */
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

struct TsMessage
{
    QString context;
    QString source;
    QString translation;
    bool unfinished = false;
};

// Writes *error only on failure, so callers pass an empty string and test it afterwards. Malformed
// XML still returns the messages read before the error.
QList<TsMessage> ReadTs(const QString &path, QString *error)
{
    QList<TsMessage> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return messages;
    }
    QXmlStreamReader xml(&file);
    QString context;
    TsMessage message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            messages.append(message);
            continue;
        }
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            // Start from a blank record, or a message without a translation element would inherit
            // the previous one's text and flag.
            message = TsMessage();
            message.context = context;
        } else if (xml.name() == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // Read the attribute first: readElementText moves the reader on to the end tag, where
            // the attributes are gone.
            message.unfinished = xml.attributes().value(QStringLiteral("type")) == QLatin1String("unfinished");
            message.translation = xml.readElementText();
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return messages;
}

// Context "Login" with source "OK" gives "Login|OK", so the same text in two contexts stays two
// keys, while repeats collapse into one.
QSet<QString> Keys(const QList<TsMessage> &messages)
{
    QSet<QString> keys;
    for (const TsMessage &message : messages)
        keys.insert(message.context + QLatin1Char('|') + message.source);
    return keys;
}

} // namespace

// Harlowen's English translation: every entry finished, and every text of the sources in it.
class TestHarlowenTranslation : public QObject
{
    Q_OBJECT

private slots:
    void everyEntryIsFinished();
    void everySourceTextHasAnEntry();
};

void TestHarlowenTranslation::everyEntryIsFinished()
{
    QString error;
    const QList<TsMessage> messages = ReadTs(QStringLiteral(HARLOWEN_TS_FILE), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Without this an empty file would pass, as the loop would check nothing.
    QVERIFY(!messages.isEmpty());
    for (const TsMessage &message : messages) {
        QVERIFY2(!message.unfinished && !message.translation.trimmed().isEmpty(),
                 qPrintable(message.context + QStringLiteral(": ") + message.source));
    }
}

void TestHarlowenTranslation::everySourceTextHasAnEntry()
{
    QTemporaryDir dir;
    const QString fresh = dir.filePath(QStringLiteral("fresh.ts"));
    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(QStringLiteral("/usr/lib/qt5/bin/lupdate"),
                  {QStringLiteral("-silent"), QStringLiteral(HARLOWEN_SOURCE_DIR "/shell"),
                   QStringLiteral(HARLOWEN_SOURCE_DIR "/users"),
                   QStringLiteral(HARLOWEN_SOURCE_DIR "/main.cpp"), QStringLiteral("-ts"), fresh});
    if (!lupdate.waitForStarted())
        QSKIP("lupdate is not installed");
    QVERIFY(lupdate.waitForFinished(60000));
    QString error;
    const QSet<QString> expected = Keys(ReadTs(fresh, &error));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QSet<QString> present = Keys(ReadTs(QStringLiteral(HARLOWEN_TS_FILE), &error));
    // One direction only: entries whose text has left the sources are not reported.
    const QSet<QString> missing = expected - present;
    QVERIFY2(missing.isEmpty(), qPrintable(QStringList(missing.values()).join(QStringLiteral("\n"))));
}

QTEST_GUILESS_MAIN(TestHarlowenTranslation)
#include "tst_harlowen_translation.moc"
