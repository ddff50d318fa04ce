#pragma once

#include <functional>
#include <optional>
#include <QHash>
#include <QString>
#include <QtGlobal>

// What incremental runs remember of each IMAP folder: its UIDVALIDITY and the highest UID whose
// row reached its output. Keyed by the account and the folder (ImapUrl::account() + "/" +
// folder). Kept in a JSON file of the application-data folder ("imap-folders.json"), replaced
// atomically, and saved only once a run's output is written; two runs that save at once keep
// each other's states.
class FolderStates {
public:
    struct State {
        quint32 uidValidity = 0;
        quint32 lastUid = 0;

        bool operator==(const State &) const = default;
    };

    explicit FolderStates(QString path);
    static QString defaultPath();

    // Reads the file. A missing file is no state; a file that cannot be read or parsed gives an
    // error naming the file and the cause (no state then: every message is read).
    QString load();
    // Writes every state; an error names the file and the cause, and the old file stays whole.
    QString save() const;
    // Reads the file anew, applies `change` to what it holds now and writes it back, unless
    // `change` says it changed nothing: what another run saved meanwhile stays. A lock file
    // beside it keeps two programs from doing so at the same time. Afterwards this holds what the
    // file holds. An error names the file and the cause.
    QString update(const std::function<bool(FolderStates &)> &change);

    // Takes in the states of `reached`: for the same UIDVALIDITY the higher last UID, for another
    // UIDVALIDITY the new state. Returns whether anything changed.
    bool merge(const FolderStates &reached);

    std::optional<State> state(const QString &key) const;
    void setState(const QString &key, State state) { m_states.insert(key, state); }

private:
    QString m_path;
    QHash<QString, State> m_states;
};
