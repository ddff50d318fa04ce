#pragma once

#include "ResellerData.h"

#include <QString>
#include <QStringList>

// SoftKey notifications follow the name of the maker's products with a parenthesised Russian
// description. For each suffix of the data, in order: when the line contains it, every blank
// followed by the suffix is removed.
class SoftKeySuffixRewriter {
public:
    explicit SoftKeySuffixRewriter(const ResellerData &data);

    void rewrite(QString &line) const;

private:
    QStringList m_suffixes;
};
