/*
 * Collects the template files found in the "templates" folder of each data folder and returns them
 * sorted by name without regard to case. Each entry holds the name, the file's first line and its
 * path.
 */
#include "ShippedTemplates.h"

#include "common/AppInfo.h"
#include "common/TextCodec.h"

#include <algorithm>
#include <QDir>
#include <QFile>
#include <QSet>

namespace ShippedTemplates {

namespace {

// The first line of the file, decoded as a template is; empty when it cannot be read.
QString firstLine(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The first line is all that is needed, so at most 4096 bytes are read; a longer line is cut
    // there.
    const QStringList lines =
        TextCodec::splitLines(TextCodec::decodeWithByteOrderMark(file.read(4096)));
    return lines.isEmpty() ? QString() : lines.first().trimmed();
}

} // namespace

QList<Template> list(const QStringList &dataFolders)
{
    QList<Template> templates;
    QSet<QString> seen;
    for (const QString &folder : dataFolders) {
        const QDir dir(folder + QStringLiteral("templates"));
        const QStringList names = dir.entryList({QStringLiteral("*.txt")}, QDir::Files);
        for (const QString &file : names) {
            // Removes ".txt". The filter ignores case, so "Orders.TXT" is listed too and becomes
            // "Orders".
            const QString name = file.chopped(4);
            // The first folder holding a name wins, so the order of `dataFolders` is the order of
            // precedence.
            if (seen.contains(name))
                continue;
            seen.insert(name);
            templates.append({name, firstLine(dir.filePath(file)), dir.filePath(file)});
        }
    }
    std::sort(templates.begin(), templates.end(), [](const Template &a, const Template &b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return templates;
}

QList<Template> list()
{
    return list(AppInfo::dataFolders());
}

} // namespace ShippedTemplates
