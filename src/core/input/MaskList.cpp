/*
 * Compiles each mask of a list once into tokens and then tries a text against the masks until one
 * fits. The constructor splits and compiles, matches() folds the text, and maskMatches() walks
 * text and tokens side by side. Mask characters and set bounds are folded during compiling, so
 * both sides must go through the same folding before they meet.
 */
#include "MaskList.h"

#include <QList>

MaskList::MaskList(QStringView maskList)
{
    // Empty parts are kept: the end of "*.eml;" adds a mask without tokens, which fits only an
    // empty text.
    for (QStringView mask : maskList.split(QLatin1Char(';')))
        m_masks.push_back(compile(mask));
}

MaskList::Mask MaskList::compile(QStringView mask)
{
    Mask tokens;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (c == QLatin1Char('*')) {
            if (tokens.empty() || tokens.back().kind != Token::AnyRun)
                tokens.push_back({Token::AnyRun, {}, false, {}});
        } else if (c == QLatin1Char('?')) {
            tokens.push_back({Token::AnyOne, {}, false, {}});
        } else if (c == QLatin1Char('[')) {
            Token set{Token::Set, {}, false, {}};
            const qsizetype past = compileSet(mask, i, set);
            if (past > 0) {
                tokens.push_back(std::move(set));
                // The loop's own ++i then lands just past the "]".
                i = past - 1;
            } else {
                // The half-read set is dropped and scanning resumes right after the "[", so "[ab"
                // means these three characters.
                tokens.push_back({Token::Literal, c, false, {}});
            }
        } else {
            tokens.push_back({Token::Literal, c.toCaseFolded(), false, {}});
        }
    }
    return tokens;
}

qsizetype MaskList::compileSet(QStringView mask, qsizetype open, Token &token)
{
    qsizetype i = open + 1;
    if (i < mask.size() && mask[i] == QLatin1Char('!')) {
        token.negated = true;
        ++i;
    }
    for (; i < mask.size(); ++i) {
        const QChar first = mask[i];
        // Tested before anything else, so "[]" is an empty set that fits no character and "[!]"
        // fits any one.
        if (first == QLatin1Char(']'))
            return i + 1;
        QChar last = first;
        // A "-" just before the "]" is no range: "[a-]" holds "a" and "-".
        if (i + 2 < mask.size() && mask[i + 1] == QLatin1Char('-') &&
            mask[i + 2] != QLatin1Char(']')) {
            last = mask[i + 2];
            i += 2;
        }
        token.ranges.emplace_back(first.toCaseFolded(), last.toCaseFolded());
    }
    return 0;
}

bool MaskList::tokenMatches(const Token &token, QChar c)
{
    switch (token.kind) {
    case Token::Literal:
        return token.literal == c;
    case Token::AnyOne:
        return true;
    case Token::AnyRun:
        return true;
    case Token::Set:
        for (const auto &[low, high] : token.ranges) {
            if (c >= low && c <= high)
                return !token.negated;
        }
        return token.negated;
    }
    return false;
}

// Greedy matching that backtracks only to the most recent "*", which is enough because a later
// "*" can absorb whatever an earlier one would have taken.
bool MaskList::maskMatches(const Mask &mask, QStringView text)
{
    size_t t = 0;
    qsizetype c = 0;
    // An index past the last token means that no "*" has been met yet.
    size_t starToken = mask.size();
    qsizetype starText = 0;
    while (c < text.size()) {
        if (t < mask.size() && mask[t].kind == Token::AnyRun) {
            starToken = t++;
            starText = c;
        } else if (t < mask.size() && tokenMatches(mask[t], text[c])) {
            ++t;
            ++c;
        } else if (starToken < mask.size()) {
            // Lets the last "*" take one more character and retries behind it. With "*.eml" and
            // "a.b.eml", the first "." fits but "b" is not "e", so the "*" grows until it holds
            // "a.b".
            t = starToken + 1;
            c = ++starText;
        } else {
            return false;
        }
    }
    while (t < mask.size() && mask[t].kind == Token::AnyRun)
        ++t;
    return t == mask.size();
}

bool MaskList::matches(QStringView text) const
{
    const QString folded = text.toString().toCaseFolded();
    for (const Mask &mask : m_masks) {
        if (maskMatches(mask, folded))
            return true;
    }
    return false;
}

bool matchesMaskList(QStringView text, QStringView maskList)
{
    return MaskList(maskList).matches(text);
}
