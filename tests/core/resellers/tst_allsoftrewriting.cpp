/*
 * Checks the rewriting of AllSoft and SoftKey messages, first step by step and then as a whole.
 * The step tests run the replacement table, tag cleanup, label split, product line, serial-number
 * join and mail-link cleanup on their own. Steps that change a single line work on a TextSlice,
 * and those that add or remove lines go through rewrittenAt and a LineCursor. The message tests
 * call RussianTextNormaliser, where the order of the steps shows in the result. The reseller
 * tables come from AllSoftTestData.
 */
#include "AllSoftTestData.h"
#include "resellers/AllSoftLabels.h"
#include "resellers/AllSoftReplacementTable.h"
#include "resellers/HtmlTagCleanup.h"
#include "resellers/MailLinkCleanup.h"
#include "resellers/ProductLineStep.h"
#include "resellers/RussianTextNormaliser.h"
#include "resellers/SerialNumberJoin.h"

#include <QTest>

using namespace Qt::StringLiterals;
using AllSoftTestData::rewrittenAt;

class TestAllSoftRewriting : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void replacementTable_data();
    void replacementTable();
    void replacementTableOrder();
    void tagCleanup_data();
    void tagCleanup();
    void labelSplit_data();
    void labelSplit();
    void productLine_data();
    void productLine();
    void serialNumbers_data();
    void serialNumbers();
    void mailLinks_data();
    void mailLinks();
    void allSoftMessage_data();
    void allSoftMessage();
    void softKeyMessage_data();
    void softKeyMessage();
    void otherSendersAreLeftAlone_data();
    void otherSendersAreLeftAlone();

private:
    static void addLineColumns();
    static QString applied(void (*step)(TextSlice &), const QString &line);
};

void TestAllSoftRewriting::addLineColumns()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
}

// Runs a step that stays within one line. The slice is changed in place, and its text is read only
// after the step.
QString TestAllSoftRewriting::applied(void (*step)(TextSlice &), const QString &line)
{
    TextSlice slice(line);
    step(slice);
    return slice.toString();
}

void TestAllSoftRewriting::replacementTable_data()
{
    addLineColumns();
    // The key phrase switches on two changes for its line: the label is renamed and each "<br/>"
    // turns into a comma, the one at the end included.
    QTest::newRow("key line becomes the serial-number line")
        << u"Ваш ключ: AAAA-1111<br/>BBBB-2222<br/>"_s
        << u"Ваш серийный номер: AAAA-1111,BBBB-2222,"_s;
    // The same tag on a line without the key phrase is left as it is.
    QTest::newRow("break tags stay without the key line")
        << u"Коды: A<br/>B"_s << u"Коды: A<br/>B"_s;
    QTest::newRow("letter case counts") << u"ваш ключ: A<br/>B"_s << u"ваш ключ: A<br/>B"_s;
    QTest::newRow("order sum label")
        << u"Сумма заказа: 1 990 руб."_s << u"Оплачено на сумму: 1 990 руб."_s;
    // Only the Russian title and the dash go. The English word and what follows it, here " Pro
    // 2.1", stay.
    QTest::newRow("product title with an em dash")
        << u"Программа: Почтовый разборщик — Mailsieve Pro 2.1, лицензия"_s
        << u"Программа: Mailsieve Pro 2.1, лицензия"_s;
    QTest::newRow("product title with a hyphen")
        << u"Почтовый разборщик - Mailsieve"_s << u"Mailsieve"_s;
    // This is the sixteenth title row, which the table places behind the electronic site licence
    // instead of with the first fifteen.
    QTest::newRow("product title after the licence rows")
        << u"Конвертер таблиц - Gridshift 1.0"_s << u"Gridshift 1.0"_s;
    // The note has to go together with the Russian wording; replacing the wording alone would
    // leave "(site license)" behind the new text.
    QTest::newRow("site licence with its English note")
        << u"Неограниченное количество ПК в пределах одного предприятия, компании или организации (site license) - 1 шт."_s
        << u"Site license - 1 шт."_s;
    QTest::newRow("home licence") << u"лицензия (для использования на 2-х домашних ПК) - 2 шт."_s
                                  << u"лицензия - 2 шт."_s;
    QTest::newRow("company licence") << u"лицензия (для юридических лиц)"_s << u"лицензия"_s;
    // The two sentences are removed as one piece, and the blank before them stays at the end of
    // the line.
    QTest::newRow("thirty-day sentence removed")
        << u"Пробная лицензия. Позволяет использовать программу только 30 дней. Для выполнения коротких по времени задач и проектов."_s
        << u"Пробная лицензия. "_s;
    // The first sentence without the second is not enough for the removal.
    QTest::newRow("thirty-day sentence alone stays")
        << u"Позволяет использовать программу только 30 дней."_s
        << u"Позволяет использовать программу только 30 дней."_s;
    QTest::newRow("electronic site licence")
        << u"Электронная версия (неограниченное количество ПК), 1 шт"_s << u"Site license, 1 шт"_s;
    QTest::newRow("site licence without the note")
        << u"Неограниченное количество ПК в пределах одного предприятия, компании или организации - 1 шт."_s
        << u"Site license - 1 шт."_s;
    QTest::newRow("site licence in lower case")
        << u"неограниченное количество ПК в пределах одного предприятия, компании или организации"_s
        << u"Site license"_s;
    // The line does contain the test text of a row, but not the longer text to be replaced, so a
    // matching test alone changes nothing.
    QTest::newRow("site licence phrase cut short stays")
        << u"Неограниченное количество ПК в пределах одного предприятия"_s
        << u"Неограниченное количество ПК в пределах одного предприятия"_s;
    // The language parameter is dropped with its question mark, so "&key=77" directly follows
    // ".php".
    QTest::newRow("user-information link")
        << u"https://info.example.org/2.0/userinfo.php?lang=ru&key=77"_s
        << u"https://info.example.org/2.0/userinfo.php&key=77"_s;
    // Only the question mark changes, into a plus sign.
    QTest::newRow("shop-rating link") << u"http://rating.example.org/grade-shop.xml?shop_id=42"_s
                                      << u"http://rating.example.org/grade-shop.xml+shop_id=42"_s;
    QTest::newRow("link of another host stays")
        << u"https://other.example.org/2.0/userinfo.php?lang=ru"_s
        << u"https://other.example.org/2.0/userinfo.php?lang=ru"_s;
    // A match does not end the pass through the table: the sum label and the licence note are both
    // rewritten.
    QTest::newRow("several rows on one line")
        << u"Сумма заказа: 100 руб., лицензия (для юридических лиц)"_s
        << u"Оплачено на сумму: 100 руб., лицензия"_s;
}

void TestAllSoftRewriting::replacementTable()
{
    QFETCH(QString, line);
    QFETCH(QString, expected);
    // The table is used after the temporary ResellerData is gone, so it may not keep a reference
    // to that object.
    const AllSoftReplacementTable table(AllSoftTestData::data());
    TextSlice slice(line);
    table.apply(slice);
    QCOMPARE(slice.toString(), expected);
}

// Pins the position of the rows, since a row sees the text left by those before it. The 28 rows
// are 2 for the key and sum, 15 titles, 5 licence rows, the last 2 titles, 2 more site licence
// rows and 2 links.
void TestAllSoftRewriting::replacementTableOrder()
{
    const ResellerData data = AllSoftTestData::data();
    const QList<AllSoftReplacementTable::Row> rows = AllSoftReplacementTable(data).rows();
    // Comes first because the checks below index up to row 27.
    QCOMPARE(rows.size(), 28);
    QCOMPARE(rows[0].test, u"Ваш ключ"_s);
    QCOMPARE(rows[1].test, u"Сумма заказа:"_s);
    // Titles 0 to 14 fill rows 2 to 16; titles 15 and 16 follow later, in rows 22 and 23.
    for (qsizetype title = 0; title < 15; ++title)
        QCOMPARE(rows[2 + title].test, data.productTitleRows()[title].test);
    QCOMPARE(rows[17].test.left(14), u"Неограниченное"_s);
    QCOMPARE(rows[21].test, u"Электронная версия (неограниченное количество ПК)"_s);
    QCOMPARE(rows[22].test, data.productTitleRows()[15].test);
    QCOMPARE(rows[23].test, data.productTitleRows()[16].test);
    QCOMPARE(rows[24].test, u"Неограниченное количество ПК в пределах одного предприятия"_s);
    QCOMPARE(rows[25].test, u"неограниченное количество ПК в пределах одного предприятия"_s);
    QCOMPARE(rows[26].test, u"info.example.org/2.0/userinfo.php?lang=ru"_s);
    QCOMPARE(rows[27].test, u"rating.example.org/grade-shop.xml?"_s);
}

void TestAllSoftRewriting::tagCleanup_data()
{
    addLineColumns();
    // The tags vanish without a blank in their place, which runs "Иван" and "Петров" together.
    // Paragraph tags are not touched.
    QTest::newRow("bold and break tags")
        << u"<p><b>ФИО:</b> Иван<br>Петров<br /></p>"_s << u"<p>ФИО: ИванПетров</p>"_s;
    // The form without a blank before the slash is kept here; on key lines the replacement table
    // deals with it.
    QTest::newRow("slash break stays") << u"a<br/>b<br />c"_s << u"a<br/>bc"_s;
    QTest::newRow("no markup") << u"ФИО: Иван > Петров"_s << u"ФИО: Иван > Петров"_s;
}

void TestAllSoftRewriting::tagCleanup()
{
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QCOMPARE(applied(&HtmlTagCleanup::apply, line), expected);
}

void TestAllSoftRewriting::labelSplit_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("label after text")
        << u"ФИО:"_s << u"Данные: ФИО: Иван"_s << QStringList{u"Данные: "_s, u"ФИО: Иван"_s};
    QTest::newRow("label at the start")
        << u"ФИО:"_s << u"ФИО: Иван"_s << QStringList{u"ФИО: Иван"_s};
    QTest::newRow("label absent") << u"ФИО:"_s << u"Иван"_s << QStringList{u"Иван"_s};
    // The label at index 0 means no split, and the second occurrence further on is not looked for.
    QTest::newRow("first occurrence at the start decides")
        << u"Телефон:"_s << u"Телефон: 1 Телефон: 2"_s << QStringList{u"Телефон: 1 Телефон: 2"_s};
    // Case keeps the two address labels apart: "адрес:" inside the legal address does not match
    // "Адрес:".
    QTest::newRow("capital address label is not the legal one")
        << u"Адрес:"_s << u"Юридический адрес: Москва"_s
        << QStringList{u"Юридический адрес: Москва"_s};
    QTest::newRow("legal address label")
        << u"Юридический адрес:"_s << u"ИНН 77 Юридический адрес: Москва"_s
        << QStringList{u"ИНН 77 "_s, u"Юридический адрес: Москва"_s};
    // Three tabs, two tabs, one tab and a pair of blanks each become one blank.
    QTest::newRow("product label turns tabs and blank pairs into blanks")
        << u"Программа:"_s << u"Товар: Программа:\t\t\tMailsieve\t\tPro\t2.1  x"_s
        << QStringList{u"Товар: "_s, u"Программа: Mailsieve Pro 2.1 x"_s};
    // A single pass over blank pairs: two blanks become one, but three become two.
    QTest::newRow("paid-sum label halves blank runs once")
        << u"Оплачено на сумму:"_s << u"Итого Оплачено на сумму:  1   990"_s
        << QStringList{u"Итого "_s, u"Оплачено на сумму: 1  990"_s};
    // The text before the label keeps its "&quot;", as only the part moved to the new line is
    // cleaned.
    QTest::newRow("company label unquotes the moved text only")
        << u"Компания:"_s << u"&quot;A&quot; Компания: ООО &quot;Ромашка&quot;"_s
        << QStringList{u"&quot;A&quot; "_s, u"Компания: ООО \"Ромашка\""_s};
    QTest::newRow("serial-number label turns breaks into commas")
        << u"Ваш серийный номер:"_s << u"Заказ 5 Ваш серийный номер: A<br/>B<br/>"_s
        << QStringList{u"Заказ 5 "_s, u"Ваш серийный номер: A,B,"_s};
    QTest::newRow("copy-count label turns breaks into commas")
        << u"Количество копий:"_s << u"x Количество копий: 1<br/>2"_s
        << QStringList{u"x "_s, u"Количество копий: 1,2"_s};
}

void TestAllSoftRewriting::labelSplit()
{
    QFETCH(QString, label);
    QFETCH(QString, line);
    QFETCH(QStringList, expected);
    // Looks the label up by its text in the program's own list, so the test also covers the
    // cleaning attached to it.
    const QList<AllSoftLabel> &labels = AllSoftLabels::inOrder();
    const auto found = std::find_if(labels.begin(), labels.end(), [&](const AllSoftLabel &known) {
        return known.text() == label;
    });
    // Stops the test before the end iterator could be dereferenced below.
    QVERIFY(found != labels.end());
    QCOMPARE(rewrittenAt({line}, 0, [&](LineCursor &lines) { found->splitAt(lines); }), expected);
}

void TestAllSoftRewriting::productLine_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("expected");
    // The version " 2.1" goes with its blank, the text between the comma and the hyphen becomes
    // the licence with its trailing blank, and the quantity loses " шт.".
    QTest::newRow("version, licence and quantity")
        << QStringList{u"Программа: Super Tool 2.1, лицензия - 1 шт."_s}
        << QStringList{u"Программа: Super Tool"_s, u"Лицензия: лицензия "_s, u"Количество: 1"_s};
    // The two extra lines are added even when there is nothing to put in them. The quantity label
    // ends in a blank of its own, the licence label does not.
    QTest::newRow("no comma") << QStringList{u"Программа: Super Tool"_s}
                              << QStringList{u"Программа: Super Tool"_s, u"Лицензия:"_s,
                                             u"Количество: "_s};
    // The word before the comma is empty here, so no version is removed and the blank stays.
    QTest::newRow("blank before the comma removes nothing")
        << QStringList{u"Программа: Super Tool , лицензия - 2"_s}
        << QStringList{u"Программа: Super Tool "_s, u"Лицензия: лицензия "_s, u"Количество: 2"_s};
    QTest::newRow("comma without a dash")
        << QStringList{u"Программа: Tool 1.0, лицензия"_s}
        << QStringList{u"Программа: Tool"_s, u"Лицензия:"_s, u"Количество: "_s};
    // The first "- " lies before the comma, so it does not separate licence from quantity and both
    // remain empty. The version is still removed.
    QTest::newRow("dash before the comma")
        << QStringList{u"Программа: A - B 1.0, x"_s}
        << QStringList{u"Программа: A - B"_s, u"Лицензия:"_s, u"Количество: "_s};
    // The word before the comma is "2", and " 2" is removed throughout the line. That leaves "-
    // шт" at the end, where the unit has no blank before it any more and so survives as the
    // quantity.
    QTest::newRow("every blank and version goes")
        << QStringList{u"Программа: Tool 2, Tool 2 лицензия - 2 шт"_s}
        << QStringList{u"Программа: Tool"_s, u"Лицензия: Tool лицензия "_s, u"Количество: шт"_s};
    QTest::newRow("pieces without a dot")
        << QStringList{u"Программа: Tool 1.5, лицензия - 3 шт"_s}
        << QStringList{u"Программа: Tool"_s, u"Лицензия: лицензия "_s, u"Количество: 3"_s};
    // Without a blank the word reaches back to the start of the line, and no copy of it preceded
    // by a blank exists, so nothing is removed.
    QTest::newRow("no blank before the comma")
        << QStringList{u"Программа:Tool, лицензия - 1"_s}
        << QStringList{u"Программа:Tool"_s, u"Лицензия: лицензия "_s, u"Количество: 1"_s};
    // The label may stand anywhere in the line, and the text before it is kept.
    QTest::newRow("label inside the line")
        << QStringList{u"Итог Программа: X 1, y - 2"_s}
        << QStringList{u"Итог Программа: X"_s, u"Лицензия: y "_s, u"Количество: 2"_s};
    QTest::newRow("no label") << QStringList{u"Продукт: X 1, y - 2"_s}
                              << QStringList{u"Продукт: X 1, y - 2"_s};
    // The new lines go between the product line and the one that followed it.
    QTest::newRow("inserted before the following lines")
        << QStringList{u"Программа: X"_s, u"next"_s}
        << QStringList{u"Программа: X"_s, u"Лицензия:"_s, u"Количество: "_s, u"next"_s};
}

void TestAllSoftRewriting::productLine()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, expected);
    QCOMPARE(rewrittenAt(lines, 0, &ProductLineStep::apply), expected);
}

void TestAllSoftRewriting::serialNumbers_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("expected");
    const QString serial = u"Ваш серийный номер: "_s;
    // Lines are joined without a separator of their own; the comma comes from the "<br>" in the
    // joined line. The stop line itself stays separate.
    QTest::newRow("stops at the copy count")
        << QStringList{serial + u"AAAA-1111"_s, u"BBBB-2222<br>"_s, u"Количество копий: 2"_s} << 0
        << QStringList{serial + u"AAAA-1111BBBB-2222,"_s, u"Количество копий: 2"_s};
    QTest::newRow("stops at the download link")
        << QStringList{serial + u"A"_s, u"B"_s, u"Ссылка на скачивание программы: x"_s} << 0
        << QStringList{serial + u"AB"_s, u"Ссылка на скачивание программы: x"_s};
    // Without a stop label, joining runs to the last line.
    QTest::newRow("joins to the end") << QStringList{serial + u"A"_s, u"B<br />"_s, u"C"_s} << 0
                                      << QStringList{serial + u"ABC"_s};
    // The tag stays because the cleaning of the collected line is part of a join, and no join
    // takes place.
    QTest::newRow("last line joins nothing") << QStringList{u"x"_s, serial + u"A<br />"_s} << 1
                                             << QStringList{u"x"_s, serial + u"A<br />"_s};
    // A stop label on the serial-number line itself prevents joining from the start.
    QTest::newRow("line with a stop label joins nothing")
        << QStringList{serial + u"A Количество копий: 1"_s, u"B"_s} << 0
        << QStringList{serial + u"A Количество копий: 1"_s, u"B"_s};
    QTest::newRow("no serial-number label")
        << QStringList{u"Номер: A"_s, u"B"_s} << 0 << QStringList{u"Номер: A"_s, u"B"_s};
    // "A" loses its tag before "B" is added. The second line becomes "B,", since "<br />" is
    // dropped and "<br>" turns into a comma.
    QTest::newRow("break tags removed before each join")
        << QStringList{serial + u"A<br />"_s, u"B<br /><br>"_s, u"C"_s} << 0
        << QStringList{serial + u"AB,C"_s};
    // Joining "A<br" and " />B" creates a tag, which is removed just before "C" is added.
    QTest::newRow("tag formed by a join goes with the next join")
        << QStringList{serial + u"A<br"_s, u" />B"_s, u"C"_s} << 0
        << QStringList{serial + u"ABC"_s};
    // The same tag with no further line to join is left standing.
    QTest::newRow("tag formed by the last join stays")
        << QStringList{serial + u"A<br"_s, u" />B"_s} << 0 << QStringList{serial + u"A<br />B"_s};
    // Removing the inner tag from "A<br<br /> />" leaves another "<br />". One removal does not
    // scan its own result again, so this tag goes only when "C" is joined.
    QTest::newRow("tag formed by a removal in the line goes with the next join")
        << QStringList{serial + u"A<br<br /> />"_s, u"B"_s, u"C"_s} << 0
        << QStringList{serial + u"ABC"_s};
    // The same effect inside a joined line: "B" arrives with a newly formed tag, and the join of
    // "C" clears it.
    QTest::newRow("tag formed by a removal in a joined line goes with the next join")
        << QStringList{serial + u"A"_s, u"B<br<br /> />"_s, u"C"_s, u"D"_s} << 0
        << QStringList{serial + u"ABCD"_s};
    QTest::newRow("tag formed by a removal in the last joined line stays")
        << QStringList{serial + u"A"_s, u"B<br<br /> />"_s} << 0
        << QStringList{serial + u"AB<br />"_s};
    // The join works forward from the chosen index, so "head" is not drawn in.
    QTest::newRow("earlier lines untouched") << QStringList{u"head"_s, serial + u"A"_s, u"B"_s} << 1
                                             << QStringList{u"head"_s, serial + u"AB"_s};
}

void TestAllSoftRewriting::serialNumbers()
{
    QFETCH(QStringList, lines);
    QFETCH(int, index);
    QFETCH(QStringList, expected);
    QCOMPARE(rewrittenAt(lines, index, &SerialNumberJoin::apply), expected);
}

void TestAllSoftRewriting::mailLinks_data()
{
    addLineColumns();
    QTest::newRow("double-quoted link")
        << u"E-mail: <a href=\"mailto:buyer@example.org\">buyer@example.org</a>"_s
        << u"E-mail: buyer@example.org"_s;
    QTest::newRow("single-quoted link")
        << u"E-mail: <a href='mailto:buyer@example.org'>buyer@example.org</a>"_s
        << u"E-mail: buyer@example.org"_s;
    // The quote with "mailto:" is enough to start the cleanup, even without "<a href=". As no
    // closing quote and ">" follow, the line becomes empty.
    QTest::newRow("no quote and angle after the address")
        << u"E-mail: \"mailto:buyer@example.org"_s << QString();
    QTest::newRow("plain address stays")
        << u"E-mail: buyer@example.org"_s << u"E-mail: buyer@example.org"_s;
    // The cut falls at the end of the address, so the link text, the closing tag and the word
    // after it are all lost.
    QTest::newRow("text after the link goes")
        << u"Пишите: <a href=\"mailto:a@example.org\">a</a> сегодня"_s
        << u"Пишите: a@example.org"_s;
}

void TestAllSoftRewriting::mailLinks()
{
    QFETCH(QString, line);
    QFETCH(QString, expected);
    // A null and an empty QString compare equal, so either passes for the emptied line.
    QCOMPARE(applied(&MailLinkCleanup::apply, line), expected);
}

void TestAllSoftRewriting::allSoftMessage_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("expected");
    // The table removes the company note before the product line is taken apart; otherwise it
    // would end up in the licence.
    QTest::newRow("product line with licence and quantity")
        << QStringList{u"Программа: Super Tool 2.1, лицензия (для юридических лиц) - 1 шт."_s}
        << QStringList{u"Программа: Super Tool"_s, u"Лицензия: лицензия "_s, u"Количество: 1"_s};
    // The payment label first travels into the quantity line with the rest of the text, then is
    // split off there. That is why the quantity keeps a blank after "1".
    QTest::newRow("payment method after the product line")
        << QStringList{u"Программа: Super Tool 2.1, лицензия (для юридических лиц) - 1 шт. Способ оплаты: Карта"_s}
        << QStringList{u"Программа: Super Tool"_s, u"Лицензия: лицензия "_s, u"Количество: 1 "_s,
                       u"Способ оплаты: Карта"_s};
    QTest::newRow("product line without a comma")
        << QStringList{u"Программа: Super Tool"_s}
        << QStringList{u"Программа: Super Tool"_s, u"Лицензия:"_s, u"Количество: "_s};
    QTest::newRow("name and phone on one line")
        << QStringList{u"ФИО: Ivan Petrov Телефон: 123"_s}
        << QStringList{u"ФИО: Ivan Petrov "_s, u"Телефон: 123"_s};
    // The split label exists only after the table has renamed the order sum, so replacement has to
    // come first.
    QTest::newRow("order sum renamed, then split")
        << QStringList{u"Итого. Сумма заказа: 500 руб."_s}
        << QStringList{u"Итого. "_s, u"Оплачено на сумму: 500 руб."_s};
    // Each piece lands directly after the text it was cut from, which keeps "Адрес: a" ahead of
    // "ФИО: b".
    QTest::newRow("labels split in text order")
        << QStringList{u"X Адрес: a ФИО: b"_s} << QStringList{u"X "_s, u"Адрес: a "_s, u"ФИО: b"_s};
    QTest::newRow("serial numbers joined")
        << QStringList{u"Ваш серийный номер: AAAA-1111"_s, u"BBBB-2222<br>"_s,
                       u"Количество копий: 2"_s}
        << QStringList{u"Ваш серийный номер: AAAA-1111BBBB-2222,"_s, u"Количество копий: 2"_s};
    // Here the "<br>" after "BBBB" is on the serial-number line itself, where tag cleanup removes
    // it before the join, so no comma separates "BBBB" from "CCCC". In the case above it sat in a
    // joined line and became one.
    QTest::newRow("key line split and joined")
        << QStringList{u"<b>Ваш ключ:</b> AAAA<br/>BBBB<br>"_s, u"CCCC"_s,
                       u"<b>Количество копий:</b> 3"_s}
        << QStringList{u"Ваш серийный номер: AAAA,BBBBCCCC"_s, u"Количество копий: 3"_s};
    // The telephone has to be on its own line before the mail link is cleaned, because that
    // cleanup drops everything after the address. The opening "<p>" is left alone on the first
    // line.
    QTest::newRow("HTML row of buyer fields")
        << QStringList{u"<p><b>ФИО:</b> Иван Петров<br><b>E-mail:</b> <a href=\"mailto:ivan@example.org\">ivan@example.org</a><br><b>Телефон:</b> +7 900 000-00-00</p>"_s}
        << QStringList{u"<p>"_s, u"ФИО: Иван Петров"_s, u"E-mail: ivan@example.org"_s,
                       u"Телефон: +7 900 000-00-00</p>"_s};
    QTest::newRow("no lines") << QStringList{} << QStringList{};
}

void TestAllSoftRewriting::allSoftMessage()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, expected);
    RussianTextNormaliser(AllSoftTestData::data()).normalise(Reseller::AllSoft, lines);
    QCOMPARE(lines, expected);
}

void TestAllSoftRewriting::softKeyMessage_data()
{
    addLineColumns();
    // The blank before the suffix is removed with it; two cases below, a suffix without that blank
    // is left as it is.
    QTest::newRow("suffix after a name") << u"Mailsieve (первое описание)"_s << u"Mailsieve"_s;
    QTest::newRow("every occurrence") << u"A (второе описание), B (второе описание)"_s << u"A, B"_s;
    QTest::newRow("suffix without a blank before it stays")
        << u"Mailsieve(первое описание)"_s << u"Mailsieve(первое описание)"_s;
    QTest::newRow("two suffixes") << u"A (первое описание) B (третье описание)"_s << u"A B"_s;
    // Contains AllSoft phrases and labels, none of which may be renamed or split for a SoftKey
    // message.
    QTest::newRow("no AllSoft step")
        << u"Сумма заказа: 5 ФИО: x Программа: y"_s << u"Сумма заказа: 5 ФИО: x Программа: y"_s;
}

void TestAllSoftRewriting::softKeyMessage()
{
    QFETCH(QString, line);
    QFETCH(QString, expected);
    // Two copies of the line show that the cleanup reaches beyond the first line and keeps the
    // number of lines.
    QStringList lines{line, line};
    RussianTextNormaliser(AllSoftTestData::data()).normalise(Reseller::SoftKey, lines);
    QCOMPARE(lines, (QStringList{expected, expected}));
}

void TestAllSoftRewriting::otherSendersAreLeftAlone_data()
{
    QTest::addColumn<Reseller>("reseller");
    QTest::newRow("no reseller") << Reseller::None;
    QTest::newRow("Avangate") << Reseller::Avangate;
    QTest::newRow("Shareit") << Reseller::Shareit;
    QTest::newRow("PayPro") << Reseller::PayPro;
}

void TestAllSoftRewriting::otherSendersAreLeftAlone()
{
    QFETCH(Reseller, reseller);
    // One line would be changed by the AllSoft steps and the other by the SoftKey suffix removal,
    // so either rewriting would show up if it ran for the wrong reseller.
    const QStringList original{u"Сумма заказа: 5 ФИО: x"_s, u"Mailsieve (первое описание)"_s};
    QStringList lines = original;
    RussianTextNormaliser(AllSoftTestData::data()).normalise(reseller, lines);
    QCOMPARE(lines, original);
}

QTEST_GUILESS_MAIN(TestAllSoftRewriting)
#include "tst_allsoftrewriting.moc"
