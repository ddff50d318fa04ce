/*
 * Fills, sorts and empties the list of e-mail inputs. Each source (file dialog, folder pickers,
 * mailbox dialog, start-up arguments, and drops from FileDropTarget) gathers its entries in a
 * PendingFiles, which appendFiles() then brings into the model. m_adding marks an add in progress
 * and m_locked a run that reads the list; commands that change the list ask acceptsAdds() or
 * beginAdd() first. The folder buttons set a flag that tells runAdd() which picker to open.
 */
#include "FilesPage.h"

#include "BusyHooks.h"
#include "BusyIndicators.h"
#include "ImapAccounts.h"
#include "input/FileFilterList.h"
#include "input/FileListModel.h"
#include "input/FolderScan.h"
#include "input/PathText.h"
#include "input/PendingFiles.h"
#include "input/StartupArguments.h"
#include "lang/LanguageChanger.h"
#include "MailboxDialog.h"
#include "ModalDialog.h"
#include "ReadFailureText.h"
#include "ReportView.h"
#include "settings/AppSettings.h"
#include "WidgetFactory.h"

#include <QDir>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QVBoxLayout>

using WidgetFactory::button;
using WidgetFactory::roomyButton;

FilesPage::FilesPage(const WindowContext &context, QWidget *parent)
    : QWidget(parent), m_context(context),
      m_labelFiles(new QLabel(QStringLiteral("Files: 0"), this)), m_listView(new QTableView(this)),
      m_model(new FileListModel(this))
{
    setObjectName(QStringLiteral("TabList"));

    auto *labelList =
        WidgetFactory::label("LabelListFiles", QStringLiteral("List of e-mails"), this);
    m_labelFiles->setObjectName(QStringLiteral("LabelFiles"));

    m_listView->setObjectName(QStringLiteral("ListView1"));
    m_listView->setModel(m_model);
    ReportView::configure(m_listView, ReportView::Selection::Multiple);
    m_listView->horizontalHeader()->resizeSection(0, 400);
    // The Delete key takes the same way as the Remove button, so the check in RemoveBtnClick()
    // holds for it too.
    ReportView::removeOnDeleteKey(m_listView, [this] { RemoveBtnClick(); });

    // The column is as wide as its longest caption needs, in every language.
    auto *addBtn = roomyButton("AddBtn", QStringLiteral("Add Files ..."), this);
    auto *addFolderBtn = roomyButton("AddFolderBtn", QStringLiteral("Add Folder"), this);
    auto *addFolderBtnOld = button("AddFolderBtnOld", QStringLiteral("<<"), this);
    addFolderBtnOld->setFixedWidth(36);
    auto *addMailboxBtn = roomyButton("AddMailboxBtn", QStringLiteral("Add Mailbox ..."), this);
    auto *removeBtn = roomyButton("RemoveBtn", QStringLiteral("Remove"), this);
    auto *clearBtn = roomyButton("ClearBtn", QStringLiteral("Clear All"), this);
    // These are the buttons that setRunActive() disables; a new button that changes the list
    // belongs in here as well.
    m_listCommands = {addBtn, addFolderBtn, addFolderBtnOld, addMailboxBtn, removeBtn, clearBtn};

    auto *folderRow = new QHBoxLayout;
    folderRow->setSpacing(4);
    folderRow->addWidget(addFolderBtn, 1);
    folderRow->addWidget(addFolderBtnOld);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(addBtn);
    buttons->addLayout(folderRow);
    buttons->addWidget(addMailboxBtn);
    buttons->addWidget(removeBtn);
    buttons->addWidget(clearBtn);
    buttons->addStretch(1);

    auto *labelPath = WidgetFactory::label("LabelPath", QString(), this);
    labelPath->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *titles = new QHBoxLayout;
    titles->addWidget(labelList, 1);
    titles->addWidget(m_labelFiles, 1);

    auto *layout = new QGridLayout(this);
    layout->addLayout(titles, 0, 0);
    layout->addWidget(m_listView, 1, 0);
    layout->addLayout(buttons, 1, 1);
    layout->addWidget(labelPath, 2, 0, 1, 2);
    layout->setColumnStretch(0, 1);
    layout->setRowStretch(1, 1);
    layout->setColumnMinimumWidth(1, 170);

    connect(addBtn, &QPushButton::clicked, this, &FilesPage::AddBtnClick);
    connect(addFolderBtn, &QPushButton::clicked, this, &FilesPage::AddFolderBtnClick);
    connect(addFolderBtnOld, &QPushButton::clicked, this, &FilesPage::AddFolderBtnOldClick);
    connect(addMailboxBtn, &QPushButton::clicked, this, &FilesPage::AddMailboxBtnClick);
    connect(removeBtn, &QPushButton::clicked, this, &FilesPage::RemoveBtnClick);
    connect(clearBtn, &QPushButton::clicked, this, &FilesPage::ClearBtnClick);
    // Sorting goes through the page's own slot instead of the view's built-in sorting, so that it
    // can be refused while the list is in use.
    connect(m_listView->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &FilesPage::ListView1ColumnClick);
}

// The label does not follow the model by itself: whatever adds or removes entries has to call this
// afterwards. It also words the label in the current language.
void FilesPage::updateCountLabel()
{
    m_labelFiles->setText(m_context.translator.translate(QStringLiteral("Files")) +
                          QStringLiteral(": ") + QString::number(m_model->count()));
}

// Checks and claims the list in one step. A caller that gets true owes an endAdd() on every way
// out, which is why the callers put it in a scope guard; one that gets false must not call it, or
// it would end somebody else's add.
bool FilesPage::beginAdd()
{
    if (!acceptsAdds())
        return false;
    m_adding = true;
    return true;
}

void FilesPage::setRunActive(bool active)
{
    // Needed besides disabling the buttons, since drops and the Delete key do not pass through
    // them.
    m_locked = active;
    for (QPushButton *command : std::as_const(m_listCommands))
        command->setEnabled(!active);
    // Sorting reorders the entries that the run reads by position.
    m_listView->horizontalHeader()->setSectionsClickable(!active);
}

void FilesPage::AddBtnClick()
{
    if (acceptsAdds())
        runAdd();
}

void FilesPage::AddFolderBtnClick()
{
    if (m_addFolderFlag || !acceptsAdds())
        return;
    // Makes runAdd() open the tree picker. runAdd() clears the flag on every way out, a cancelled
    // pick included; if it stayed set, the next click on "Add Files ..." would open the folder
    // picker and this button would do nothing.
    m_addFolderFlag = true;
    runAdd();
}

void FilesPage::AddMailboxBtnClick()
{
    if (!beginAdd())
        return;
    // The list is claimed before the dialog opens, because a modal dialog runs its own event loop,
    // in which a queued drop could otherwise start a second add. The guard frees the list on a
    // cancelled dialog and on a missing URL too.
    const auto done = qScopeGuard([this] { endAdd(); });
    MailboxDialog dialog(m_context.imap, m_context.prompter, window());
    if (ModalDialog::exec(dialog, m_context) != QDialog::Accepted)
        return;
    const std::optional<ImapUrl> url = dialog.url();
    if (!url)
        return;
    // The account is registered before its entry is listed. The password travels as an argument of
    // its own, while the list gets just the text of the URL.
    m_context.imap.addFolder(*url, dialog.password(), dialog.options());
    PendingFiles pending;
    pending.append(url->toString());
    appendFiles(pending);
}

void FilesPage::AddFolderBtnOldClick()
{
    if (m_addFolderOldFlag || !acceptsAdds())
        return;
    m_addFolderOldFlag = true;
    runAdd();
}

// Runs one add from start to end for the three buttons that pick files or folders. It sets
// m_adding without a check, so callers must have asked acceptsAdds() first; the guard resets
// m_adding and both folder flags together.
void FilesPage::runAdd()
{
    m_adding = true;
    const auto done = qScopeGuard([this] {
        m_addFolderFlag = false;
        m_addFolderOldFlag = false;
        m_adding = false;
    });
    PendingFiles pending;
    if (m_addFolderFlag)
        gatherFromFolderPicker(Prompter::FolderPicker::Tree, pending);
    else if (m_addFolderOldFlag)
        gatherFromFolderPicker(Prompter::FolderPicker::Field, pending);
    else
        gatherFromFileDialog(pending);
    // Reached after a cancelled pick too: nothing is added then, but the selection is cleared and
    // the count refreshed.
    appendFiles(pending);
}

void FilesPage::gatherFromFileDialog(PendingFiles &pending)
{
    AppSettings &settings = m_context.settings;
    const Prompter::OpenFilesRequest request{
        m_context.translator.translate(QStringLiteral("Load e-mail files")) +
            QStringLiteral(" ..."),
        settings.AddFilePath, FileFilterList(FileFilterList::emailFiles()).dialogFilters()};
    const QStringList chosen = m_context.prompter.chooseOpenFiles(request);
    // A cancelled dialog leaves the remembered folder as it was, and first() below is not asked of
    // an empty list.
    if (chosen.isEmpty())
        return;
    for (const QString &path : chosen)
        pending.append(QDir::toNativeSeparators(path));
    pending.sortNatural();
    // Read after the sort, so the folder remembered is that of the first path in sorted order, not
    // of the first one the dialog returned.
    settings.AddFilePath = PathText::folderWithoutSeparator(pending.paths().first());
}

// The tree picker is preset with the remembered folder and filter and stores them back; the
// old-style picker starts from its own texts and remembers only "Include sub-folders".
void FilesPage::gatherFromFolderPicker(Prompter::FolderPicker picker, PendingFiles &pending)
{
    AppSettings &settings = m_context.settings;
    BusyIndicators &busy = m_context.busy;
    const bool tree = picker == Prompter::FolderPicker::Tree;
    busy.showProgress();
    // Hides the progress on each way out, the cancelled picker included.
    const auto hide = qScopeGuard([&busy] { busy.hideProgress(); });
    Prompter::FolderPick preset{tree ? settings.AddFolderPath : QString(),
                                tree ? settings.AddFolderIndex : 0, settings.SubFolder};
    const std::optional<Prompter::FolderPick> pick = m_context.prompter.pickFolder(picker, preset);
    // Nothing has been stored yet, so a cancelled pick changes neither the settings nor the
    // pending files.
    if (!pick)
        return;
    if (tree) {
        settings.AddFolderPath = pick->folder;
        settings.AddFolderIndex = pick->filterIndex;
    }
    settings.SubFolder = pick->includeSubFolders;
    // The index counts within FileFilterList::folderPicker(), so the picker must offer its filters
    // in that same order, or another mask would be scanned.
    const QString maskList =
        FileFilterList(FileFilterList::folderPicker()).maskList(pick->filterIndex);
    // The wait display starts only now, so it covers the scan and not the time the user spends in
    // the picker.
    busy.showWait();
    BusyHooks hooks(busy);
    FolderScan(pending, hooks.hooks(true))
        .scanFolder(pick->folder, maskList, settings.SubFolder, true);
    busy.hideWait();
}

// The last step of every add, drops included. It does not claim the list itself: callers hold it
// through beginAdd() or runAdd().
void FilesPage::appendFiles(PendingFiles &pending)
{
    // Comes before anything reaches the model, so that no entry is listed with its password. The
    // returned texts are kept for the message at the end.
    const QStringList withoutPasswords = pending.leaveOutPasswords();
    if (!pending.isEmpty()) {
        BusyIndicators &busy = m_context.busy;
        busy.showProgress();
        BusyHooks hooks(busy);
        appendPendingFiles(pending, *m_model, hooks.hooks(false));
        busy.hideProgress();
    }
    m_listView->clearSelection();
    updateCountLabel();
    // Told last, when the progress is hidden and the count is right, so the message stands before
    // a finished list.
    if (!withoutPasswords.isEmpty()) {
        m_context.prompter.showMessage(
            m_context.translator.translate(QStringLiteral(
                "A password does not belong in a mailbox's address: it was left out of these "
                "entries and is neither shown nor kept. Give it through \"Add Mailbox ...\", "
                "which keeps it in the desktop keyring:")) +
            QStringLiteral("\r\n") + withoutPasswords.join(QStringLiteral("\r\n")));
    }
}

void FilesPage::addStartupArguments(const QStringList &arguments)
{
    if (arguments.isEmpty() || !beginAdd())
        return;
    const auto done = qScopeGuard([this] { endAdd(); });
    BusyIndicators &busy = m_context.busy;
    busy.showProgress();
    BusyHooks hooks(busy);
    // Gathers everything first and reports afterwards, so the progress is already hidden when the
    // error messages appear; appendFiles() shows it again for its own work.
    StartupArguments::Result result = StartupArguments::collect(arguments, hooks.hooks(false));
    busy.hideProgress();
    // A list that could not be read does not stop the others: each failure is reported and the
    // files that were found are still added. A drop differs, as its failure ends the add.
    for (const BatchLists::ReadFailure &failure : result.failures)
        m_context.prompter.showError(describeReadFailure(m_context.translator, failure));
    if (result.files.isEmpty())
        return;
    PendingFiles pending;
    pending.append(result.files);
    appendFiles(pending);
}

void FilesPage::RemoveBtnClick()
{
    if (!acceptsAdds())
        return;
    // Row numbers are collected first and removed in one call, because each removal would shift
    // the rows below it and outdate the remaining indexes. Without a selection the list is empty.
    QList<int> rows;
    for (const QModelIndex &index : m_listView->selectionModel()->selectedRows())
        rows.append(index.row());
    m_model->removeEntries(rows);
    updateCountLabel();
}

void FilesPage::ClearBtnClick()
{
    if (!acceptsAdds())
        return;
    m_model->clear();
    updateCountLabel();
}

void FilesPage::ListView1ColumnClick(int column)
{
    // The header is made unclickable only during a run, so this check is what keeps the entries
    // from being reordered in the middle of an add.
    if (acceptsAdds())
        m_model->sort(column);
}
