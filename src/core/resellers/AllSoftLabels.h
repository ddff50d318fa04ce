#pragma once

#include "AllSoftLabel.h"

#include <QList>
#include <QString>

// The field labels of AllSoft notifications, in the order in which a line is split at them,
// with the cleaning each applies to the text it moves:
//   "Программа:" (tabs and double blanks to one blank), "Способ оплаты:",
//   "Оплачено на сумму:" (double blanks to one), "Данные покупателя:", "ФИО:", "Адрес:",
//   "Юридический адрес:", "Фактический адрес:", "E-mail:", "Телефон:", "Мобильный телефон:",
//   "Компания:" ("&quot;" to '"'), "Копия письма отосланного покупателю:",
//   "Оформить лицензию на:", "Ваш заказ:", "Ваш серийный номер:" ("<br/>" to ","),
//   "Количество копий:" ("<br/>" to ","), "Ссылка на скачивание программы:",
//   "Ссылка на загрузку полной версии программы:".
namespace AllSoftLabels {

// The nineteen labels in split order.
const QList<AllSoftLabel> &inOrder();

// Labels that other steps look for.
QString programme();    // "Программа:", the product line
QString serialNumber(); // "Ваш серийный номер:"
QString copyCount();    // "Количество копий:"
QString downloadLink(); // "Ссылка на скачивание программы:"

} // namespace AllSoftLabels
