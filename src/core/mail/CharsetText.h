#pragma once

#include <QByteArrayView>
#include <QString>

namespace CharsetText {

// Decodes the content of a text part in the charset its header names. Without a charset, with
// one this system does not know, or with US-ASCII over bytes that are not ASCII (a common
// mislabelling), the bytes are read as 8-bit text: UTF-8 when they are valid UTF-8, otherwise
// windows-1252. Invalid sequences in a known charset become U+FFFD. A leading byte-order mark is
// not part of the text.
QString decode(QByteArrayView bytes, const QString &charset);

} // namespace CharsetText
