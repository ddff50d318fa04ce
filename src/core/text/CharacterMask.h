#pragma once

#include <QStringView>
#include <QtGlobal>

// Which characters a text holds, in 64 bits: bit (c mod 64) for each UTF-16 code unit c. A text
// can hold a needle only when its mask has every bit of the needle's mask, so a search can pass
// over most texts that do not hold the needle by comparing two numbers.
namespace CharacterMask {

inline quint64 bitOf(char16_t unit)
{
    return quint64(1) << (unit & 63);
}

inline quint64 of(QStringView text)
{
    // Four masks filled side by side, so that the processor works on several characters at once.
    quint64 masks[4] = {};
    const char16_t *units = text.utf16();
    const qsizetype size = text.size();
    qsizetype i = 0;
    for (; i + 4 <= size; i += 4) {
        for (int k = 0; k < 4; ++k)
            masks[k] |= bitOf(units[i + k]);
    }
    for (; i < size; ++i)
        masks[0] |= bitOf(units[i]);
    return masks[0] | masks[1] | masks[2] | masks[3];
}

// False when a text with mask `text` certainly does not hold a needle with mask `needle`.
inline bool mayHold(quint64 text, quint64 needle)
{
    return (needle & ~text) == 0;
}

} // namespace CharacterMask
