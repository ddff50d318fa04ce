#pragma once

#include <optional>
#include <QString>
#include <QStringView>

// One line of the rule list split at its markers: the left text before the first "{{", the
// field name between the markers and the right text after the first "}}". A line is a rule only
// when it holds both markers, in either order; when "}}" comes first the field name is empty and
// the right text runs on from that "}}" (so it holds the "{{").
class RuleLine {
public:
    enum class Kind {
        Prefix,       // left text only: the rest of the first line holding it
        Delimited,    // both: the text between them on the first line holding both
        Context,      // neither: the message line after the first one equal to the context line
        FindsNothing, // right text only: no line ever matches
    };

    // Nothing when the line is no rule.
    static std::optional<RuleLine> split(QStringView line);

    // True when the line holds "{{" or "}}"; such a line is never a context line.
    static bool hasMarker(QStringView line);

    const QString &left() const { return m_left; }
    const QString &fieldName() const { return m_fieldName; }
    const QString &right() const { return m_right; }
    Kind kind() const;
    // The CharacterMask of the left text, for passing over lines that cannot hold it.
    quint64 leftMask() const { return m_leftMask; }

private:
    RuleLine(QString left, QString fieldName, QString right);

    QString m_left;
    QString m_fieldName;
    QString m_right;
    quint64 m_leftMask;
};
