#pragma once

#include "text/LineCursor.h"

// The product line of an AllSoft notification, such as
//   Программа: Quorvix 3.2, лицензия - 2 шт.
// is rewritten to the product name alone, followed by two inserted lines with the licence and
// the quantity:
//   Программа: Quorvix
//   Лицензия: лицензия␣
//   Количество: 2
// Applies when the current line contains "Программа:" anywhere.
//  1. The version goes: the last word before the first comma, and every other occurrence of a
//     blank followed by that word. Without a comma, or with a blank right before it, nothing
//     is removed (the word would be empty, and removing "a blank followed by nothing" would
//     take every blank out of the line).
//  2. With a comma, the line is cut before it. When a "- " follows the comma, the licence is
//     the text between them and the quantity the text after the "- ", without " шт." and
//     " шт"; otherwise both are empty.
//  3. "Лицензия:" + licence and "Количество: " + quantity are inserted after the line, also
//     when empty.
class ProductLineStep {
public:
    static void apply(LineCursor &lines);

private:
    // `head` is the text before the first comma, `rest` the text from that comma on.
    static void removeVersion(QString &head, TextSlice &rest);
};
