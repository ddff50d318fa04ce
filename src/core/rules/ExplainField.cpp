#include "ExplainField.h"

#include "common/MessageTranslator.h"
#include "FieldExplanation.h"
#include "RuleList.h"

namespace {

using Outcome = FieldExplanation::Outcome;

// Fixed pieces are translated, the numbers and quoted texts joined to them as they are.
class Wording {
public:
    Wording(const MessageTranslator &translator, const RuleList &rules,
            const FieldExplanation &explanation)
        : m_translator(translator), m_explanation(explanation),
          m_rule(*rules.rule(explanation.ruleLine)),
          m_context(explanation.ruleLine > 0 ? rules.line(explanation.ruleLine - 1) : QString())
    {
    }

    QString text() const;

private:
    QString translated(const QString &piece) const { return m_translator.translate(piece); }
    static QString quoted(const QString &text) { return u'"' + text + u'"'; }
    static QString number(qsizetype index) { return QString::number(index + 1); }

    QString found() const;
    QString cutFrom() const;
    QString takenAfterContextLine() const;
    QString repairs() const;
    QString rightTextMissing() const;
    QString noContextLine() const;
    QString noRawLine() const;

    const MessageTranslator &m_translator;
    const FieldExplanation &m_explanation;
    const RuleLine &m_rule;
    QString m_context; // the rule-list line before the rule
};

QString Wording::text() const
{
    switch (m_explanation.outcome) {
    case Outcome::Found:
        return found();
    case Outcome::NoLineWithLeftText:
        return translated(QStringLiteral("No message line holds the left text ")) +
               quoted(m_rule.left()) + u'.';
    case Outcome::RightTextMissing:
        return rightTextMissing();
    case Outcome::ContextLineNotFound:
        return translated(QStringLiteral("No message line equals the context line ")) +
               quoted(m_context) + u'.';
    case Outcome::NoContextLine:
        return noContextLine();
    case Outcome::NoRawLine:
        return noRawLine();
    case Outcome::FindsNothing:
        return translated(
            QStringLiteral("The rule has a right text but no left text, so it never finds "
                           "anything: write the text that stands before the value in front "
                           "of \"{{\"."));
    case Outcome::NoMessageLines:
        return translated(QStringLiteral("The message has no text lines."));
    }
    return {};
}

QString Wording::found() const
{
    const QString where =
        m_explanation.contextMessageLine >= 0 ? takenAfterContextLine() : cutFrom();
    return where + repairs();
}

QString Wording::cutFrom() const
{
    const QString line =
        translated(QStringLiteral("Cut from message line ")) + number(m_explanation.messageLine);
    if (m_rule.kind() == RuleLine::Kind::Prefix)
        return line + translated(QStringLiteral(": the rest of the line after the left text ")) +
               quoted(m_rule.left()) + u'.';
    return line + translated(QStringLiteral(": between the left text ")) + quoted(m_rule.left()) +
           translated(QStringLiteral(" and the right text ")) + quoted(m_rule.right()) + u'.';
}

QString Wording::takenAfterContextLine() const
{
    const QString contextLine =
        translated(QStringLiteral("Message line ")) + number(m_explanation.contextMessageLine) +
        translated(QStringLiteral(" equals the context line ")) + quoted(m_context);
    if (m_explanation.messageLine < 0)
        return contextLine +
               translated(QStringLiteral(" and is the last line: the value is empty."));
    return contextLine +
           translated(QStringLiteral(", so the value is the next line, message line ")) +
           number(m_explanation.messageLine) + u'.';
}

QString Wording::repairs() const
{
    QString text;
    if (m_explanation.joinedLines > 0) {
        text += translated(QStringLiteral(" The value goes on over soft line breaks (lines that "
                                          "end in an equals sign); lines joined: ")) +
                QString::number(m_explanation.joinedLines) + u'.';
    }
    if (m_explanation.rawLine >= 0) {
        text +=
            translated(QStringLiteral(" The value held \"?\", so it was taken from raw line ")) +
            number(m_explanation.rawLine) +
            translated(QStringLiteral(" (the message file read as UTF-8)."));
    }
    return text;
}

QString Wording::rightTextMissing() const
{
    return translated(QStringLiteral("Message line ")) + number(m_explanation.messageLine) +
           translated(QStringLiteral(" holds the left text ")) + quoted(m_rule.left()) +
           translated(QStringLiteral(", but no line with the left text holds the right text ")) +
           quoted(m_rule.right()) + u'.';
}

QString Wording::noContextLine() const
{
    if (m_explanation.ruleLine == 0)
        return translated(
            QStringLiteral("A line that holds only the field takes the line after its "
                           "context line, the template line before it; this rule is the "
                           "first line, so it finds nothing."));
    return translated(
        QStringLiteral("A line that holds only the field takes the line after its context "
                       "line, the template line before it; that line is blank or holds "
                       "\"{{\" or \"}}\", so the rule finds nothing."));
}

QString Wording::noRawLine() const
{
    const QString lost =
        translated(QStringLiteral("The value held \"?\" (characters lost in decoding) "
                                  "and the \"?\" repair found no raw line: "));
    if (m_explanation.rawLine >= 0)
        return lost + translated(QStringLiteral("raw line ")) + number(m_explanation.rawLine) +
               translated(QStringLiteral(" holds the left text but nothing after it."));
    return lost +
           translated(QStringLiteral("no line of the message file read as UTF-8 holds the left "
                                     "text ")) +
           quoted(m_rule.left()) + u'.';
}

} // namespace

QString explainField(const FieldExplanation &explanation, const RuleList &rules,
                     const MessageTranslator &translator)
{
    const qsizetype line = explanation.ruleLine;
    if (line < 0 || line >= rules.size() || !rules.rule(line))
        return {};
    return Wording(translator, rules, explanation).text();
}
