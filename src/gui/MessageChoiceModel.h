#pragma once

#include "mail/mailbox/SourceMessage.h"
#include "parsing/ParsingFile.h"

#include <functional>
#include <memory>
#include <optional>
#include <QAbstractItemModel>
#include <QHash>
#include <QList>

class FileListModel;
class MessageSequence;
class MessageTranslator;

// The messages a template can be tried on, as a tree: the entries of the input file list in
// their order (read from the list as shown, so a list of any length costs nothing here), then the
// message files chosen with "Browse ...". A message file is an item that can be chosen; a mailbox
// (an mbox, a Maildir, a folder on an IMAP server) holds its messages as children, listed a batch
// at a time on a worker thread: the first batch when the view opens it (canFetchMore/fetchMore),
// each further one when asked for with listMore() (the view lays an open mailbox out again after
// every batch and would ask for the next at once), so that a mailbox of any size is never listed
// whole and the window never waits for it. An item that
// only reports a problem of its mailbox is shown but cannot be chosen. Each item shows the caption
// its row would have in the result grid. A change of the file list lists it anew.
class MessageChoiceModel : public QAbstractItemModel {
    Q_OBJECT

public:
    // Messages listed per batch, and the most bytes that the messages of one batch carry (those
    // of an IMAP folder come with their bytes).
    static constexpr int kBatch = 500;
    static constexpr qsizetype kBatchBytes = 8 * 1024 * 1024;
    // Opens the messages of a mailbox (called on the window's thread; the sequence is then read
    // on a worker thread, by one thread at a time).
    using Opener = std::function<std::unique_ptr<MessageSequence>(const ParsingFile &entry)>;

    // `files` and `translator` outlive the model.
    MessageChoiceModel(const FileListModel &files, const MessageTranslator &translator,
                       QObject *parent = nullptr);
    ~MessageChoiceModel() override;

    // Whether a mailbox can be opened now without waiting on the window's thread.
    using Readiness = std::function<bool(const ParsingFile &entry)>;

    // How mailboxes are opened; MessageSequence::open() unless set. A mailbox that `ready` says
    // is not ready offers no messages to fetch until it is; every one is ready unless set.
    void setOpener(Opener opener, Readiness ready = {})
    {
        m_open = std::move(opener);
        m_ready = std::move(ready);
    }
    // Lists the next batch of the open mailbox `mailbox`, if it has more.
    void listMore(const QModelIndex &mailbox);
    // The entry of a top-level item.
    ParsingFile entryOf(const QModelIndex &index) const;
    // Appends message files chosen with "Browse ..."; returns the index of the first one.
    QModelIndex addBrowsed(const QStringList &paths);

    // The message of an item that can be chosen; nothing for a mailbox or a problem.
    std::optional<SourceMessage> message(const QModelIndex &index) const;
    bool isMailbox(const QModelIndex &index) const;
    // Whether a batch of some mailbox is being listed.
    bool listing() const { return m_listing > 0; }

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

Q_SIGNALS:
    // A batch of the mailbox `mailbox` has been listed.
    void batchListed(const QModelIndex &mailbox);

private:
    // What is known of one mailbox: its messages listed so far and the rest to list.
    struct Mailbox {
        QList<SourceMessage> messages;
        // Shared with the batch being listed.
        std::shared_ptr<MessageSequence> sequence;
        bool listing = false;
        bool ended = false;
        bool moreWanted = false; // listMore() asked for the next batch
    };
    struct Batch {
        QList<SourceMessage> messages;
        bool ended = false;
    };

    void relist();
    ParsingFile entry(int row) const;
    // Whether the entry at `row` is a mailbox, recognised when first asked for.
    bool entryIsMailbox(int row) const;
    const Mailbox *mailboxOf(int row) const;
    const SourceMessage *childOf(const QModelIndex &index) const;
    // Reads up to kBatch items of `sequence`; on a worker thread.
    static Batch readBatch(MessageSequence &sequence);
    void takeBatch(quint64 generation, int row, Batch batch);
    QVariant entryData(int row, int role) const;
    QVariant messageData(const SourceMessage &message, int role) const;

    const FileListModel &m_files;
    const MessageTranslator &m_translator;
    Opener m_open;
    Readiness m_ready;
    QList<ParsingFile> m_browsed;
    mutable QHash<int, bool> m_isMailbox;             // by row
    QHash<int, std::shared_ptr<Mailbox>> m_mailboxes; // by row
    quint64 m_generation = 0; // batches listed for an earlier list are dropped
    int m_listing = 0;
};
