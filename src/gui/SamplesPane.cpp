/*
 * Shows the samples of one template and checks them against its lines as they are being edited.
 * reload() fills the model and asks for a check at once, while templateChanged() asks for one
 * after an edit. checkJob() packs what the check needs into a job, and showChecks() takes its
 * result into the model, whose dataChanged signal then refreshes the details. Message copies
 * already read are kept in m_copies, so later checks need not load them again.
 */
#include "SamplesPane.h"

#include "common/Prompter.h"
#include "lang/LanguageChanger.h"
#include "ReportView.h"
#include "SampleListModel.h"
#include "samples/TemplateSamples.h"
#include "settings/AppSettings.h"
#include "TemplateWorkbench.h"
#include "WidgetFactory.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

SamplesPane::SamplesPane(const WindowContext &context, const ResellerData &resellers, Lines lines,
                         QWidget *parent)
    : QWidget(parent), m_context(context), m_resellers(resellers), m_lines(std::move(lines)),
      m_model(new SampleListModel(context.translator, this)), m_view(new QTableView(this)),
      m_details(WidgetFactory::label("LabelSampleDetails", QString(), this)),
      m_keep(WidgetFactory::button("KeepSampleBtn", QStringLiteral("Keep as sample"), this)),
      m_remove(WidgetFactory::button("RemoveSampleBtn", QStringLiteral("Remove sample"), this)),
      m_checks(
          TemplateWorkbench::kRunDelay, [this] { return checkJob(); },
          [this](Checked checked) { showChecks(std::move(checked)); }, this)
{
    setObjectName(QStringLiteral("SamplesPane"));
    auto *label = WidgetFactory::label("LabelSamples", QStringLiteral("Samples"), this);
    label->setBuddy(m_view);
    m_keep->setToolTip(QStringLiteral("Keep the chosen message beside the template with the "
                                      "values it gives now, to check it after every change"));
    m_view->setObjectName(QStringLiteral("ListViewSamples"));
    m_view->setModel(m_model);
    ReportView::configure(m_view, ReportView::Selection::Single);
    m_view->horizontalHeader()->resizeSection(0, 140);
    m_details->setWordWrap(true);
    m_details->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_details->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_details->setMinimumHeight(3 * m_details->fontMetrics().lineSpacing());

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label, 0, 0);
    layout->addWidget(m_keep, 0, 1);
    layout->addWidget(m_remove, 0, 2);
    layout->addWidget(m_view, 1, 0, 1, 3);
    layout->addWidget(m_details, 2, 0, 1, 3);
    layout->setColumnStretch(0, 1);
    layout->setRowStretch(1, 1);

    connect(m_keep, &QPushButton::clicked, this, &SamplesPane::KeepSampleBtnClick);
    connect(m_remove, &QPushButton::clicked, this, &SamplesPane::RemoveSampleBtnClick);
    // Must come after setModel(), which gives the view a new selection model; a connection to the
    // former one would report nothing.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { showDetails(); });
    // Fires for new checks and for a language change alike, so the details follow both without a
    // call of their own.
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this] { showDetails(); });
    // Both commands start disabled, as there is no template, message or current row yet.
    updateCommands();
}

SamplesPane::~SamplesPane() = default;

void SamplesPane::setTemplate(const QString &path)
{
    m_path = path;
    // The copies are keyed by the sample's message name alone, and another template may use the
    // same name for a different message.
    m_copies.clear();
    reload();
}

// A null message is allowed and disables the keep button.
void SamplesPane::setMessage(std::shared_ptr<const LoadedMessage> message, const QString &name)
{
    m_message = std::move(message);
    m_messageName = name;
    updateCommands();
}

void SamplesPane::updateCommands()
{
    m_keep->setEnabled(m_message && !m_path.isEmpty());
    m_remove->setEnabled(m_view->currentIndex().isValid());
}

void SamplesPane::templateChanged()
{
    // Without samples there is nothing to check, so no request is made.
    if (m_model->rowCount() > 0)
        m_checks.request();
}

// Reads the samples anew and selects the one called `select`, if it is listed. The model reset
// drops the current row, so otherwise no sample stays current and the remove button is disabled.
void SamplesPane::reload(const QString &select)
{
    const TemplateSamples::Loaded loaded = TemplateSamples::load(m_path, m_context.translator);
    m_model->setSamples(loaded.samples);
    const int row = m_model->rowOf(select);
    if (row >= 0)
        m_view->selectRow(row);
    // Set after selectRow(), whose signal makes showDetails() rewrite this label; in the other
    // order a load error would be wiped out.
    m_details->setText(loaded.error);
    updateCommands();
    if (!loaded.samples.isEmpty())
        m_checks.requestNow();
}

// Returns no job for an empty list. The job captures its own samples, lines, reseller data and
// table of copies, and never touches the pane, so edits made meanwhile do not alter it. Only the
// translator is held by reference and must outlive the job.
std::optional<LatestTask<SamplesPane::Checked>::Job> SamplesPane::checkJob() const
{
    if (m_model->rowCount() == 0)
        return std::nullopt;
    QHash<QString, std::shared_ptr<const LoadedMessage>> copies = m_copies;
    return [path = m_path, samples = m_model->samples(), lines = m_lines(), resellers = m_resellers,
            copies, &translator = m_context.translator] {
        Checked checked;
        for (const Sample &sample : samples) {
            // With five samples of which three have their copies in hand, only the other two are
            // loaded.
            if (const auto copy = copies.constFind(sample.message); copy != copies.constEnd()) {
                checked.checks << TemplateSamples::check(sample, lines, **copy, resellers);
                continue;
            }
            // A copy that fails to load is not added to `read`, so the next check tries it again,
            // for example after the file has been restored.
            MessageLoadResult loaded = TemplateSamples::loadMessage(path, sample);
            if (!loaded.ok()) {
                checked.checks << TemplateSamples::check(path, sample, lines, resellers,
                                                         translator);
                continue;
            }
            checked.checks << TemplateSamples::check(sample, lines, loaded.message(), resellers);
            // Comes after the check, because takeMessage() gives away the message that the check
            // still reads.
            checked.read.insert(sample.message, loaded.takeMessage());
        }
        return checked;
    };
}

void SamplesPane::showChecks(Checked checked)
{
    // Takes over the newly read messages for later jobs. They are shared as const, so a job
    // holding an older table can go on using the same messages.
    for (auto it = checked.read.begin(); it != checked.read.end(); ++it)
        m_copies.insert(it.key(), std::make_shared<const LoadedMessage>(std::move(it.value())));
    m_model->setChecks(checked.checks);
}

void SamplesPane::showDetails()
{
    const int row = m_view->currentIndex().row();
    // Without a current row the label is left alone, which keeps a load error from reload() in
    // view.
    if (row >= 0)
        m_details->setText(m_model->details(row));
    updateCommands();
}

void SamplesPane::retranslate()
{
    // Captions and cell texts are refreshed separately; the second call also renews the details
    // below the list through dataChanged.
    m_context.translator.windows().translateColumnCaptions(*m_model);
    m_model->retranslate();
}

void SamplesPane::KeepSampleBtnClick()
{
    // The same condition as for enabling the button, tested again because the message is
    // dereferenced below.
    if (!m_message || m_path.isEmpty())
        return;
    // Takes the lines as they are in the editor at this moment. On an error the list and its
    // checks stay as they were.
    const TemplateSamples::Kept kept =
        TemplateSamples::keep(m_path, m_lines(), *m_message, m_messageName, m_resellers,
                              m_context.settings.HtmlAsText, m_context.translator);
    if (!kept.error.isEmpty()) {
        m_context.prompter.showError(kept.error);
        return;
    }
    // Reloading by name makes the new sample the current row and checks the whole list again.
    reload(kept.sample.name);
}

void SamplesPane::RemoveSampleBtnClick()
{
    const int row = m_view->currentIndex().row();
    if (row < 0)
        return;
    // Copied before the question is asked: the dialog handles events while it is open, so the row
    // may have changed by the time of the answer.
    const QString name = m_model->samples().at(row).name;
    const MessageTranslator &translator = m_context.translator;
    if (!m_context.prompter.askYesNo(
            translator.translate(QStringLiteral("Remove sample")),
            translator.translate(QStringLiteral("Remove the sample")) + QStringLiteral(" \"") +
                name + QStringLiteral("\" ") +
                translator.translate(QStringLiteral("and its copy of the message?")),
            Prompter::Tone::Warning))
        return;
    const QString error = TemplateSamples::remove(m_path, name, translator);
    if (!error.isEmpty())
        m_context.prompter.showError(error);
    // Also done after a failed removal, so that the list shows what is really kept beside the
    // template.
    reload();
}
