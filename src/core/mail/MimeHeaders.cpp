#include "MimeHeaders.h"

#include "LoadedMessage.h"
#include "LocalTime.h"
#include "MessageKey.h"
#include "MimeBody.h"

namespace MimeHeaders {

namespace {

// GMime hands out UTF-8 text that the message keeps; null for a missing value.
QString text(const char *utf8)
{
    return utf8 ? QString::fromUtf8(utf8) : QString();
}

// Searches depth first in list order: with a group holding A and B followed by mailbox C, the
// result is A. A group without mailboxes is passed over. The returned pointer is borrowed from the
// address.
const char *firstMailboxAddress(InternetAddressList *list)
{
    const int count = list ? internet_address_list_length(list) : 0;
    for (int i = 0; i < count; ++i) {
        InternetAddress *address = internet_address_list_get_address(list, i);
        if (INTERNET_ADDRESS_IS_MAILBOX(address))
            return internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address));
        if (INTERNET_ADDRESS_IS_GROUP(address)) {
            InternetAddressGroup *group = INTERNET_ADDRESS_GROUP(address);
            if (const char *member = firstMailboxAddress(internet_address_group_get_members(group)))
                return member;
        }
    }
    return nullptr;
}

} // namespace

QString senderAddress(GMimeMessage *message)
{
    return text(firstMailboxAddress(g_mime_message_get_from(message)));
}

QString subject(GMimeMessage *message)
{
    return text(g_mime_message_get_subject(message));
}

QDateTime localDate(GMimeMessage *message)
{
    GDateTime *date = g_mime_message_get_date(message); // owned by the message
    if (!date)
        return LoadedMessage::zeroDate();
    // The Unix time drops the sender's own offset: 12:00 +0200 and 10:00 +0000 give the same
    // result.
    return LocalTime::fromSecondsSinceEpoch(g_date_time_to_unix(date));
}

QByteArray messageKey(GMimeMessage *message)
{
    GMimeHeaderList *headers = g_mime_object_get_header_list(GMIME_OBJECT(message)); // owned
    GMimeHeader *header = headers ? g_mime_header_list_get_header(headers, "Message-ID") : nullptr;
    if (!header)
        return {};
    // The raw value is the header as the message writes it; GMime's own reading of a Message-ID
    // may change it.
    const char *written = g_mime_header_get_raw_value(header);
    if (!written)
        written = g_mime_header_get_value(header);
    return written ? MessageKey::fromMessageId(QByteArrayView(written)) : QByteArray();
}

QString topLevelCharset(GMimeMessage *message)
{
    GMimeObject *part = g_mime_message_get_mime_part(message);
    return part ? MimeBody::charsetOf(part) : QString();
}

QString topLevelTransferEncoding(GMimeMessage *message)
{
    // GMime files the Content-* headers with the top-level part, not with the message.
    GMimeObject *part = g_mime_message_get_mime_part(message);
    return part ? text(g_mime_object_get_header(part, "Content-Transfer-Encoding")) : QString();
}

} // namespace MimeHeaders
