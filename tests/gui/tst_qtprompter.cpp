/*
 * Raises message boxes through QtPrompter and inspects the live QMessageBox while it is open. In
 * each test, withModalDialog() takes two lambdas: the first raises the box, the second receives
 * the dialog, checks it and ends it with close(). A data table runs the same check on short texts
 * for four kinds of prompt, while the long text has a test of its own.
 */
#include "ModalDialog.h"
#include "QtPrompter.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

// The message boxes of the window program: texts are shown as written, and a long one keeps the
// box on the screen.
class TestQtPrompter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void textsAreShownAsWritten_data();
    void textsAreShownAsWritten();
    void longTextShowsItsFirstLinesAndAllInTheDetails();
};

namespace {

using Show = std::function<void(QtPrompter &, const QString &)>;

// Closes the box with the answer that ends it quietly.
void close(QMessageBox &box)
{
    // Only a box with a No button is answered No; the others are expected to have OK.
    if (QAbstractButton *no = box.button(QMessageBox::No))
        no->click();
    else
        box.button(QMessageBox::Ok)->click();
}

} // namespace

// Registers the alias with Qt's meta-type system, through which a test data column stores its
// values. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Show)

void TestQtPrompter::textsAreShownAsWritten_data()
{
    QTest::addColumn<Show>("show");
    QTest::newRow("message") << Show([](QtPrompter &p, const QString &t) { p.showMessage(t); });
    QTest::newRow("error") << Show([](QtPrompter &p, const QString &t) { p.showError(t); });
    QTest::newRow("repeated message")
        << Show([](QtPrompter &p, const QString &t) { p.showRepeatedMessage(t); });
    QTest::newRow("question") << Show([](QtPrompter &p, const QString &t) {
        p.askYesNo(QStringLiteral("Title"), t, Prompter::Tone::Question);
    });
}

// A value cut from a message may look like markup; the box must not render it.
void TestQtPrompter::textsAreShownAsWritten()
{
    QFETCH(Show, show);
    // The tags sit inside an otherwise plain sentence, so a box left to detect the format itself
    // could take it for rich text.
    const QString text = QStringLiteral("row 1 (message file \"<b>a.eml</b>\"): column "
                                        "\"ProductID\": '12<br>13' is not a valid number");
    QtPrompter prompter;
    withModalDialog([&] { show(prompter, text); },
                    [&](QDialog &dialog) {
                        auto &box = static_cast<QMessageBox &>(dialog);
                        // text() returns the string as it was set whatever the format, so only
                        // this check shows that the tags are not rendered.
                        QCOMPARE(box.textFormat(), Qt::PlainText);
                        QCOMPARE(box.text(), text);
                        QVERIFY(box.detailedText().isEmpty());
                        close(box);
                    });
}

void TestQtPrompter::longTextShowsItsFirstLinesAndAllInTheDetails()
{
    // One heading and 40 file lines make 41 lines, far more than the box shows at first.
    QStringList lines{QStringLiteral("These message files could not be read and have no row:")};
    for (int i = 1; i <= 40; ++i)
        lines << QStringLiteral("/mail/%1.eml: Permission denied").arg(i);
    // Joined with CR LF here but compared with plain LF below: the prompter is expected to
    // normalize the line ends.
    const QString text = lines.join(QStringLiteral("\r\n"));
    QtPrompter prompter;
    withModalDialog([&] { prompter.showError(text); },
                    [&](QDialog &dialog) {
                        auto &box = static_cast<QMessageBox &>(dialog);
                        QCOMPARE(box.detailedText(), lines.join(QLatin1Char('\n')));
                        // The first three lines are the heading, /mail/1.eml and /mail/2.eml.
                        QVERIFY(box.text().startsWith(lines.first(3).join(QLatin1Char('\n'))));
                        QVERIFY(!box.text().contains(QLatin1String("/mail/40.eml")));
                        QVERIFY(box.text().endsWith(QStringLiteral("…")));
                        // Besides OK, the one action button: Qt's details button.
                        QCOMPARE(box.buttons().size(), 2);
                        // The order of the buttons is not fixed, so the details button may be
                        // either of the two.
                        QAbstractButton *details = box.buttons().constFirst();
                        if (box.buttonRole(details) != QMessageBox::ActionRole)
                            details = box.buttons().constLast();
                        QCOMPARE(box.buttonRole(details), QMessageBox::ActionRole);
                        QCOMPARE(details->text(), QStringLiteral("Show Details..."));
                        // The label must follow the state in both directions, and neither click
                        // may end the box.
                        details->click();
                        QCOMPARE(details->text(), QStringLiteral("Hide Details..."));
                        details->click();
                        QCOMPARE(details->text(), QStringLiteral("Show Details..."));
                        close(box);
                    });
}

QTEST_MAIN(TestQtPrompter)
#include "tst_qtprompter.moc"
