#pragma once

class LanguageCatalog;
class QComboBox;

// The language chooser of the main window.
namespace LanguageChooser {

// One item per language, in catalog order: the language's name with its flag (none for a
// language without one) and its file as item data. No item is selected afterwards, and the
// chooser's change signal does not fire.
void fill(QComboBox &chooser, const LanguageCatalog &catalog);

} // namespace LanguageChooser
