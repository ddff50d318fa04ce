#pragma once

#include "AllSoftReplacementTable.h"
#include "ResellerData.h"
#include "text/LineCursor.h"

// The rewriting of one line of an AllSoft notification, the current line of `lines`, so that
// each labelled field starts a line of its own and reads as the templates expect. In order:
//  1. the replacement table;
//  2. the tag cleanup;
//  3. the split at "Программа:", then the product line step;
//  4. the splits at the labels from "Способ оплаты:" to "Ваш серийный номер:", in order;
//  5. the serial-number joining;
//  6. the splits at the remaining three labels;
//  7. the mail links.
// Each step sees the line as the previous ones left it: after a split the line is the text
// before the label, and the moved text is rewritten when its own turn comes.
class AllSoftLineRewriter {
public:
    explicit AllSoftLineRewriter(const ResellerData &data) : m_table(data) {}

    void rewrite(LineCursor &lines) const;

private:
    AllSoftReplacementTable m_table;
};
