/*
 * Joins vendor, reference and code into one text, or gives an empty text when a part has no value,
 * so callers test for emptiness before using it.
 */
#include "OrderKey.h"

#include "OrderValueConversion.h"

namespace OrderKey {

bool usesProductCode(const QString &vendor)
{
    return vendor == QLatin1String("AllSoft") || vendor == QLatin1String("SoftKey");
}

QString compose(const QString &vendor, const QString &reference, const QString &code)
{
    using OrderValueConversion::isNoValue;
    if (isNoValue(vendor) || isNoValue(reference) || isNoValue(code))
        return {};
    return vendor + QLatin1Char('-') + reference + QLatin1Char('-') + code;
}

} // namespace OrderKey
