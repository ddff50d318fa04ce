#pragma once

#include <QColor>

// The colours that tell what a rule did, the same in every part of the workbench: the marks
// beside the template's and the message's line numbers, the tints of the message lines and the
// discs in the table of fields.
namespace TrialColours {

inline QColor found()
{
    return {0x2e, 0x7d, 0x32};
}
inline QColor nothing()
{
    return {0x9e, 0x9e, 0x9e};
}
inline QColor error()
{
    return {0xc6, 0x28, 0x28};
}
// A message line that holds the left text of a rule but not its right text.
inline QColor halfway()
{
    return {0xef, 0x6c, 0x00};
}
// A message line equal to a context line.
inline QColor context()
{
    return {0x6a, 0x1b, 0x9a};
}
// The background of a cut value in its message line.
inline QColor value()
{
    return {0xff, 0xe0, 0x82};
}
// `colour` lightened into a background tint.
inline QColor tint(const QColor &colour)
{
    return QColor::fromHsv(colour.hsvHue(), 28, 250);
}

} // namespace TrialColours
