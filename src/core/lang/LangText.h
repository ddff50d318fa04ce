#pragma once

#include <QString>

// Text rules shared by the language files and the translator.

// Blanks are every character up to and including the space: the space itself and the control
// characters (tabs, line breaks).
struct BlankSplit {
    QString leading;
    QString core; // the text without its leading and trailing blanks
    QString trailing;
};

// Splits `text` into its leading blanks, its core and its trailing blanks. A text of blanks
// only is all leading.
BlankSplit splitBlanks(const QString &text);

// `text` without its leading and trailing blanks.
QString trimBlanks(const QString &text);

// `value`, or `fallback` when `value` is empty or blanks only.
QString nonBlankOr(const QString &value, const QString &fallback);

// Every CR LF pair becomes the four characters "{\n}", from left to right.
QString escapeLineBreaks(const QString &text);

// Every "{\n}" becomes a CR LF pair, from left to right.
QString unescapeLineBreaks(const QString &text);
