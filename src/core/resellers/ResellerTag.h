#pragma once

#include "ResellerData.h"
#include "rules/Reseller.h"

#include <QString>

// Who sent a message, as the parsing tells resellers apart: the reseller and the tag text that
// fills the From cell ("Avangate", "Shareit", ...; for any other sender the sender address
// itself, possibly empty).
class ResellerTag {
public:
    ResellerTag() = default;
    ResellerTag(Reseller reseller, QString text) : m_reseller(reseller), m_text(std::move(text)) {}

    // The first sender-address row whose address is contained in `sender` (exact,
    // case-sensitive) gives the reseller; no row gives Reseller::None and `sender` as the text.
    static ResellerTag forSender(const ResellerData &data, const QString &sender);

    Reseller reseller() const { return m_reseller; }
    const QString &text() const { return m_text; }

private:
    Reseller m_reseller = Reseller::None;
    QString m_text;
};
