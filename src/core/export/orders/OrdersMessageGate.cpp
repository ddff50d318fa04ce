#include "OrdersMessageGate.h"

#include "common/Prompter.h"

#include <algorithm>

void OrdersMessageGate::collect(int row, Kind kind, const QString &text)
{
    if (!m_silenced[index(kind)])
        m_collected.append({row, kind, text});
}

void OrdersMessageGate::showCollected()
{
    // Rows stored at the end of an export (PostgreSQL) report duplicates after rows staged later
    // reported unknown programs: grid order puts them back in the order of the rows.
    std::stable_sort(m_collected.begin(), m_collected.end(),
                     [](const Message &a, const Message &b) { return a.row < b.row; });
    for (const Message &message : std::as_const(m_collected)) {
        bool &silenced = m_silenced[index(message.kind)];
        if (!silenced)
            silenced = m_prompter.showRepeatedMessage(message.text);
    }
    m_collected.clear();
}
