/*
 * Checks the language file format from text to bytes: line break escapes, parsing into sections
 * and keys, loading UTF-16 little-endian files with or without a byte order mark, normalising a
 * file in place, and saving. Most disk tests build the exact bytes with the helpers, call
 * LanguageFile, and compare the bytes read back, so encoding, line ends and the mark are all
 * covered. Functions that write report problems as a text, with an empty one meaning success.
 */
#include "lang/LangText.h"
#include "lang/LanguageFile.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Opens for reading and writing because plain WriteOnly would cut the file to zero length, and the
// callers go on to compare its content.
void setModified(const QString &path, const QDateTime &time)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
}

// The encoder writes no mark unless asked, so it is put in front by hand. Naming QByteArray as the
// type makes the conversion happen while the temporary encoder still exists.
QByteArray utf16(const QString &text, bool withMark)
{
    QByteArray bytes = QStringEncoder(QStringEncoder::Utf16LE).encode(text);
    return withMark ? QByteArray("\xFF\xFE", 2) + bytes : bytes;
}

// Replaces earlier content, which lets data rows reuse one file name. Comparing the written count
// catches a short write.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A file that cannot be opened gives the same empty result as an empty file, so callers that must
// tell them apart need a separate check.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestLanguageFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lineBreakEscapes_data();
    void lineBreakEscapes();
    void parsing_data();
    void parsing();
    void keysKeepFileOrderAndFirstOccurrenceCounts();
    void readsWithAndWithoutMark_data();
    void readsWithAndWithoutMark();
    void normalisation_data();
    void normalisation();
    void shippedFilesNeedNoRewrite();
    void missingFileIsEmptyAndNotCreated();
    void writerKeepsEntriesAndDropsComments();

private:
    // Shared by all tests and rows of the run and deleted with the test object. Each test uses its
    // own file names; missing.lng in particular must not be created by another test.
    QTemporaryDir m_dir;
};

void TestLanguageFile::lineBreakEscapes_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("no break") << "Files"
                              << "Files";
    QTest::newRow("one break") << "Line one\r\nLine two"
                               << "Line one{\\n}Line two";
    // Each CR LF pair becomes its own four-character escape: brace, backslash, n, brace. Two
    // breaks therefore give two escapes and are not merged.
    QTest::newRow("two breaks in a row") << "a\r\n\r\nb"
                                         << "a{\\n}{\\n}b";
    QTest::newRow("break at both ends") << "\r\nmiddle\r\n"
                                        << "{\\n}middle{\\n}";
    QTest::newRow("empty") << ""
                           << "";
}

// Checks both directions on the same row, so escaping and then unescaping gives back the same
// text.
void TestLanguageFile::lineBreakEscapes()
{
    QFETCH(QString, plain);
    QFETCH(QString, escaped);
    QCOMPARE(escapeLineBreaks(plain), escaped);
    QCOMPARE(unescapeLineBreaks(escaped), plain);
}

void TestLanguageFile::parsing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value"); // invalid: the key is missing
    // The stray spaces and tabs are deliberate: they surround the section name inside and outside
    // its brackets, the key and the value, and must all be trimmed.
    const QString file = QStringLiteral("before=ignored\r\n"
                                        "  [ Messages ]  \r\n"
                                        "; Comment=not an entry\r\n"
                                        "\tFiles  =  Файлы \t\r\n"
                                        "a=b=c\r\n"
                                        "Lonely key\r\n"
                                        "\r\n"
                                        "[LngCaptions]\r\n"
                                        "Close=Закрыть\r\n");
    QTest::newRow("section and key case ignored") << file << "messages"
                                                  << "FILES" << QVariant("Файлы");
    QTest::newRow("value up to the end, first = splits") << file << "Messages"
                                                         << "a" << QVariant("b=c");
    // A valid but empty QVariant stands for a key that exists without text, unlike the invalid one
    // used for a missing key.
    QTest::newRow("line without = is a key with an empty value") << file << "Messages"
                                                                 << "Lonely key" << QVariant("");
    QTest::newRow("comment line is skipped") << file << "Messages"
                                             << "; Comment" << QVariant();
    QTest::newRow("lines before the first section are ignored") << file << "Messages"
                                                                << "before" << QVariant();
    QTest::newRow("second section") << file << "LngCaptions"
                                    << "Close" << QVariant("Закрыть");
    QTest::newRow("key of another section") << file << "LngCaptions"
                                            << "Files" << QVariant();
    // The CR alone ends the section line and the LF alone ends x=1, so y is found as a third line.
    QTest::newRow("lone CR and LF also end lines") << "[S]\rx=1\ny=2"
                                                   << "S"
                                                   << "y" << QVariant("2");
}

void TestLanguageFile::parsing()
{
    QFETCH(QString, text);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    const std::optional<QString> found = LanguageFile::parse(text).value(section, key);
    // Presence is compared first, since a missing key and an empty value would both read as an
    // empty string.
    QCOMPARE(found.has_value(), value.isValid());
    if (found)
        QCOMPARE(*found, value.toString());
}

void TestLanguageFile::keysKeepFileOrderAndFirstOccurrenceCounts()
{
    // [s] continues [S], so d joins the same key list. B=3 repeats b and is ignored: the list
    // keeps the first spelling, and the value stays 1.
    const LanguageFile file =
        LanguageFile::parse(QStringLiteral("[S]\nb=1\na=2\nB=3\nc\n[s]\nd=4\n"));
    QCOMPARE(file.keys(QStringLiteral("S")), QStringList({"b", "a", "c", "d"}));
    QCOMPARE(*file.value(QStringLiteral("S"), QStringLiteral("b")), QStringLiteral("1"));
    // The entry remembers that its line had no equals sign, which value() alone does not show
    // because it yields an empty string for such a key.
    QVERIFY(!file.find(QStringLiteral("S"), QStringLiteral("c"))->hasValue);
    QVERIFY(file.keys(QStringLiteral("none")).isEmpty());
}

void TestLanguageFile::readsWithAndWithoutMark_data()
{
    QTest::addColumn<bool>("withMark");
    QTest::newRow("with the mark") << true;
    QTest::newRow("without the mark") << false;
}

void TestLanguageFile::readsWithAndWithoutMark()
{
    QFETCH(bool, withMark);
    const QString path = m_dir.filePath(QStringLiteral("read.lng"));
    // Without the mark the bytes must still be taken as UTF-16 little-endian; the Cyrillic value
    // would come out wrong under another encoding.
    writeBytes(path, utf16(QStringLiteral("[Messages]\r\nFiles=Файлы\r\n"), withMark));
    QString error;
    const auto file = LanguageFile::load(path, &error);
    QVERIFY2(file, qPrintable(error));
    QCOMPARE(*file->value(QStringLiteral("Messages"), QStringLiteral("Files")),
             QStringLiteral("Файлы"));
}

void TestLanguageFile::normalisation_data()
{
    QTest::addColumn<bool>("withMark");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("normalised"); // empty: the file stays as it was
    // A rewrite also trims the lines it keeps, so "  Files  " becomes "Files=".
    QTest::newRow("missing = added, mark added")
        << false << "[Messages]\r\n  Files  \r\nClose=Закрыть\r\n"
        << "[Messages]\r\nFiles=\r\nClose=Закрыть\r\n";
    QTest::newRow("missing = added, mark kept") << true << "[Messages]\r\nFiles\r\n"
                                                << "[Messages]\r\nFiles=\r\n";
    QTest::newRow("section lines and empty lines gain nothing")
        << false << "[Messages]\r\n\r\nFiles\r\n  [Other]  \r\n"
        << "[Messages]\r\n\r\nFiles=\r\n[Other]\r\n";
    // Adding the equals sign does not spare comments: "; note" turns into "; note=", which parsing
    // still skips.
    QTest::newRow("comment lines gain one too") << true << "; note\r\n"
                                                << "; note=\r\n";
    // The missing mark alone is no reason to write; only a line lacking its equals sign is.
    QTest::newRow("complete file is not written, even without the mark")
        << false << "[Messages]\r\nFiles=Файлы\r\n"
        << "";
}

void TestLanguageFile::normalisation()
{
    QFETCH(bool, withMark);
    QFETCH(QString, content);
    QFETCH(QString, normalised);
    const QString path = m_dir.filePath(QStringLiteral("normal.lng"));
    const QByteArray original = utf16(content, withMark);
    writeBytes(path, original);
    QCOMPARE(LanguageFile::normalise(path), QString());
    // A rewritten file has the mark whatever the input had, while an untouched file must match its
    // original bytes, mark or no mark.
    const QByteArray expected = normalised.isEmpty() ? original : utf16(normalised, true);
    QCOMPARE(readBytes(path), expected);

    // The second time there is nothing to add, and the file is not written again.
    const QDateTime written = QFileInfo(path).lastModified();
    // Moving the time back a minute makes any new write visible; otherwise a second write could
    // land on the same timestamp and go unnoticed.
    setModified(path, written.addSecs(-60));
    QCOMPARE(LanguageFile::normalise(path), QString());
    QCOMPARE(QFileInfo(path).lastModified(), written.addSecs(-60));
    QCOMPARE(readBytes(path), expected);
}

// An installed program cannot write its data folder (/usr/share/quorvix): the language files it
// ships must be in the form that opening a file would write back, or every start of the window by
// an ordinary user would fail to rewrite them.
void TestLanguageFile::shippedFilesNeedNoRewrite()
{
    const QDir data(TestEnvironment::sourceDir() + QStringLiteral("/data"));
    const QStringList shipped = data.entryList({QStringLiteral("*.lng")}, QDir::Files);
    // Guards against a wrong folder: with an empty list the loop would check nothing and the test
    // would pass.
    QVERIFY(shipped.contains(QStringLiteral("English.lng")));
    for (const QString &name : shipped) {
        // Works on a copy so that a failing file is rewritten in the temporary folder and not in
        // the source tree.
        const QString copy = m_dir.filePath(QStringLiteral("shipped-") + name);
        const QByteArray original = readBytes(data.filePath(name));
        writeBytes(copy, original);
        QCOMPARE(LanguageFile::normalise(copy), QString());
        QVERIFY2(readBytes(copy) == original, qPrintable(name + QStringLiteral(" is rewritten")));
    }
}

void TestLanguageFile::missingFileIsEmptyAndNotCreated()
{
    const QString path = m_dir.filePath(QStringLiteral("missing.lng"));
    // A missing file counts as success here and in load(), which returns an object without entries
    // instead of an error.
    QCOMPARE(LanguageFile::normalise(path), QString());
    QVERIFY(!QFileInfo::exists(path));
    QString error;
    const auto file = LanguageFile::load(path, &error);
    QVERIFY(file);
    QVERIFY(file->keys(QStringLiteral("Messages")).isEmpty());
}

void TestLanguageFile::writerKeepsEntriesAndDropsComments()
{
    LanguageFile file = LanguageFile::parse(
        QStringLiteral("; header\r\n[Translations]\r\nA.text=old\r\nB.text=keep\r\n"));
    // Section and key are matched without regard to case, so this changes A.text in place and the
    // spelling already in the file stays.
    file.setValue(QStringLiteral("translations"), QStringLiteral("a.TEXT"), QStringLiteral("new"));
    file.setValue(QStringLiteral("Translations"), QStringLiteral("C.text"),
                  QStringLiteral("added"));
    // An unknown section is created after the existing ones, just as the new key C.text goes to
    // the end of its section.
    file.setValue(QStringLiteral("LngControls"), QStringLiteral("X.text"), QStringLiteral("x"));
    const QString path = m_dir.filePath(QStringLiteral("written.lng"));
    QCOMPARE(file.save(path), QString());
    // The comment is gone, the untouched B.text stays between its neighbours, and a blank line
    // follows every section, the last included. The output starts with the mark.
    QCOMPARE(readBytes(path),
             utf16(QStringLiteral("[Translations]\r\nA.text=new\r\nB.text=keep\r\nC.text=added\r\n"
                                  "\r\n[LngControls]\r\nX.text=x\r\n\r\n"),
                   true));
}

QTEST_GUILESS_MAIN(TestLanguageFile)
#include "tst_languagefile.moc"
