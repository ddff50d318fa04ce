/*
 * Compares the loader with an independent reader over a folder of sample mail. `initTestCase` runs
 * the reader once for all files and stores its answers by path; then each file becomes a row, is
 * loaded, turned into the same JSON fields and compared one field at a time. Both steps list the
 * files through the same function, so their paths match as keys. Without the samples or Python the
 * whole test is skipped.
 */
#include "mail/MessageLoader.h"
#include "TestEnvironment.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

// Real-world mail that no one here wrote (the public test corpora of mail libraries in
// ../shared/mail-samples), loaded by the loader and by an independent reader (Python's email
// package, olefile for Outlook files: reference_reader.py). Sender, subject, date, charset,
// transfer encoding, message lines, raw lines and the still-encoded flag must agree wherever the
// reference does not call the message ambiguous (broken MIME structure, a header given twice, a
// date without a time zone).
class TestMailSamples : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void agreesWithReference_data();
    void agreesWithReference();

private:
    // The reader's answer for each file, keyed by the path exactly as it was passed on the command
    // line.
    QHash<QString, QJsonObject> m_reference;
};

namespace {

const QString kPython = QStringLiteral("/usr/bin/python3");

// Files with other suffixes, such as notes beside the samples, are left out. The suffix is
// compared in lower case, so .EML counts too.
QStringList sampleFiles(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix == QLatin1String("eml") || suffix == QLatin1String("txt") ||
            suffix == QLatin1String("msg"))
            files.append(path);
    }
    files.sort();
    return files;
}

// A local QDateTime prints in ISO form without its offset; converting to a fixed offset first
// gives text such as 2024-03-05T15:30:00+01:00.
QString localIso(const QDateTime &local)
{
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
}

// The loader's zero date stands for "no date" and is compared as JSON null.
QJsonValue dateValue(const QDateTime &date)
{
    return date == LoadedMessage::zeroDate() ? QJsonValue(QJsonValue::Null)
                                             : QJsonValue(localIso(date));
}

// The keys are a contract with reference_reader.py: they must be spelled as in its output and in
// its "ambiguous" lists.
QJsonObject facts(const LoadedMessage &message)
{
    return {{QStringLiteral("from"), message.from},
            {QStringLiteral("subject"), message.subject},
            {QStringLiteral("date"), dateValue(message.date)},
            {QStringLiteral("charset"), message.charset},
            {QStringLiteral("cte"), message.transferEncoding},
            {QStringLiteral("lines"), QJsonArray::fromStringList(message.lines)},
            {QStringLiteral("raw_lines"), QJsonArray::fromStringList(message.rawLines.lines())},
            {QStringLiteral("still_encoded"), message.stillEncoded}};
}

} // namespace

void TestMailSamples::initTestCase()
{
    const QString samples = TestEnvironment::mailSamplesDir();
    // A skip here, in `initTestCase`, skips the rows of all samples as well.
    if (samples.isEmpty())
        QSKIP("No ../shared/mail-samples beside the source tree.");
    if (!QFileInfo(kPython).isExecutable())
        QSKIP("No /usr/bin/python3 to read the samples independently.");

    QProcess reference;
    reference.start(kPython,
                    QStringList{QStringLiteral(QT_TESTCASE_SOURCEDIR "/reference_reader.py")} +
                        sampleFiles(samples));
    // One process reads all samples, hence two minutes rather than Qt's default of 30 seconds.
    QVERIFY(reference.waitForFinished(120000));
    QVERIFY2(reference.exitCode() == 0, reference.readAllStandardError().constData());
    // The reader prints one JSON object per line; the final line feed leaves an empty last piece,
    // which is passed over.
    for (const QByteArray &line : reference.readAllStandardOutput().split('\n')) {
        if (line.isEmpty())
            continue;
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        m_reference.insert(object.value(QStringLiteral("file")).toString(), object);
    }
    QVERIFY(!m_reference.isEmpty());
}

void TestMailSamples::agreesWithReference_data()
{
    QTest::addColumn<QString>("path");
    const QString samples = TestEnvironment::mailSamplesDir();
    // Rows are named by the path below the samples folder; the + 1 drops the slash after it.
    for (const QString &path : sampleFiles(samples))
        QTest::newRow(qPrintable(path.mid(samples.size() + 1))) << path;
}

void TestMailSamples::agreesWithReference()
{
    QFETCH(QString, path);
    QVERIFY2(m_reference.contains(path), "the reference reader did not read the file");
    const QJsonObject expected = m_reference.value(path);
    MessageLoadResult result = MessageLoader::load(path);
    QVERIFY(result.ok());
    const LoadedMessage message = result.takeMessage();
    // The format is compared for every file, before the ambiguous fields are looked up.
    QCOMPARE(message.format == LoadedMessage::Format::Msg ? QStringLiteral("msg")
                                                          : QStringLiteral("mime"),
             expected.value(QStringLiteral("format")).toString());

    const QJsonArray ambiguous = expected.value(QStringLiteral("ambiguous")).toArray();
    const QJsonObject actual = facts(message);
    // A field that the reader left out reads as undefined, which equals no value of the loader, so
    // it fails rather than passing unnoticed.
    for (auto it = actual.begin(); it != actual.end(); ++it) {
        if (ambiguous.contains(it.key()))
            continue;
        QVERIFY2(it.value() == expected.value(it.key()),
                 qPrintable(it.key() + QStringLiteral(": ") +
                            QString::fromUtf8(QJsonDocument(QJsonArray{it.value()}).toJson()) +
                            QStringLiteral(" but the reference read ") +
                            QString::fromUtf8(
                                QJsonDocument(QJsonArray{expected.value(it.key())}).toJson())));
    }
}

QTEST_GUILESS_MAIN(TestMailSamples)
#include "tst_mailsamples.moc"
