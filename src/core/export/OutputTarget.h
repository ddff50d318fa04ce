#pragma once

#include <QDateTime>
#include <QString>

// Where an export writes: a folder (ending with a separator, or empty for the current
// directory), a file name and an extension. It gives the output path and the name of the
// time-stamped backup copy taken of a file that is already there.
class OutputTarget {
public:
    OutputTarget() = default;

    // The output of the window's export settings: the folder text completed as completeFolder()
    // does, then `fileName`, ".", `extension` (as they stand, letter case kept).
    static OutputTarget fromSettings(const QString &folderText, const QString &fileName,
                                     const QString &extension);
    // A database on a server, named by its connection URI (which holds no password): the output
    // path is the URI, and there is no backup copy.
    static OutputTarget forConnection(const QString &uri);
    // A given file path: the extension is the text after the last "." of the file's name (none
    // when its name has no "." beyond a leading one).
    static OutputTarget fromFile(const QString &filePath);

    // A folder text made ready to take a file name. Here: an empty text stays empty (the file
    // lands in the current directory), a text ending with "/" stays, any other gets "/" appended.
    // On Windows the drive rules apply: a text ending with ":" or "\" (or "/") stays, a single
    // letter becomes that drive's root ("D" gives "D:\"), any other gets "\" appended.
    static QString completeFolder(const QString &folderText);

    // "dd-mm-yy hh-mm-ss" (day, month, two-digit year; hour 0 to 23): 5 March 2024 at 14:07:09
    // gives "05-03-24 14-07-09".
    static QString timeStamp(const QDateTime &moment);

    QString folder() const { return m_folder; }
    QString filePath() const;
    // The folder, the file name, "_backup_", the time stamp of `moment`, then "." and the
    // extension when there is one; empty for a connection.
    QString backupPath(const QDateTime &moment) const;

private:
    QString withExtension(const QString &stem) const;

    QString m_folder;
    QString m_name;
    QString m_extension;
    bool m_hasExtension = false;
    bool m_isConnection = false;
};
