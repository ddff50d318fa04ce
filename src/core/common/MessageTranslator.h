#pragma once

#include <QString>

// Turns the program's English messages into the interface language. The core, the command line
// and the windows hand every message to this one interface; the language files, and how windows
// are translated, stay behind it (src/core/lang). May be called from any thread.
class MessageTranslator {
public:
    virtual ~MessageTranslator() = default;

    // The translation of an English message; outer blanks are kept and "{\n}" becomes a line
    // break. A message without translation comes back as it is.
    virtual QString translate(const QString &text) const = 0;
};
