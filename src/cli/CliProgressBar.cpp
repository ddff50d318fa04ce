/*
 * Draws the progress of a parsing run on one terminal line and erases it on request or at
 * destruction. The last drawn percentage, -1 while nothing is shown, decides whether a redraw or
 * an erase is needed.
 */
#include "CliProgressBar.h"

#include <QString>
#include <QTextStream>

namespace {
constexpr int kWidth = 40; // characters of the bar itself
} // namespace

CliProgressBar::CliProgressBar(QTextStream &err, bool enabled) : m_err(err), m_enabled(enabled) {}

CliProgressBar::~CliProgressBar()
{
    clear();
}

void CliProgressBar::filesStarting(qsizetype)
{
    draw(0, 0);
}

void CliProgressBar::fileLoaded(qsizetype index, int position)
{
    if (position != m_drawn)
        draw(index, position);
}

void CliProgressBar::draw(qsizetype done, int position)
{
    if (!m_enabled)
        return;
    // At position 55 this is 55 * 40 / 100 = 22 marks, followed by 18 spaces.
    const int filled = position * kWidth / 100;
    m_err << "\r[" << QString(filled, QLatin1Char('#'))
          << QString(kWidth - filled, QLatin1Char(' ')) << "] " << position << "% " << done
          << (done == 1 ? " message" : " messages");
    m_err.flush();
    m_drawn = position;
}

void CliProgressBar::clear()
{
    if (!m_enabled || m_drawn < 0)
        return;
    m_err << "\r\x1b[K";
    m_err.flush();
    // After an erase the next loaded file draws the bar again, even at the percentage shown
    // before.
    m_drawn = -1;
}
