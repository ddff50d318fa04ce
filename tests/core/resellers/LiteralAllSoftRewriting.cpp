/*
 * Rewrites AllSoft message lines in place with plain QString operations, as a yardstick for the
 * program's own rewriting. The constructor copies the replacement rows and sets up the labels.
 * Each line then goes through replacement, tag removal, label splitting, the product line,
 * serial-number joining and mail links, in that order. Steps may insert lines after the current
 * one or remove them, and inserted lines are rewritten in their turn.
 */
#include "LiteralAllSoftRewriting.h"

#include "resellers/AllSoftReplacementTable.h"

using namespace Qt::StringLiterals;

LiteralAllSoftRewriting::LiteralAllSoftRewriting(const ResellerData &data)
{
    const AllSoftReplacementTable table(data);
    for (const AllSoftReplacementTable::Row &row : table.rows()) {
        Row literal{row.test, {}};
        for (const TextReplacement &replacement : row.replacements)
            literal.replacements.append({replacement.before, replacement.after});
        m_rows.append(literal);
    }
    const QList<std::pair<QString, QString>> commas{{u"<br/>"_s, u","_s}};
    // The order is part of the logic, since rewrite picks labels by index: 0 before the product
    // line, 1 to 15 before the serial numbers are joined, 16 to 18 after.
    m_labels = {
        {u"Программа:"_s,
         {{u"\t\t\t"_s, u" "_s}, {u"\t\t"_s, u" "_s}, {u"\t"_s, u" "_s}, {u"  "_s, u" "_s}}},
        {u"Способ оплаты:"_s, {}},
        {u"Оплачено на сумму:"_s, {{u"  "_s, u" "_s}}},
        {u"Данные покупателя:"_s, {}},
        {u"ФИО:"_s, {}},
        {u"Адрес:"_s, {}},
        {u"Юридический адрес:"_s, {}},
        {u"Фактический адрес:"_s, {}},
        {u"E-mail:"_s, {}},
        {u"Телефон:"_s, {}},
        {u"Мобильный телефон:"_s, {}},
        {u"Компания:"_s, {{u"&quot;"_s, u"\""_s}}},
        {u"Копия письма отосланного покупателю:"_s, {}},
        {u"Оформить лицензию на:"_s, {}},
        {u"Ваш заказ:"_s, {}},
        {u"Ваш серийный номер:"_s, commas},
        {u"Количество копий:"_s, commas},
        {u"Ссылка на скачивание программы:"_s, {}},
        {u"Ссылка на загрузку полной версии программы:"_s, {}},
    };
}

void LiteralAllSoftRewriting::rewriteAll(QStringList &lines) const
{
    // The size is read again on each pass because rewriting line k can add or remove lines behind
    // it.
    for (qsizetype k = 0; k < lines.size(); ++k)
        rewrite(lines, k);
}

void LiteralAllSoftRewriting::rewrite(QStringList &lines, qsizetype k) const
{
    for (const Row &row : m_rows) {
        // Tests the line as the earlier rows left it, so one row's result can trigger or prevent a
        // later one.
        if (lines[k].contains(row.test)) {
            for (const auto &[before, after] : row.replacements)
                lines[k].replace(before, after);
        }
    }
    if (lines[k].contains(u'<') && lines[k].contains(u'>')) {
        for (const QString &tag : {u"<b>"_s, u"</b>"_s, u"<br>"_s, u"<br />"_s})
            lines[k].remove(tag);
    }
    split(lines, k, m_labels[0]);
    productLine(lines, k);
    for (qsizetype label = 1; label <= 15; ++label)
        split(lines, k, m_labels[label]);
    joinSerialNumbers(lines, k);
    for (qsizetype label = 16; label <= 18; ++label)
        split(lines, k, m_labels[label]);
    mailLinks(lines, k);
}

void LiteralAllSoftRewriting::split(QStringList &lines, qsizetype k, const Label &label) const
{
    // One-based position, 0 when the label is absent. A label at the very start gives 1 and is not
    // split either, which keeps a moved tail from being split again at the same label.
    const qsizetype p = lines[k].indexOf(label.text) + 1;
    if (p <= 1)
        return;
    QString tail = lines[k].mid(p - 1);
    // Only the moved text is cleaned, and each pair runs once, in list order. Three tabs come
    // before two and one so that a run of three becomes a single blank.
    for (const auto &[before, after] : label.cleaning)
        tail.replace(before, after);
    lines[k] = lines[k].left(p - 1);
    lines.insert(k + 1, tail);
}

void LiteralAllSoftRewriting::productLine(QStringList &lines, qsizetype k) const
{
    QString line = lines[k];
    if (!line.contains(u"Программа:"_s))
        return;
    if (line.contains(u',')) {
        // Ends up as the word right before the first comma, such as "2.1" in "Super Tool 2.1,
        // ...". It is empty when a blank precedes the comma. The removal below takes the word with
        // its leading blank out of the whole line, including the part after the comma.
        QString word = line.left(line.indexOf(u','));
        while (word.contains(u' '))
            word = word.mid(word.indexOf(u' ') + 1);
        if (!word.isEmpty())
            line.remove(u' ' + word);
    }
    const qsizetype b = line.indexOf(u',') + 1;
    const qsizetype c = line.indexOf(u"- "_s) + 1;
    QString licence, quantity;
    // In "Программа: Super Tool, лицензия - 1 шт." b is 22 and c is 33, so the licence is the 10
    // characters " лицензия " and the quantity starts at index 34. Without a comma followed later
    // by "- ", both stay empty, but their lines are still inserted.
    if (b > 0 && c > 0 && b < c) {
        licence = line.mid(b, c - b - 1);
        quantity = line.mid(c + 1);
        quantity.remove(u" шт."_s);
        quantity.remove(u" шт"_s);
    }
    if (b > 0)
        line = line.left(b - 1);
    lines.insert(k + 1, u"Лицензия:"_s + licence);
    lines.insert(k + 2, u"Количество: "_s + quantity);
    lines[k] = line;
}

void LiteralAllSoftRewriting::joinSerialNumbers(QStringList &lines, qsizetype k) const
{
    const auto stops = [](const QString &line) {
        return line.contains(u"Количество копий:"_s) ||
               line.contains(u"Ссылка на скачивание программы:"_s);
    };
    if (!lines[k].contains(u"Ваш серийный номер:"_s) || stops(lines[k]))
        return;
    while (k + 1 < lines.size() && !stops(lines[k + 1])) {
        QString next = lines[k + 1];
        // Cleans the collected line before the next one is added, so a tag that forms across the
        // last join stays.
        lines[k].remove(u"<br />"_s);
        next.replace(u"<br>"_s, u","_s);
        next.remove(u"<br />"_s);
        lines[k] += next;
        lines.removeAt(k + 1);
    }
}

void LiteralAllSoftRewriting::mailLinks(QStringList &lines, qsizetype k) const
{
    for (const QString &quote : {u"\""_s, u"'"_s}) {
        if (!lines[k].contains(quote + u"mailto:"_s))
            continue;
        lines[k].remove(u"<a href="_s + quote + u"mailto:"_s);
        const qsizetype end = lines[k].indexOf(quote + u'>');
        // Keeps the text up to the end of the address and drops the rest. Without a closing quote
        // and ">", the whole line becomes empty.
        lines[k] = end < 0 ? QString() : lines[k].left(end);
    }
}
