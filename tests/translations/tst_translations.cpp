/*
 * Checks each program's .ts file against the texts that lupdate finds in its sources. A data row
 * names the source directories and one .ts file; the test parses that file, fails on unfinished or
 * blank entries, then lets lupdate write a new file from the same sources and subtracts the two
 * sets of keys. ReadTs and Keys serve both files, so the two sides are built alike. A key left
 * over is a text the checked file lacks; entries the sources no longer use do not fail the
 * comparison.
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

// Walks the XML token by token and carries the current context name along. On failure it sets
// error and returns what was read so far; on success it leaves error untouched, so the caller must
// pass in an empty string.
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
        // The entry is complete only at its end tag, since source and translation are children
        // read after the start tag.
        if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            messages.append(message);
            continue;
        }
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            // The name stands ahead of its context's messages, so it holds for all of them until
            // the next name replaces it.
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            // Starting afresh keeps a message without a translation element from inheriting the
            // previous one's text or mark.
            message = TsMessage();
            message.context = context;
        } else if (xml.name() == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // The attribute has to be read first, because readElementText moves the reader on to
            // the end tag, where the attributes are gone.
            message.unfinished = xml.attributes().value(QStringLiteral("type")) == QLatin1String("unfinished");
            message.translation = xml.readElementText();
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return messages;
}

QSet<QString> Keys(const QList<TsMessage> &messages)
{
    // The context is part of the key, so "A|Open" and "B|Open" remain two texts, while repeats
    // within one context collapse into one.
    QSet<QString> keys;
    for (const TsMessage &message : messages)
        keys.insert(message.context + QLatin1Char('|') + message.source);
    return keys;
}

} // namespace

// A program's translations: every text its sources mark for translation has an entry, and
// every entry is finished (the Chinese file carries the source texts and the window titles).
class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void english_data();
    void english();
};

void TestTranslations::english_data()
{
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QString>("tsFile");
    // The shared code speaks to the user in every program.
    const QString common = QStringLiteral(BREVIK_SOURCE_DIR "/common");
    QTest::newRow("Tessaran") << QStringList{QStringLiteral(BREVIK_SOURCE_DIR "/tessaran"), common}
                              << QStringLiteral(BREVIK_SOURCE_DIR "/tessaran/shell/translations/EN_US.ts");
    QTest::newRow("Tessaran, Chinese") << QStringList{QStringLiteral(BREVIK_SOURCE_DIR "/tessaran"), common}
                                       << QStringLiteral(BREVIK_SOURCE_DIR "/tessaran/shell/translations/ZH_CN.ts");
    QTest::newRow("Harlowen") << QStringList{QStringLiteral(BREVIK_SOURCE_DIR "/harlowen"), common}
                              << QStringLiteral(BREVIK_SOURCE_DIR "/harlowen/shell/translations/EN_US.ts");
    QTest::newRow("Pondrel") << QStringList{QStringLiteral(BREVIK_SOURCE_DIR "/pondrel"), common}
                             << QStringLiteral(BREVIK_SOURCE_DIR "/pondrel/translations/EN_US.ts");
}

void TestTranslations::english()
{
    QFETCH(QStringList, sources);
    QFETCH(QString, tsFile);
    QString error;
    const QList<TsMessage> messages = ReadTs(tsFile, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QStringList unfinished;
    for (const TsMessage &message : messages) {
        // A blank translation counts as unfinished even when the entry does not carry the mark.
        if (message.unfinished || message.translation.trimmed().isEmpty())
            unfinished.append(message.context + QStringLiteral(": ") + message.source);
    }
    QVERIFY2(unfinished.isEmpty(), qPrintable(unfinished.join(QLatin1Char('\n'))));

    // lupdate writes into a directory that is removed with this object, so the checked .ts file
    // itself is never rewritten.
    QTemporaryDir dir;
    const QString fresh = dir.filePath(QStringLiteral("fresh.ts"));
    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(QStringLiteral(BREVIK_LUPDATE),
                  QStringList{QStringLiteral("-silent"), QStringLiteral("-I"), QStringLiteral(BREVIK_SOURCE_DIR)} + sources + QStringList{QStringLiteral("-ts"), fresh});
    QVERIFY2(lupdate.waitForStarted(), "lupdate does not start");
    QVERIFY(lupdate.waitForFinished(120000));
    // If lupdate left no file, ReadTs reports the failed open in error, and the check below fails
    // the test instead of passing on an empty set.
    const QSet<QString> missing = Keys(ReadTs(fresh, &error)) - Keys(messages);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY2(missing.isEmpty(), qPrintable(QStringList(missing.values()).join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
