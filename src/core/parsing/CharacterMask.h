#pragma once

#include <QStringView>
#include <QtGlobal>

// Which characters a text holds, in 64 bits: bit (c mod 64) for each UTF-16 code unit c. A text
// can hold a needle only when its mask has every bit of the needle's mask, so a search can pass
// over most texts that do not hold the needle by comparing two numbers.
namespace CharacterMask {

inline quint64 of(QStringView text)
{
    quint64 mask = 0;
    for (const QChar c : text)
        mask |= quint64(1) << (c.unicode() & 63);
    return mask;
}

// False when a text with mask `text` certainly does not hold a needle with mask `needle`.
inline bool mayHold(quint64 text, quint64 needle)
{
    return (needle & ~text) == 0;
}

} // namespace CharacterMask
