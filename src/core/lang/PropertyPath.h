#pragma once

#include <QString>

class QObject;

// Setting one property by a dotted path, as the language file sections "LngControls" and
// "Translations" do.
//
// The path starts with the name of a named descendant of `instance` when there is one (letter
// case ignored); otherwise it starts at `instance` itself. Each further part but the last names
// a property holding an object, which becomes the instance; the last names the property to set.
// A font property may be followed by one of its fields: "Name" or "family", "Size" or
// "pointSize", "pixelSize" (so "Font.Name" on a window changes the window's own font family).
//
// The value is converted by the property's kind:
// - whole numbers: set when the value is a decimal whole number in the property's range;
// - fractional numbers: every "." becomes "," and the result is read with the decimal
//   separator of the current locale; failing that, the value is read with a decimal point;
// - text: the value without its outer blanks, between the current text's outer blanks;
// - string lists: the value is split at `separator`, every piece trimmed (empty pieces between
//   two separators kept); the rest after the last separator counts only when not blank;
// - any other kind is left unchanged.
namespace PropertyPath {

// Returns true when a property was set.
bool change(QObject *instance, const QString &path, const QString &value, const QString &separator);

} // namespace PropertyPath
