/*
 * Turns the result of a trial run into table rows and answers the view's questions about them.
 * reasonsOf() words the explanations without touching a model, and show() pairs that list with the
 * fields by position, so both must come from the same result. m_rows is replaced in show() and
 * clear(), which tell the views, and is read by the other methods. Line numbers are stored from 0
 * and turned into text counted from 1 for display.
 */
#include "FieldTableModel.h"

#include "parsing/TemplateTrial.h"
#include "TrialColours.h"

#include <QBrush>
#include <QFont>

// The captions stand in the order of the Column enum, whose values serve as section numbers.
// QT_TR_NOOP marks the words without translating them; FieldsPane::retranslate() does that.
FieldTableModel::FieldTableModel(QObject *parent)
    : CaptionedTableModel(
          {QString::fromLatin1(QT_TR_NOOP("Field")), QString::fromLatin1(QT_TR_NOOP("Value")),
           QString::fromLatin1(QT_TR_NOOP("Rule line")),
           QString::fromLatin1(QT_TR_NOOP("Message line")), QString::fromLatin1(QT_TR_NOOP("Why"))},
          parent)
{
}

QStringList FieldTableModel::reasonsOf(const TrialResult &result,
                                       const MessageTranslator &translator)
{
    QStringList reasons;
    reasons.reserve(result.fields.size());
    for (qsizetype i = 0; i < result.fields.size(); ++i)
        reasons << result.why(i, translator);
    return reasons;
}

void FieldTableModel::show(const TrialResult &result, const QStringList &reasons)
{
    QList<Row> rows;
    rows.reserve(result.fields.size());
    for (qsizetype i = 0; i < result.fields.size(); ++i) {
        Row row;
        row.field = result.fields.at(i);
        const TrialResult::RuleSource source = result.sourceOf(row.field.ruleLine);
        // The workbench's template is the last one of the trial.
        if (source.templateIndex == result.templateStarts.size() - 1)
            row.templateLine = source.line;
        row.ruleText = QString::number(source.line + 1);
        // value() gives an empty text when `reasons` is shorter than the fields, where at() would
        // be out of range.
        row.why = reasons.value(i);
        rows.append(std::move(row));
    }
    // Compared before m_rows is overwritten: dataChanged may only announce new contents of
    // existing rows. Five fields after three need a reset, which drops selection and current row;
    // three after three keep both.
    if (rows.size() != m_rows.size()) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        return;
    }
    m_rows = std::move(rows);
    // Without rows the bottom right index would be row -1, which is invalid.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void FieldTableModel::clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

// `line` must be 0 or more: -1 would match the first row whose rule lies in another template.
int FieldTableModel::rowOfTemplateLine(qsizetype line) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row].templateLine == line)
            return row;
    }
    return -1;
}

QColor FieldTableModel::colourOf(const FieldExplanation &field)
{
    if (field.outcome == FieldExplanation::Outcome::Found)
        return TrialColours::found();
    if (field.outcome == FieldExplanation::Outcome::NoRawLine)
        return TrialColours::error();
    // Every outcome besides Found and NoRawLine shares this colour.
    return TrialColours::nothing();
}

int FieldTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant FieldTableModel::text(const Row &row, int column) const
{
    switch (column) {
    case NameColumn:
        return row.field.name;
    case ValueColumn:
        return row.field.value;
    case RuleLineColumn:
        return row.ruleText;
    case MessageLineColumn:
        return row.field.messageLine >= 0 ? QString::number(row.field.messageLine + 1) : QString();
    case WhyColumn:
        return row.why;
    default:
        return {};
    }
}

QVariant FieldTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return text(row, index.column());
    case Qt::ToolTipRole:
        // The value with its blanks shown between quotes: blanks count.
        if (index.column() == ValueColumn)
            return QLatin1Char('"') + row.field.value + QLatin1Char('"');
        return text(row, index.column());
    case Qt::ForegroundRole:
        // A found value keeps the view's own text colour; only the others are tinted.
        if (index.column() == ValueColumn && row.field.outcome != FieldExplanation::Outcome::Found)
            return QBrush(colourOf(row.field));
        return {};
    case Qt::DecorationRole:
        // The standard delegate paints a colour given as decoration as a small swatch, so the name
        // column marks the outcome of every field, found ones included.
        if (index.column() == NameColumn)
            return colourOf(row.field);
        return {};
    default:
        return {};
    }
}
