#pragma once

#include <QString>

class QObject;

// The name under which the section "Translations" stores a window's texts, the first part of
// "Quorvix_Form1.AddBtn.text": the class information "LanguageKey" that the window's class, or a
// class it derives from, declares with Q_CLASSINFO; the window's object name when none does.
// Reading and generating language files both take it from here, so a window class can be renamed
// without touching a language file.
namespace WindowKey {

QString of(const QObject &window);

} // namespace WindowKey
