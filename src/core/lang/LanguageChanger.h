#pragma once

#include "common/MessageTranslator.h"
#include "LanguageFileReader.h"
#include "SavedPropertyKinds.h"
#include "WindowTranslator.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

// The translator of the window program: the reader of the current language file (which also
// translates messages), the window translator over it and the settings of the language-file
// generator, in one object that language files can address by its object name
// ("LangChanger1.Separator"), as they address controls. The core and the command line see only
// its MessageTranslator side.
class LanguageChanger : public QObject, public MessageTranslator {
    Q_OBJECT
    Q_PROPERTY(QString LangFile READ langFile)
    Q_PROPERTY(QString Separator READ separator WRITE setSeparator)
    Q_PROPERTY(QString LngPostfix READ lngPostfix WRITE setLngPostfix)
    Q_PROPERTY(QStringList ExcludeProperties READ excludeProperties WRITE setExcludeProperties)

public:
    explicit LanguageChanger(QObject *parent = nullptr);

    QString langFile() const { return m_reader.file(); }
    // See LanguageFileReader::setFile.
    QString setLangFile(const QString &path) { return m_reader.setFile(path); }
    QString translate(const QString &text) const override { return m_reader.translate(text); }

    const LanguageFileReader &reader() const { return m_reader; }
    const WindowTranslator &windows() const { return m_windows; }

    // See WindowTranslator::separator.
    QString separator() const { return m_windows.separator(); }
    void setSeparator(const QString &separator) { m_windows.setSeparator(separator); }
    // Name ending of the objects whose texts the generator writes to "LngControls"; a blank one
    // sets "_lng".
    QString lngPostfix() const { return m_postfix; }
    void setLngPostfix(const QString &postfix);
    // Property names that the generator never writes, compared without regard to case.
    QStringList excludeProperties() const { return m_excluded; }
    void setExcludeProperties(const QStringList &names) { m_excluded = names; }

    // The generator: writes the properties of the window and of its named descendants into the
    // language file `nativeFile`, keeping its other entries (see LanguageGenerator).
    QString saveProperties(QObject *window, SavedPropertyKinds kinds, const QString &nativeFile);
    // The window that the generator visited last.
    QObject *lastSavedWindow() const { return m_lastSaved; }

private:
    LanguageFileReader m_reader;
    WindowTranslator m_windows{m_reader};
    QString m_postfix = QStringLiteral("_lng");
    QStringList m_excluded;
    QPointer<QObject> m_lastSaved;
};
