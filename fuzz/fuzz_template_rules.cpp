// The template rules with a message. The input is a template file's bytes, a line
// "%%MESSAGE%%" and a message file's bytes; without that line the whole input is the template and
// the message is empty. The message goes through what a parsing run does with it: loading, the
// reseller steps, the reseller rule rewrite and the rules; then through the same with the rule
// scan's trace (the template workbench's trial), which must give the same cells and words for
// each. The template written back in the form it was read in reads the same, unless the form
// refuses the lines.
#include "FuzzSupport.h"
#include "mail/MessageLoader.h"
#include "parsing/MessagePipeline.h"
#include "parsing/TemplateTrial.h"
#include "rules/RuleList.h"
#include "rules/TemplateFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = FuzzSupport::bytesOf(data, size);
    static const QByteArray separator("\n%%MESSAGE%%\n");
    const qsizetype split = input.indexOf(separator);
    const QByteArray templateBytes = split < 0 ? input : input.left(split);
    const QByteArray messageBytes = split < 0 ? QByteArray() : input.mid(split + separator.size());

    const TemplateFile read = TemplateFile::decode(templateBytes);
    const TemplateFormat &format = read.format();
    if (format.firstUnstorableLine(read.lines()) < 0 &&
        TemplateFile::decodeLines(format.encode(read.lines())) != read.lines())
        std::abort();

    const MessagePipeline::Options options{true, true, true};
    const LoadedMessage message =
        MessageLoader::fromBytes(messageBytes, QStringLiteral("fuzz.eml"));
    RuleList rules(read.lines());
    const MessagePipeline pipeline(FuzzSupport::shippedResellerData(), options);
    PreparedMessage prepared = pipeline.prepare(message);
    pipeline.advance(rules, prepared);
    const QList<FieldValue> fields = pipeline.extract(prepared, rules);

    const TrialResult trial =
        runTemplateTrial({read.lines()}, message, FuzzSupport::shippedResellerData(), options);
    if (trial.fields.size() != fields.size())
        std::abort();
    const FuzzSupport::PlainTranslator translator;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (trial.fields.at(i).value != fields.at(i).value || trial.why(i, translator).isEmpty())
            std::abort();
    }
    return 0;
}
