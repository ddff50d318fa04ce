/*
 * Checks that template files are read into lines plus a format (encoding, byte-order mark, line
 * end, break after the last line) and written back from the two. An unchanged file must come out
 * byte for byte the same, an edited one in the format it had. Lines that would not read back as
 * written are refused, and the file then stays as it was. A write reports through the text it
 * returns, which is empty on success. The tests that write do so in a temporary folder of their
 * own and look at the raw bytes through FileContent.
 */
#include "common/MessageTranslator.h"
#include "FileContent.h"
#include "rules/TemplateFile.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using Encoding = TemplateFormat::Encoding;
using LineEnd = TemplateFormat::LineEnd;
// Lets a test table hold the format in a column and QFETCH take it out again.
Q_DECLARE_METATYPE(TemplateFormat)

class TestTemplateFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsEachEncoding_data();
    void readsEachEncoding();
    void decodesLines_data();
    void decodesLines();
    void unreadableFileIsAnError_data();
    void unreadableFileIsAnError();
    void formatOfTheBytes_data();
    void formatOfTheBytes();
    void writesBackInTheFormItWasReadIn_data();
    void writesBackInTheFormItWasReadIn();
    void editedLinesKeepTheForm_data();
    void editedLinesKeepTheForm();
    void linesTheFormCannotStoreAreRefused_data();
    void linesTheFormCannotStoreAreRefused();
    void failedWriteNamesTheFile();
};

namespace {
QString templatePath(const QString &name)
{
    // The fixtures lie below the test data folder; the tests only read them.
    return QDir(TestEnvironment::dataDir()).filePath(QStringLiteral("templates/") + name);
}

// Hands back the source text, so the expected messages can be written in the wording of the code.
class English : public MessageTranslator {
public:
    QString translate(const QString &text) const override { return text; }
};

// The default is a file whose last line ends with a break; pass false for one that stops right
// after its last character.
TemplateFormat formatOf(Encoding encoding, bool mark, LineEnd lineEnd, bool finalLineBreak = true)
{
    // The values go in by position, so their order must match that of TemplateFormat.
    return {encoding, mark, lineEnd, finalLineBreak};
}

// `text` (lines ended with "\n") with the given line end, in the given encoding with its mark.
QByteArray bytesOf(QString text, const TemplateFormat &format)
{
    // The text may hold only "\n" as a break: an existing "\r\n" would become "\r\r\n". Whether
    // there is a last break is up to the text, as finalLineBreak is not looked at here.
    if (format.lineEnd == LineEnd::CrLf)
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    else if (format.lineEnd == LineEnd::Cr)
        text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    // The marks are put in by hand, since QStringEncoder writes none unless asked to. UTF-16 gets
    // its mark whatever byteOrderMark says; only UTF-8 goes by that flag.
    switch (format.encoding) {
    case Encoding::Utf8:
        return (format.byteOrderMark ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8();
    case Encoding::Utf16LE:
        return QByteArray("\xFF\xFE") + QStringEncoder(QStringEncoder::Utf16LE).encode(text);
    case Encoding::Utf16BE:
        return QByteArray("\xFE\xFF") + QStringEncoder(QStringEncoder::Utf16BE).encode(text);
    case Encoding::Windows1252:
        break;
    }
    // QStringConverter has no enumerator for windows-1252, so the encoder is looked up by name.
    // That works only where Qt has a converter of this name, such as through ICU.
    return QStringEncoder("windows-1252").encode(text);
}

} // namespace

void TestTemplateFile::readsEachEncoding_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("lines");

    // Cyrillic letters, a dash, the euro sign, an empty line, a leading tab and blanks at a line's
    // end: a wrong decoding shows up here, and so does any trimming.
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
    // windows-1252 has no Cyrillic letters, so this row needs a text of its own. Its accented
    // letters are single bytes that do not form valid UTF-8, which is how the encoding is told
    // without a mark.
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
    QVERIFY2(read.isValid(), qPrintable(read.error()));
    QCOMPARE(read.lines(), lines);
}

void TestTemplateFile::decodesLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    // A break ends a line and does not start a new one: no bytes give no lines, and a single break
    // gives one empty line.
    QTest::newRow("empty file") << QByteArray() << QStringList();
    QTest::newRow("a mark alone") << QByteArray("\xEF\xBB\xBF") << QStringList();
    QTest::newRow("one break") << QByteArray("\n") << QStringList{QString()};
    QTest::newRow("no break at the end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
    // Six breaks give six lines: CR LF after a, two lone CR, LF after b, a lone LF, CR LF after c.
    // Were CR LF not taken as a pair, each one would add an empty line.
    QTest::newRow("CR LF, lone CR and lone LF, blank lines kept")
        << QByteArray("a\r\n\r\rb\n\nc\r\n") << QStringList{"a", "", "", "b", "", "c"};
    // Only CR followed by LF is a pair. The other way round, LF ends the line a and CR ends an
    // empty one.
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

    // Only a part of the cause is given, as its full wording comes from the system or from Qt.
    QTest::newRow("missing file") << templatePath(QStringLiteral("no-such-template.txt"))
                                  << QStringLiteral("No such file");
    QTest::newRow("a folder") << templatePath(QStringLiteral("context-across"))
                              << QStringLiteral("directory");
}

void TestTemplateFile::unreadableFileIsAnError()
{
    QFETCH(QString, path);
    QFETCH(QString, cause);

    const TemplateFile read = TemplateFile::read(path);
    QVERIFY(!read.isValid());
    // A failed read must not hand out lines, since a caller could take them for an empty template.
    QVERIFY(read.lines().isEmpty());
    QVERIFY2(read.error().contains(QDir::toNativeSeparators(path)), qPrintable(read.error()));
    QVERIFY2(read.error().contains(cause), qPrintable(read.error()));
}

void TestTemplateFile::formatOfTheBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TemplateFormat>("format");

    // Bytes without a break say nothing about the line end, so the next two rows expect the one
    // that new files get. They differ in the last value: an empty file counts as ending with a
    // break, a line without one does not.
    const LineEnd platform = TemplateFormat::forNewFile().lineEnd;
    QTest::newRow("empty file") << QByteArray() << formatOf(Encoding::Utf8, false, platform, true);
    QTest::newRow("one line, no break")
        << QByteArray("a{{A}}") << formatOf(Encoding::Utf8, false, platform, false);
    // The literal is split after the mark, because a hex escape takes in all hex digits that
    // follow and would swallow the a.
    QTest::newRow("UTF-8 mark, CR LF") << QByteArray("\xEF\xBB\xBF"
                                                     "a\r\nb\r\n")
                                       << formatOf(Encoding::Utf8, true, LineEnd::CrLf);
    // The size is given because the literal holds zero bytes, where the constructor would
    // otherwise stop: 2 bytes for the mark and 2 for each of the two characters.
    QTest::newRow("UTF-16 LE mark, CR") << QByteArray("\xFF\xFE"
                                                      "a\0\r\0",
                                                      6)
                                        << formatOf(Encoding::Utf16LE, true, LineEnd::Cr);
    // Mark, a, break and b take 2 bytes each, 8 in all. In this byte order the zero byte comes
    // first in each character.
    QTest::newRow("UTF-16 BE mark, LF, no break at the end")
        << QByteArray("\xFE\xFF\0a\0\n\0b", 8)
        << formatOf(Encoding::Utf16BE, true, LineEnd::Lf, false);
    // In UTF-8 the byte E9 opens a sequence of three, but a line break follows, so the bytes
    // cannot be UTF-8.
    QTest::newRow("not UTF-8: windows-1252")
        << QByteArray("caf\xE9\n") << formatOf(Encoding::Windows1252, false, LineEnd::Lf);
    // One CR LF, one CR after d, and three LF after b, c and e, so LF is the format.
    QTest::newRow("mixed line ends: the one used most")
        << QByteArray("a\r\nb\nc\nd\re\n") << formatOf(Encoding::Utf8, false, LineEnd::Lf);
    // One of each: the tie goes to CR LF, although the LF comes first in the bytes.
    QTest::newRow("as many CR LF as LF: CR LF")
        << QByteArray("a\nb\r\n") << formatOf(Encoding::Utf8, false, LineEnd::CrLf);
}

void TestTemplateFile::formatOfTheBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(TemplateFormat, format);
    QCOMPARE(TemplateFile::decode(bytes).format(), format);
}

void TestTemplateFile::writesBackInTheFormItWasReadIn_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QString text = QStringLiteral("Order report — Заказ\n"
                                        "Order #{{OrderNumber}}\n"
                                        "\n"
                                        "Name:   {{Name}}   \n"
                                        "\tTotal: {{Total}} €\n");
    const QString latin = QStringLiteral("Commande — résumé\nTotal: {{Total}} €\n\nVille:{{V}}\n");
    const std::array<std::pair<const char *, LineEnd>, 3> ends{
        {{"CR LF", LineEnd::CrLf}, {"LF", LineEnd::Lf}, {"CR", LineEnd::Cr}}};
    // Three line ends with five encodings give 15 rows, with names such as "UTF-16 LE, CR".
    for (const auto &[endName, end] : ends) {
        // The row name takes the line end from the loop, the bytes take it from the format, so
        // both must be given the same one.
        const auto row = [&](const char *encodingName, const TemplateFormat &format,
                             const QString &content) {
            QTest::addRow("%s, %s", encodingName, endName) << bytesOf(content, format);
        };
        row("UTF-8 with mark", formatOf(Encoding::Utf8, true, end), text);
        row("UTF-8 without mark", formatOf(Encoding::Utf8, false, end), text);
        row("UTF-16 LE", formatOf(Encoding::Utf16LE, true, end), text);
        row("UTF-16 BE", formatOf(Encoding::Utf16BE, true, end), text);
        row("windows-1252", formatOf(Encoding::Windows1252, false, end), latin);
    }
    // Writing must put the mark back but must not add a break that was not there.
    QTest::newRow("no break after the last line") << QByteArray("\xEF\xBB\xBF"
                                                                "a\r\nb{{B}}");
    QTest::newRow("an empty last line without a break after it") << QByteArray("a\n\n");
    QTest::newRow("empty file") << QByteArray();
}

// Read, then written unchanged: the same bytes.
void TestTemplateFile::writesBackInTheFormItWasReadIn()
{
    QFETCH(QByteArray, bytes);
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("orders.txt"));
    FileContent::write(path, bytes);
    const TemplateFile read = TemplateFile::read(path);
    QVERIFY2(read.isValid(), qPrintable(read.error()));
    // English leaves the messages as they are, and the empty text means that the write succeeded.
    QCOMPARE(TemplateFile::write(path, read.lines(), read.format(), English()), QString());
    QCOMPARE(FileContent::of(path), bytes);
}

void TestTemplateFile::editedLinesKeepTheForm_data()
{
    QTest::addColumn<TemplateFormat>("format");
    QTest::newRow("UTF-16 LE, CR LF") << formatOf(Encoding::Utf16LE, true, LineEnd::CrLf);
    QTest::newRow("UTF-16 BE, CR") << formatOf(Encoding::Utf16BE, true, LineEnd::Cr);
    QTest::newRow("UTF-8 with mark, LF") << formatOf(Encoding::Utf8, true, LineEnd::Lf);
    QTest::newRow("windows-1252, CR LF, no last break")
        << formatOf(Encoding::Windows1252, false, LineEnd::CrLf, false);
}

void TestTemplateFile::editedLinesKeepTheForm()
{
    QFETCH(TemplateFormat, format);
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("orders.txt"));
    // é: 8-bit text that is no UTF-8 is windows-1252.
    FileContent::write(path,
                       format.encode({QStringLiteral("Total: {{Total}} é"), QStringLiteral("x")}));
    const TemplateFile read = TemplateFile::read(path);
    // Makes sure that the file is recognised in the format under test before the edit is judged by
    // it.
    QCOMPARE(read.format(), format);

    // The edit adds a line and empties another. In windows-1252 the euro sign is byte 80 after a
    // blank and é is E9 before a colon; neither is valid UTF-8 there, so the file is recognised as
    // windows-1252 again.
    const QStringList edited = {QStringLiteral("Total: {{Total}} €"), QString(),
                                QStringLiteral("Café: {{Café}}")};
    QCOMPARE(TemplateFile::write(path, edited, read.format(), English()), QString());
    const TemplateFile again = TemplateFile::read(path);
    QCOMPARE(again.lines(), edited);
    QCOMPARE(again.format(), format);
}

void TestTemplateFile::linesTheFormCannotStoreAreRefused_data()
{
    QTest::addColumn<TemplateFormat>("format");
    QTest::addColumn<QStringList>("lines");
    // The text can be completed only in the test, once the temporary folder exists.
    QTest::addColumn<QString>("error"); // PATH stands for the file

    QTest::newRow("a character windows-1252 lacks")
        << formatOf(Encoding::Windows1252, false, LineEnd::CrLf)
        << QStringList{QStringLiteral("Total: {{Total}} €"), QStringLiteral("Заказ: {{N}}")}
        << QStringLiteral("The template file \"PATH\" is stored in windows-1252, which cannot "
                          "hold line 2 so that it reads back as written. Nothing was saved.");
    // Both characters can be stored, as the bytes C3 A9, but these are also the UTF-8 form of é.
    // Without a mark valid UTF-8 is read as UTF-8, so the line would come back as another text.
    QTest::newRow("windows-1252 bytes that read back as UTF-8")
        << formatOf(Encoding::Windows1252, false, LineEnd::Lf)
        << QStringList{QStringLiteral("x"), QStringLiteral("Ã©")}
        << QStringLiteral("The template file \"PATH\" is stored in windows-1252, which cannot "
                          "hold line 2 so that it reads back as written. Nothing was saved.");
    // This would read back as two lines, a and b. UTF-8 can hold each character, so the refusal
    // has to come from comparing what reads back, not from the encoding alone.
    QTest::newRow("a line break inside a line")
        << formatOf(Encoding::Utf8, false, LineEnd::Lf) << QStringList{QStringLiteral("a\nb")}
        << QStringLiteral("The template file \"PATH\" is stored in UTF-8, which cannot hold line "
                          "1 so that it reads back as written. Nothing was saved.");
}

void TestTemplateFile::linesTheFormCannotStoreAreRefused()
{
    QFETCH(TemplateFormat, format);
    QFETCH(QStringList, lines);
    QFETCH(QString, error);
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("orders.txt"));
    // The file exists beforehand with other content, so that a refused write which still touched
    // it would be noticed.
    const QByteArray before = format.encode({QStringLiteral("Old: {{Old}}")});
    FileContent::write(path, before);
    QCOMPARE(TemplateFile::write(path, lines, format, English()),
             error.replace(QStringLiteral("PATH"), QDir::toNativeSeparators(path)));
    QCOMPARE(FileContent::of(path), before);
}

void TestTemplateFile::failedWriteNamesTheFile()
{
    const QTemporaryDir folder;
    // The folder "gone" is not created, so the file cannot be opened for writing. The cause after
    // the colon is left out of the comparison below.
    const QString path = folder.filePath(QStringLiteral("gone/orders.txt"));
    const QString error =
        TemplateFile::write(path, {QStringLiteral("a")}, TemplateFormat::forNewFile(), English());
    QVERIFY2(error.startsWith(QStringLiteral("Cannot write the file \"") +
                              QDir::toNativeSeparators(path) + QStringLiteral("\": ")),
             qPrintable(error));
}

// Runs with a QCoreApplication, so no display is needed. The moc output is included after the
// class, because a Q_OBJECT class declared in a .cpp file needs its generated code in the same
// file.
QTEST_GUILESS_MAIN(TestTemplateFile)
#include "tst_templatefile.moc"
