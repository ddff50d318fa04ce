#include "MimeReader.h"

#include "common/TextCodec.h"
#include "GLibHandles.h"
#include "GMimeLibrary.h"
#include "LibraryDiagnostics.h"
#include "MimeBody.h"
#include "MimeHeaders.h"
#include "MimeInput.h"
#include "MimeParsing.h"

namespace MimeReader {

namespace {

constexpr QByteArrayView kUtf8ByteOrderMark("\xEF\xBB\xBF");

// The message GMime makes of what it needs of `bytes` (MimeInput), or of all of them when
// the shortened bytes do not hold the first leaf whole.
GObjectPtr<GMimeMessage> parseEssentials(QByteArrayView bytes, LoadWorkspace &workspace)
{
    MimeParsing &parsing = workspace.mimeParsing();
    const MimeInput::Input input = MimeInput::essentials(bytes, workspace.buffer());
    GObjectPtr<GMimeMessage> message = parsing.parse(input.bytes);
    const bool whole = input.bytes.data() == bytes.data() && input.bytes.size() == bytes.size();
    if (whole || (message && (input.cutLine < 0 ||
                              MimeBody::firstLeafEndsBefore(message.get(), input.cutLine))))
        return message;
    message.reset();
    return parsing.parse(bytes);
}

// What GMime does not take as a message because no header line starts it.
QStringList headerlessLines(QByteArrayView bytes)
{
    if (bytes.contains('\0'))
        return {};
    return TextCodec::splitLines(TextCodec::decodeEightBit(bytes));
}

void readParsed(GMimeMessage *message, LoadedMessage &loaded)
{
    loaded.from = MimeHeaders::senderAddress(message);
    loaded.subject = MimeHeaders::subject(message);
    loaded.date = MimeHeaders::localDate(message);
    loaded.charset = MimeHeaders::topLevelCharset(message);
    loaded.transferEncoding = MimeHeaders::topLevelTransferEncoding(message);
    loaded.messageKey = MimeHeaders::messageKey(message);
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
    if (const GObjectPtr<GMimeMessage> message = parse(bytes))
        readParsed(message.get(), loaded);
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
        return workspace.mimeParsing().parse(message);
    });
}

} // namespace MimeReader
