#pragma once

#include <optional>
#include <QString>
#include <QStringList>

// Every message box, question and file or folder dialog of the program goes through this
// interface. The window program answers it with Qt dialogs, the command line without asking,
// and tests with scripted answers. Texts arrive already translated.
class Prompter {
public:
    virtual ~Prompter() = default;

    // A plain message box with an OK button, captioned with the application title.
    virtual void showMessage(const QString &text) = 0;

    // An error raised by the system (a file that cannot be read, a database error): shown in
    // an error box; the operation that raised it has ended.
    virtual void showError(const QString &text) = 0;

    enum class Tone { Question, Warning };
    // A Yes/No question. Returns true for Yes.
    virtual bool askYesNo(const QString &title, const QString &text, Tone tone) = 0;

    // A message that one operation may repeat many times. The box offers to stop showing
    // such messages for the rest of the operation; returns true when the user asked for that.
    virtual bool showRepeatedMessage(const QString &text) = 0;

    struct OpenFilesRequest {
        QString title;
        QString folder;      // where the dialog opens
        QStringList filters; // "E-mail files (*.eml *.msg *.txt)", first one preselected
    };
    // Several existing files may be chosen. An empty list means the user cancelled.
    virtual QStringList chooseOpenFiles(const OpenFilesRequest &request) = 0;

    // The system's folder dialog. Returns nothing when the user cancelled.
    virtual std::optional<QString> chooseFolder(const QString &title, const QString &start) = 0;

    struct SaveFileRequest {
        QString title;
        QString path;        // the file suggested, or the folder where the dialog opens
        QStringList filters; // as for OpenFilesRequest
    };
    // One file to write; the dialog asks before it replaces an existing file. Nothing when the user
    // cancelled. Prompters of programs that never save a file answer it as cancelled.
    virtual std::optional<QString> chooseSaveFile(const SaveFileRequest &) { return std::nullopt; }

    enum class UnsavedChanges { Save, Discard, Cancel };
    // Asked before something with unsaved changes closes: save them, throw them away, or keep it
    // open (Cancel). Prompters of programs that edit nothing answer Cancel, which loses nothing.
    virtual UnsavedChanges askUnsavedChanges(const QString &, const QString &)
    {
        return UnsavedChanges::Cancel;
    }

    enum class FolderPicker { Tree, Field };
    struct FolderPick {
        QString folder;
        int filterIndex = 0; // index into the picker's filter list; -1 when none is selected
        bool includeSubFolders = false;
    };
    // One of the program's two folder pickers ("Add Folder" and "<<"), preset with `preset`.
    // Returns the user's choice, or nothing when cancelled.
    virtual std::optional<FolderPick> pickFolder(FolderPicker picker, const FolderPick &preset) = 0;
};
