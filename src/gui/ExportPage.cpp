/*
 * Builds the page on which the user chooses where and in which format the result grid is exported,
 * and runs that export. The shared settings link its parts: the handlers for folder, format, file
 * name and check boxes write there at once, and an export takes its request from there, with only
 * the database password read from its box. The chosen format steers the page, since the extension
 * cut from its list text decides which target controls show and which check boxes can be used.
 * restoreFromSettings() has to run before the controls reflect the stored values. While an
 * operation runs, the busy indicators' signal keeps the commands disabled.
 */
#include "ExportPage.h"

#include "BusyIndicators.h"
#include "common/Prompter.h"
#include "DirectoryEdit.h"
#include "export/ExportRequest.h"
#include "export/ExportRun.h"
#include "export/orders/PostgresOrdersWriter.h"
#include "export/orders/ProductCodeTable.h"
#include "export/PostgresExportWriter.h"
#include "ImapAccounts.h"
#include "lang/LanguageChanger.h"
#include "PostgresConnectionBox.h"
#include "settings/AppSettings.h"
#include "settings/FileNameListFormat.h"
#include "WidgetFactory.h"
#include "WindowExportHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Shared by the format group, the file name box and the connection box, so that they line up under
// each other.
constexpr int kControlWidth = 440;
// The output formats in list order, by their English texts, which the language file translates;
// the extension of each is the text between "(" and the first ")" (extensionOfItem), in every
// language.
const char *const kFormats[] = {
    "(TXT) TEXT file",
    "(CSV) CSV file",
    "(MDB) Orders database (SQLite)",
    "(XLSX) Microsoft Excel",
    "(PGSQL) PostgreSQL orders database",
};
} // namespace

ExportPage::ExportPage(const WindowContext &context, const ResultGrid &grid,
                       const ResellerData &resellers, QWidget *parent)
    : QWidget(parent), m_context(context), m_grid(grid), m_resellers(resellers),
      m_fileTarget(new QWidget(this)),
      m_postgres(new PostgresConnectionBox(context.settings, this)),
      m_directoryEdit(new DirectoryEdit(this)), m_formatBox(new QComboBox(this)),
      m_excelBox(new QCheckBox(QStringLiteral("for Excel"), this)),
      m_storeMessageOnceBox(new QCheckBox(QStringLiteral("Store each message once"), this)),
      m_fileNameBox(new QComboBox(this)),
      m_exportBtn(WidgetFactory::button("ExportBtn", QStringLiteral("Export"), this)),
      m_labelRecords(WidgetFactory::label("LabelRecords", QString(), this))
{
    setObjectName(QStringLiteral("TabExport"));
    setToolTip(QStringLiteral("Set output parameters"));

    auto *folderGroup = new QGroupBox(QStringLiteral("Output folder"), this);
    folderGroup->setObjectName(QStringLiteral("GroupBox2"));
    m_directoryEdit->setObjectName(QStringLiteral("DirectoryEdit1"));
    m_directoryEdit->setDialogText(QStringLiteral("Choose the folder:"));
    m_directoryEdit->setPrompter(&m_context.prompter);
    (new QVBoxLayout(folderGroup))->addWidget(m_directoryEdit);

    auto *formatGroup = new QGroupBox(QStringLiteral("Output format"), this);
    formatGroup->setObjectName(QStringLiteral("GroupBoxFormat"));
    formatGroup->setFixedWidth(kControlWidth);
    m_formatBox->setObjectName(QStringLiteral("ComboBox1"));
    for (const char *format : kFormats)
        m_formatBox->addItem(QString::fromLatin1(format));
    m_excelBox->setObjectName(QStringLiteral("CheckBoxExcel"));
    m_excelBox->setToolTip(QStringLiteral(
        "The CSV file starts with a UTF-8 byte-order mark, so that Excel shows accented and "
        "Cyrillic letters correctly when the file is opened by a double click"));
    m_storeMessageOnceBox->setObjectName(QStringLiteral("CheckStoreMessageOnce"));
    m_storeMessageOnceBox->setToolTip(
        QStringLiteral("Mail exported again is not stored again, with or without an order "
                       "number: each record notes the message it came from"));
    auto *formatLayout = new QVBoxLayout(formatGroup);
    formatLayout->addWidget(m_formatBox);
    formatLayout->addWidget(m_excelBox);
    formatLayout->addWidget(m_storeMessageOnceBox);

    auto *labelFileName = WidgetFactory::label(
        "LabelFileName", QStringLiteral("File Name (without extension)"), this);
    labelFileName->setBuddy(m_fileNameBox);
    m_fileNameBox->setObjectName(QStringLiteral("ComboBoxFileName"));
    m_fileNameBox->setEditable(true);
    // Pressing Enter in the box adds nothing to its list; a new name gets in only through
    // rememberFileName(), when an export to a file starts.
    m_fileNameBox->setInsertPolicy(QComboBox::NoInsert);
    m_fileNameBox->setEditText(QStringLiteral("FileName"));
    m_fileNameBox->setFixedWidth(kControlWidth);

    WidgetFactory::setBold(m_exportBtn);
    m_exportBtn->setMinimumWidth(140);

    m_postgres->setFixedWidth(kControlWidth);
    auto *fileTarget = new QVBoxLayout(m_fileTarget);
    fileTarget->setContentsMargins(0, 0, 0, 0);
    fileTarget->addWidget(labelFileName);
    fileTarget->addWidget(m_fileNameBox);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(folderGroup);
    layout->addSpacing(8);
    layout->addWidget(formatGroup);
    layout->addSpacing(8);
    // Both targets sit in the same column and showTargetOfFormat() shows one of them at a time, so
    // the export button moves up or down with the format.
    layout->addWidget(m_fileTarget);
    layout->addWidget(m_postgres);
    layout->addSpacing(16);
    layout->addWidget(m_exportBtn, 0, Qt::AlignLeft);
    layout->addSpacing(8);
    layout->addWidget(m_labelRecords);
    layout->addStretch(1);

    // The signals are connected only after the controls are filled. Earlier, the first addItem()
    // would select an entry and write its extension to the settings, and the placeholder
    // "FileName" would replace the stored report name.
    connect(m_exportBtn, &QPushButton::clicked, this, &ExportPage::ExportBtnClick);
    connect(m_formatBox, &QComboBox::currentIndexChanged, this, &ExportPage::ComboBox1Change);
    // clicked, unlike toggled, fires only for the user, so the setChecked() calls in
    // restoreFromSettings() do not come back through these handlers.
    connect(m_excelBox, &QCheckBox::clicked, this, &ExportPage::CheckBoxExcelClick);
    connect(m_storeMessageOnceBox, &QCheckBox::clicked, this,
            &ExportPage::CheckStoreMessageOnceClick);
    connect(m_directoryEdit, &DirectoryEdit::textChanged, this, &ExportPage::DirectoryEdit1Change);
    connect(m_fileNameBox, &QComboBox::editTextChanged, this, &ExportPage::ComboBoxFileNameChange);
    connect(&m_context.busy, &BusyIndicators::operationRunningChanged, this,
            [this](bool running) { setCommandsEnabled(!running); });
}

void ExportPage::retranslate()
{
    // Each translation starts from the English text, so the language can change any number of
    // times. Setting an item's text leaves the current index alone, so ComboBox1Change() does not
    // run and the extension in the settings stays as it is.
    for (int i = 0; i < m_formatBox->count(); ++i)
        m_formatBox->setItemText(i,
                                 m_context.translator.translate(QString::fromLatin1(kFormats[i])));
    // The counts of the last export are kept as numbers, not as text, so that the label can be
    // worded again in the new language.
    if (m_recordCounts)
        m_labelRecords->setText(m_recordCounts->text(m_context.translator));
}

QString ExportPage::extensionOfItem(const QString &itemText)
{
    // For "(TXT) TEXT file" the bracket is at 4, and the 3 characters from position 1 give "txt".
    // The first character is skipped without a check, so a translation has to keep the bracketed
    // extension at the very start. A text without ")" or starting with it gives an empty
    // extension.
    const qsizetype close = itemText.indexOf(QLatin1Char(')'));
    if (close < 1)
        return {};
    return itemText.mid(1, close - 1).toLower();
}

void ExportPage::restoreFromSettings()
{
    AppSettings &settings = m_context.settings;
    m_directoryEdit->setText(settings.Path);

    // extensionOfItem() gives lower case, so a stored "CSV" would match no entry without this.
    settings.Extension = settings.Extension.toLower();
    // An extension that no entry has falls back to the first format, and ComboBox1Change() below
    // then writes that format's extension to the settings.
    int selected = 0;
    for (int i = 0; i < m_formatBox->count(); ++i) {
        if (extensionOfItem(m_formatBox->itemText(i)) == settings.Extension)
            selected = i;
    }
    // With the signal blocked, the handler runs exactly once, by the direct call. Relying on the
    // signal would skip it when the index is already the selected one.
    const QSignalBlocker blocker(m_formatBox);
    m_formatBox->setCurrentIndex(selected);
    ComboBox1Change();
    m_excelBox->setChecked(settings.CsvForExcel);
    m_storeMessageOnceBox->setChecked(settings.StoreMessageOnce);

    m_postgres->restoreFromSettings();
    showTargetOfFormat();

    // Copied first, because clearing and filling the box changes its edit text, and
    // ComboBoxFileNameChange() then overwrites the setting with an empty text or the first list
    // entry.
    const QString reportFileName = settings.ReportFileName;
    m_fileNameBox->clear();
    m_fileNameBox->addItems(FileNameListFormat::split(settings.FileNameList));
    m_fileNameBox->setEditText(reportFileName);
    settings.ReportFileName = reportFileName;
}

QString ExportPage::fileNameHistory() const
{
    // Holds the list entries only; a name that was typed but not yet exported is not among them.
    QStringList items;
    for (int i = 0; i < m_fileNameBox->count(); ++i)
        items << m_fileNameBox->itemText(i);
    return FileNameListFormat::join(items);
}

void ExportPage::ComboBox1Change()
{
    // The extension is set first, as both calls below read it from the settings.
    m_context.settings.Extension = extensionOfItem(m_formatBox->currentText());
    showTargetOfFormat();
    updateFormatBoxes();
}

void ExportPage::CheckBoxExcelClick()
{
    m_context.settings.CsvForExcel = m_excelBox->isChecked();
}

void ExportPage::CheckStoreMessageOnceClick()
{
    m_context.settings.StoreMessageOnce = m_storeMessageOnceBox->isChecked();
}

void ExportPage::showTargetOfFormat()
{
    // The bracketed text of the PostgreSQL entry in kFormats must, in lower case, equal the
    // writer's format(), or the connection box would not appear.
    const bool postgres = m_context.settings.Extension == PostgresExportWriter::format();
    m_postgres->setVisible(postgres);
    m_fileTarget->setVisible(!postgres);
    // The field's parent is the "Output folder" group, whose layout took it over, so the frame and
    // its title are hidden along with the field.
    m_directoryEdit->parentWidget()->setVisible(!postgres);
}

void ExportPage::DirectoryEdit1Change()
{
    m_context.settings.Path = m_directoryEdit->text();
}

void ExportPage::ComboBoxFileNameChange()
{
    m_context.settings.ReportFileName = m_fileNameBox->currentText();
}

void ExportPage::rememberFileName()
{
    const QString name = m_context.settings.ReportFileName;
    for (int i = 0; i < m_fileNameBox->count(); ++i) {
        // Letter case is ignored: with "Report" in the list, "report" adds no second entry.
        if (m_fileNameBox->itemText(i).compare(name, Qt::CaseInsensitive) == 0)
            return;
    }
    // Adding to an empty list also selects the entry; the blocker keeps such changes from reaching
    // ComboBoxFileNameChange().
    const QSignalBlocker blocker(m_fileNameBox);
    m_fileNameBox->addItem(name);
    m_fileNameBox->setEditText(name);
}

void ExportPage::setCommandsEnabled(bool enabled)
{
    for (QWidget *command :
         {static_cast<QWidget *>(m_directoryEdit), static_cast<QWidget *>(m_formatBox),
          static_cast<QWidget *>(m_fileNameBox), static_cast<QWidget *>(m_postgres),
          static_cast<QWidget *>(m_exportBtn)})
        command->setEnabled(enabled);
    // Comes last, because it reads from the export button whether commands are enabled.
    updateFormatBoxes();
}

void ExportPage::updateFormatBoxes()
{
    const QString &format = m_context.settings.Extension;
    const bool commands = m_exportBtn->isEnabled();
    // A box that is disabled keeps its check mark and its setting, so the choice is there again
    // when the user returns to the format.
    m_excelBox->setEnabled(commands && format == QLatin1String("csv"));
    m_storeMessageOnceBox->setEnabled(
        commands && (format == QLatin1String("mdb") || format == PostgresExportWriter::format()));
}

OrdersExportOptions ExportPage::ordersOptions() const
{
    OrdersExportOptions options;
    options.storeMessageOnce = m_context.settings.StoreMessageOnce;
    options.upgrade = OrdersExportOptions::Upgrade::Ask;
    return options;
}

void ExportPage::ExportBtnClick()
{
    // Input handled during a long operation may click here again: one operation at a time.
    if (m_context.busy.operationRunning())
        return;
    const bool postgres = m_context.settings.Extension == PostgresExportWriter::format();
    // The name history holds file names only, never a database connection.
    if (!postgres)
        rememberFileName();
    m_context.busy.beginOperation();
    m_labelRecords->clear();
    // Cleared together with the label; otherwise a language change would bring the previous
    // export's counts back.
    m_recordCounts.reset();
    WindowExportHost host(m_context.busy, [this](const RecordCounts &counts) {
        m_recordCounts = counts;
        m_labelRecords->setText(counts.text(m_context.translator));
    });
    const ProductCodeTable codes = ProductCodeTable::of(m_resellers);
    const OrdersExportOptions orders = ordersOptions();
    ExportWriterRegistry writers = ExportWriterRegistry::standard(
        codes,
        m_context.settings.CsvForExcel ? TextEncoding::Utf8WithByteOrderMark
                                       : TextEncoding::TextFile,
        orders);
    // Added separately because this writer needs the password, which is taken from the connection
    // box at the moment of the click.
    writers.add(PostgresExportWriter::format(),
                std::make_unique<PostgresExportWriter>(
                    codes, PostgresOrdersWriter::Options{m_postgres->password(), false, orders}));
    ExportRun run({m_context.prompter, m_context.translator, host, writers, {}});
    const ExportRun::Outcome outcome =
        run.run(m_grid, ExportRequest::fromSettings(m_context.settings));
    // Reached for every outcome that run() returns, and before an error is shown or the page is
    // left, so the commands are usable again by then.
    m_context.busy.endOperation();
    // A password is remembered only after a completed export, not after one that ended in another
    // way.
    if (postgres && outcome == ExportRun::Outcome::Completed)
        m_postgres->rememberPassword();
    if (outcome == ExportRun::Outcome::Completed) {
        // The grid's rows reached their output: its IMAP folders' next runs start after them.
        if (const QString error = m_context.imap.exportSucceeded(); !error.isEmpty())
            m_context.prompter.showError(error);
    }
    // With no rows to export, the page asks to be left for the parsing page, where rows come from.
    if (outcome == ExportRun::Outcome::EmptyGrid)
        Q_EMIT parsingPageRequested();
}
