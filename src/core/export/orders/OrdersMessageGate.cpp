#include "OrdersMessageGate.h"

#include "common/Prompter.h"

void OrdersMessageGate::show(Kind kind, const QString &text)
{
    if (!isSilenced(kind))
        m_silenced[index(kind)] = m_prompter.showRepeatedMessage(text);
}
