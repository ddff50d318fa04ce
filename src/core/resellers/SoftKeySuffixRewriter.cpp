/*
 * Strips the configured suffixes from a line one after another, each pass working on what the
 * previous one left.
 */
#include "SoftKeySuffixRewriter.h"

SoftKeySuffixRewriter::SoftKeySuffixRewriter(const ResellerData &data)
    : m_suffixes(data.softkeySuffixes())
{
}

void SoftKeySuffixRewriter::rewrite(QString &line) const
{
    for (const QString &suffix : m_suffixes) {
        if (line.contains(suffix))
            line.remove(QLatin1Char(' ') + suffix);
    }
}
