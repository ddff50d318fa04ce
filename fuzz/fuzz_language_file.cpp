// Language files: any bytes decoded in whichever form they are and parsed; every key a section
// lists must have a value, and the text written back must read as the same file.
#include "FuzzSupport.h"
#include "lang/LanguageFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const LanguageFile file =
        LanguageFile::parse(LanguageFile::decode(FuzzSupport::viewOf(data, size)));
    const QString text = file.toText();
    for (const QString &line : text.split(QStringLiteral("\r\n"))) {
        if (!line.startsWith(QLatin1Char('[')) || !line.endsWith(QLatin1Char(']')))
            continue;
        const QString section = line.mid(1, line.size() - 2);
        for (const QString &key : file.keys(section)) {
            if (!file.value(section, key))
                std::abort(); // a key that the section lists has a value
        }
    }
    const LanguageFile again =
        LanguageFile::parse(LanguageFile::decode(LanguageFile::encode(text)));
    if (again.toText() != text)
        std::abort(); // a file written back reads as the same file
    return 0;
}
