/*
 * Feeds small pieces of HTML to `HtmlText::plainText` and compares the whole resulting text, so
 * that a stray blank or line break fails a row as much as a wrong word does. A table supplies the
 * pairs of source and text; one further test checks extreme nesting.
 */
#include "mail/HtmlText.h"

#include <QTest>

// The text a reader sees of an HTML mail, as the rules of "Read HTML mail as text" scan it.
class TestHtmlText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void plainText_data();
    void plainText();
    void deepNestingIsReadWithoutRecursion();
};

void TestHtmlText::plainText_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");

    QTest::newRow("paragraphs are lines") << "<p>Order: 1001</p><p>Total: 5.00</p>"
                                          << "Order: 1001\nTotal: 5.00";
    // Two breaks in a row leave an empty line between b and c, while the break after c adds
    // nothing at the end of the text.
    QTest::newRow("each <br> ends a line") << "a<br>b<br><br>c<br/>"
                                           << "a\nb\n\nc";
    // Three closing tags and one opening tag lie between a and b, yet they ask for the same line
    // break, not for four.
    QTest::newRow("nested blocks make one break")
        << "<div><div><p>a</p></div></div><div>b</div><h2>c</h2>"
        << "a\nb\nc";
    // The CRLF and three blanks inside the paragraph shrink to one blank; the line feeds between
    // the paragraphs lie outside any text and give no empty line.
    QTest::newRow("white space collapses, none at line ends")
        << "<p>  Order:\r\n   <b>1001</b>\t </p>\n\n<p> x </p>"
        << "Order: 1001\nx";
    QTest::newRow("inline elements run on") << "Order: <span>10</span><b>0</b><a href=x>1</a>"
                                            << "Order: 1001";
    // &#1055; is a decimal reference and &#x440; a hexadecimal one; together they give the two
    // Cyrillic letters.
    QTest::newRow("entities and character references")
        << "Price: &euro;5 &amp; &lt;tax&gt; &#1055;&#x440; &quot;x&quot; &copy;"
        << QString::fromUtf8("Price: €5 & <tax> Пр \"x\" ©");
    // Both blanks stay, as no-break spaces are not collapsed like ordinary white space.
    QTest::newRow("a no-break space is a blank") << "a&nbsp;&nbsp;b"
                                                 << "a  b";
    QTest::newRow("unknown entity stays as written") << "a &bogus; b"
                                                     << "a &bogus; b";
    QTest::newRow("scripts and styles are dropped")
        << "<style>p { color: red }</style><p>Text</p><script>alert('x')</script>"
        << "Text";
    QTest::newRow("head and title are dropped")
        << "<html><head><title>Title</title><meta charset=utf-8></head><body>Body</body></html>"
        << "Body";
    QTest::newRow("comments are dropped") << "a<!-- hidden -->b"
                                          << "ab";
    QTest::newRow("table rows are lines, cells joined by a blank")
        << "<table><tr><td>Name:</td><td>Jane</td></tr><tr><th>Total</th><td>5</td></tr></table>"
        << "Name: Jane\nTotal 5";
    QTest::newRow("list items are lines") << "<ul><li>one</li><li>two</li></ul>after"
                                          << "one\ntwo\nafter";
    // The CRLF still becomes a plain line feed, and the end of the block puts d on its own line.
    QTest::newRow("pre keeps blanks and lines") << "<pre>a  b\r\n  c</pre>d"
                                                << "a  b\n  c\nd";
    // The second <p> ends the first paragraph although neither it nor the <b> was closed.
    QTest::newRow("unclosed tags are repaired") << "<p>Order: <b>1001<p>Total"
                                                << "Order: 1001\nTotal";
    QTest::newRow("text without tags") << "just text"
                                       << "just text";
    QTest::newRow("nothing") << ""
                             << "";
    QTest::newRow("only markup") << "<html><body><p></p></body></html>"
                                 << "";
    // The input is already decoded, so following the meta tag would decode it a second time and
    // garble the letters.
    QTest::newRow("a meta charset does not change the decoded text")
        << QString::fromUtf8("<meta charset=\"windows-1251\"><p>Grüße, Иван</p>")
        << QString::fromUtf8("Grüße, Иван");
}

void TestHtmlText::plainText()
{
    QFETCH(QString, html);
    QFETCH(QString, text);
    QCOMPARE(HtmlText::plainText(html), text);
}

void TestHtmlText::deepNestingIsReadWithoutRecursion()
{
    // Deep enough that one function call per nesting level would be likely to exhaust the stack.
    // Only the end of the text is checked, which shows that reading went on past the nested part.
    constexpr int kDepth = 100000;
    const QString html = QStringLiteral("<span>").repeated(kDepth) + QStringLiteral("x") +
                         QStringLiteral("</span>").repeated(kDepth) + QStringLiteral("<p>end</p>");
    const QString text = HtmlText::plainText(html);
    QVERIFY2(text.endsWith(QLatin1String("end")), qPrintable(text.left(100)));
}

QTEST_GUILESS_MAIN(TestHtmlText)
#include "tst_htmltext.moc"
