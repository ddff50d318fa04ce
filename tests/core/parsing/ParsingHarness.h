#pragma once

#include "grid/ResultGrid.h"
#include "lang/LanguageChanger.h"
#include "parsing/ParsingObserver.h"
#include "parsing/ParsingOptions.h"
#include "parsing/ParsingOutcome.h"
#include "RecordingPrompter.h"
#include "resellers/ResellerData.h"

#include <functional>
#include <QMap>
#include <QStringList>

// Runs the parsing run as the window and the command line do, on test files and templates, with
// the reseller data that ships with the program, and keeps what it made: the grid, the prompts
// in order and the observer's calls.
class ParsingHarness : public ParsingObserver {
public:
    ParsingHarness();

    // The files' captions are their names. `stopAtFile`: STOP is pressed while that message
    // (from 0, counting the messages of every file and mailbox) is being loaded.
    ParsingOutcome run(const QStringList &files, const QStringList &templates,
                       const ParsingOptions &options = {}, qsizetype stopAtFile = -1);

    const ResultGrid &grid() const { return m_grid; }
    const QStringList &prompts() const { return m_prompter.record(); }
    const QList<int> &positions() const { return m_positions; }
    qsizetype filesStarting() const { return m_filesStarting; }
    QStringList titles() const;
    // Row `row` by column title (a title that repeats is taken at its first column).
    QMap<QString, QString> row(int row) const;
    // Every row as "caption: title=value; title=value ..." over the non-empty cells.
    QStringList rowsByTitle() const;
    const ResellerData &resellers() const { return m_resellers; }
    // The run's messages speak the language of this translator's file (none at first).
    LanguageChanger &translator() { return m_translator; }

    static QString mail(const QString &relative);
    static QString templateFile(const QString &relative);

    // Called with the index of each message the run tells of (fileLoaded()), before the harness
    // takes note of it.
    void onFileLoaded(std::function<void(qsizetype index)> hook)
    {
        m_onFileLoaded = std::move(hook);
    }

    void filesStarting(qsizetype count) override { m_filesStarting = count; }
    void fileLoaded(qsizetype index, int position) override;
    bool mayContinue() override { return !m_stopped; }

private:
    LanguageChanger m_translator;
    ResellerData m_resellers;
    RecordingPrompter m_prompter;
    ResultGrid m_grid;
    QList<int> m_positions;
    qsizetype m_filesStarting = -1;
    qsizetype m_stopAtFile = -1;
    bool m_stopped = false;
    std::function<void(qsizetype index)> m_onFileLoaded;
};
