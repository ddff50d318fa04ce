/*
 * Holds the samples and their checks in two lists that share one row index, and turns them into
 * table cells. setSamples() empties all outcomes, and setChecks() fills them in later by sample
 * name. Texts and colours are worked out at each call of data(), so a language change only needs a
 * signal to repaint.
 */
#include "SampleListModel.h"

#include "common/MessageTranslator.h"
#include "TrialColours.h"

#include <QBrush>

namespace {
// The quotes make an empty value, or one with spaces at its ends, visible in the details.
QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}
} // namespace

SampleListModel::SampleListModel(const MessageTranslator &translator, QObject *parent)
    : CaptionedTableModel(
          {QString::fromLatin1(QT_TR_NOOP("Sample")), QString::fromLatin1(QT_TR_NOOP("Result"))},
          parent),
      m_translator(translator)
{
}

QString SampleListModel::translated(const QString &text) const
{
    return m_translator.translate(text);
}

void SampleListModel::setSamples(const QList<Sample> &samples)
{
    beginResetModel();
    m_samples = samples;
    // One unset check for each sample, shown as "checking ...". The lists must keep equal lengths,
    // as data() tests a row against the samples and then indexes the checks with it.
    m_checks = QList<std::optional<SampleCheck>>(samples.size());
    endResetModel();
}

void SampleListModel::setChecks(const QList<SampleCheck> &checks)
{
    for (const SampleCheck &check : checks) {
        // Matched by name, not by position, so checks that arrive after the list has changed still
        // reach the right rows. A row without a new check keeps its former one.
        const int row = rowOf(check.sample.name);
        if (row >= 0)
            m_checks[row] = check;
    }
    // With no rows the last index would be row -1, so an empty list sends no signal.
    if (!m_samples.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int SampleListModel::rowOf(const QString &name) const
{
    for (int row = 0; row < m_samples.size(); ++row) {
        if (m_samples[row].name == name)
            return row;
    }
    return -1;
}

void SampleListModel::retranslate()
{
    // The name column shows sample names untranslated, so only the result column is refreshed.
    if (!m_samples.isEmpty())
        Q_EMIT dataChanged(index(0, ResultColumn), index(rowCount() - 1, ResultColumn));
}

QString SampleListModel::resultText(const std::optional<SampleCheck> &check) const
{
    if (!check)
        return translated(QStringLiteral("checking ..."));
    switch (check->status) {
    case SampleCheck::Status::Passed:
        return translated(QStringLiteral("passes"));
    case SampleCheck::Status::Unreadable:
        return translated(QStringLiteral("cannot be read"));
    case SampleCheck::Status::Failed:
        break;
    }
    // A failure without differing fields can only lie in whether the message is skipped. With
    // three differing fields the text ends in "fields that differ: 3".
    if (check->differences.isEmpty())
        return translated(QStringLiteral("fails: ")) +
               translated(check->foundSkipped ? QStringLiteral("the message is skipped now")
                                              : QStringLiteral("the message is no longer skipped"));
    return translated(QStringLiteral("fails: ")) +
           translated(QStringLiteral("fields that differ: ")) +
           QString::number(check->differences.size());
}

// Empty for a row out of range, such as -1 for no selection, and for a row not yet checked. A
// field Total expected as 10 but found as 12 gives the line: Total: expected "10", found "12".
QString SampleListModel::details(int row) const
{
    if (row < 0 || row >= m_samples.size() || !m_checks[row])
        return {};
    const SampleCheck &check = *m_checks[row];
    if (check.status == SampleCheck::Status::Unreadable)
        return check.error;
    QStringList lines;
    if (check.foundSkipped != check.sample.skipped)
        lines << resultText(check);
    for (const FieldDifference &difference : check.differences) {
        // An unset value means that the template lacks the field; a field found empty is shown as
        // "" instead.
        const QString found =
            difference.found
                ? translated(QStringLiteral("found")) + u' ' + quoted(*difference.found)
                : translated(QStringLiteral("the template has no such field"));
        lines << difference.field + QStringLiteral(": ") + translated(QStringLiteral("expected")) +
                     u' ' + quoted(difference.expected) + QStringLiteral(", ") + found;
    }
    return lines.join(u'\n');
}

int SampleListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_samples.size());
}

QVariant SampleListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_samples.size())
        return {};
    const std::optional<SampleCheck> &check = m_checks[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return index.column() == NameColumn ? m_samples[index.row()].name : resultText(check);
    case Qt::ToolTipRole:
        return index.column() == NameColumn ? m_samples[index.row()].message : details(index.row());
    case Qt::DecorationRole:
        // The mark beside the name has three states: not checked, passed, and anything else as an
        // error.
        if (index.column() != NameColumn)
            return {};
        if (!check)
            return TrialColours::nothing();
        return check->passed() ? TrialColours::found() : TrialColours::error();
    case Qt::ForegroundRole:
        if (index.column() == ResultColumn && check && !check->passed())
            return QBrush(TrialColours::error());
        return {};
    default:
        return {};
    }
}
