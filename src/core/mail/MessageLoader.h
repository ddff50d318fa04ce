#pragma once

#include "LoadedMessage.h"
#include "LoadWorkspace.h"
#include "MessageLoadResult.h"

#include <QByteArray>
#include <QString>
#include <variant>

// Loads message files: Internet messages (.eml, .txt, ...) and Outlook files (.msg). The kind is
// told by the content, not by the name: a file that starts with the OLE2 signature is read as an
// Outlook file, any other as an Internet message.
// Every function is safe to call from several threads at once; nothing is shared between loads
// but the workspace a caller hands in, which must be one of its own (LoadWorkspace). Without one,
// a load makes its own.
namespace MessageLoader {

// Reads the file at `path` once and loads it. A file that cannot be opened or read gives an
// error naming the file and the system's reason; whatever its content, a file that was read
// loads (content that is no message gives empty facts).
MessageLoadResult load(const QString &path);
MessageLoadResult load(const QString &path, LoadWorkspace &workspace);

// The bytes of the file at `path`, read to its end, or the error that ended the reading.
std::variant<QByteArray, MessageLoadError> readFile(const QString &path);

// Loads the content of a file already read. `fileName` (with or without folder) gives the
// extension. Fills every field of LoadedMessage; `bytes` ends up in its `bytes`. A message
// without a Message-ID gets the digest of `bytes` as its key (MessageKey), so the caller hands
// over the message as a stand-alone file holds it.
LoadedMessage fromBytes(QByteArray bytes, const QString &fileName);
LoadedMessage fromBytes(QByteArray bytes, const QString &fileName, LoadWorkspace &workspace);

// The extension of a file name with its dot, lower-cased (".eml"); empty when the name has no
// dot.
QString extensionOf(const QString &fileName);

} // namespace MessageLoader
