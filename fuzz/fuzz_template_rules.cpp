// The template rules with a message. The input is a template file's bytes, a line
// "%%MESSAGE%%" and a message file's bytes; without that line the whole input is the template and
// the message is empty. The message goes through what a parsing run does with it: loading, the
// reseller steps, the reseller rule rewrite and the rules.
#include "FuzzSupport.h"
#include "mail/MessageLoader.h"
#include "parsing/MessagePipeline.h"
#include "rules/RuleList.h"
#include "rules/TemplateFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = FuzzSupport::bytesOf(data, size);
    static const QByteArray separator("\n%%MESSAGE%%\n");
    const qsizetype split = input.indexOf(separator);
    const QByteArray templateBytes = split < 0 ? input : input.left(split);
    const QByteArray messageBytes = split < 0 ? QByteArray() : input.mid(split + separator.size());

    RuleList rules(TemplateFile::decodeLines(templateBytes));
    const MessagePipeline pipeline(FuzzSupport::shippedResellerData(), {true, true, true});
    PreparedMessage prepared =
        pipeline.prepare(MessageLoader::fromBytes(messageBytes, QStringLiteral("fuzz.eml")));
    pipeline.advance(rules, prepared);
    const QList<FieldValue> fields = pipeline.extract(prepared, rules);
    return fields.size() < 0 ? -1 : 0;
}
