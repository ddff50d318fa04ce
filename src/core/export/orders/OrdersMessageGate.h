#pragma once

#include <array>
#include <QList>
#include <QString>

class Prompter;

// The messages about single rows that one orders export may repeat for many rows ("Order ... is
// already in the database !", "Unknown Program-..."). They are collected while the export
// writes and shown once its transaction has ended, so that no message box waits while the
// database is held. Each kind is shown through Prompter::showRepeatedMessage until the user asks
// to see no more of that kind during this export.
class OrdersMessageGate {
public:
    enum class Kind { AlreadyStored, UnknownProgram };

    explicit OrdersMessageGate(Prompter &prompter) : m_prompter(prompter) {}

    // Keeps `text` (untranslated, as these messages are) about grid row `row`.
    void collect(int row, Kind kind, const QString &text);
    // Shows what was collected in grid order (in the order collected within a row), then
    // forgets it.
    void showCollected();
    // Forgets what was collected without showing it.
    void discard() { m_collected.clear(); }

private:
    struct Message {
        int row;
        Kind kind;
        QString text;
    };
    static std::size_t index(Kind kind) { return static_cast<std::size_t>(kind); }

    Prompter &m_prompter;
    QList<Message> m_collected;
    std::array<bool, 2> m_silenced{};
};
