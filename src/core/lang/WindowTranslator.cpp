/*
 * Applies a language file to windows in a fixed order: caption matching for the windows and their
 * named descendants, then the control entries, then the translation entries. A later step can
 * overwrite what an earlier one set, so a translation entry wins over the other two. The content
 * is fetched once per call and handed down, so all three steps see the same state of the file.
 */
#include "WindowTranslator.h"

#include "CaptionMatching.h"
#include "LangText.h"
#include "LanguageFile.h"
#include "LanguageFileReader.h"
#include "ObjectProperties.h"
#include "PropertyPath.h"
#include "WindowKey.h"

#include <QAbstractItemModel>

namespace {
const QString kControls = QStringLiteral("LngControls");
const QString kTranslations = QStringLiteral("Translations");
// The value of an entry that has none.
const QString kUnreadable = QStringLiteral("<-- Error -->");

bool isComment(const QString &key)
{
    return key.startsWith(QLatin1Char('#'));
}

QString valueOf(const LanguageFile &file, const QString &section, const QString &key)
{
    // The key must come from the same file's keys for this section, because the entry is used
    // without a null test.
    const LanguageFile::Entry *entry = file.find(section, key);
    return unescapeLineBreaks(entry->hasValue ? entry->value : kUnreadable);
}
} // namespace

// Keeps only a reference, so the reader must outlive the translator.
WindowTranslator::WindowTranslator(const LanguageFileReader &reader) : m_reader(reader) {}

void WindowTranslator::setSeparator(const QString &separator)
{
    m_separator = nonBlankOr(separator, QStringLiteral(","));
}

QString WindowTranslator::translateWindow(QObject *window) const
{
    return translateWindows(QObjectList{window});
}

QString WindowTranslator::translateWindows(const QObjectList &windows) const
{
    // Setting properties runs the controls' signals, whose slots may translate messages: the
    // windows are translated from a copy of the file's content, which holds no lock.
    QString error;
    const std::optional<LanguageFile> file = m_reader.content(&error);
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

void WindowTranslator::applyControls(const LanguageFile &file, const QObjectList &windows) const
{
    for (const QString &path : file.keys(kControls)) {
        if (isComment(path))
            continue;
        const QString value = valueOf(file, kControls, path);
        // The result is ignored: a path that fits only some of the windows simply has no effect on
        // the others.
        for (QObject *window : windows)
            changeProperty(window, path, value);
    }
}

void WindowTranslator::applyTranslations(const LanguageFile &file, const QObjectList &windows) const
{
    for (const QString &key : file.keys(kTranslations)) {
        // The window key ends at the first dot: in "Quorvix_Form1.AddBtn.text" the dot is at 13,
        // leaving "AddBtn.text" from 14 on as the path. A key without a dot names no property and
        // is skipped.
        const qsizetype dot = key.indexOf(QLatin1Char('.'));
        if (isComment(key) || dot < 0)
            continue;
        const QStringView windowKey = QStringView(key).left(dot);
        const QString value = valueOf(file, kTranslations, key);
        // No stop at the first match, since several windows may share one key.
        for (QObject *window : windows) {
            if (windowKey.compare(WindowKey::of(*window), Qt::CaseInsensitive) == 0)
                changeProperty(window, key.mid(dot + 1), value);
        }
    }
}

void WindowTranslator::matchCaptions(QObject *object) const
{
    // An error in reading the file is not reported here; the object then stays as it is.
    if (const std::optional<LanguageFile> file = m_reader.content())
        CaptionMatching::apply(object, *file);
}

bool WindowTranslator::changeProperty(QObject *instance, const QString &path,
                                      const QString &value) const
{
    return PropertyPath::change(instance, path, value, m_separator);
}

void WindowTranslator::translateColumnCaptions(QAbstractItemModel &model) const
{
    for (int column = 0; column < model.columnCount(); ++column) {
        const QString caption = model.headerData(column, Qt::Horizontal).toString();
        // The caption is read in the display role, the default of headerData, but written in the
        // edit role; the model decides whether the new text shows.
        model.setHeaderData(column, Qt::Horizontal, m_reader.translate(caption), Qt::EditRole);
    }
}
