#pragma once

#include "common/AppInfo.h"
#include "DialogTranslator.h"
#include "grid/ResultGrid.h"
#include "lang/LanguageCatalog.h"
#include "lang/LanguageChanger.h"
#include "resellers/ResellerData.h"
#include "settings/AppSettings.h"
#include "WindowContext.h"

#include <memory>
#include <QStringList>
#include <QWidget>

class BusyIndicators;
class ExportPage;
class FilesPage;
class HelpPage;
class ImapAccounts;
class ParsingPage;
class Prompter;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class SettingsBackend;
class TemplatesPage;
class TemplateWorkbenches;
class WindowPlacement;

// The main window: four numbered work pages, the hidden help page and the bottom strip. It owns
// the settings record, the translator, the result grid and the busy indicators, and lends them
// to its pages. Settings are loaded while it is built and saved when it closes. It translates the
// secondary windows that others create (DialogTranslator).
class MainWindow : public QWidget, public DialogTranslator {
    Q_OBJECT
    Q_CLASSINFO("LanguageKey", "Quorvix_Form1")

public:
    struct Services {
        SettingsBackend &machineSettings; // read-only: the machine-wide default language
        SettingsBackend &userSettings;
        Prompter &prompter;
        QStringList arguments; // start-up arguments, without the program name
        // Where language files are looked up, in order; the first is the program's own folder.
        QStringList languageFolders = AppInfo::dataFolders();
        // The reseller tables, loaded once by main(); read when a parsing run starts, so main()
        // may fill them once the window shows its language. None: no sender is a reseller.
        const ResellerData *resellers = nullptr;
    };

    explicit MainWindow(const Services &services, QWidget *parent = nullptr);
    ~MainWindow() override;

    AppSettings &settings() { return m_settings; }
    // The template workbenches opened from the template list.
    TemplateWorkbenches &workbenches() { return *m_workbenches; }
    LanguageChanger &langChanger() { return m_langChanger; }
    ResultGrid &resultGrid() { return m_grid; }
    BusyIndicators &busy() { return *m_busy; }
    const ResellerData &resellerData() const;

    void translateDialog(QWidget &dialog) override;

public Q_SLOTS:
    void ExitBtnClick();
    void Resetposition1Click();
    void BtnHelpClick();
    void BitBtnSettingsClick();
    void ComboBoxLangChange();
    void Button1Click();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildBottomStrip();
    void buildPages();
    // Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDown and Ctrl+PgUp cycle through the pages wherever the
    // focus is (a list would take Ctrl+Tab for itself); Ctrl+1 to Ctrl+4 choose a page; F5 starts
    // the parsing run on its page and Esc stops a run.
    void installShortcuts();
    void cyclePages(int step);
    void loadSettings();
    void restorePlacement();
    void prepareFirstShow();
    // Once the restored bounds are in place: moves a window whose left edge lies beyond the
    // desktop to its top-left corner.
    void correctLeftEdge();
    void saveOnClose();
    void recordPlacement();
    WindowContext context();
    // Chooses the stored language (or English) in the chooser and applies it.
    void applyStoredLanguage();
    // Where the generator writes: beside the program, or the application-data folder when the
    // program's folder is not writable.
    QString nativeLanguageFile() const;
    void showError(const QString &error);

    Services m_services;
    AppSettings m_settings;
    LanguageChanger m_langChanger;
    ResultGrid m_grid;
    ResellerData m_noResellers;
    LanguageCatalog m_languages;
    BusyIndicators *m_busy = nullptr;
    ImapAccounts *m_imap = nullptr;

    QTabWidget *m_pageControl;
    QPushButton *m_btnHelp;
    QLabel *m_labelWait;
    QProgressBar *m_progressBar;
    QComboBox *m_comboBoxLang;
    FilesPage *m_filesPage = nullptr;
    TemplatesPage *m_templatesPage = nullptr;
    ParsingPage *m_parsingPage = nullptr;
    ExportPage *m_exportPage = nullptr;
    HelpPage *m_helpPage = nullptr;
    std::unique_ptr<TemplateWorkbenches> m_workbenches;
    WindowPlacement *m_placement;
    bool m_shown = false;
    bool m_openingHelp = false; // the help page is being shown through "Help"
    int m_previousPage = 0;
    bool m_closed = false;
};
