#pragma once

class QWidget;

// Prepares a secondary window that was created outside the main window (the folder pickers of
// the prompt interface) the way the main window prepares its own: the translator is pointed at
// the file of the current language and the window is translated, just before it is preset and
// shown. The main window provides it; it outlives every window it translates.
class DialogTranslator {
public:
    virtual void translateDialog(QWidget &dialog) = 0;

protected:
    ~DialogTranslator() = default;
};
