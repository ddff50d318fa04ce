#pragma once

#include <QString>

// The order key that recognises an order already stored: vendor, reference and code joined by
// "-", where the code is the order number, or a product code for the vendors that sell by
// product ("AllSoft" and "SoftKey", compared exactly).
namespace OrderKey {

// True for the vendors whose code is a product code.
bool usesProductCode(const QString &vendor);

// The key, or the empty text when vendor, reference or code holds no value (empty, or "-" for a
// field that was not found; see OrderValueConversion::isNoValue): the row has no key then, so
// two orders whose reference was not found are never taken for each other.
QString compose(const QString &vendor, const QString &reference, const QString &code);

} // namespace OrderKey
