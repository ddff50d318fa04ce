#pragma once

#include "rules/Reseller.h"

#include <QList>
#include <QString>
#include <QStringList>

// The reseller tables that ship with the program as data: who sends order notifications, the
// maker's product titles and links that the Russian-language rewriting shortens, the SoftKey
// product suffixes, and the product codes the orders database keys AllSoft and SoftKey orders
// with. Every list is kept in table order; the order is part of the meaning (first match wins
// for addresses, later match wins for product codes). Loaded once and passed to whoever needs
// it. A default-constructed value holds no rows: no sender is a reseller.
class ResellerData {
public:
    struct SenderAddress {
        QString address; // contained in a sender address (exact, case-sensitive)
        Reseller reseller = Reseller::None;
    };
    // A Russian product title followed by a dash and the first word of the English name; the
    // replacement is that word.
    struct ProductTitleRow {
        QString test;
        QString replacement;
    };
    // Hosts of the two links whose "?" is taken out: the user-information page and the
    // shop-rating page.
    struct LinkHosts {
        QString userInfo;
        QString shopRating;
    };
    struct ProductCode {
        QString fragment; // contained in a product name (exact, case-sensitive)
        QString code;
    };

    ResellerData() = default;
    ResellerData(QList<SenderAddress> senderAddresses, QList<ProductTitleRow> productTitleRows,
                 LinkHosts linkHosts, QStringList softkeySuffixes, QList<ProductCode> productCodes);

    const QList<SenderAddress> &senderAddresses() const { return m_senderAddresses; }
    const QList<ProductTitleRow> &productTitleRows() const { return m_productTitleRows; }
    const LinkHosts &linkHosts() const { return m_linkHosts; }
    // Parenthesised descriptions that follow a product name in SoftKey notifications.
    const QStringList &softkeySuffixes() const { return m_softkeySuffixes; }
    const QList<ProductCode> &productCodes() const { return m_productCodes; }

private:
    QList<SenderAddress> m_senderAddresses;
    QList<ProductTitleRow> m_productTitleRows;
    LinkHosts m_linkHosts;
    QStringList m_softkeySuffixes;
    QList<ProductCode> m_productCodes;
};
