#pragma once

#include "common/MessageTranslator.h"
#include "resellers/ResellerData.h"
#include "resellers/ResellerDataParser.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <QByteArray>
#include <QByteArrayView>
#include <QFile>

// What the fuzz targets share: the untranslated messages, the reseller tables that ship with
// the program (read from the source tree once), and the input as Qt bytes.
namespace FuzzSupport {

class PlainTranslator : public MessageTranslator {
public:
    QString translate(const QString &text) const override { return text; }
};

inline const ResellerData &shippedResellerData()
{
    static const ResellerData data = [] {
        QFile file(QStringLiteral(QUORVIX_SOURCE_DATA_DIR "/resellers.json"));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read the shipped reseller tables\n");
            std::abort();
        }
        const PlainTranslator translator;
        ResellerDataParser::Result result = ResellerDataParser(translator).parse(file.readAll());
        if (!result.ok()) {
            std::fprintf(stderr, "the shipped reseller tables are unusable\n");
            std::abort();
        }
        return result.data;
    }();
    return data;
}

// A copy of the input (the code under test may keep it).
inline QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

inline QByteArrayView viewOf(const uint8_t *data, size_t size)
{
    return QByteArrayView(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

} // namespace FuzzSupport
