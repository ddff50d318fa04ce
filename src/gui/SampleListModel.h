#pragma once

#include "CaptionedTableModel.h"
#include "samples/Sample.h"
#include "samples/SampleCheck.h"

#include <optional>
#include <QList>

class MessageTranslator;

// The samples kept beside a template, each with the outcome of its last check against the
// template as it is being edited: passes, fails (how many fields differ) or cannot be read.
class SampleListModel : public CaptionedTableModel {
    Q_OBJECT

public:
    enum Column { NameColumn, ResultColumn };

    // `translator` outlives the model.
    explicit SampleListModel(const MessageTranslator &translator, QObject *parent = nullptr);

    // The samples, not yet checked.
    void setSamples(const QList<Sample> &samples);
    // The checks of the samples, in their order; checks of samples no longer listed are dropped.
    void setChecks(const QList<SampleCheck> &checks);
    const QList<Sample> &samples() const { return m_samples; }
    const std::optional<SampleCheck> &check(int row) const { return m_checks.at(row); }
    // The row of the sample called `name`; -1 when none.
    int rowOf(const QString &name) const;
    // What the check of row `row` found, in words: each field that differs with the cell
    // expected and the cell found, or why the copy cannot be read.
    QString details(int row) const;
    // Refreshes the texts after a change of the interface language.
    void retranslate();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QString resultText(const std::optional<SampleCheck> &check) const;
    QString translated(const QString &text) const;

    const MessageTranslator &m_translator;
    QList<Sample> m_samples;
    QList<std::optional<SampleCheck>> m_checks;
};
