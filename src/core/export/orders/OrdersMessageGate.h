#pragma once

#include <array>
#include <QString>

class Prompter;

// The messages that one orders export may repeat for many rows. Each kind is shown through
// Prompter::showRepeatedMessage until the user asks to see no more of that kind during this
// export.
class OrdersMessageGate {
public:
    enum class Kind { AlreadyStored, UnknownProgram };

    explicit OrdersMessageGate(Prompter &prompter) : m_prompter(prompter) {}

    bool isSilenced(Kind kind) const { return m_silenced[index(kind)]; }
    // Shows `text` (untranslated, as these messages are) unless its kind is silenced.
    void show(Kind kind, const QString &text);

private:
    static std::size_t index(Kind kind) { return static_cast<std::size_t>(kind); }

    Prompter &m_prompter;
    std::array<bool, 2> m_silenced{};
};
