#include "MimeReader.h"

#include "common/TextCodec.h"
#include "GLibHandles.h"
#include "GMimeLibrary.h"
#include "LibraryDiagnostics.h"
#include "MessageKey.h"
#include "MimeBody.h"
#include "MimeHeaders.h"
#include "MimeInput.h"
#include "MimeParsing.h"

namespace MimeReader {

namespace {

constexpr QByteArrayView kUtf8ByteOrderMark("\xEF\xBB\xBF");

// What GMime made of a message, and its Message-ID when GMime was not given it.
struct Parsed {
    GObjectPtr<GMimeMessage> message;
    std::optional<QByteArray> messageId;
};

// The message GMime makes of what it needs of `bytes` (MimeInput), or of all of them when
// the shortened bytes do not hold the first leaf whole.
Parsed parseEssentials(QByteArrayView bytes, LoadWorkspace &workspace)
{
    MimeParsing &parsing = workspace.mimeParsing();
    MimeInput::Input input = MimeInput::essentials(bytes, workspace.buffer());
    GObjectPtr<GMimeMessage> message = parsing.parse(input.bytes);
    const bool whole = input.bytes.data() == bytes.data() && input.bytes.size() == bytes.size();
    if (whole || (message && (input.cutLine < 0 ||
                              MimeBody::firstLeafEndsBefore(message.get(), input.cutLine))))
        return {std::move(message), std::move(input.messageId)};
    message.reset();
    return {parsing.parse(bytes), std::nullopt};
}

// What GMime does not take as a message because no header line starts it.
QStringList headerlessLines(QByteArrayView bytes)
{
    if (bytes.contains('\0'))
        return {};
    return TextCodec::splitLines(TextCodec::decodeEightBit(bytes));
}

void readParsed(GMimeMessage *message, const std::optional<QByteArray> &messageId,
                LoadedMessage &loaded)
{
    loaded.from = MimeHeaders::senderAddress(message);
    loaded.subject = MimeHeaders::subject(message);
    loaded.date = MimeHeaders::localDate(message);
    loaded.charset = MimeHeaders::topLevelCharset(message);
    loaded.transferEncoding = MimeHeaders::topLevelTransferEncoding(message);
    loaded.messageKey =
        messageId ? MessageKey::fromMessageId(*messageId) : MimeHeaders::messageKey(message);
    MimeBody::Text body = MimeBody::firstText(message);
    loaded.stillEncoded = body.stillEncoded;
    if (body.text)
        loaded.lines = TextCodec::splitLines(std::move(*body.text));
    loaded.htmlLines = body.html;
}

} // namespace

LoadedMessage read(QByteArrayView bytes)
{
    LoadWorkspace workspace;
    return read(bytes, workspace);
}

namespace {

template <class Parse> LoadedMessage readWith(QByteArrayView bytes, Parse parse)
{
    if (bytes.startsWith(kUtf8ByteOrderMark))
        bytes = bytes.sliced(kUtf8ByteOrderMark.size());
    LoadedMessage loaded;
    loaded.format = LoadedMessage::Format::Mime;
    // A memory stream holds at most 4 GB.
    if (bytes.isEmpty() || bytes.size() > qsizetype(G_MAXUINT))
        return loaded;
    // GMime's complaints about malformed content are no concern of the user's: the message
    // loads with what could be read.
    const LibraryDiagnostics diagnostics;
    if (const Parsed parsed = parse(bytes); parsed.message)
        readParsed(parsed.message.get(), parsed.messageId, loaded);
    else
        loaded.lines = headerlessLines(bytes);
    return loaded;
}

} // namespace

LoadedMessage read(QByteArrayView bytes, LoadWorkspace &workspace)
{
    return readWith(bytes, [&workspace](QByteArrayView message) {
        return parseEssentials(message, workspace);
    });
}

LoadedMessage readWhole(QByteArrayView bytes)
{
    LoadWorkspace workspace;
    return readWith(bytes, [&workspace](QByteArrayView message) {
        return Parsed{workspace.mimeParsing().parse(message), std::nullopt};
    });
}

} // namespace MimeReader
