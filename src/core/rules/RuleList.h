#pragma once

#include "Reseller.h"
#include "RuleLine.h"

#include <optional>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

class ResellerHooks;

// The rule list of one parsing run: the lines of every checked template file in order, blank
// lines and lines without a field included (they can be context lines). The reseller rule
// rewrite changes lines in place and a changed line stays changed for the rest of the run, so a
// run owns one RuleList and hands the same one to every message, in file order.
//
// Copies are cheap (implicitly shared) and independent of each other: a run may prepare the list
// for a message and give a copy to the thread that applies it.
class RuleList {
public:
    RuleList() = default;
    explicit RuleList(const QStringList &lines);

    // Appends the lines of the next template file.
    void append(const QStringList &lines);

    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const QString &line(qsizetype index) const { return m_entries.at(index).text; }
    QStringList lines() const;
    // The split of line `index`; nothing when that line is no rule.
    const std::optional<RuleLine> &rule(qsizetype index) const { return m_entries.at(index).rule; }

    // The context line of the context rule at `index`: the rule-list line directly before it,
    // which may end the previous template file. Nothing when line `index` is no context rule, is
    // the first line, or when the line before it is blank or holds a marker.
    std::optional<QStringView> contextLine(qsizetype index) const;

    // Rule preparation for one message: the reseller's rule rewrite of every line, written back.
    // Returns true when a line changed. A rewrite depends on the reseller and the text alone
    // (ResellerHooks), so once the same hooks left every line of the list as it was for a reseller,
    // the list is not handed to them again for that reseller until a line changes.
    bool prepare(Reseller reseller, const ResellerHooks &hooks);

private:
    struct Entry {
        QString text;
        std::optional<RuleLine> rule;
    };

    static Entry entryOf(QString text);

    QList<Entry> m_entries;
    // The resellers (a bit for each) whose rewrite by m_unchangedHooks left every line as it is.
    quint32 m_unchangedFor = 0;
    const ResellerHooks *m_unchangedHooks = nullptr;
};
