#pragma once

#include <QString>
#include <QStringView>
#include <vector>

// A list of file-name masks separated by ";", such as "*.eml;*.msg;*.txt", matched against a
// whole text without regard to letter case. In a mask "*" stands for any run of characters (also
// none, separators included), "?" for exactly one character and "[...]" for one character of a
// set ("[a-c]" ranges, "[!...]" for any character outside the set); every other character must
// be present as written. An empty mask matches only an empty text. A "[" without its "]" is an
// ordinary character.
class MaskList {
public:
    explicit MaskList(QStringView maskList);

    // True when `text` matches at least one mask.
    bool matches(QStringView text) const;

private:
    struct Token {
        enum Kind { Literal, AnyOne, AnyRun, Set } kind;
        QChar literal;
        bool negated = false;
        std::vector<std::pair<QChar, QChar>> ranges; // inclusive, case-folded
    };
    using Mask = std::vector<Token>;

    static Mask compile(QStringView mask);
    // Parses the set that starts at `mask[open]` ("["); returns the index past its "]", or
    // nothing (0) when the set is not closed.
    static qsizetype compileSet(QStringView mask, qsizetype open, Token &token);
    static bool tokenMatches(const Token &token, QChar c);
    static bool maskMatches(const Mask &mask, QStringView foldedText);

    std::vector<Mask> m_masks;
};

// True when `text` (a file name or a whole path) matches one of the masks of `maskList`.
bool matchesMaskList(QStringView text, QStringView maskList);
