/*
 * Writes files of chosen sizes with a known byte pattern and expects `FileBytes::read` to return
 * them unchanged; a folder and a missing file must give no value.
 */
#include "mail/FileBytes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestFileBytes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsTheWholeFile_data();
    void readsTheWholeFile();
    void refusesWhatIsNoReadableFile();
};

void TestFileBytes::readsTheWholeFile_data()
{
    QTest::addColumn<qsizetype>("size");
    QTest::newRow("empty") << qsizetype(0);
    QTest::newRow("one byte") << qsizetype(1);
    QTest::newRow("one read short of a chunk") << qsizetype(4095);
    QTest::newRow("a chunk") << qsizetype(4096);
    QTest::newRow("a large message") << qsizetype(3'000'001);
}

void TestFileBytes::readsTheWholeFile()
{
    QFETCH(qsizetype, size);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("message.eml"));
    QByteArray content(size, Qt::Uninitialized);
    // 251 does not divide 4096, so a chunk read twice or out of place shows: byte 4096 is 58, not
    // 0 like byte 0.
    for (qsizetype i = 0; i < size; ++i)
        content[i] = char(i * 7 % 251);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), size);
    // Closing flushes the buffered bytes, which the read below would otherwise miss.
    file.close();

    const std::optional<QByteArray> read = FileBytes::read(path);
    // An empty file must still give a value, an empty array, unlike a failed read.
    QVERIFY(read.has_value());
    QCOMPARE(*read, content);
}

void TestFileBytes::refusesWhatIsNoReadableFile()
{
    QTemporaryDir folder;
    QVERIFY(!FileBytes::read(folder.path()).has_value());
    QVERIFY(!FileBytes::read(folder.filePath(QStringLiteral("missing.eml"))).has_value());
}

QTEST_GUILESS_MAIN(TestFileBytes)
#include "tst_filebytes.moc"
