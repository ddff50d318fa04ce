/*
 * Builds one ordered list of replacement rows from fixed texts and the reseller data, then runs a
 * line through it. The constructor fixes the order and fills in each row's mask; apply() only
 * reads the rows, and a row sees the line as the rows before it left it. Moving a row can
 * therefore change the result.
 */
#include "AllSoftReplacementTable.h"

#include "text/CharacterMask.h"

#include <utility>

namespace {

using Row = AllSoftReplacementTable::Row;

// A row that replaces its own test text.
Row replacing(const QString &text, const QString &replacement)
{
    return {text, {{text, replacement}}};
}

QList<Row> labelRows()
{
    // The second replacement depends on the first one's test: "<br/>" turns into a comma only in a
    // line that holds the key label.
    return {
        {QStringLiteral("Ваш ключ"),
         {{QStringLiteral("Ваш ключ"), QStringLiteral("Ваш серийный номер")},
          {QStringLiteral("<br/>"), QStringLiteral(",")}}},
        replacing(QStringLiteral("Сумма заказа:"), QStringLiteral("Оплачено на сумму:")),
    };
}

QList<Row> licenceRows()
{
    const QString siteLicence = QStringLiteral("Site license");
    const QString licence = QStringLiteral("лицензия");
    // The first row has to run before siteLicenceRows(), whose shorter phrase would otherwise
    // match first and leave " (site license)" behind the replacement. The 30-day row tests for one
    // sentence but removes two, so a line with the first sentence alone stays as it is.
    return {
        replacing(QStringLiteral("Неограниченное количество ПК в пределах одного предприятия, "
                                 "компании или организации (site license)"),
                  siteLicence),
        replacing(QStringLiteral("лицензия (для использования на 2-х домашних ПК)"), licence),
        replacing(QStringLiteral("лицензия (для юридических лиц)"), licence),
        {QStringLiteral("Позволяет использовать программу только 30 дней."),
         {{QStringLiteral("Позволяет использовать программу только 30 дней. Для выполнения "
                          "коротких по времени задач и проектов."),
           QString()}}},
        replacing(QStringLiteral("Электронная версия (неограниченное количество ПК)"), siteLicence),
    };
}

QList<Row> siteLicenceRows()
{
    const QString siteLicence = QStringLiteral("Site license");
    // The two rows differ only in the case of the first letter.
    return {
        {QStringLiteral("Неограниченное количество ПК в пределах одного предприятия"),
         {{QStringLiteral("Неограниченное количество ПК в пределах одного предприятия, компании "
                          "или организации"),
           siteLicence}}},
        {QStringLiteral("неограниченное количество ПК в пределах одного предприятия"),
         {{QStringLiteral("неограниченное количество ПК в пределах одного предприятия, компании "
                          "или организации"),
           siteLicence}}},
    };
}

QList<Row> linkRows(const ResellerData::LinkHosts &hosts)
{
    const QString userInfo = hosts.userInfo + QStringLiteral("/2.0/userinfo.php");
    const QString shopRating = hosts.shopRating + QStringLiteral("/grade-shop.xml");
    // The first link loses its whole "?lang=ru"; the second keeps its query, with "+" in place of
    // "?".
    return {
        replacing(userInfo + QStringLiteral("?lang=ru"), userInfo),
        replacing(shopRating + QLatin1Char('?'), shopRating + QLatin1Char('+')),
    };
}

} // namespace

AllSoftReplacementTable::AllSoftReplacementTable(const ResellerData &data)
{
    constexpr qsizetype TitlesBeforeLicenceRows = 15;
    QList<Row> titles;
    for (const ResellerData::ProductTitleRow &title : data.productTitleRows())
        titles.append(replacing(title.test, title.replacement));
    // With 20 title rows, 15 go before the licence rows and 5 after; with 15 or fewer, the second
    // part is empty.
    m_rows << labelRows() << titles.mid(0, TitlesBeforeLicenceRows) << licenceRows()
           << titles.mid(TitlesBeforeLicenceRows) << siteLicenceRows()
           << linkRows(data.linkHosts());
    for (Row &row : m_rows)
        row.testMask = CharacterMask::of(row.test);
}

void AllSoftReplacementTable::apply(TextSlice &line) const
{
    // Taken from the line as it came in, so growth cannot add up over the rows: 100 characters
    // allow 1424 at any point.
    const qsizetype longest = kGrowthFactor * line.size() + kGrowthAllowance;
    // Most lines hold none of the test texts: the line's mask passes over them.
    quint64 mask = line.characterMask();
    for (const Row &row : m_rows) {
        if (!CharacterMask::mayHold(mask, row.testMask) || !line.contains(row.test))
            continue;
        TextSlice replaced = TextReplacement::applyAll(line, row.replacements);
        // The oversized result is dropped; later rows go on with the line as it was.
        if (replaced.size() > longest)
            continue;
        line = std::move(replaced);
        // A replacement can bring in characters that a later test text needs, so the old mask
        // could wrongly rule that row out.
        mask = line.characterMask();
    }
}
