#pragma once

// The header facts of a parsed MIME message, internal to the message readers.

#include <gmime/gmime.h>
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace MimeHeaders {

// The address part of the first mailbox of From (a group's members count); empty when none.
QString senderAddress(GMimeMessage *message);

// The subject with encoded words and 8-bit text decoded; empty when there is none.
QString subject(GMimeMessage *message);

// The Date header in local time; the zero date when it is missing or unreadable.
QDateTime localDate(GMimeMessage *message);

// The charset parameter of the top-level content type, as written; empty when there is none.
QString topLevelCharset(GMimeMessage *message);

// The message's key by its Message-ID as written (MessageKey::fromMessageId); empty when it has
// none.
QByteArray messageKey(GMimeMessage *message);

// The top-level Content-Transfer-Encoding as written (letter case kept); empty when absent.
QString topLevelTransferEncoding(GMimeMessage *message);

} // namespace MimeHeaders
