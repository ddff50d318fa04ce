#pragma once

#include "parsing/ParsingObserver.h"

class QTextStream;

// The progress of a parsing run as a bar on a terminal: one line that is drawn again in place
// when the position moves, and erased when the run is over. Draws nothing unless `enabled`
// (standard error is a terminal).
class CliProgressBar : public ParsingObserver {
public:
    CliProgressBar(QTextStream &err, bool enabled);
    ~CliProgressBar() override;

    void filesStarting(qsizetype count) override;
    void fileLoaded(qsizetype index, int position) override;

    // Erases the bar (before a message is written, and at the end).
    void clear();

private:
    void draw(qsizetype done, int position);

    QTextStream &m_err;
    bool m_enabled;
    int m_drawn = -1;
};
