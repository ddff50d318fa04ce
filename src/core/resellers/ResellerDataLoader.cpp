/*
 * Chooses between a per-user and a shipped copy of the reseller tables and turns each failure into
 * text for the user. Loading tries the per-user file first and falls back to the first shipped
 * file found, carrying the earlier problem along. Both paths read through one function, which
 * hands the bytes to the parser and wraps its cause in a sentence naming the file. Data and a
 * problem can therefore come back together: the shipped tables plus the reason why the user's own
 * were not used.
 */
#include "ResellerDataLoader.h"

#include "common/AppInfo.h"
#include "common/MessageTranslator.h"
#include "ResellerDataParser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
QString joined(const QString &first, const QString &second)
{
    return first.isEmpty() ? second : first + QLatin1Char('\n') + second;
}
} // namespace

// The translator is kept by reference and has to outlive the loader.
ResellerDataLoader::ResellerDataLoader(QStringList dataFolders, QString appDataFolder,
                                       const MessageTranslator &translator)
    : m_dataFolders(std::move(dataFolders)), m_appDataFolder(std::move(appDataFolder)),
      m_translator(translator)
{
}

ResellerDataLoader ResellerDataLoader::forThisProgram(const MessageTranslator &translator)
{
    return ResellerDataLoader(AppInfo::dataFolders(), AppInfo::appDataFolder(), translator);
}

ResellerDataLoader::Result ResellerDataLoader::load() const
{
    const QString userFile = QDir(m_appDataFolder).filePath(fileName());
    // An absent per-user file is the normal case and gives no problem text; one that exists but
    // cannot be read or parsed is reported.
    if (!QFileInfo::exists(userFile))
        return loadShipped({});
    Result user = read(userFile);
    if (user.problem.isEmpty())
        return {std::move(user.data), {}};
    return loadShipped(user.problem + QLatin1Char(' ') +
                       translated("The reseller data shipped with the program is used instead."));
}

// The argument is the complaint about the per-user file, or empty. It comes back unchanged when
// the shipped file loads, and otherwise stands on its own line before the shipped file's problem.
ResellerDataLoader::Result ResellerDataLoader::loadShipped(QString problem) const
{
    const QString noReseller = translated("No sender is recognised as a reseller.");
    const QString path = shippedPath();
    if (path.isEmpty()) {
        return {{},
                joined(problem, translated("The reseller data file ") + fileName() +
                                    translated(" is missing from ") +
                                    m_dataFolders.join(QStringLiteral(", ")) +
                                    QStringLiteral(". ") + noReseller)};
    }
    Result shipped = read(path);
    if (!shipped.problem.isEmpty())
        return {{}, joined(problem, shipped.problem + QLatin1Char(' ') + noReseller)};
    return {std::move(shipped.data), std::move(problem)};
}

QString ResellerDataLoader::shippedPath() const
{
    for (const QString &folder : m_dataFolders) {
        // Plain concatenation: a folder without its trailing separator would give a wrong path.
        // The first existing file is taken, and later folders are not tried even if it proves
        // unusable.
        const QString path = folder + fileName();
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

ResellerDataLoader::Result ResellerDataLoader::read(const QString &path) const
{
    const auto unusable = [&](const QString &cause) {
        return Result{{},
                      translated("The reseller data file ") + path +
                          translated(" cannot be used: ") + cause + QLatin1Char('.')};
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return unusable(file.errorString());
    const QByteArray bytes = file.readAll();
    // readAll() reports no failure itself and may return only part of the file, so the error state
    // is checked before the bytes are parsed.
    if (file.error() != QFileDevice::NoError)
        return unusable(file.errorString());
    ResellerDataParser::Result parsed = ResellerDataParser(m_translator).parse(bytes);
    if (!parsed.ok())
        return unusable(parsed.cause);
    return {std::move(parsed.data), {}};
}

QString ResellerDataLoader::translated(const char *text) const
{
    return m_translator.translate(QString::fromLatin1(text));
}
