#include "QtPrompter.h"

#include "TFormBrowseFolder.h"
#include "TFormBrowseFolderOld.h"
#include "common/AppInfo.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QMessageBox>

#include <memory>

void QtPrompter::showMessage(const QString &text)
{
    QMessageBox::information(m_window, AppInfo::titleText(), text);
}

void QtPrompter::showError(const QString &text)
{
    QMessageBox::critical(m_window, AppInfo::titleText(), text);
}

bool QtPrompter::askYesNo(const QString &title, const QString &text, Tone tone)
{
    const auto buttons = QMessageBox::Yes | QMessageBox::No;
    const auto answer = tone == Tone::Warning
                            ? QMessageBox::warning(m_window, title, text, buttons, QMessageBox::No)
                            : QMessageBox::question(m_window, title, text, buttons, QMessageBox::Yes);
    return answer == QMessageBox::Yes;
}

bool QtPrompter::showRepeatedMessage(const QString &text)
{
    QMessageBox box(QMessageBox::Information, AppInfo::titleText(), text, QMessageBox::Ok, m_window);
    auto *quiet = new QCheckBox(QStringLiteral("Show no more such messages during this export"));
    box.setCheckBox(quiet);
    box.exec();
    return quiet->isChecked();
}

QStringList QtPrompter::chooseOpenFiles(const OpenFilesRequest &request)
{
    return QFileDialog::getOpenFileNames(m_window, request.title, request.folder,
                                         request.filters.join(QStringLiteral(";;")));
}

std::optional<QString> QtPrompter::chooseFolder(const QString &title, const QString &start)
{
    const QString folder = QFileDialog::getExistingDirectory(m_window, title, start);
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

// The modal dialog sequence: the picker is created with the main window as its owner, translated,
// preset, shown modally, read when it closed with OK, and destroyed.
std::optional<Prompter::FolderPick> QtPrompter::pickFolder(FolderPicker picker,
                                                           const FolderPick &preset)
{
    std::unique_ptr<BrowseFolderDialog> dialog;
    if (picker == FolderPicker::Tree)
        dialog = std::make_unique<TFormBrowseFolder>(m_window);
    else
        dialog = std::make_unique<TFormBrowseFolderOld>(*this, m_window);
    // Translation of the picker: point LangChanger1 at the current language file and translate
    // `dialog` here, before it is preset and shown.
    dialog->preset(preset);
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog->pick();
}
