#pragma once

#include "mail/mailbox/SourceMessage.h"
#include "WindowContext.h"

#include <memory>
#include <optional>
#include <QHash>
#include <QPersistentModelIndex>
#include <QWidget>

class FileListModel;
class MessageSequence;
struct ParsingFile;
class MessageChoiceModel;
class QTreeView;

// Where the workbench takes the message to try the template on: the messages of the input file
// list (a mailbox opens to its messages, listed a batch at a time as the list is scrolled) and
// message files chosen with "Browse ...".
class MessageChooser : public QWidget {
    Q_OBJECT

public:
    // `files` outlives the chooser.
    MessageChooser(const WindowContext &context, const FileListModel &files,
                   QWidget *parent = nullptr);

    QTreeView *view() const { return m_view; }
    MessageChoiceModel &model() const { return *m_model; }
    // Chooses the first message of the list (of its first mailbox, once listed), if any.
    void chooseFirst();

Q_SIGNALS:
    void messageChosen(const SourceMessage &message);

public Q_SLOTS:
    void BrowseMessageBtnClick();

private:
    // Opens a mailbox of the list; an IMAP folder with the password got by prepare().
    std::unique_ptr<MessageSequence> open(const ParsingFile &entry) const;
    bool ready(const ParsingFile &entry) const;
    // Gets the password of the IMAP folder `mailbox` (the keyring may be asked and waited for),
    // then lists its first messages.
    void prepare(const QModelIndex &mailbox);
    void currentChanged(const QModelIndex &current);
    void batchListed(const QModelIndex &mailbox);
    // Lists the next batch of every open mailbox whose last listed message is in view.
    void listWhatComesIntoView();

    WindowContext m_context;
    MessageChoiceModel *m_model;
    QTreeView *m_view;
    // A mailbox chosen before its messages were listed: its first message is chosen once they are.
    QPersistentModelIndex m_waitingMailbox;
    // The IMAP accounts whose passwords were asked for: the password, or none to be had.
    QHash<QString, std::optional<QString>> m_passwords;
};
