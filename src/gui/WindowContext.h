#pragma once

class BusyIndicators;
class ImapAccounts;
class LanguageCatalog;
class Prompter;
class LanguageChanger;
struct AppSettings;

// What every page of the main window shares: the one settings record, the prompt interface, the
// translator, the busy indicators, the interface languages and the IMAP folders' accounts. All are
// owned by the main window and outlive the pages.
struct WindowContext {
    AppSettings &settings;
    Prompter &prompter;
    LanguageChanger &translator;
    BusyIndicators &busy;
    const LanguageCatalog &languages;
    ImapAccounts &imap;
};
