/*
 * Compares decoded bytes with text written out in the rows, for three ways into text that differ
 * in how they treat bad input. CodePageText rejects a whole text in which a byte is invalid,
 * CharsetText puts in a replacement character or falls back to another reading, and
 * WindowsCodePage falls back when the number is missing or unknown. The rows with long text make
 * the decoders work across the borders of their pieces, where a character can be cut.
 */
#include "mail/CharsetText.h"
#include "mail/CodePageText.h"
#include "mail/WindowsCodePage.h"

#include <QTest>

// Turning the bytes of a message into text: a whole file in a fixed code page, a body in the
// charset its header names, an Outlook string in a Windows code page.
class TestTextDecoding : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void codePageLines_data();
    void codePageLines();
    void charset_data();
    void charset();
    void windowsCodePage_data();
    void windowsCodePage();
    void localeCodePage_data();
    void localeCodePage();
};

void TestTextDecoding::codePageLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<CodePage>("codePage");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("UTF-8, headers and all")
        << QByteArray("Subject: \xD0\x97\xD0\xB0\xD0\xBA\xD0\xB0\xD0\xB7\r\n\r\nbody\r\n")
        << CodePage::Utf8 << QStringList{"Subject: Заказ", "", "body"};
    QTest::newRow("UTF-8 byte-order mark skipped")
        << QByteArray("\xEF\xBB\xBFline\r\n") << CodePage::Utf8 << QStringList{"line"};
    // One bad byte in the second line also costs the good first line; the result is all or
    // nothing.
    QTest::newRow("invalid UTF-8: no lines at all")
        << QByteArray("good line\r\nbad \xE9 line\r\n") << CodePage::Utf8 << QStringList();
    QTest::newRow("windows-1251") << QByteArray("\xC7\xE0\xEA\xE0\xE7\nx") << CodePage::Windows1251
                                  << QStringList{"Заказ", "x"};
    QTest::newRow("KOI8-R") << QByteArray("\xFA\xC1\xCB\xC1\xDA\r\n") << CodePage::Koi8R
                            << QStringList{"Заказ"};
    // Windows-1251 assigns no character to \x98; it comes out as U+0098, so a single-byte text
    // does not fail the way UTF-8 can.
    QTest::newRow("single-byte code pages map every byte")
        << QByteArray("\x98\xFF") << CodePage::Windows1251 << QStringList{"\u0098я"};
    // CR LF counts as one break. The second one ends an empty line and opens no further one, hence
    // four entries.
    QTest::newRow("lone CR and lone LF break lines; the last break adds none")
        << QByteArray("a\rb\nc\r\n\r\n") << CodePage::Koi8R << QStringList{"a", "b", "c", ""};
    QTest::newRow("empty file") << QByteArray() << CodePage::Utf8 << QStringList();
    // Longer than the piece a line is handed out in, with characters of two and of four bytes
    // that a piece boundary cuts.
    const QString cyrillic = QStringLiteral("Заказ").repeated(30000);
    // Each emoji is a surrogate pair in UTF-16, and the leading x puts the pairs at odd places, so
    // a cut after an even number of units falls inside a pair.
    const QString emoji =
        QStringLiteral("x") + QString::fromUtf8("\xF0\x9F\x93\xA6").repeated(40000);
    QTest::newRow("long lines in pieces")
        << (cyrillic + QStringLiteral("\r\n\r\n") + emoji + QStringLiteral("\nend")).toUtf8()
        << CodePage::Utf8 << QStringList{cyrillic, "", emoji, "end"};
    // Longer than the piece a large text is decoded in, its characters of two bytes starting at
    // odd places.
    const QString longCyrillic = QStringLiteral("a") + QStringLiteral("Заказ").repeated(1 << 20);
    QTest::newRow("UTF-8 line of 10 MB")
        << longCyrillic.toUtf8() << CodePage::Utf8 << QStringList{longCyrillic};
    QTest::newRow("windows-1251 line of 10 MB")
        << QByteArray("\xC7\xE0\xEA\xE0\xE7").repeated(2 << 20) << CodePage::Windows1251
        << QStringList{QStringLiteral("Заказ").repeated(2 << 20)};
    QTest::newRow("long invalid line: no lines at all")
        << QByteArray(200000, 'a').append("\xE9") << CodePage::Utf8 << QStringList();
}

void TestTextDecoding::codePageLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(CodePage, codePage);
    QFETCH(QStringList, lines);
    QCOMPARE(CodePageText::lines(bytes, codePage), lines);
    QCOMPARE(CodePageText::lineCount(bytes, codePage), lines.size());
    // The same lines in pieces, none ending inside a character.
    QStringList pieced(1);
    // The list holds one open line from the start: pieces are added to it, and endsLine opens the
    // next. QVERIFY returns from the lambda alone, but the failure is kept for the row.
    const bool valid = CodePageText::forEachLinePiece(
        bytes, codePage, [&pieced](QStringView piece, bool endsLine) {
            QVERIFY(piece.isEmpty() || !piece.back().isHighSurrogate());
            pieced.back() += piece;
            if (endsLine)
                pieced.append(QString());
        });
    // Takes away the open line left at the end. This relies on endsLine being set for a last line
    // without a break too, as for "x" in the windows-1251 row; for invalid bytes it leaves an
    // empty list only if no line was ended.
    pieced.removeLast();
    // No lines means invalid bytes, except for empty input, which is valid. A row with bytes that
    // are valid yet give no lines would not fit this formula.
    QCOMPARE(valid, !lines.isEmpty() || bytes.isEmpty());
    QCOMPARE(pieced, lines);
}

void TestTextDecoding::charset_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("charset");
    QTest::addColumn<QString>("text");

    QTest::newRow("named charset") << QByteArray("\xC7\xE0\xEA\xE0\xE7") << "windows-1251"
                                   << "Заказ";
    QTest::newRow("name with blanks and capitals")
        << QByteArray("\xFA\xC1\xCB\xC1\xDA") << " KOI8-r "
        << "Заказ";
    QTest::newRow("no charset, valid UTF-8") << QByteArray("Gr\xC3\xBC\xC3\x9F\x65") << ""
                                             << "Grüße";
    // \x80 is the euro sign in windows-1252 but a control character in ISO-8859-1, so the row
    // tells the two apart.
    QTest::newRow("no charset, not UTF-8: windows-1252") << QByteArray("caf\xE9 \x80") << ""
                                                         << "café €";
    QTest::newRow("unknown charset: 8-bit text") << QByteArray("caf\xE9") << "x-klingon"
                                                 << "café";
    // The declared charset cannot hold \xC3\xA9, so the name is set aside and the bytes are read
    // as valid UTF-8.
    QTest::newRow("US-ASCII over 8-bit bytes: 8-bit text")
        << QByteArray("caf\xC3\xA9") << "us-ascii"
        << "café";
    QTest::newRow("US-ASCII over ASCII") << QByteArray("plain") << "US-ASCII"
                                         << "plain";
    QTest::newRow("invalid bytes in a known charset become U+FFFD")
        << QByteArray("a\xFF") << "utf-8"
        << "a\uFFFD";
    QTest::newRow("UTF-8 byte-order mark dropped") << QByteArray("\xEF\xBB\xBFx") << "utf-8"
                                                   << "x";
    // Larger than the piece a large text is decoded in, with a character of two bytes cut at
    // every boundary between pieces.
    QTest::newRow("large text of two bytes a character, in pieces")
        << QByteArray("a").append(QByteArray("\x82\xA0").repeated(35 << 20)) << "Shift_JIS"
        << QStringLiteral("a").append(QStringLiteral("あ").repeated(35 << 20));
}

void TestTextDecoding::charset()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, charset);
    QFETCH(QString, text);
    QCOMPARE(CharsetText::decode(bytes, charset), text);
}

void TestTextDecoding::windowsCodePage_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("codePage"); // -1: none
    QTest::addColumn<QString>("text");

    QTest::newRow("1251") << QByteArray("\xC7\xE0\xEA\xE0\xE7") << 1251 << "Заказ";
    QTest::newRow("932, Shift_JIS") << QByteArray("\x93\xFA\x96\x7B") << 932 << "日本";
    QTest::newRow("20866, KOI8-R") << QByteArray("\xFA\xC1\xCB\xC1\xDA") << 20866 << "Заказ";
    QTest::newRow("65001, UTF-8") << QByteArray("\xC3\xBC") << 65001 << "ü";
    QTest::newRow("unknown code page: 8-bit text") << QByteArray("caf\xE9") << 4711 << "café";
    QTest::newRow("no code page: 8-bit text") << QByteArray("\xC3\xBC") << -1 << "ü";
}

void TestTextDecoding::windowsCodePage()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, codePage);
    QFETCH(QString, text);
    // -1 has to become nullopt before the cast, which would otherwise make it the code page number
    // 4294967295.
    const std::optional<quint32> number =
        codePage < 0 ? std::nullopt : std::optional<quint32>(quint32(codePage));
    QCOMPARE(WindowsCodePage::decode(bytes, number), text);
}

void TestTextDecoding::localeCodePage_data()
{
    QTest::addColumn<uint>("localeId");
    QTest::addColumn<uint>("codePage");
    QTest::newRow("Russian") << 0x0419u << 1251u;
    QTest::newRow("Ukrainian") << 0x0422u << 1251u;
    QTest::newRow("Japanese") << 0x0411u << 932u;
    QTest::newRow("Polish") << 0x0415u << 1250u;
    // Both Chinese ids have the language 0x04 in their low ten bits and differ above them, so the
    // language alone cannot choose between 936 and 950.
    QTest::newRow("Chinese, PRC") << 0x0804u << 936u;
    QTest::newRow("Chinese, Taiwan") << 0x0404u << 950u;
    QTest::newRow("German") << 0x0407u << 1252u;
    QTest::newRow("unknown language") << 0x0477u << 1252u;
}

void TestTextDecoding::localeCodePage()
{
    QFETCH(uint, localeId);
    QFETCH(uint, codePage);
    QCOMPARE(WindowsCodePage::ansiCodePageOfLocale(localeId), codePage);
}

QTEST_GUILESS_MAIN(TestTextDecoding)
#include "tst_textdecoding.moc"
