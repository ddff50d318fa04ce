#pragma once

#include "AllSoftLineRewriter.h"
#include "ResellerData.h"
#include "rules/Reseller.h"
#include "SoftKeySuffixRewriter.h"

#include <QStringList>

// The Russian-language rewriting of a message's lines before the template rules scan them:
// AllSoft notifications get the AllSoft line rewriting, SoftKey notifications the suffix
// rewriting, other messages nothing. Every line is rewritten in turn from the first, lines
// inserted after the current one included and lines joined onto it skipped, in place.
class RussianTextNormaliser {
public:
    explicit RussianTextNormaliser(const ResellerData &data) : m_allSoft(data), m_softKey(data) {}

    void normalise(Reseller reseller, QStringList &lines) const;

private:
    AllSoftLineRewriter m_allSoft;
    SoftKeySuffixRewriter m_softKey;
};
