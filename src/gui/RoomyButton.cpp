/*
 * Adds two average character widths of the current font to the style's sizes, leaving heights
 * alone.
 */
#include "RoomyButton.h"

QSize RoomyButton::sizeHint() const
{
    return withRoom(QPushButton::sizeHint());
}

QSize RoomyButton::minimumSizeHint() const
{
    return withRoom(QPushButton::minimumSizeHint());
}

QSize RoomyButton::withRoom(QSize size) const
{
    size.rwidth() += 2 * fontMetrics().averageCharWidth();
    return size;
}
