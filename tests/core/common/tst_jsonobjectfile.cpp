/*
 * Checks reading and writing of JSON files that hold one object, using a fresh temporary folder in
 * each test function that touches the disk. A read hands back an optional object and an error
 * text: an unusable file gives no object and an error, a missing file gives neither. Writing
 * returns an error text that is empty on success, so the write tests compare or search that
 * string.
 */
#include "common/JsonObjectFile.h"
#include "FileContent.h"
#include "lang/LanguageFileReader.h"

#include <QDir>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

// The files that keep one JSON object: what reading one gives and how an error names it.
class TestJsonObjectFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void unusableFileIsNamedWithItsCause_data();
    void unusableFileIsNamedWithItsCause();
    void missingFileIsNoError();
    void writtenObjectReadsBack();
    void failedWriteNamesTheFileAndKeepsTheOld();

private:
    LanguageFileReader m_translator;
};

void TestJsonObjectFile::unusableFileIsNamedWithItsCause_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("cause");
    // The text has 11 characters, and the parser misses the rest only after the last one, so the
    // place named is 11 + 1 = 12. The empty file below follows the same count: 0 + 1 = 1.
    QTest::newRow("cut short") << QByteArray("{\"a\": [1, 2") << "at character 12.";
    QTest::newRow("a list") << QByteArray("[1, 2]") << "it holds no JSON object.";
    QTest::newRow("empty") << QByteArray() << "at character 1.";
}

void TestJsonObjectFile::unusableFileIsNamedWithItsCause()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, cause);
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("store.json"));
    FileContent::write(path, content);
    const JsonObjectFile::Read read =
        JsonObjectFile::read(path, QStringLiteral("The store"), m_translator);
    QVERIFY(!read.object);
    // Only the start and the end of the message are pinned: the caller's own name for the file
    // with the native path, then the cause. Wording between them may change freely.
    QVERIFY2(read.error.startsWith(QStringLiteral("The store \"%1\" cannot be used: ")
                                       .arg(QDir::toNativeSeparators(path))),
             qPrintable(read.error));
    QVERIFY2(read.error.endsWith(cause), qPrintable(read.error));
}

void TestJsonObjectFile::missingFileIsNoError()
{
    const QTemporaryDir dir;
    const JsonObjectFile::Read read = JsonObjectFile::read(
        dir.filePath(QStringLiteral("none.json")), QStringLiteral("The store"), m_translator);
    QVERIFY(!read.object);
    QCOMPARE(read.error, QString());
}

void TestJsonObjectFile::writtenObjectReadsBack()
{
    const QTemporaryDir dir;
    // Neither "new" nor "new/folder" exists yet in the temporary folder, so the write succeeds
    // only if it makes the missing parents.
    const QString path = dir.filePath(QStringLiteral("new/folder/store.json"));
    // The non-Latin key and the array mixing a number with a string show that encoding and value
    // types survive the round trip.
    const QJsonObject object{{QStringLiteral("Заказы"), QJsonArray{1, QStringLiteral("two")}}};
    QCOMPARE(JsonObjectFile::write(path, object), QString());
    const JsonObjectFile::Read read =
        JsonObjectFile::read(path, QStringLiteral("The store"), m_translator);
    QCOMPARE(read.error, QString());
    QCOMPARE(read.object, object);
}

void TestJsonObjectFile::failedWriteNamesTheFileAndKeepsTheOld()
{
    const QTemporaryDir dir;
    // A folder stands where the file would go: nothing replaces it.
    const QString path = dir.filePath(QStringLiteral("store.json"));
    QVERIFY(QDir().mkdir(path));
    const QString error = JsonObjectFile::write(path, QJsonObject{{QStringLiteral("a"), 1}});
    QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
    // An error alone would not prove that the old entry survived, so the folder is looked up again
    // after the failed write.
    QVERIFY(QFileInfo(path).isDir());
}

QTEST_GUILESS_MAIN(TestJsonObjectFile)
#include "tst_jsonobjectfile.moc"
