#pragma once

#include "ResellerData.h"

#include <QByteArray>
#include <QString>

class MessageTranslator;

// Reads the reseller tables from their JSON form (UTF-8):
//
//   { "senderAddresses": [ {"address": "...", "tag": "Avangate"} ],
//     "productTitleRows": [ {"test": "...", "replacement": "..."} ],
//     "linkHosts": {"userInfo": "host", "shopRating": "host"},
//     "softkeySuffixes": [ "(...)" ],
//     "productCodes": [ {"fragment": "...", "code": "..."} ] }
//
// Every list must be present; texts that are searched for (addresses, tests, hosts, suffixes,
// fragments) and codes must not be empty, since an empty text would match everything.
class ResellerDataParser {
public:
    struct Result {
        ResellerData data;
        QString cause; // why the text is unusable, translated; empty on success
        bool ok() const { return cause.isEmpty(); }
    };

    explicit ResellerDataParser(const MessageTranslator &translator) : m_translator(translator) {}

    Result parse(const QByteArray &json) const;

private:
    const MessageTranslator &m_translator;
};
