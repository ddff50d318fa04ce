/*
 * Converts template entries to pairs of text lines and back, reading the file in one go and saving
 * it through AtomicFile.
 */
#include "DefaultTemplateList.h"

#include "common/AtomicFile.h"
#include "common/TextCodec.h"

#include <QDir>
#include <QFile>

namespace DefaultTemplateList {

ReadResult read(const QString &path)
{
    QFile file(path);
    // Tested before opening, because open() would fail on a missing file and make it look like an
    // error.
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        return {{},
                QStringLiteral("Cannot open the file \"%1\": %2")
                    .arg(QDir::toNativeSeparators(path), file.errorString())};
    }
    const QStringList lines =
        TextCodec::splitLines(TextCodec::decodeWithByteOrderMark(file.readAll()));
    ReadResult result;
    result.entries.reserve(lines.size() / 2);
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2)
        result.entries.push_back({false, lines[i], lines[i + 1]});
    return result;
}

QString write(const QString &path, const std::vector<TemplateEntry> &entries)
{
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(entries.size()) * 2);
    for (const TemplateEntry &entry : entries)
        lines << entry.name << entry.path;
    return AtomicFile::save(path, TextCodec::joinCrLf(lines));
}

} // namespace DefaultTemplateList
