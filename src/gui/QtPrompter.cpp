#include "QtPrompter.h"

#include "common/AppInfo.h"
#include "common/MessageTranslator.h"
#include "DialogTranslator.h"
#include "FolderPathDialog.h"
#include "FolderTreeDialog.h"

#include <algorithm>
#include <memory>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>

// A box taller than the screen hides its buttons. A text of many lines (the files a parsing run
// could not read) shows its first lines, and the whole of it under "Show Details...".
void QtPrompter::fitLongText(QMessageBox &box) const
{
    constexpr qsizetype kShownLines = 15;
    const QStringList lines = box.text().split(QRegularExpression(QStringLiteral("\\r\\n|\\n")));
    if (lines.size() <= kShownLines)
        return;
    box.setText(lines.first(kShownLines).join(QLatin1Char('\n')) + QStringLiteral("\n…"));
    box.setDetailedText(lines.join(QLatin1Char('\n')));
    // Qt adds its details button as the box's one action button and gives it texts of its own,
    // which it sets again at each click; this connection comes after Qt's and puts the
    // translation back.
    const QList<QAbstractButton *> buttons = box.buttons();
    const auto action = std::find_if(buttons.begin(), buttons.end(), [&box](auto *button) {
        return box.buttonRole(button) == QMessageBox::ActionRole;
    });
    if (action == buttons.end())
        return;
    QAbstractButton *details = *action;
    const QString show = translated(QString::fromLatin1(QT_TR_NOOP("Show Details...")));
    const QString hide = translated(QString::fromLatin1(QT_TR_NOOP("Hide Details...")));
    details->setText(show);
    QObject::connect(details, &QAbstractButton::clicked, details,
                     [details, show, hide, shown = false]() mutable {
                         shown = !shown;
                         details->setText(shown ? hide : show);
                     });
}

QWidget *QtPrompter::owner() const
{
    QWidget *active = QApplication::activeWindow();
    return active ? active : m_window.data();
}

QString QtPrompter::translated(const QString &text) const
{
    return m_translator ? m_translator->translate(text) : text;
}

QMessageBox::StandardButton QtPrompter::run(QMessageBox &box) const
{
    // The captions are marked as texts for the language files.
    const struct {
        QMessageBox::StandardButton button;
        const char *text;
    } captions[] = {
        {QMessageBox::Ok, QT_TR_NOOP("OK")},           {QMessageBox::Yes, QT_TR_NOOP("Yes")},
        {QMessageBox::No, QT_TR_NOOP("No")},           {QMessageBox::Save, QT_TR_NOOP("Save")},
        {QMessageBox::Discard, QT_TR_NOOP("Discard")}, {QMessageBox::Cancel, QT_TR_NOOP("Cancel")}};
    for (const auto &caption : captions) {
        if (QAbstractButton *button = box.button(caption.button))
            button->setText(translated(QString::fromLatin1(caption.text)));
    }
    // Texts carry values cut from mail and names of files; QMessageBox would take one that
    // looks like markup ("<br>", "<b>") for rich text and render it.
    box.setTextFormat(Qt::PlainText);
    fitLongText(box);
    box.exec();
    return box.standardButton(box.clickedButton());
}

void QtPrompter::showMessage(const QString &text)
{
    QMessageBox box(QMessageBox::Information, AppInfo::titleText(), text, QMessageBox::Ok, owner());
    run(box);
}

void QtPrompter::showError(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, AppInfo::titleText(), text, QMessageBox::Ok, owner());
    run(box);
}

bool QtPrompter::askYesNo(const QString &title, const QString &text, Tone tone)
{
    const bool warning = tone == Tone::Warning;
    QMessageBox box(warning ? QMessageBox::Warning : QMessageBox::Question, title, text,
                    QMessageBox::Yes | QMessageBox::No, owner());
    box.setDefaultButton(warning ? QMessageBox::No : QMessageBox::Yes);
    return run(box) == QMessageBox::Yes;
}

bool QtPrompter::showRepeatedMessage(const QString &text)
{
    QMessageBox box(QMessageBox::Information, AppInfo::titleText(), text, QMessageBox::Ok, owner());
    auto *quiet =
        new QCheckBox(translated(QStringLiteral("Show no more such messages during this export")));
    box.setCheckBox(quiet);
    run(box);
    return quiet->isChecked();
}

QStringList QtPrompter::chooseOpenFiles(const OpenFilesRequest &request)
{
    return QFileDialog::getOpenFileNames(owner(), request.title, request.folder,
                                         request.filters.join(QStringLiteral(";;")));
}

std::optional<QString> QtPrompter::chooseFolder(const QString &title, const QString &start)
{
    const QString folder = QFileDialog::getExistingDirectory(owner(), title, start);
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
        dialog = std::make_unique<FolderTreeDialog>(owner());
    else
        dialog = std::make_unique<FolderPathDialog>(*this, owner());
    if (m_dialogs)
        m_dialogs->translateDialog(*dialog);
    dialog->preset(preset);
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog->pick();
}

std::optional<QString> QtPrompter::chooseSaveFile(const SaveFileRequest &request)
{
    const QString path = QFileDialog::getSaveFileName(owner(), request.title, request.path,
                                                      request.filters.join(QStringLiteral(";;")));
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

Prompter::UnsavedChanges QtPrompter::askUnsavedChanges(const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, title, text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, owner());
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (run(box)) {
    case QMessageBox::Save:
        return UnsavedChanges::Save;
    case QMessageBox::Discard:
        return UnsavedChanges::Discard;
    default:
        return UnsavedChanges::Cancel;
    }
}
