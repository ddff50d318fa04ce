/*
 * Keeps the field table, the line of fixed cells above it and the explanation below it in step.
 * show() fills all three and keeps the fixed titles untranslated, so that retranslate() can word
 * them again without a new trial. A choice by the user runs through chosen(), which explains the
 * field and emits fieldChosen. A choice by the program runs through chooseTemplateLine(), which
 * explains the field but emits nothing.
 */
#include "FieldsPane.h"

#include "common/MessageTranslator.h"
#include "FieldTableModel.h"
#include "parsing/TemplateTrial.h"
#include "ReportView.h"
#include "WidgetFactory.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

FieldsPane::FieldsPane(const MessageTranslator &translator, QWidget *parent)
    : QWidget(parent), m_translator(translator), m_model(new FieldTableModel(this)),
      m_view(new QTableView(this)),
      m_fixedCells(WidgetFactory::label("LabelFixedCells", QString(), this)),
      m_why(WidgetFactory::label("LabelFieldWhy", QString(), this))
{
    setObjectName(QStringLiteral("FieldsPane"));
    auto *label = WidgetFactory::label("LabelFields", QStringLiteral("Fields"), this);
    label->setBuddy(m_view);
    m_fixedCells->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_view->setObjectName(QStringLiteral("ListViewFields"));
    m_view->setModel(m_model);
    ReportView::configure(m_view, ReportView::Selection::Single);
    QHeaderView *header = m_view->horizontalHeader();
    header->resizeSection(FieldTableModel::NameColumn, 150);
    header->resizeSection(FieldTableModel::ValueColumn, 220);
    m_why->setWordWrap(true);
    m_why->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Room for two text lines is reserved, so the table keeps its height when the explanation
    // changes between one line and two.
    m_why->setMinimumHeight(2 * m_why->fontMetrics().lineSpacing());
    m_why->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto *titles = new QHBoxLayout;
    titles->addWidget(label);
    titles->addSpacing(24);
    titles->addWidget(m_fixedCells, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(titles);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_why);

    // Has to follow setModel(), which gives the view a new selection model; a connection made
    // earlier would hang on the old one.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { chosen(current); });
    // A click on the row that is already current changes no row, yet has to choose the field
    // again, for instance after chooseTemplateLine() made it current silently. A click on another
    // row therefore reaches chosen() twice, and receivers of fieldChosen must bear the repeat.
    connect(m_view, &QTableView::clicked, this, &FieldsPane::chosen);
}

void FieldsPane::show(const TrialResult &result, const QStringList &reasons)
{
    m_model->show(result, reasons);
    m_fixedTitles.clear();
    m_fixedValues.clear();
    for (const TitledCell &cell : result.fixedCells) {
        m_fixedTitles << cell.title;
        m_fixedValues << cell.value;
    }
    showFixedCells();
    // If the row count stayed the same, the current row is explained with its new reason; after a
    // model reset the row is -1 and the explanation is emptied.
    showWhy(m_view->currentIndex().row());
}

// Translates the titles at each call and leaves the values as they are: titles From and Date with
// values x and y give "From: x   Date: y".
void FieldsPane::showFixedCells()
{
    QStringList cells;
    for (qsizetype i = 0; i < m_fixedTitles.size(); ++i)
        cells << m_translator.translate(m_fixedTitles[i]) + QStringLiteral(": ") + m_fixedValues[i];
    m_fixedCells->setText(cells.join(QStringLiteral("   ")));
}

void FieldsPane::clear()
{
    m_model->clear();
    m_fixedTitles.clear();
    m_fixedValues.clear();
    m_fixedCells->clear();
    // Emptied by hand, since a model reset clears the current row without emitting
    // currentRowChanged.
    m_why->clear();
}

void FieldsPane::retranslate()
{
    showFixedCells();
    // The captions; the two narrow columns as wide as their words in the language.
    QHeaderView *header = m_view->horizontalHeader();
    for (const int column : {FieldTableModel::RuleLineColumn, FieldTableModel::MessageLineColumn}) {
        // Starts from the untranslated caption each time, so a second change of language does not
        // try to translate the previous translation.
        const QString caption = m_translator.translate(
            m_model->headerData(column, Qt::Horizontal, HeaderCaptions::UntranslatedRole)
                .toString());
        m_model->setHeaderData(column, Qt::Horizontal, caption);
        header->resizeSection(column, header->fontMetrics().horizontalAdvance(caption) + 24);
    }
    for (const int column :
         {FieldTableModel::NameColumn, FieldTableModel::ValueColumn, FieldTableModel::WhyColumn}) {
        m_model->setHeaderData(
            column, Qt::Horizontal,
            m_translator.translate(
                m_model->headerData(column, Qt::Horizontal, HeaderCaptions::UntranslatedRole)
                    .toString()));
    }
    // Refreshes the label from the model, where the reasons are finished text: they keep the
    // language they were worded in until the next show().
    showWhy(m_view->currentIndex().row());
}

// The pointer returned leads into the model's rows, so it must not be kept beyond the next show()
// or clear().
const FieldExplanation *FieldsPane::chooseTemplateLine(qsizetype line)
{
    const int row = m_model->rowOfTemplateLine(line);
    if (row < 0)
        return nullptr;
    // Holds back currentRowChanged, so chosen() does not run and fieldChosen is not emitted; that
    // is why showWhy() is called directly below.
    const QSignalBlocker blocker(m_view->selectionModel());
    m_view->selectRow(row);
    m_view->scrollTo(m_model->index(row, 0));
    showWhy(row);
    return &m_model->field(row);
}

QHash<int, QColor> FieldsPane::templateMarks() const
{
    QHash<int, QColor> marks;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const qsizetype line = m_model->templateLine(row);
        // Rules of other templates have line -1 and get no mark, as their lines are not in the
        // template being marked.
        if (line >= 0)
            marks.insert(static_cast<int>(line), FieldTableModel::colourOf(m_model->field(row)));
    }
    return marks;
}

void FieldsPane::chosen(const QModelIndex &index)
{
    // currentRowChanged passes an invalid index when no row is current any more.
    if (!index.isValid())
        return;
    showWhy(index.row());
    Q_EMIT fieldChosen(m_model->field(index.row()), m_model->templateLine(index.row()));
}

void FieldsPane::showWhy(int row)
{
    // Row -1, from an invalid current index, ends here as well and empties the label.
    if (row < 0 || row >= m_model->rowCount()) {
        m_why->clear();
        return;
    }
    m_why->setText(
        m_model->field(row).name + QStringLiteral(": ") +
        m_model->data(m_model->index(row, FieldTableModel::WhyColumn), Qt::DisplayRole).toString());
}
