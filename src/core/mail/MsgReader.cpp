#include "MsgReader.h"

#include "common/TextCodec.h"
#include "LibraryDiagnostics.h"
#include "MessageKey.h"
#include "MimeReader.h"
#include "MsgProperties.h"
#include "MsgPropertyTags.h"
#include "WindowsCodePage.h"

#include <algorithm>

namespace MsgReader {

namespace {

using namespace MsgPropertyTags;

struct AddressProperties {
    quint16 smtpAddress;
    quint16 addressType;
    quint16 address;
};
constexpr AddressProperties kSender{SenderSmtpAddress, SenderAddressType, SenderAddress};
constexpr AddressProperties kSentRepresenting{SentRepresentingSmtpAddress,
                                              SentRepresentingAddressType, SentRepresentingAddress};

// The SMTP address among one set of address properties; empty for an Exchange path ("EX").
QString smtpAddress(const MsgProperties &properties, const AddressProperties &ids)
{
    const QString smtp = properties.string(ids.smtpAddress).value_or(QString());
    if (!smtp.isEmpty())
        return smtp;
    const QString type = properties.string(ids.addressType).value_or(QString());
    if (type.compare(QLatin1String("SMTP"), Qt::CaseInsensitive) != 0)
        return {};
    return properties.string(ids.address).value_or(QString());
}

QString senderAddress(const MsgProperties &properties, const LoadedMessage &transport)
{
    QString address = smtpAddress(properties, kSender);
    if (address.isEmpty())
        address = transport.from;
    if (address.isEmpty())
        address = smtpAddress(properties, kSentRepresenting);
    return address;
}

// The HTML body is kept as bytes in the Internet code page, or as a string property.
std::optional<QString> htmlBody(const MsgProperties &properties)
{
    if (const std::optional<QByteArray> html = properties.binary(HtmlBody)) {
        std::optional<quint32> codePage = properties.integer(InternetCodePage);
        return WindowsCodePage::decode(*html, codePage ? codePage : properties.eightBitCodePage());
    }
    return properties.string(HtmlBody);
}

// The plain-text body, else the HTML body's source (`html` is set then).
QString bodyText(const MsgProperties &properties, bool &html)
{
    if (std::optional<QString> plain = properties.string(Body))
        return *plain;
    std::optional<QString> source = htmlBody(properties);
    html = source.has_value();
    return source.value_or(QString());
}

// Exchange may put a line of its own before the header fields ("Microsoft Mail Internet Headers
// Version 2.0"): the header block starts at the first line that is a field ("Name: value").
bool isHeaderField(QStringView line)
{
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    const auto isNameCharacter = [](QChar c) {
        return c.unicode() > 0x20 && c.unicode() < 0x7F;
    };
    return colon > 0 && std::all_of(line.begin(), line.begin() + colon, isNameCharacter);
}

QStringView headerBlock(QStringView headers)
{
    qsizetype start = 0;
    while (start < headers.size()) {
        qsizetype end = headers.indexOf(QLatin1Char('\n'), start);
        end = end < 0 ? headers.size() : end + 1;
        if (isHeaderField(headers.sliced(start, end - start)))
            return headers.sliced(start);
        start = end;
    }
    return {};
}

// The transport headers are the header block of the Internet message that was received.
LoadedMessage transportHeaders(const MsgProperties &properties)
{
    const std::optional<QString> headers = properties.string(TransportHeaders);
    if (!headers)
        return {};
    const QStringView block = headerBlock(*headers);
    return block.isEmpty() ? LoadedMessage() : MimeReader::read(block.toUtf8());
}

QDateTime messageDate(const MsgProperties &properties, const LoadedMessage &transport)
{
    if (std::optional<QDateTime> submitted = properties.time(ClientSubmitTime))
        return *submitted;
    if (!LoadedMessage::isZeroDate(transport.date))
        return transport.date;
    return properties.time(MessageDeliveryTime).value_or(LoadedMessage::zeroDate());
}

void readProperties(const OleCompoundFile &file, LoadedMessage &loaded)
{
    const MsgProperties properties(file);
    const LoadedMessage transport = transportHeaders(properties);
    loaded.from = senderAddress(properties, transport);
    loaded.subject = properties.string(Subject).value_or(QString());
    loaded.date = messageDate(properties, transport);
    loaded.charset = transport.charset;
    loaded.transferEncoding = transport.transferEncoding;
    loaded.lines = TextCodec::splitLines(bodyText(properties, loaded.htmlLines));
    loaded.rawLines = loaded.lines;
    if (const std::optional<QString> id = properties.string(InternetMessageId))
        loaded.messageKey = MessageKey::fromMessageId(id->toUtf8());
}

} // namespace

LoadedMessage read(QByteArrayView bytes)
{
    LoadedMessage loaded;
    loaded.format = LoadedMessage::Format::Msg;
    const LibraryDiagnostics diagnostics;
    QString error;
    if (const std::optional<OleCompoundFile> file = OleCompoundFile::open(bytes, &error)) {
        readProperties(*file, loaded);
        // libgsf complains only of a stream that does not fit the file's allocation tables.
        if (!diagnostics.messages().isEmpty())
            error = QStringLiteral("some of its parts cannot be read");
    }
    loaded.damage = error;
    return loaded;
}

} // namespace MsgReader
