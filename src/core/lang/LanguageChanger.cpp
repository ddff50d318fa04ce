#include "LanguageChanger.h"

#include "CaptionMatching.h"
#include "LangText.h"
#include "LanguageFile.h"
#include "LanguageGenerator.h"
#include "ObjectProperties.h"
#include "PropertyPath.h"
#include "WindowKey.h"

#include <QAbstractItemModel>
#include <QFileInfo>
#include <QMutexLocker>

namespace {
const QString kMessages = QStringLiteral("Messages");
const QString kCaptions = QStringLiteral("LngCaptions");
const QString kControls = QStringLiteral("LngControls");
const QString kTranslations = QStringLiteral("Translations");
// The value of an entry that has none.
const QString kUnreadable = QStringLiteral("<-- Error -->");

bool isComment(const QString &key)
{
    return key.startsWith(QLatin1Char('#'));
}

QString translateWith(const LanguageFile *file, const QString &text)
{
    if (!file)
        return unescapeLineBreaks(text);
    const BlankSplit blanks = splitBlanks(text);
    const QString key = escapeLineBreaks(blanks.core);
    QString core = blanks.core;
    if (auto message = file->value(kMessages, key))
        core = *message;
    else if (auto caption = file->value(kCaptions, key))
        core = *caption;
    return unescapeLineBreaks(blanks.leading + core + blanks.trailing);
}

QString orDefault(const QString &value, const QString &fallback)
{
    return trimBlanks(value).isEmpty() ? fallback : value;
}
} // namespace

LanguageChanger::LanguageChanger(QObject *parent) : QObject(parent) {}

QString LanguageChanger::LangFile() const
{
    const QMutexLocker lock(&m_lock);
    return m_langFile;
}

QString LanguageChanger::SetLangFile(const QString &path)
{
    const QMutexLocker lock(&m_lock);
    if (path == m_langFile)
        return {};
    m_langFile = trimBlanks(path);
    const QString error = LanguageFile::normalise(m_langFile);
    m_cache.clear();
    return error;
}

void LanguageChanger::SetSeparator(const QString &separator)
{
    m_separator = orDefault(separator, QStringLiteral(","));
}

void LanguageChanger::SetLngPostfix(const QString &postfix)
{
    m_postfix = orDefault(postfix, QStringLiteral("_lng"));
}

const LanguageFile *LanguageChanger::current(QString *error) const
{
    if (m_langFile.isEmpty())
        return nullptr;
    return m_cache.get(m_langFile, error);
}

QString LanguageChanger::TranslateForm(QObject *window)
{
    return TranslateForm(QObjectList{window});
}

std::optional<LanguageFile> LanguageChanger::snapshot(QString *error) const
{
    const QMutexLocker lock(&m_lock);
    if (m_langFile.isEmpty())
        return LanguageFile();
    const LanguageFile *file = current(error);
    if (!file)
        return std::nullopt;
    return *file;
}

QString LanguageChanger::TranslateForm(const QObjectList &windows)
{
    // Setting properties runs the controls' signals, whose slots may translate messages: the
    // windows are translated from a copy, without holding the lock.
    QString error;
    const std::optional<LanguageFile> file = snapshot(&error);
    if (!file)
        return error;
    for (QObject *window : windows) {
        CaptionMatching::apply(window, *file);
        for (QObject *component : ObjectProperties::namedDescendants(window))
            CaptionMatching::apply(component, *file);
    }
    applyControls(*file, windows);
    applyTranslations(*file, windows);
    return {};
}

void LanguageChanger::applyControls(const LanguageFile &file, const QObjectList &windows) const
{
    for (const QString &path : file.keys(kControls)) {
        if (isComment(path))
            continue;
        const LanguageFile::Entry *entry = file.find(kControls, path);
        const QString value = unescapeLineBreaks(entry->hasValue ? entry->value : kUnreadable);
        for (QObject *window : windows)
            ChangeProperty(window, path, value);
    }
}

void LanguageChanger::applyTranslations(const LanguageFile &file, const QObjectList &windows) const
{
    for (const QString &key : file.keys(kTranslations)) {
        const qsizetype dot = key.indexOf(QLatin1Char('.'));
        if (isComment(key) || dot < 0)
            continue;
        const QStringView windowKey = QStringView(key).left(dot);
        const LanguageFile::Entry *entry = file.find(kTranslations, key);
        const QString value = unescapeLineBreaks(entry->hasValue ? entry->value : kUnreadable);
        for (QObject *window : windows) {
            if (windowKey.compare(WindowKey::of(*window), Qt::CaseInsensitive) == 0)
                ChangeProperty(window, key.mid(dot + 1), value);
        }
    }
}

QString LanguageChanger::TranslateMessage(const QString &text) const
{
    const QMutexLocker lock(&m_lock);
    return translateWith(current(), text);
}

QString LngTranslateMessage(const QString &langFile, const QString &text)
{
    if (langFile.isEmpty())
        return translateWith(nullptr, text);
    const std::optional<LanguageFile> file = LanguageFile::load(langFile, nullptr);
    return translateWith(file ? &*file : nullptr, text);
}

void LanguageChanger::TranslateStrings(QStringList &lines, const QString &section) const
{
    const QMutexLocker lock(&m_lock);
    const LanguageFile *file = current();
    if (!file || !QFileInfo::exists(m_langFile))
        return;
    lines.clear();
    for (const QString &key : file->keys(section)) {
        if (key.compare(QLatin1String("{ENTER}"), Qt::CaseInsensitive) == 0)
            lines << QString();
        else
            lines << unescapeLineBreaks(key);
    }
}

void LanguageChanger::TranslateObjLngProperties(QObject *object) const
{
    if (const std::optional<LanguageFile> file = snapshot())
        CaptionMatching::apply(object, *file);
}

bool LanguageChanger::ChangeProperty(QObject *instance, const QString &path,
                                     const QString &value) const
{
    return PropertyPath::change(instance, path, value, m_separator);
}

void LanguageChanger::TranslateColumnCaptions(QAbstractItemModel &model) const
{
    for (int column = 0; column < model.columnCount(); ++column) {
        const QString caption = model.headerData(column, Qt::Horizontal).toString();
        model.setHeaderData(column, Qt::Horizontal, TranslateMessage(caption), Qt::EditRole);
    }
}

QString LanguageChanger::SaveProperties(QObject *window, SavedPropertyKinds kinds,
                                        const QString &nativeFile)
{
    m_savedForm = window;
    QString error;
    std::optional<LanguageFile> file = LanguageFile::load(nativeFile, &error);
    if (!file)
        return error;
    const QString windowName = WindowKey::of(*window);
    SaveObject(window, windowName, kinds, *file);
    for (const QObject *component : ObjectProperties::namedDescendants(window))
        SaveObject(component, windowName + QLatin1Char('.') + component->objectName(), kinds,
                   *file);
    const QMutexLocker lock(&m_lock);
    m_cache.clear();
    return file->save(nativeFile);
}

void LanguageChanger::SaveObject(const QObject *object, const QString &dottedName,
                                 SavedPropertyKinds kinds, LanguageFile &file) const
{
    LanguageGenerator(m_postfix, m_excluded, kinds).saveObject(object, dottedName, file);
}
