#pragma once

#include <QString>

// The resellers whose order notifications the program knows. None: any other sender, whose
// tag is the sender address itself.
enum class Reseller { None, Avangate, Shareit, PayPro, AllSoft, SoftKey };

// The tag text of a reseller ("Avangate", "Shareit", "PayPro", "AllSoft", "SoftKey"); empty for
// None.
inline QString resellerTag(Reseller reseller)
{
    switch (reseller) {
    case Reseller::Avangate:
        return QStringLiteral("Avangate");
    case Reseller::Shareit:
        return QStringLiteral("Shareit");
    case Reseller::PayPro:
        return QStringLiteral("PayPro");
    case Reseller::AllSoft:
        return QStringLiteral("AllSoft");
    case Reseller::SoftKey:
        return QStringLiteral("SoftKey");
    case Reseller::None:
        break;
    }
    return {};
}
