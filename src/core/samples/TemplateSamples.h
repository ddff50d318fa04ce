#pragma once

#include "mail/MessageLoadResult.h"
#include "Sample.h"
#include "SampleCheck.h"

#include <QList>
#include <QString>
#include <QStringList>

struct LoadedMessage;
class MessageTranslator;
class ResellerData;

// The samples that guard a template: messages kept beside it with the cells it gave for them,
// checked again whenever the template changes, so that a template fixed for a new mail layout
// does not silently break the old ones.
//
// Beside the template "orders.txt" lie "orders.txt.samples.json" (SampleFile: per sample its name,
// the path of its copy relative to the template's folder and the expected cells) and the folder
// "orders.txt.samples/" with a copy of each message's bytes, so that a sample from a mailbox, from
// an IMAP server or a file moved since still checks; a template moved with both still finds them.
// Every file is written atomically, the copy before the list that names it.
//
// A sample is checked as a parsing run with only this template checked makes the message's row
// (runTemplateTrial), read as it was kept (htmlAsText) with the From column on and no Date
// column; only the titles of the template's fields are compared.
//
// The functions read and write files and may run on any thread; two that change the samples of
// one template must not run at once.
namespace TemplateSamples {

QString listPath(const QString &templatePath);   // "<template>.samples.json"
QString folderPath(const QString &templatePath); // "<template>.samples"

struct Loaded {
    QList<Sample> samples;
    QString error; // a samples file that cannot be used, named; empty otherwise
};
Loaded load(const QString &templatePath, const MessageTranslator &translator);

// What runTemplateTrial() with `templateLines` makes of `message`, as a sample records it.
// `name` and `message` (the copy's path) are left empty.
Sample expectedOf(const QStringList &templateLines, const LoadedMessage &message,
                  const ResellerData &resellers, bool htmlAsText);

struct Kept {
    Sample sample;
    bool replaced = false; // the same message was kept before: its cells were replaced
    QString error;         // nothing was changed when set
};
// Keeps `message` (which must still hold its bytes, LoadedMessage::bytes, and its extension) as a
// sample of the template at `templatePath` with the cells `templateLines` (the template as it is
// being edited, or as it is on disk) give for it. `name` is what the user calls the message; a
// copy named after it, with the message's extension, goes into the samples folder. The same
// message (the same bytes) kept again replaces its cells; another one with a name already taken
// gets " (2)", " (3)", ... after its name.
Kept keep(const QString &templatePath, const QStringList &templateLines,
          const LoadedMessage &message, const QString &name, const ResellerData &resellers,
          bool htmlAsText, const MessageTranslator &translator);

// Removes the sample called `name` and its copy. Returns an empty text on success (also when no
// sample has that name), otherwise an error naming the file.
QString remove(const QString &templatePath, const QString &name,
               const MessageTranslator &translator);

// The copy of a sample's message, loaded as the sample was kept (its extension counts).
MessageLoadResult loadMessage(const QString &templatePath, const Sample &sample);

// `sample` checked with `templateLines` against its message already loaded.
SampleCheck check(const Sample &sample, const QStringList &templateLines,
                  const LoadedMessage &message, const ResellerData &resellers);
// `sample` checked with `templateLines`, its copy loaded from disk first.
SampleCheck check(const QString &templatePath, const Sample &sample,
                  const QStringList &templateLines, const ResellerData &resellers,
                  const MessageTranslator &translator);

} // namespace TemplateSamples
