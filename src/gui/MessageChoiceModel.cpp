/*
 * Presents the listed files, followed by files browsed for separately, as a two-level tree in
 * which a mailbox's messages are children of its row. Messages are read in batches: fetchMore()
 * starts a worker on the mailbox's sequence, and takeBatch() inserts the result back in the model.
 * What is known about an entry is kept under its row number, so relist() drops it all when the
 * file list changes, and a generation counter discards batches begun before that.
 */
#include "MessageChoiceModel.h"

#include "input/EntryRecognition.h"
#include "input/FileEntry.h"
#include "input/FileListModel.h"
#include "mail/mailbox/MessageSequence.h"
#include "parsing/ParsingNotes.h"

#include <QApplication>
#include <QFutureWatcher>
#include <QStyle>
#include <QtConcurrent/QtConcurrentRun>

namespace {
// The internal id of top-level rows. A message carries its mailbox's row plus 1 instead, so that
// mailbox row 0 is not mistaken for it.
constexpr quintptr kTopLevel = 0;
} // namespace

MessageChoiceModel::MessageChoiceModel(const FileListModel &files,
                                       const MessageTranslator &translator, QObject *parent)
    : QAbstractItemModel(parent), m_files(files), m_translator(translator),
      m_open(
          [](const ParsingFile &entry) { return MessageSequence::open(entry.path, entry.caption); })
{
    // Each of these signals can shift row numbers, under which the model keeps its mailboxes, so
    // each leads to a full reset.
    connect(&files, &FileListModel::modelReset, this, &MessageChoiceModel::relist);
    connect(&files, &FileListModel::layoutChanged, this, &MessageChoiceModel::relist);
    connect(&files, &FileListModel::rowsInserted, this, &MessageChoiceModel::relist);
    connect(&files, &FileListModel::rowsRemoved, this, &MessageChoiceModel::relist);
}

MessageChoiceModel::~MessageChoiceModel() = default;

// Raising the generation makes takeBatch() ignore workers still reading. They will not count
// m_listing down, so it is set to 0 here. The browsed entries stay, though their rows move with
// the number of files.
void MessageChoiceModel::relist()
{
    beginResetModel();
    ++m_generation;
    m_listing = 0;
    m_isMailbox.clear();
    m_mailboxes.clear();
    endResetModel();
}

// Rows first count through the file list, then through the browsed entries: with 3 files, row 4 is
// m_browsed[1]. The row must exist.
ParsingFile MessageChoiceModel::entry(int row) const
{
    if (row < m_files.count()) {
        const FileEntry &file = m_files.entry(row);
        return {file.fullPath(), file.name};
    }
    return m_browsed[row - m_files.count()];
}

// Appends at the end, so the rows of known entries stay valid and no reset is needed. Paths
// already present are added again. Returns the first new row for the caller to go to, or an
// invalid index for an empty list.
QModelIndex MessageChoiceModel::addBrowsed(const QStringList &paths)
{
    if (paths.isEmpty())
        return {};
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(paths.size()) - 1);
    for (const QString &path : paths)
        m_browsed.append({path, FileEntry::fromPath(path).name});
    endInsertRows();
    return index(first, 0);
}

// Anything not recognized as a single message file counts as a mailbox. The answer is remembered
// per row, because views ask for icons and children again and again.
bool MessageChoiceModel::entryIsMailbox(int row) const
{
    const auto known = m_isMailbox.constFind(row);
    if (known != m_isMailbox.constEnd())
        return *known;
    const bool mailbox = EntryRecognition::kindOf(entry(row).path) != EntryKind::MessageFile;
    m_isMailbox.insert(row, mailbox);
    return mailbox;
}

bool MessageChoiceModel::isMailbox(const QModelIndex &index) const
{
    return index.isValid() && index.internalId() == kTopLevel && entryIsMailbox(index.row());
}

// Null means that listing has not begun, which differs from a mailbox that was read and found
// empty.
const MessageChoiceModel::Mailbox *MessageChoiceModel::mailboxOf(int row) const
{
    const auto it = m_mailboxes.constFind(row);
    return it == m_mailboxes.constEnd() ? nullptr : it->get();
}

// The pointer leads into the mailbox's message list and must not be kept: the next batch or a
// reset can invalidate it.
const SourceMessage *MessageChoiceModel::childOf(const QModelIndex &index) const
{
    if (!index.isValid() || index.internalId() == kTopLevel)
        return nullptr;
    const Mailbox *mailbox = mailboxOf(static_cast<int>(index.internalId() - 1));
    return mailbox ? &mailbox->messages[index.row()] : nullptr;
}

// Gives nothing for a mailbox row or an unreadable message. For a single message file only caption
// and path are filled in; its content is not read here.
std::optional<SourceMessage> MessageChoiceModel::message(const QModelIndex &index) const
{
    if (const SourceMessage *child = childOf(index))
        return child->readable ? std::optional(*child) : std::nullopt;
    if (!index.isValid() || isMailbox(index))
        return std::nullopt;
    const ParsingFile file = entry(index.row());
    SourceMessage result;
    result.caption = file.caption;
    result.path = file.path;
    return result;
}

QModelIndex MessageChoiceModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column != 0 || row >= rowCount(parent))
        return {};
    // Children of row 2 get the id 3, from which parent() finds row 2 again.
    return createIndex(row, column, parent.isValid() ? quintptr(parent.row()) + 1 : kTopLevel);
}

QModelIndex MessageChoiceModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == kTopLevel)
        return {};
    return createIndex(static_cast<int>(child.internalId() - 1), 0, kTopLevel);
}

int MessageChoiceModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return m_files.count() + static_cast<int>(m_browsed.size());
    if (parent.internalId() != kTopLevel)
        return 0;
    const Mailbox *mailbox = mailboxOf(parent.row());
    return mailbox ? static_cast<int>(mailbox->messages.size()) : 0;
}

int MessageChoiceModel::columnCount(const QModelIndex &) const
{
    return 1;
}

// A mailbox not yet read claims to have children although rowCount() is 0, so that a view offers
// to expand it and then fetches. Only one read to its end without a message loses the claim.
bool MessageChoiceModel::hasChildren(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return rowCount() > 0;
    if (!isMailbox(parent))
        return false;
    const Mailbox *mailbox = mailboxOf(parent.row());
    return !mailbox || !mailbox->ended || !mailbox->messages.isEmpty();
}

// An unreadable message stays in the list to show its problem but can be neither selected nor
// used.
Qt::ItemFlags MessageChoiceModel::flags(const QModelIndex &index) const
{
    if (const SourceMessage *child = childOf(index))
        return child->readable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemFlags();
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemFlags();
}

QVariant MessageChoiceModel::data(const QModelIndex &index, int role) const
{
    if (const SourceMessage *child = childOf(index))
        return messageData(*child, role);
    if (index.isValid() && index.internalId() == kTopLevel)
        return entryData(index.row(), role);
    return {};
}

QVariant MessageChoiceModel::entryData(int row, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return entry(row).caption;
    case Qt::ToolTipRole:
        return entry(row).path;
    case Qt::DecorationRole:
        return QApplication::style()->standardIcon(entryIsMailbox(row) ? QStyle::SP_DirIcon
                                                                       : QStyle::SP_FileIcon);
    default:
        return {};
    }
}

// A message can be readable and still have a problem: it then shows its caption, with the warning
// icon and the problem as tooltip. An unreadable one shows the problem in place of the caption.
QVariant MessageChoiceModel::messageData(const SourceMessage &message, int role) const
{
    const QString problem =
        message.problem ? ParsingNotes::mailboxProblem(m_translator, *message.problem) : QString();
    switch (role) {
    case Qt::DisplayRole:
        return message.readable ? message.caption : problem;
    case Qt::ToolTipRole:
        return problem.isEmpty() ? message.location() : problem;
    case Qt::DecorationRole:
        if (message.problem)
            return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        return {};
    default:
        return {};
    }
}

// Views call this on their own. The first batch depends on m_ready, if one is set; later ones wait
// for listMore() to set moreWanted, so that scrolling or expanding does not read a large mailbox
// to its end.
bool MessageChoiceModel::canFetchMore(const QModelIndex &parent) const
{
    if (!isMailbox(parent))
        return false;
    const Mailbox *mailbox = mailboxOf(parent.row());
    if (!mailbox)
        return !m_ready || m_ready(entry(parent.row()));
    return !mailbox->ended && !mailbox->listing && mailbox->moreWanted;
}

// If a batch is still being read, fetchMore() returns without clearing the request, which
// therefore stays in force for a later fetch. A mailbox not yet opened has no flag to set and
// simply starts.
void MessageChoiceModel::listMore(const QModelIndex &mailbox)
{
    if (!isMailbox(mailbox))
        return;
    const auto it = m_mailboxes.find(mailbox.row());
    if (it != m_mailboxes.end())
        (*it)->moreWanted = true;
    fetchMore(mailbox);
}

ParsingFile MessageChoiceModel::entryOf(const QModelIndex &index) const
{
    return index.isValid() && index.internalId() == kTopLevel ? entry(index.row()) : ParsingFile();
}

// Runs on a worker thread and touches nothing but the sequence. The byte limit is tested before
// each message, so the last one may exceed it and a single huge message still gets through. A
// batch filled by the last message does not report the end; the next, empty one does.
MessageChoiceModel::Batch MessageChoiceModel::readBatch(MessageSequence &sequence)
{
    Batch batch;
    qsizetype bytes = 0;
    while (batch.messages.size() < kBatch && bytes < kBatchBytes) {
        std::optional<SourceMessage> next = sequence.next();
        if (!next) {
            batch.ended = true;
            break;
        }
        bytes += next->bytes.size();
        batch.messages.append(std::move(*next));
    }
    return batch;
}

void MessageChoiceModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    const int row = parent.row();
    std::shared_ptr<Mailbox> &mailbox = m_mailboxes[row];
    if (!mailbox) {
        mailbox = std::make_shared<Mailbox>();
        mailbox->sequence = m_open(entry(row));
    }
    // Blocks a second fetch until takeBatch() clears it, so one worker at a time reads the
    // sequence.
    mailbox->listing = true;
    mailbox->moreWanted = false;
    ++m_listing;
    auto *watcher = new QFutureWatcher<Batch>(this);
    // Connected before setFuture(), so that a quickly finished batch is not missed. The generation
    // is captured by value, as it was when reading began.
    connect(watcher, &QFutureWatcher<Batch>::finished, this,
            [this, watcher, generation = m_generation, row] {
                watcher->deleteLater();
                takeBatch(generation, row, watcher->result());
            });
    // The worker holds its own share of the sequence, which therefore survives a relist() that
    // drops the mailbox meanwhile.
    watcher->setFuture(
        QtConcurrent::run([sequence = mailbox->sequence] { return readBatch(*sequence); }));
}

void MessageChoiceModel::takeBatch(quint64 generation, int row, Batch batch)
{
    // Must come first: after a reset the row may belong to another entry, and m_listing no longer
    // counts this worker.
    if (generation != m_generation)
        return;
    --m_listing;
    Mailbox &mailbox = *m_mailboxes[row];
    // The state is updated before the rows are inserted, since a view may call canFetchMore() in
    // response to the insertion.
    mailbox.listing = false;
    mailbox.ended = batch.ended;
    if (batch.ended)
        mailbox.sequence.reset();
    const QModelIndex parent = index(row, 0);
    // An empty batch inserts nothing, as the row range would be invalid. With 50 messages present,
    // 20 new ones become rows 50 to 69.
    if (!batch.messages.isEmpty()) {
        const int first = static_cast<int>(mailbox.messages.size());
        beginInsertRows(parent, first, first + static_cast<int>(batch.messages.size()) - 1);
        mailbox.messages.append(std::move(batch.messages));
        endInsertRows();
    }
    // Also sent for an empty batch, so that listeners learn that the reading has finished.
    Q_EMIT batchListed(parent);
}
