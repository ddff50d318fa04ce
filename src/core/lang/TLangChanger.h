#pragma once

#include <QObject>
#include <QString>

// Translates windows and messages from the current language file.
// (Only message translation without a language file exists so far.)
class TLangChanger : public QObject {
    Q_OBJECT

public:
    explicit TLangChanger(QObject *parent = nullptr);

    // The translation of an English message text; the text itself when there is none.
    QString TranslateMessage(const QString &text) const;
};
