/*
 * Drives a ParsingRun with the harness itself as observer, and turns the grid it fills into lists
 * and maps that tests can compare. run() clears what the last run left in the prompter and the
 * observer fields; the run then calls back into fileLoaded(), which may set the stop flag that
 * mayContinue() answers from.
 */
#include "ParsingHarness.h"

#include "parsing/ParsingRun.h"
#include "resellers/ResellerDataLoader.h"
#include "TestEnvironment.h"

#include <QFileInfo>
#include <QTest>

ParsingHarness::ParsingHarness()
{
    const ResellerDataLoader::Result loaded =
        ResellerDataLoader::forThisProgram(m_translator).load();
    // A loading problem only prints a warning: the tests go on with whatever data came back.
    if (!loaded.problem.isEmpty())
        qWarning("%s", qPrintable(loaded.problem));
    m_resellers = loaded.data;
}

QString ParsingHarness::mail(const QString &relative)
{
    return TestEnvironment::dataDir() + QStringLiteral("/mail/") + relative;
}

QString ParsingHarness::templateFile(const QString &relative)
{
    return TestEnvironment::dataDir() + QStringLiteral("/templates/") + relative;
}

ParsingOutcome ParsingHarness::run(const QStringList &files, const QStringList &templates,
                                   const ParsingOptions &options, qsizetype stopAtFile)
{
    // One harness serves several runs in a test, so the state goes back to its start here; a stop
    // flag left set would make mayContinue() refuse from the beginning.
    m_prompter = RecordingPrompter();
    m_positions.clear();
    m_filesStarting = -1;
    m_stopAtFile = stopAtFile;
    m_stopped = false;
    ParsingRun::Request request;
    for (const QString &path : files)
        request.files.append({path, QFileInfo(path).fileName()});
    request.templates = templates;
    request.options = options;
    return ParsingRun({m_prompter, m_translator, m_resellers, *this}).run(request, m_grid);
}

void ParsingHarness::fileLoaded(qsizetype index, int position)
{
    if (m_onFileLoaded)
        m_onFileLoaded(index);
    m_positions.append(position);
    // The default -1 matches no index counted from 0, so such a run is not stopped.
    if (index == m_stopAtFile)
        m_stopped = true;
}

QStringList ParsingHarness::titles() const
{
    QStringList result;
    for (int column = 0; column < m_grid.columnCount(); ++column)
        result << m_grid.title(column);
    return result;
}

QMap<QString, QString> ParsingHarness::row(int row) const
{
    QMap<QString, QString> cells;
    // Goes from the last column to the first because insert() replaces an equal key: with titles
    // A, B, A the cell of the first A is written last and stays.
    for (int column = m_grid.columnCount() - 1; column >= 0; --column)
        cells.insert(m_grid.title(column), m_grid.cell(row, column));
    return cells;
}

QStringList ParsingHarness::rowsByTitle() const
{
    QStringList rows;
    for (int r = 0; r < m_grid.rowCount(); ++r) {
        const QMap<QString, QString> cells = row(r);
        QStringList parts;
        // QMap iterates in key order, so the parts come sorted by title, not by column.
        for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
            if (!it.value().isEmpty() && it.key() != QLatin1String("File Name"))
                parts << it.key() + QLatin1Char('=') + it.value();
        }
        rows << cells.value(QStringLiteral("File Name")) + QStringLiteral(": ") +
                    parts.join(QStringLiteral("; "));
    }
    return rows;
}
