#pragma once

#include <QString>

// What one field rule did with one message, as the rule scan traced it while it made the cell
// (RuleMatcher, FieldExtraction::explain): the cell, how it came about and where. Line indexes
// count from 0; a span refers to its line as the scan saw it when it cut the value (a later visit
// changes a line again only in rare cases, such as a "=20" that an earlier repair made).
struct FieldExplanation {
    enum class Outcome {
        // The value was cut from a message line (for a context rule: taken from the line after
        // the context line; possibly empty).
        Found,
        // No message line holds the rule's left text.
        NoLineWithLeftText,
        // Message lines hold the left text, but none of them holds the right text as well;
        // `messageLine` is the first of them.
        RightTextMissing,
        // No message line equals the rule's context line.
        ContextLineNotFound,
        // A context rule whose rule-list line before it cannot be a context line: the rule is the
        // first line, or that line is blank or holds "{{" or "}}". Always "-".
        NoContextLine,
        // The value held "?" (characters the message reader lost) and the raw lines gave no
        // replacement: "ERROR".
        NoRawLine,
        // A rule with a right text only: it never finds anything, "-".
        FindsNothing,
        // The message has no text lines at all, so nothing can be found: "-".
        NoMessageLines,
    };

    QString name;  // the field name, which is the column title
    QString value; // the cell exactly as the parsing run makes it
    Outcome outcome = Outcome::NoMessageLines;
    qsizetype ruleLine = -1; // in the rule list of the run (every template in order)
    // The message line the value was cut from (a context rule: the line after the context line;
    // -1 when the context line is the last); with RightTextMissing the first line holding the
    // left text; otherwise -1.
    qsizetype messageLine = -1;
    // The cut value's span in `messageLine`, before soft line breaks were joined (a context rule:
    // the whole line).
    qsizetype valueStart = -1;
    qsizetype valueLength = 0;
    // A context rule: the message line equal to its context line; otherwise -1.
    qsizetype contextMessageLine = -1;
    // Lines after `messageLine` appended to the value by soft line breaks ("=" at the end).
    qsizetype joinedLines = 0;
    // A value that held "?": the raw line (the file read as UTF-8) that the repair took, or with
    // NoRawLine the one that held the left text with nothing after it; -1 when none held it.
    qsizetype rawLine = -1;

    bool operator==(const FieldExplanation &) const = default;
};
