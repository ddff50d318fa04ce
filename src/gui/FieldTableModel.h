#pragma once

#include "CaptionedTableModel.h"
#include "rules/FieldExplanation.h"

#include <QList>

class MessageTranslator;
struct TrialResult;

// The fields of a trial run, one row per field rule in rule order: the field name, the cell as a
// run makes it, the template line of the rule and the message line that gave the value (both
// counted from 1), and in words how the cell came about, why it is "-" or "ERROR" included.
class FieldTableModel : public CaptionedTableModel {
    Q_OBJECT

public:
    enum Column { NameColumn, ValueColumn, RuleLineColumn, MessageLineColumn, WhyColumn };

    explicit FieldTableModel(QObject *parent = nullptr);

    // Shows the fields of `result` with `reasons`, one per field (reasonsOf()). Rows that stay
    // keep their place, so a selection stays on its row.
    void show(const TrialResult &result, const QStringList &reasons);
    // How each field of `result` came about, in the translator's language; any thread may word
    // them (a result of many fields is worded on the thread that made it).
    static QStringList reasonsOf(const TrialResult &result, const MessageTranslator &translator);
    void clear();

    const FieldExplanation &field(int row) const { return m_rows.at(row).field; }
    // The rule's line in its template (from 0), -1 when the rule is in another template.
    qsizetype templateLine(int row) const { return m_rows.at(row).templateLine; }
    // The row of the rule at template line `line` (from 0); -1 when none.
    int rowOfTemplateLine(qsizetype line) const;
    // The colour of a cell: found, "-" or "ERROR".
    static QColor colourOf(const FieldExplanation &field);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    struct Row {
        FieldExplanation field;
        qsizetype templateLine = -1;
        QString ruleText; // where the rule is, as shown
        QString why;
    };

    QVariant text(const Row &row, int column) const;

    QList<Row> m_rows;
};
