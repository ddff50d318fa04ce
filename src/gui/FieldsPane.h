#pragma once

#include "rules/FieldExplanation.h"

#include <QColor>
#include <QHash>
#include <QWidget>

class FieldTableModel;
class MessageTranslator;
class QLabel;
class QModelIndex;
class QTableView;
struct TrialResult;

// The fields of a trial run: the cells of the row beside the fields (From, Date, a reseller's
// cells), the table of the fields (FieldTableModel) and, under it, the whole explanation of the
// field chosen.
class FieldsPane : public QWidget {
    Q_OBJECT

public:
    // `translator` outlives the pane.
    explicit FieldsPane(const MessageTranslator &translator, QWidget *parent = nullptr);

    // The fields of `result` with their reasons (FieldTableModel::reasonsOf()).
    void show(const TrialResult &result, const QStringList &reasons);
    void clear();
    // Chooses the field of the rule at template line `line` (from 0) without telling of it;
    // returns it, or nothing when no rule is there.
    const FieldExplanation *chooseTemplateLine(qsizetype line);
    // A mark for every rule line of the template, in the colour of what the rule found.
    QHash<int, QColor> templateMarks() const;
    void retranslate();

Q_SIGNALS:
    // The user chose a field; `templateLine` is its rule's line (from 0), -1 when the rule lies in
    // another template.
    void fieldChosen(const FieldExplanation &field, qsizetype templateLine);

private:
    void chosen(const QModelIndex &index);
    void showFixedCells();
    void showWhy(int row);

    const MessageTranslator &m_translator;
    FieldTableModel *m_model;
    QTableView *m_view;
    QLabel *m_fixedCells;
    QLabel *m_why;
    QStringList m_fixedTitles; // of the cells shown, untranslated
    QStringList m_fixedValues;
};
