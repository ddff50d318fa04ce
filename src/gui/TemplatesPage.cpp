#include "TemplatesPage.h"

#include "BusyHooks.h"
#include "BusyIndicators.h"
#include "common/AppInfo.h"
#include "common/AtomicFile.h"
#include "common/Prompter.h"
#include "input/FileFilterList.h"
#include "input/PathText.h"
#include "lang/LanguageChanger.h"
#include "ModalDialog.h"
#include "NewTemplateDialog.h"
#include "ReportView.h"
#include "settings/AppSettings.h"
#include "templates/DefaultTemplateList.h"
#include "templates/ShippedTemplates.h"
#include "templates/TemplateListModel.h"
#include "WidgetFactory.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QVBoxLayout>

using WidgetFactory::button;

TemplatesPage::TemplatesPage(const WindowContext &context, QWidget *parent)
    : QWidget(parent), m_context(context),
      m_checkBoxDefault(new QCheckBox(QStringLiteral("Use this list by default"), this)),
      m_listView(new QTableView(this)), m_model(new TemplateListModel(this))
{
    setObjectName(QStringLiteral("TabTemplates"));

    auto *labelList =
        WidgetFactory::label("LabelListTemplates", QStringLiteral("List of templates"), this);
    m_checkBoxDefault->setObjectName(QStringLiteral("JvCheckBoxDefault"));

    m_listView->setObjectName(QStringLiteral("ListViewTemplates"));
    m_listView->setModel(m_model);
    ReportView::configure(m_listView, ReportView::Selection::Single);
    m_listView->setEditTriggers(QAbstractItemView::SelectedClicked |
                                QAbstractItemView::EditKeyPressed);
    m_listView->horizontalHeader()->resizeSection(0, 200);
    ReportView::removeOnDeleteKey(m_listView, [this] { RemoveTemplatesClick(); });

    auto *buttons = new QVBoxLayout;
    const struct {
        const char *name;
        const char *text;
        void (TemplatesPage::*slot)();
    } commands[] = {
        {"AddTemplates", "Add Templates ...", &TemplatesPage::AddTemplatesClick},
        {"NewTemplate", "New ...", &TemplatesPage::NewTemplateClick},
        {"EditTemplate", "Edit ...", &TemplatesPage::EditTemplateClick},
        {"RenameTemplate", "Rename ...", &TemplatesPage::RenameTemplateClick},
        {"RemoveTemplates", "Remove", &TemplatesPage::RemoveTemplatesClick},
        {"ClearTemplates", "Clear All", &TemplatesPage::ClearTemplatesClick},
        {"ButtonUp", "Up", &TemplatesPage::ButtonUpClick},
        {"ButtonDown", "Down", &TemplatesPage::ButtonDownClick},
    };
    for (const auto &command : commands) {
        QPushButton *b = button(command.name, QString::fromLatin1(command.text), this);
        buttons->addWidget(b);
        // Editing a template changes no entry and a run has read its templates when it starts.
        if (b->objectName() != QLatin1String("EditTemplate"))
            m_listCommands.append(b);
        connect(b, &QPushButton::clicked, this, command.slot);
    }
    buttons->addStretch(1);
    findChild<QPushButton *>(QStringLiteral("EditTemplate"))
        ->setToolTip(
            QStringLiteral("Edit the selected template beside a message (or double-click it)"));
    findChild<QPushButton *>(QStringLiteral("NewTemplate"))
        ->setToolTip(QStringLiteral("Make a new template file and edit it"));

    auto *titles = new QHBoxLayout;
    titles->addWidget(labelList);
    titles->addStretch(1);
    titles->addWidget(m_checkBoxDefault);

    auto *layout = new QGridLayout(this);
    layout->addLayout(titles, 0, 0);
    layout->addWidget(m_listView, 1, 0);
    layout->addLayout(buttons, 1, 1);
    layout->setColumnStretch(0, 1);
    layout->setRowStretch(1, 1);
    layout->setColumnMinimumWidth(1, 170);

    connect(m_checkBoxDefault, &QCheckBox::clicked, this, &TemplatesPage::JvCheckBoxDefaultClick);
    connect(m_listView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TemplatesPage::ListViewTemplatesSelectItem);
    connect(m_listView, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        Q_EMIT templateEditRequested(m_model->entry(index.row()).path);
    });
}

void TemplatesPage::showDefaultListSetting()
{
    m_checkBoxDefault->setChecked(m_context.settings.TemplateListDefault);
}

void TemplatesPage::JvCheckBoxDefaultClick()
{
    m_context.settings.TemplateListDefault = m_checkBoxDefault->isChecked();
}

void TemplatesPage::setFolderAddQuery(std::function<bool()> folderAddRunning)
{
    m_folderAddRunning = std::move(folderAddRunning);
}

void TemplatesPage::setRunActive(bool active)
{
    for (QPushButton *command : std::as_const(m_listCommands))
        command->setEnabled(!active);
    // Selecting a row checks it, so the list itself takes no input either.
    m_listView->setEnabled(!active);
}

void TemplatesPage::loadDefaultTemplateList()
{
    if (!m_context.settings.TemplateListDefault)
        return;
    DefaultTemplateList::ReadResult read =
        DefaultTemplateList::read(AppInfo::defaultTemplateListFile());
    if (read.error) {
        // Stays set for the life of the page. Without it, saveDefaultTemplateList() would replace
        // the unread file with a list that lacks its entries.
        m_defaultListUnreadable = true;
        m_context.prompter.showError(*read.error);
        return;
    }
    m_model->appendEntries(read.entries);
}

void TemplatesPage::saveDefaultTemplateList()
{
    // The setting is read at this moment, not remembered from the start, so ticking the box during
    // the session is enough to have the list written.
    if (!m_context.settings.TemplateListDefault || m_defaultListUnreadable)
        return;
    const QString error =
        DefaultTemplateList::write(AppInfo::defaultTemplateListFile(), m_model->entries());
    if (!error.isEmpty())
        m_context.prompter.showError(error);
}

void TemplatesPage::AddTemplatesClick()
{
    // An unset query counts as no folder add running; the first test is needed because calling an
    // empty std::function throws.
    if (m_folderAddRunning && m_folderAddRunning())
        return;
    AppSettings &settings = m_context.settings;
    // This title is shown untranslated.
    const Prompter::OpenFilesRequest request{
        QStringLiteral("Load Template files ..."), settings.AddTemplatePath,
        FileFilterList(FileFilterList::templateFiles()).dialogFilters()};
    QStringList chosen = m_context.prompter.chooseOpenFiles(request);
    // A cancelled choice leaves the list and the remembered folder alone, and chosen.first() below
    // needs at least one path.
    if (chosen.isEmpty())
        return;
    // Done before sorting and before the folder is taken, so that both work on paths with the
    // platform's own separators.
    for (QString &path : chosen)
        path = QDir::toNativeSeparators(path);
    TemplateListModel::sortForAdding(chosen);
    settings.AddTemplatePath = PathText::folderWithoutSeparator(chosen.first());
    BusyIndicators &busy = m_context.busy;
    busy.showProgress();
    BusyHooks hooks(busy);
    appendTemplateFiles(chosen, *m_model, hooks.hooks(false));
    busy.hideProgress();
}

void TemplatesPage::EditTemplateClick()
{
    const int row = selectedRow();
    if (row >= 0)
        Q_EMIT templateEditRequested(m_model->entry(row).path);
}

void TemplatesPage::NewTemplateClick()
{
    if (m_folderAddRunning && m_folderAddRunning())
        return;
    NewTemplateDialog dialog(ShippedTemplates::list(), m_context.translator, window());
    if (ModalDialog::exec(dialog, m_context) != QDialog::Accepted)
        return;
    const std::optional<ShippedTemplates::Template> start = dialog.chosen();
    QByteArray content;
    if (start) {
        QFile sample(start->path);
        if (!sample.open(QIODevice::ReadOnly)) {
            m_context.prompter.showError(QStringLiteral("Cannot open file \"%1\". %2")
                                             .arg(start->path, sample.errorString()));
            return;
        }
        content = sample.readAll();
    }
    AppSettings &settings = m_context.settings;
    const QString suggested = settings.AddTemplatePath + QDir::separator() +
                              (start ? QFileInfo(start->path).fileName() : QString());
    const Prompter::SaveFileRequest request{
        m_context.translator.translate(QStringLiteral("Save the new template as")), suggested,
        FileFilterList(FileFilterList::templateFiles()).dialogFilters()};
    const std::optional<QString> chosen = m_context.prompter.chooseSaveFile(request);
    if (!chosen)
        return;
    const QString path = QDir::toNativeSeparators(*chosen);
    if (const QString error = AtomicFile::save(path, content); !error.isEmpty()) {
        m_context.prompter.showError(error);
        return;
    }
    settings.AddTemplatePath = PathText::folderWithoutSeparator(path);
    m_model->appendPaths({path});
    selectRow(m_model->count() - 1);
    Q_EMIT templateEditRequested(path);
}

// Asks for the selection and not the current index, which can still point to a row after the
// selection is cleared.
int TemplatesPage::selectedRow() const
{
    const QModelIndexList rows = m_listView->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// Moves the current index and the selection together. If that selects a new row,
// ListViewTemplatesSelectItem() runs and checks it.
void TemplatesPage::selectRow(int row)
{
    m_listView->selectionModel()->setCurrentIndex(
        m_model->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TemplatesPage::RenameTemplateClick()
{
    const int row = selectedRow();
    if (row >= 0)
        m_listView->edit(m_model->index(row, TemplateListModel::NameColumn));
}

void TemplatesPage::RemoveTemplatesClick()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    const QScopedValueRollback<bool> removing(m_removing, true);
    m_model->removeEntry(row);
    // The list selects the entry that took the removed one's place; left selected but unchecked,
    // a click on it would change no selection and so check nothing. The current row stays for
    // the keyboard.
    m_listView->selectionModel()->clearSelection();
}

void TemplatesPage::ClearTemplatesClick()
{
    const QScopedValueRollback<bool> removing(m_removing, true);
    m_model->clear();
}

void TemplatesPage::moveSelected(int step)
{
    const int row = selectedRow();
    const int target = row + step;
    // With three entries, row 2 moved down gives target 3 and row 0 moved up gives -1, so both
    // stay put. The test of row itself is needed too: with nothing selected, row is -1 and a step
    // of 1 gives target 0, which is within range.
    if (row >= 0 && target >= 0 && target < m_model->count()) {
        m_model->exchange(row, target);
        // Lets the selection follow the entry, so that repeated clicks on Up or Down carry the
        // same entry further.
        selectRow(target);
    }
    m_listView->setFocus();
}

void TemplatesPage::ButtonUpClick()
{
    moveSelected(-1);
}

void TemplatesPage::ButtonDownClick()
{
    moveSelected(1);
}

// An entry that becomes selected is checked, and so becomes the only checked entry. The rule
// that keeps at most one entry checked (the item-checked handler) lives in the model. A
// selection that the list moves on by itself, because the selected entry was removed, checks
// nothing.
void TemplatesPage::ListViewTemplatesSelectItem(const QItemSelection &selected)
{
    const QModelIndexList indexes = selected.indexes();
    if (!indexes.isEmpty() && !m_removing)
        m_model->setChecked(indexes.first().row(), true);
}
