/*
 * Sorting reorders the list in place; taking exchanges it for an empty one.
 */
#include "PendingFiles.h"

#include "NaturalOrder.h"

void PendingFiles::sortNatural()
{
    NaturalOrder().sort(m_paths);
}

QStringList PendingFiles::take()
{
    return std::exchange(m_paths, {});
}
