/*
 * These tests check TemplateFile at two levels: read() on sample files from the test data folder,
 * and decodeLines() on byte arrays written in the table. Together they fix the choice of encoding,
 * the splitting into lines and the result for a path that cannot be read. A failed read still
 * returns an object, with isValid() false, no lines and an error text.
 */
#include "rules/TemplateFile.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QTest>

class TestTemplateFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsEachEncoding_data();
    void readsEachEncoding();
    void decodesLines_data();
    void decodesLines();
    void unreadableFileIsAnError_data();
    void unreadableFileIsAnError();
};

namespace {
QString templatePath(const QString &name)
{
    return QDir(TestEnvironment::dataDir()).filePath(QStringLiteral("templates/") + name);
}
} // namespace

void TestTemplateFile::readsEachEncoding_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("lines");

    // Shared by the four Unicode samples, which hold the same text. The dash, the Cyrillic word
    // and the euro sign come out wrong under a wrong decoding; the empty line, the tab and the
    // trailing blanks show that nothing is trimmed or dropped.
    const QStringList lines = {QStringLiteral("Order report — Заказ"),
                               QStringLiteral("Order #{{OrderNumber}}"),
                               QString(),
                               QStringLiteral("Name:   {{Name}}   "),
                               QStringLiteral("\tTotal: {{Total}} €"),
                               QStringLiteral("Billing address"),
                               QStringLiteral("{{Address}}")};
    QTest::newRow("UTF-8 byte-order mark") << QStringLiteral("utf8-bom.txt") << lines;
    QTest::newRow("UTF-16 LE byte-order mark") << QStringLiteral("utf16le-bom.txt") << lines;
    QTest::newRow("UTF-16 BE byte-order mark") << QStringLiteral("utf16be-bom.txt") << lines;
    QTest::newRow("no mark, valid UTF-8") << QStringLiteral("utf8-plain.txt") << lines;
    // This sample has its own text because windows-1252 has no Cyrillic letters. The dash and the
    // euro sign are bytes 0x97 and 0x80 there, which Latin-1 would turn into control characters.
    QTest::newRow("no mark, not UTF-8: windows-1252")
        << QStringLiteral("windows1252-plain.txt")
        << QStringList{QStringLiteral("Commande — résumé"), QStringLiteral("Total: {{Total}} €"),
                       QString(), QStringLiteral("Ville:{{Ville}}")};
}

void TestTemplateFile::readsEachEncoding()
{
    QFETCH(QString, file);
    QFETCH(QStringList, lines);

    const TemplateFile read = TemplateFile::read(templatePath(file));
    // Checked before the lines, so that a file that fails to open reports its own error text
    // instead of a list mismatch.
    QVERIFY2(read.isValid(), qPrintable(read.error()));
    QCOMPARE(read.lines(), lines);
}

void TestTemplateFile::decodesLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("empty file") << QByteArray() << QStringList();
    // The mark is removed before splitting, so the result is the same as for an empty file.
    QTest::newRow("a mark alone") << QByteArray("\xEF\xBB\xBF") << QStringList();
    // A break ends a line rather than separating two: one break gives one empty line, not two.
    QTest::newRow("one break") << QByteArray("\n") << QStringList{QString()};
    QTest::newRow("no break at the end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
    // CR LF ends "a", each of the next two CRs ends an empty line, LF ends "b", the next LF ends
    // another empty line, and CR LF ends "c". Nothing follows, so six lines result.
    QTest::newRow("CR LF, lone CR and lone LF, blank lines kept")
        << QByteArray("a\r\n\r\rb\n\nc\r\n") << QStringList{"a", "", "", "b", "", "c"};
    QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
    QTest::newRow("blanks and markers kept")
        << QByteArray("  {{ Name }}  \r\n}}x{{") << QStringList{"  {{ Name }}  ", "}}x{{"};
}

void TestTemplateFile::decodesLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);

    QCOMPARE(TemplateFile::decodeLines(bytes), lines);
}

void TestTemplateFile::unreadableFileIsAnError_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("cause");

    QTest::newRow("missing file") << templatePath(QStringLiteral("no-such-template.txt"))
                                  << QStringLiteral("No such file");
    // The folder must exist among the test templates, since the row is about opening a directory.
    QTest::newRow("a folder") << templatePath(QStringLiteral("context-across"))
                              << QStringLiteral("directory");
}

void TestTemplateFile::unreadableFileIsAnError()
{
    QFETCH(QString, path);
    QFETCH(QString, cause);

    const TemplateFile read = TemplateFile::read(path);
    QVERIFY(!read.isValid());
    QVERIFY(read.lines().isEmpty());
    // The error shows the path with the platform's separators, so the expected path is converted
    // the same way. The cause is compared as English text.
    QVERIFY2(read.error().contains(QDir::toNativeSeparators(path)), qPrintable(read.error()));
    QVERIFY2(read.error().contains(cause), qPrintable(read.error()));
}

QTEST_GUILESS_MAIN(TestTemplateFile)
#include "tst_templatefile.moc"
