/*
 * Checks FileBytes::read against content known beforehand: the bytes come back whole, or there is
 * no value at all. The first test writes files of chosen sizes itself, the second reads a kernel
 * file that reports no size, and the last asks for a folder and for a missing file.
 */
#include "mail/FileBytes.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestFileBytes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsTheWholeFile_data();
    void readsTheWholeFile();
    void readsPastTheSizeItsStatusGave();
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
    // The values repeat every 251 bytes, which does not divide 4096, so a block left out, read
    // twice or put in the wrong place changes the content: byte 0 is 0, but byte 4096 is 58.
    for (qsizetype i = 0; i < size; ++i)
        content[i] = char(i * 7 % 251);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), size);
    // Closing writes out what QFile still buffers; without it the read could find a shorter file.
    file.close();

    const std::optional<QByteArray> read = FileBytes::read(path);
    QVERIFY(read.has_value());
    QCOMPARE(*read, content);
}

// A regular file whose status gives a size of 0 though it has content (as the kernel's files in
// /proc do) is read to its end all the same.
void TestFileBytes::readsPastTheSizeItsStatusGave()
{
#ifdef Q_OS_LINUX
    const QString path = QStringLiteral("/proc/version");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    QVERIFY(!content.isEmpty());
    // Makes sure that the file is of the kind this test is about.
    QCOMPARE(QFileInfo(path).size(), qint64(0));
    const std::optional<QByteArray> read = FileBytes::read(path);
    QVERIFY(read.has_value());
    QCOMPARE(*read, content);
#else
    QSKIP("Needs a file whose status gives another size than its content has");
#endif
}

void TestFileBytes::refusesWhatIsNoReadableFile()
{
    QTemporaryDir folder;
    QVERIFY(!FileBytes::read(folder.path()).has_value());
    QVERIFY(!FileBytes::read(folder.filePath(QStringLiteral("missing.eml"))).has_value());
}

QTEST_GUILESS_MAIN(TestFileBytes)
#include "tst_filebytes.moc"
