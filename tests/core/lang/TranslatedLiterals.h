#pragma once

#include <QString>
#include <QStringList>

// Finds the message texts that source code hands to the translator as string literals, so that
// a test can hold them against the shipped language files. A text is found where it is
// - the first argument of a call whose name contains "ranslat" (TranslateMessage, and helpers
//   such as translate() or translated()), written as a literal, bare or inside QStringLiteral,
//   QString::fromLatin1, QString::fromUtf8 or QLatin1String;
// - marked with QT_TR_NOOP, for a text kept in a table and translated later.
// Adjacent literals are joined and their escapes resolved. Texts that reach the translator
// otherwise (column captions, texts read from controls) are not found.
namespace TranslatedLiterals {

// The texts in `source`, in order of appearance, repetitions included.
QStringList inSource(const QString &source);

// The texts in every .cpp and .h file under `folder`, each once, sorted. Files that cannot be
// read are added to `unreadable`.
QStringList inFolder(const QString &folder, QStringList &unreadable);

} // namespace TranslatedLiterals
