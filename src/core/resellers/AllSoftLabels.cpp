/*
 * Builds the ordered label list once and shares it with all callers. Labels that other steps
 * search for come from functions, so that the list and those searches use the same text.
 */
#include "AllSoftLabels.h"

namespace AllSoftLabels {

namespace {

// AllSoftLineRewriter addresses this list by position: 0 is the product label, and 16, the copy
// count, is the first label split after the serial numbers are joined. Adding, removing or moving
// an entry before that one changes which labels are split ahead of the joining, so the positions
// there must change too.
QList<AllSoftLabel> makeLabels()
{
    const QString blank = QStringLiteral(" ");
    const QString twoBlanks = QStringLiteral("  ");
    // Longer tab runs stand first: in this order four tabs become two blanks (three tabs, then
    // one), which the last entry turns into one.
    const QList<TextReplacement> tabsToBlank = {{QStringLiteral("\t\t\t"), blank},
                                                {QStringLiteral("\t\t"), blank},
                                                {QStringLiteral("\t"), blank},
                                                {twoBlanks, blank}};
    const QList<TextReplacement> breaksToCommas = {{QStringLiteral("<br/>"), QStringLiteral(",")}};
    // Matching is case-sensitive, so "Адрес:" does not cut inside "Юридический адрес:", nor
    // "Телефон:" inside "Мобильный телефон:".
    return {
        AllSoftLabel(programme(), tabsToBlank),
        AllSoftLabel(QStringLiteral("Способ оплаты:")),
        AllSoftLabel(QStringLiteral("Оплачено на сумму:"), {{twoBlanks, blank}}),
        AllSoftLabel(QStringLiteral("Данные покупателя:")),
        AllSoftLabel(QStringLiteral("ФИО:")),
        AllSoftLabel(QStringLiteral("Адрес:")),
        AllSoftLabel(QStringLiteral("Юридический адрес:")),
        AllSoftLabel(QStringLiteral("Фактический адрес:")),
        AllSoftLabel(QStringLiteral("E-mail:")),
        AllSoftLabel(QStringLiteral("Телефон:")),
        AllSoftLabel(QStringLiteral("Мобильный телефон:")),
        AllSoftLabel(QStringLiteral("Компания:"),
                     {{QStringLiteral("&quot;"), QStringLiteral("\"")}}),
        AllSoftLabel(QStringLiteral("Копия письма отосланного покупателю:")),
        AllSoftLabel(QStringLiteral("Оформить лицензию на:")),
        AllSoftLabel(QStringLiteral("Ваш заказ:")),
        AllSoftLabel(serialNumber(), breaksToCommas),
        AllSoftLabel(copyCount(), breaksToCommas),
        AllSoftLabel(downloadLink()),
        AllSoftLabel(QStringLiteral("Ссылка на загрузку полной версии программы:")),
    };
}

} // namespace

const QList<AllSoftLabel> &inOrder()
{
    // Built on the first call, which the language makes thread-safe; the returned reference stays
    // valid for later calls.
    static const QList<AllSoftLabel> labels = makeLabels();
    return labels;
}

QString programme()
{
    return QStringLiteral("Программа:");
}

QString serialNumber()
{
    return QStringLiteral("Ваш серийный номер:");
}

QString copyCount()
{
    return QStringLiteral("Количество копий:");
}

QString downloadLink()
{
    return QStringLiteral("Ссылка на скачивание программы:");
}

} // namespace AllSoftLabels
