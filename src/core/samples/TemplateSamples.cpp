/*
 * Keeps messages with the cells a template gave for them, and later compares those cells with what
 * the template gives now. keep() and check() both get their cells from expectedOf(), so the two
 * sides come from the same kind of trial. The list is loaded afresh, changed and written back
 * whole by keep() and remove(), with no state held between calls. A copy is saved before the list
 * names it and deleted only after the list has dropped it, so a failure in between leaves at worst
 * a spare file.
 */
#include "TemplateSamples.h"

#include "common/AtomicFile.h"
#include "common/MessageTranslator.h"
#include "mail/LoadedMessage.h"
#include "mail/MessageKey.h"
#include "mail/MessageLoader.h"
#include "parsing/TemplateTrial.h"
#include "SampleFile.h"

#include <algorithm>
#include <functional>
#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace TemplateSamples {

namespace {

QString folderOfTemplate(const QString &templatePath)
{
    return QFileInfo(templatePath).absolutePath();
}

QString absoluteCopyPath(const QString &templatePath, const Sample &sample)
{
    // The stored path starts at the template's folder, not at the samples folder, so it includes
    // the name of the latter.
    return QDir(folderOfTemplate(templatePath)).filePath(sample.message);
}

// A file name for the copy of a message called `name`: characters that file systems or the
// samples file would trip over become "-", and the message's extension is kept (it decides how
// the copy is read).
QString copyNameOf(const QString &name, const QString &extension)
{
    // With the extension ".eml", "Re: order/7" becomes "Re- order-7.eml".
    QString safe;
    for (const QChar c : name) {
        const bool fits = c.isLetterOrNumber() || c == u'.' || c == u'-' || c == u'_' ||
                          c == u' ' || c == u'(' || c == u')';
        safe += fits ? c : QChar(u'-');
    }
    safe = safe.trimmed();
    // A leading dot would hide the copy on Unix. A name of dots alone, such as "..", ends up empty
    // and takes the fallback below.
    while (safe.startsWith(u'.'))
        safe.remove(0, 1);
    if (safe.isEmpty())
        safe = QStringLiteral("message");
    // Compared without regard to case, so "A.EML" does not become "A.EML.eml". The extension is
    // appended as it stands, with no dot added.
    if (!extension.isEmpty() && !safe.endsWith(extension, Qt::CaseInsensitive))
        safe += extension;
    return safe;
}

// `wanted`, or the first of "wanted (2)", "wanted (3)", ... that `taken` does not hold.
QString freeName(const QString &wanted, const std::function<bool(const QString &)> &taken)
{
    if (!taken(wanted))
        return wanted;
    // There is no upper limit, so `taken` has to turn false for some number.
    for (int number = 2;; ++number) {
        const QString name = wanted + QStringLiteral(" (%1)").arg(number);
        if (!taken(name))
            return name;
    }
}

// The same for a file name: the number goes before the extension.
QString freeFileName(const QString &folder, const QString &wanted)
{
    // Only the part after the last dot counts as the extension: if "a.b.eml" exists, the next try
    // is "a.b (2).eml".
    const QFileInfo info(wanted);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    const QString base = wanted.chopped(suffix.size());
    const QString name = freeName(base, [&](const QString &candidate) {
        return QFileInfo::exists(QDir(folder).filePath(candidate + suffix));
    });
    return name + suffix;
}

QString cannotWrite(const MessageTranslator &translator, const QString &error)
{
    return translator.translate(QStringLiteral("The sample was not kept:")) + u' ' + error;
}

} // namespace

QString listPath(const QString &templatePath)
{
    return templatePath + QStringLiteral(".samples.json");
}

QString folderPath(const QString &templatePath)
{
    return templatePath + QStringLiteral(".samples");
}

Loaded load(const QString &templatePath, const MessageTranslator &translator)
{
    SampleFile::Read read = SampleFile::read(listPath(templatePath), translator);
    return {std::move(read.samples), std::move(read.error)};
}

Sample expectedOf(const QStringList &templateLines, const LoadedMessage &message,
                  const ResellerData &resellers, bool htmlAsText)
{
    // These options are fixed here rather than taken from the caller. A change to them alters what
    // later checks produce, but not the cells already stored in the lists.
    MessagePipeline::Options options;
    options.showFrom = true;
    options.htmlAsText = htmlAsText;
    const TrialResult trial = runTemplateTrial({templateLines}, message, resellers, options);
    Sample sample;
    sample.sha256 = MessageKey::digestOfFile(message.bytes);
    sample.htmlAsText = htmlAsText;
    sample.skipped = trial.skipped;
    sample.fields = trial.fieldCells();
    return sample;
}

Kept keep(const QString &templatePath, const QStringList &templateLines,
          const LoadedMessage &message, const QString &name, const ResellerData &resellers,
          bool htmlAsText, const MessageTranslator &translator)
{
    Loaded loaded = load(templatePath, translator);
    // A samples file that cannot be read is not overwritten: its samples would be lost.
    if (!loaded.error.isEmpty())
        return {{}, false, cannotWrite(translator, loaded.error)};
    Kept kept{expectedOf(templateLines, message, resellers, htmlAsText), false, {}};
    QList<Sample> &samples = loaded.samples;
    // The digest of the bytes decides whether a message is known; its name plays no part.
    const auto same = std::find_if(samples.begin(), samples.end(), [&](const Sample &sample) {
        return sample.sha256 == kept.sample.sha256;
    });
    const QString folder = folderPath(templatePath);
    if (same != samples.end()) {
        kept.replaced = true;
        // The stored name and path stay, and the `name` passed in is ignored, so the new cells go
        // with the copy already on disk.
        kept.sample.name = same->name;
        kept.sample.message = same->message;
    } else {
        // Names are compared exactly, so "Order" and "order" can both be in the list.
        kept.sample.name = freeName(name, [&](const QString &candidate) {
            return std::any_of(samples.begin(), samples.end(),
                               [&](const Sample &sample) { return sample.name == candidate; });
        });
        // Succeeds also when the folder already exists.
        if (!QDir().mkpath(folder)) {
            return {{},
                    false,
                    cannotWrite(translator,
                                QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(folder)))};
        }
        // File names are made unique against the folder, not the list, so a leftover file can give
        // the copy a number that the sample's name lacks.
        const QString copyName = freeFileName(folder, copyNameOf(name, message.extension));
        // Only the folder's own name is stored, with a forward slash on every platform, which lets
        // the template move together with its samples.
        kept.sample.message = QFileInfo(folder).fileName() + u'/' + copyName;
    }
    // The copy is written again for a sample kept before, in case it went missing.
    const QString copyPath = absoluteCopyPath(templatePath, kept.sample);
    // Has to be asked before saving, as the file exists afterwards in any case. The answer limits
    // the clean-up below to a copy that this call created; an older one is still named by the list
    // on disk.
    const bool newCopy = !QFileInfo::exists(copyPath);
    if (QString error = AtomicFile::save(copyPath, message.bytes); !error.isEmpty())
        return {{}, false, cannotWrite(translator, error)};
    // `same` points into the loaded list and is valid here because nothing was added or removed
    // since the search.
    if (kept.replaced)
        *same = kept.sample;
    else
        samples.append(kept.sample);
    if (QString error = SampleFile::write(listPath(templatePath), samples); !error.isEmpty()) {
        if (newCopy)
            QFile::remove(copyPath);
        return {{}, false, cannotWrite(translator, error)};
    }
    return kept;
}

QString remove(const QString &templatePath, const QString &name,
               const MessageTranslator &translator)
{
    Loaded loaded = load(templatePath, translator);
    if (!loaded.error.isEmpty())
        return loaded.error;
    const auto found = std::find_if(loaded.samples.begin(), loaded.samples.end(),
                                    [&](const Sample &sample) { return sample.name == name; });
    if (found == loaded.samples.end())
        return {};
    // Worked out before erasing, which invalidates `found`.
    const QString copyPath = absoluteCopyPath(templatePath, *found);
    loaded.samples.erase(found);
    // Written first: if this fails, the copy is still there for the old list that names it.
    if (QString error = SampleFile::write(listPath(templatePath), loaded.samples); !error.isEmpty())
        return error;
    // The list no longer names it; a copy that cannot be removed only takes room.
    QFile::remove(copyPath);
    return {};
}

MessageLoadResult loadMessage(const QString &templatePath, const Sample &sample)
{
    return MessageLoader::load(absoluteCopyPath(templatePath, sample));
}

SampleCheck check(const Sample &sample, const QStringList &templateLines,
                  const LoadedMessage &message, const ResellerData &resellers)
{
    // Uses the HTML mode stored with the sample, not the current setting; otherwise a changed
    // setting would look like a broken template.
    const Sample now = expectedOf(templateLines, message, resellers, sample.htmlAsText);
    SampleCheck result{sample, SampleCheck::Status::Passed, {}, now.skipped, {}};
    QHash<QString, QString> found;
    for (const FieldValue &field : now.fields)
        found.insert(field.name, field.value);
    // Goes through the expected fields only, by name. Fields in another order, or new ones the
    // template has gained, are no difference. With "Total" expected as "25.00", a result of
    // "24.00" is recorded with both values, while a missing "Total" is recorded with nothing,
    // which keeps it apart from an empty cell.
    for (const FieldValue &field : sample.fields) {
        const auto cell = found.constFind(field.name);
        if (cell == found.constEnd())
            result.differences.append({field.name, field.value, std::nullopt});
        else if (*cell != field.value)
            result.differences.append({field.name, field.value, *cell});
    }
    // A change in whether the message is skipped fails the sample even when all expected cells
    // match.
    if (!result.differences.isEmpty() || now.skipped != sample.skipped)
        result.status = SampleCheck::Status::Failed;
    return result;
}

SampleCheck check(const QString &templatePath, const Sample &sample,
                  const QStringList &templateLines, const ResellerData &resellers,
                  const MessageTranslator &translator)
{
    MessageLoadResult loaded = loadMessage(templatePath, sample);
    if (loaded.ok())
        return check(sample, templateLines, loaded.message(), resellers);
    // A copy that cannot be loaded gets a status of its own, since it says nothing about the
    // template.
    SampleCheck result{sample, SampleCheck::Status::Unreadable, {}, false, {}};
    result.error = translator.translate(QStringLiteral("The copy of the sample")) +
                   QStringLiteral(" \"") + sample.name + QStringLiteral("\" ") +
                   translator.translate(QStringLiteral("cannot be read:")) + QStringLiteral(" \"") +
                   QDir::toNativeSeparators(loaded.error().path) + QStringLiteral("\": ") +
                   loaded.error().reason;
    return result;
}

} // namespace TemplateSamples
