#include "input/FileEntry.h"
#include "input/FileFilterList.h"
#include "input/MaskList.h"
#include "input/NaturalOrder.h"
#include "input/PathText.h"
#include "input/UrlPassword.h"

#include <QRandomGenerator>
#include <QTest>

// The rules by which names are matched, ordered and cut.
class TestInputRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void masks_data();
    void masks();
    void naturalOrder_data();
    void naturalOrder();
    void sortingKeepsEqualTextsInOrder();
    void fastComparisonAgreesWithCollator();
    void nonAsciiSortsByCollator();
    void entryOrders();
    void pathCutting_data();
    void pathCutting();
    void trailingSeparator_data();
    void trailingSeparator();
    void filterList();
    void urlPassword_data();
    void urlPassword();
};

void TestInputRules::masks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("maskList");
    QTest::addColumn<bool>("matches");
    const QString mail = QStringLiteral("*.eml;*.msg;*.txt");
    QTest::newRow("extension") << "order.eml" << mail << true;
    QTest::newRow("extension in capitals") << "MAIL.EML" << mail << true;
    QTest::newRow("last mask of the list") << "notes.txt" << mail << true;
    QTest::newRow("other extension") << "report.pdf" << mail << false;
    QTest::newRow("extension must end the text") << "a.eml.bak" << mail << false;
    QTest::newRow("star-dot-star needs a dot") << "README"
                                               << "*.*" << false;
    QTest::newRow("star-dot-star with a dot") << "report.pdf"
                                              << "*.*" << true;
    QTest::newRow("drop list takes any dotted name") << "report.pdf"
                                                     << "*.eml;*.msg;*.txt;*.*" << true;
    // A star also runs over "/", so the same masks can be put to a full path as well as to a bare
    // name.
    QTest::newRow("star crosses separators") << "/home/u/Mail/a.eml"
                                             << "*.eml" << true;
    QTest::newRow("star matches nothing") << ".eml"
                                          << "*.eml" << true;
    QTest::newRow("question mark is one character") << "a1.eml"
                                                    << "a?.eml" << true;
    QTest::newRow("question mark is not none") << "a.eml"
                                               << "a?.eml" << false;
    QTest::newRow("set") << "b.eml"
                         << "[abc].eml" << true;
    QTest::newRow("set misses") << "d.eml"
                                << "[abc].eml" << false;
    // A capital M has code 77 and lies outside a-z (97 to 122), so the range must be tested
    // without regard to case.
    QTest::newRow("set range ignores case") << "M.eml"
                                            << "[a-z].eml" << true;
    QTest::newRow("negated set") << "d.eml"
                                 << "[!abc].eml" << true;
    QTest::newRow("negated set misses") << "a.eml"
                                        << "[!abc].eml" << false;
    QTest::newRow("unclosed bracket is literal") << "[a.eml"
                                                 << "[a.eml" << true;
    // A fit exists with the stars taking "mail", "2024" and "01"; a first try that gives a star
    // the wrong length must not end the search.
    QTest::newRow("several stars backtrack") << "mail-2024-01.eml"
                                             << "*-*-*.eml" << true;
    QTest::newRow("non-ASCII letters ignore case") << "ÄRGER.EML"
                                                   << "ärger.*" << true;
    QTest::newRow("empty mask matches empty text") << ""
                                                   << "" << true;
    QTest::newRow("empty mask list matches no file") << "a.eml"
                                                     << "" << false;
    // The separator at the end leaves a second, empty mask, which takes the empty text; dropping
    // empty parts of the list would turn this row false.
    QTest::newRow("empty mask inside a list") << ""
                                              << "*.eml;" << true;
}

void TestInputRules::masks()
{
    QFETCH(QString, text);
    QFETCH(QString, maskList);
    QFETCH(bool, matches);
    QCOMPARE(matchesMaskList(text, maskList), matches);
}

void TestInputRules::naturalOrder_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("sign");
    // As numbers 2 comes before 10; character by character "1" would come before "2" and turn the
    // order round.
    QTest::newRow("digit runs as numbers") << "mail2.eml"
                                           << "mail10.eml" << -1;
    QTest::newRow("digit runs in paths") << "/m/b2.eml"
                                         << "/m/b10.eml" << -1;
    QTest::newRow("letter case ignored") << "A.eml"
                                         << "a.eml" << 0;
    QTest::newRow("case ignored across letters") << "b.eml"
                                                 << "C.eml" << -1;
    // Folders get no rank of their own. Behind the shared "/A/" it is "a" against "B", and in the
    // next row "B" against "d", so a sub-folder stands among the files of its parent.
    QTest::newRow("Directory order: file before sub-folder") << "/A/a.eml"
                                                             << "/A/B/c.eml" << -1;
    QTest::newRow("Directory order: sub-folder before later file") << "/A/B/c.eml"
                                                                   << "/A/d.eml" << -1;
    QTest::newRow("plain letters") << "alpha"
                                   << "beta" << -1;
}

void TestInputRules::naturalOrder()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, sign);
    const auto signOf = [](int value) {
        return (value > 0) - (value < 0);
    };
    QCOMPARE(signOf(comparePaths(first, second)), sign);
    QCOMPARE(signOf(comparePaths(second, first)), -sign);
}

void TestInputRules::sortingKeepsEqualTextsInOrder()
{
    // "B.eml" and "b.eml" compare as equal, so their order in this list, capital first, is the one
    // expected after sorting; an unstable sort could swap them.
    QStringList texts{QStringLiteral("mail10.eml"), QStringLiteral("B.eml"),
                      QStringLiteral("mail2.eml"), QStringLiteral("b.eml")};
    NaturalOrder().sort(texts);
    QCOMPARE(texts, (QStringList{QStringLiteral("B.eml"), QStringLiteral("b.eml"),
                                 QStringLiteral("mail2.eml"), QStringLiteral("mail10.eml")}));
}

// Plain ASCII texts are compared without the collator; the order must be the collator's own.
void TestInputRules::fastComparisonAgreesWithCollator()
{
    QCollator collator(QLocale(QLocale::English, QLocale::UnitedStates));
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const QString alphabet = QStringLiteral("aAbBzZ0012789 ._-/~'!#()[]{}+,;=@^`%$&");
    // A fixed seed draws the same texts on each run, so a failing pair can be reproduced.
    QRandomGenerator random(7);
    const auto randomText = [&] {
        QString text;
        // The bound is exclusive: lengths run from 0 to 7, so the empty text is compared too.
        const int length = random.bounded(8);
        for (int i = 0; i < length; ++i)
            text += alphabet[random.bounded(int(alphabet.size()))];
        return text;
    };
    const NaturalOrder order;
    const auto signOf = [](int value) {
        return (value > 0) - (value < 0);
    };
    for (int i = 0; i < 20000; ++i) {
        const QString a = randomText();
        const QString b = randomText();
        // Both texts go into one arg() call, which fills the places in a single pass. Chained
        // calls would replace a "%2" that the random first text may itself contain.
        QVERIFY2(signOf(order.compare(a, b)) == signOf(collator.compare(a, b)),
                 qPrintable(QStringLiteral("\"%1\" vs \"%2\"").arg(a, b)));
    }
    QStringList texts;
    for (int i = 0; i < 3000; ++i)
        texts << QStringLiteral("/m/") + randomText();
    order.sort(texts);
    // Checking neighbours is enough because the collator's order is transitive; zero is allowed
    // for texts that differ in case alone, or repeat.
    for (qsizetype i = 1; i < texts.size(); ++i)
        QVERIFY2(collator.compare(texts[i - 1], texts[i]) <= 0, qPrintable(texts[i]));
}

void TestInputRules::nonAsciiSortsByCollator()
{
    QStringList texts{QStringLiteral("zebra.eml"), QStringLiteral("Émile10.eml"),
                      QStringLiteral("emile9.eml"), QStringLiteral("Яков.eml"),
                      QStringLiteral("abc.eml")};
    // É counts as an e with an accent, so the numbers 9 and 10 decide before the accent does; by
    // character code É would stand behind z.
    NaturalOrder().sort(texts);
    QCOMPARE(texts, (QStringList{QStringLiteral("abc.eml"), QStringLiteral("emile9.eml"),
                                 QStringLiteral("Émile10.eml"), QStringLiteral("zebra.eml"),
                                 QStringLiteral("Яков.eml")}));
}

void TestInputRules::entryOrders()
{
    const FileEntry inParent{QStringLiteral("d.eml"), QStringLiteral("/A/")};
    const FileEntry inChild{QStringLiteral("c.eml"), QStringLiteral("/A/B/")};
    QVERIFY(compareEntriesByName(inChild, inParent) < 0);
    QVERIFY(compareEntriesByPath(inChild, inParent) < 0);
    const FileEntry first{QStringLiteral("a.eml"), QStringLiteral("/A/")};
    // Together with the check above, one file of "/A/" comes before the child folder's file and
    // another after it; comparing folders first could not give this.
    QVERIFY(compareEntriesByPath(first, inChild) < 0);
}

void TestInputRules::pathCutting_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::newRow("full path") << "/home/u/Mail/Order.EML"
                               << "/home/u/Mail/"
                               << "Order.EML";
    QTest::newRow("root") << "/a.eml"
                          << "/"
                          << "a.eml";
    QTest::newRow("relative") << "Mail/a.eml"
                              << "Mail/"
                              << "a.eml";
    // Without a separator the folder stays empty rather than becoming "./" or "/", so that joining
    // gives the same text back.
    QTest::newRow("name only") << "a.eml"
                               << ""
                               << "a.eml";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    QTest::newRow("ends with separator") << "/home/u/"
                                         << "/home/u/"
                                         << "";
}

void TestInputRules::pathCutting()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QFETCH(QString, name);
    const FileEntry entry = FileEntry::fromPath(path);
    QCOMPARE(entry.folder, folder);
    QCOMPARE(entry.name, name);
    // Folder and name must join to the path unchanged, so the cut may neither drop the separator
    // nor normalise anything.
    QCOMPARE(entry.fullPath(), path);
}

void TestInputRules::trailingSeparator_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");
    QTest::newRow("without") << "/home/u/Mail"
                             << "/home/u/Mail/";
    QTest::newRow("with") << "/home/u/Mail/"
                          << "/home/u/Mail/";
    QTest::newRow("root gets no second") << "/"
                                         << "/";
}

void TestInputRules::trailingSeparator()
{
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    QCOMPARE(PathText::withTrailingSeparator(folder), expected);
}

void TestInputRules::filterList()
{
    const FileFilterList filters(FileFilterList::folderPicker());
    QCOMPARE(filters.count(), 2);
    QCOMPARE(filters.caption(0), QStringLiteral("E-mail Files (*.eml;*.msg;*.txt)"));
    QCOMPARE(filters.maskList(0), QStringLiteral("*.eml;*.msg;*.txt"));
    QCOMPARE(filters.maskList(1), QStringLiteral("*.*"));
    // The list has the indexes 0 and 1; the two outside it are answered with "*.*", not with an
    // empty list, which would match no file.
    QCOMPARE(filters.maskList(-1), QStringLiteral("*.*"));
    QCOMPARE(filters.maskList(5), QStringLiteral("*.*"));
    // Qt's file dialogs expect masks separated by blanks in the parentheses, while the mask lists
    // above use semicolons. The bare "mbox" is a whole file name without a wildcard.
    QCOMPARE(FileFilterList(FileFilterList::emailFiles()).dialogFilters(),
             (QStringList{QStringLiteral("E-mail files (*.eml *.msg *.txt)"),
                          QStringLiteral("Mailboxes (*.mbox *.mbx mbox)"),
                          QStringLiteral("All files (*.*)")}));
    QCOMPARE(PathText::trimBlanksAndControls(QStringLiteral(" \t/m/a.eml\r\n ")),
             QStringLiteral("/m/a.eml"));
    QCOMPARE(PathText::folderWithoutSeparator(u"/home/u/Mail/a.eml"),
             QStringLiteral("/home/u/Mail"));
    QCOMPARE(PathText::folderWithoutSeparator(u"/a.eml"), QStringLiteral("/"));
}

// The guiless main creates a QCoreApplication, so the test needs no display. The .moc file must be
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestInputRules)
#include "tst_inputrules.moc"

void TestInputRules::urlPassword_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("without");
    QTest::newRow("password") << "imaps://tester:secret@mail.example.com/INBOX"
                              << "imaps://tester@mail.example.com/INBOX";
    QTest::newRow("port and message kept") << "imap://u:pw@127.0.0.1:1143/Orders;UID=4"
                                           << "imap://u@127.0.0.1:1143/Orders;UID=4";
    QTest::newRow("raw @ in the password") << "imaps://u:p@ss@h.example/INBOX"
                                           << "imaps://u@h.example/INBOX";
    QTest::newRow("raw / in the password") << "imaps://u:pa/ss@h.example/INBOX"
                                           << "imaps://u@h.example/INBOX";
    QTest::newRow("@ in the folder") << "imaps://u:pw@h.example/Orders@Shop"
                                     << "imaps://u@h.example/Orders@Shop";
    QTest::newRow("encoded user") << "imaps://orders%40shop.example:pw@h.example/INBOX"
                                  << "imaps://orders%40shop.example@h.example/INBOX";
    QTest::newRow("none: a port") << "imaps://u@h.example:993/A:B@C"
                                  << "imaps://u@h.example:993/A:B@C";
    QTest::newRow("none: no user") << "imaps://h.example:993/INBOX"
                                   << "imaps://h.example:993/INBOX";
    QTest::newRow("empty password") << "imaps://u:@h.example/INBOX"
                                    << "imaps://u:@h.example/INBOX";
    QTest::newRow("a file path") << "/home/u/mail:1@x.eml"
                                 << "/home/u/mail:1@x.eml";
}

void TestInputRules::urlPassword()
{
    QFETCH(QString, text);
    QTEST(UrlPassword::removed(text), "without");
}
