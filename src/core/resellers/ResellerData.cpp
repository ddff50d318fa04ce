/*
 * Fills the table holder by moving each by-value argument into its member; the accessors then hand
 * out const references, so readers share the tables without copying them.
 */
#include "ResellerData.h"

ResellerData::ResellerData(QList<SenderAddress> senderAddresses,
                           QList<ProductTitleRow> productTitleRows, LinkHosts linkHosts,
                           QStringList softkeySuffixes, QList<ProductCode> productCodes)
    : m_senderAddresses(std::move(senderAddresses)),
      m_productTitleRows(std::move(productTitleRows)), m_linkHosts(std::move(linkHosts)),
      m_softkeySuffixes(std::move(softkeySuffixes)), m_productCodes(std::move(productCodes))
{
}
