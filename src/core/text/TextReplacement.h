#pragma once

#include "TextSlice.h"

#include <QList>
#include <QString>

// Every occurrence of `before` replaced by `after` (case-sensitive, one pass, as
// QString::replace does).
struct TextReplacement {
    QString before;
    QString after;

    // Applies the replacements to `text` one after the other.
    static TextSlice applyAll(TextSlice text, const QList<TextReplacement> &replacements)
    {
        for (const TextReplacement &replacement : replacements)
            text = text.replaced(replacement.before, replacement.after);
        return text;
    }
};
