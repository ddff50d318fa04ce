/*
 * Links a tree view to a MessageChoiceModel and turns its current item into messageChosen().
 * Making a message current emits it at once; making a mailbox current opens it and parks it in
 * m_waitingMailbox until batchListed() finds a message to select. Opening runs through prepare(),
 * which stores an IMAP password in m_passwords before anything is fetched, since open() and
 * ready() only read that table. Scrolling and listed batches both lead to listWhatComesIntoView(),
 * which asks the model for more.
 */
#include "MessageChooser.h"

#include "common/Prompter.h"
#include "ImapAccounts.h"
#include "ImapChoiceSequence.h"
#include "input/EntryRecognition.h"
#include "input/FileFilterList.h"
#include "input/PathText.h"
#include "lang/LanguageChanger.h"
#include "mail/imap/ImapUrl.h"
#include "mail/mailbox/MessageSequence.h"
#include "MessageChoiceModel.h"
#include "settings/AppSettings.h"
#include "WidgetFactory.h"

#include <QDir>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>

MessageChooser::MessageChooser(const WindowContext &context, const FileListModel &files,
                               QWidget *parent)
    : QWidget(parent), m_context(context),
      m_model(new MessageChoiceModel(files, context.translator, this)), m_view(new QTreeView(this))
{
    setObjectName(QStringLiteral("MessageChooser"));
    auto *label = WidgetFactory::label("LabelMessages", QStringLiteral("Messages"), this);
    label->setBuddy(m_view);
    auto *browse = WidgetFactory::button("BrowseMessageBtn", QStringLiteral("Browse ..."), this);
    browse->setToolTip(
        QStringLiteral("Try the template on a message file that is not in the list"));

    m_view->setObjectName(QStringLiteral("TreeMessages"));
    m_view->setModel(m_model);
    m_view->setHeaderHidden(true);
    m_view->setUniformRowHeights(true);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->header()->setStretchLastSection(true);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label, 0, 0);
    layout->addWidget(browse, 0, 1);
    layout->addWidget(m_view, 1, 0, 1, 2);
    layout->setColumnStretch(0, 1);

    connect(browse, &QPushButton::clicked, this, &MessageChooser::BrowseMessageBtnClick);
    // The view gets its selection model from setModel(), so this connection has to come after that
    // call; another setModel() would leave it tied to the old selection model.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { currentChanged(current); });
    connect(m_model, &MessageChoiceModel::batchListed, this, &MessageChooser::batchListed);
    connect(m_model, &MessageChoiceModel::modelReset, this,
            [this] { m_waitingMailbox = QPersistentModelIndex(); });
    connect(m_view, &QTreeView::expanded, this, &MessageChooser::prepare);
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &MessageChooser::listWhatComesIntoView);
    // While ready() says no, the model offers nothing to fetch, so expanding an IMAP folder does
    // not open it before prepare() has asked for its password.
    m_model->setOpener([this](const ParsingFile &entry) { return open(entry); },
                       [this](const ParsingFile &entry) { return ready(entry); });
}

std::unique_ptr<MessageSequence> MessageChooser::open(const ParsingFile &entry) const
{
    if (!EntryRecognition::isImapUrl(entry.path))
        return MessageSequence::open(entry.path, entry.caption);
    const std::optional<ImapUrl> url = ImapUrl::parse(entry.path, nullptr);
    TrustedCertificates trusted(TrustedCertificates::defaultPath());
    // A store that cannot be read trusts nothing; the folder then names the certificate.
    trusted.load();
    return std::make_unique<ImapChoiceSequence>(
        entry.path, url ? m_passwords.value(url->account()) : std::nullopt, std::move(trusted),
        m_context.translator);
}

bool MessageChooser::ready(const ParsingFile &entry) const
{
    if (!EntryRecognition::isImapUrl(entry.path))
        return true;
    const std::optional<ImapUrl> url = ImapUrl::parse(entry.path, nullptr);
    // Tests for the key, not for a password: an account that was asked for in vain counts as ready
    // and is not asked for again. A URL that does not parse is ready too, which is why prepare()
    // may dereference its own parse result.
    return !url || m_passwords.contains(url->account());
}

void MessageChooser::prepare(const QModelIndex &mailbox)
{
    const ParsingFile entry = m_model->entryOf(mailbox);
    if (!ready(entry)) {
        const ImapUrl url = *ImapUrl::parse(entry.path, nullptr);
        // Stored even when there is no password. With two folders of one account, the second finds
        // the key and skips the question.
        m_passwords.insert(url.account(), m_context.imap.password(url));
    }
    if (m_model->canFetchMore(mailbox))
        m_model->fetchMore(mailbox);
}

void MessageChooser::chooseFirst()
{
    const QModelIndex first = m_model->index(0, 0);
    if (first.isValid())
        m_view->setCurrentIndex(first);
}

void MessageChooser::currentChanged(const QModelIndex &current)
{
    if (std::optional<SourceMessage> message = m_model->message(current)) {
        // Choosing a message by hand ends the wait, so a batch that arrives later does not move
        // the selection away from it.
        m_waitingMailbox = QPersistentModelIndex();
        Q_EMIT messageChosen(*message);
        return;
    }
    if (!m_model->isMailbox(current))
        return;
    // A mailbox opens; its first message is chosen as soon as one is listed.
    m_waitingMailbox = current;
    // The mailbox is already marked as waiting here, because expanding can start the listing
    // through prepare().
    m_view->expand(current);
    // Messages listed earlier bring no new signal, so they are searched directly. Otherwise
    // prepare() is called here as well, since expand() emits nothing for a mailbox that is already
    // open.
    if (m_model->rowCount(current) > 0)
        batchListed(current);
    else
        prepare(current);
}

void MessageChooser::listWhatComesIntoView()
{
    const QRect shown = m_view->viewport()->rect();
    QModelIndex item = m_view->indexAt(QPoint(1, 1));
    // Walks the rows on screen from the top down. A mailbox gets its next batch only when its last
    // listed child is among them: with 500 messages listed, row 499 counts and row 498 does not.
    // Top-level items have no valid parent and are passed over.
    for (; item.isValid(); item = m_view->indexBelow(item)) {
        const QRect place = m_view->visualRect(item);
        if (place.top() > shown.bottom())
            break;
        const QModelIndex mailbox = item.parent();
        if (mailbox.isValid() && item.row() == m_model->rowCount(mailbox) - 1)
            m_model->listMore(mailbox);
    }
}

void MessageChooser::batchListed(const QModelIndex &mailbox)
{
    // The batch may not fill the view.
    QTimer::singleShot(0, this, &MessageChooser::listWhatComesIntoView);
    // Batches of other mailboxes leave the selection alone.
    if (!m_waitingMailbox.isValid() || QModelIndex(m_waitingMailbox) != mailbox)
        return;
    // Items that only report a problem yield no message and are skipped. If the mailbox has
    // nothing to choose yet, it stays the waiting one and the next batch is requested below.
    for (int row = 0; row < m_model->rowCount(mailbox); ++row) {
        const QModelIndex child = m_model->index(row, 0, mailbox);
        if (m_model->message(child)) {
            // Cleared before the selection changes, because setCurrentIndex() leads back into
            // currentChanged(), which emits the message.
            m_waitingMailbox = QPersistentModelIndex();
            m_view->setCurrentIndex(child);
            return;
        }
    }
    m_model->listMore(mailbox);
}

void MessageChooser::BrowseMessageBtnClick()
{
    AppSettings &settings = m_context.settings;
    const Prompter::OpenFilesRequest request{
        m_context.translator.translate(QStringLiteral("Load e-mail files")) +
            QStringLiteral(" ..."),
        settings.AddFilePath, FileFilterList(FileFilterList::emailFiles()).dialogFilters()};
    QStringList chosen = m_context.prompter.chooseOpenFiles(request);
    if (chosen.isEmpty())
        return;
    for (QString &path : chosen)
        path = QDir::toNativeSeparators(path);
    settings.AddFilePath = PathText::folderWithoutSeparator(chosen.first());
    // Only the first of the chosen files becomes current and is emitted through currentChanged();
    // the others just join the list.
    m_view->setCurrentIndex(m_model->addBrowsed(chosen));
}
