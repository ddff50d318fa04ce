#pragma once

#include <QWidget>

#include "WindowContext.h"

class DirectoryEdit;
class QComboBox;

// Page "4 - EXPORT": output folder, format and file name, and the Export button.
class ExportPage : public QWidget {
    Q_OBJECT

public:
    ExportPage(const WindowContext &context, QWidget *parent = nullptr);

    // Fills the controls from the settings (first show of the main window): the folder, the
    // format matching Extension (without regard to case; the first item when none matches), the
    // name history and the file name.
    void restoreFromSettings();
    // The name history as stored text (close of the main window).
    QString fileNameHistory() const;

    // The extension of a format item: the letters between "(" and the first ")", lower-cased.
    static QString extensionOfItem(const QString &itemText);

public Q_SLOTS:
    void ExportBtnClick();
    void ComboBox1Change();
    void DirectoryEdit1Change();
    void ComboBoxFileNameChange();

private:
    WindowContext m_context;
    DirectoryEdit *m_directoryEdit;
    QComboBox *m_formatBox;
    QComboBox *m_fileNameBox;
};
