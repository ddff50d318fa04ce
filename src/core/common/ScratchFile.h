#pragma once

#include <memory>
#include <QString>

class QFile;
class QTemporaryFile;

// A hidden temporary file of this program in a chosen folder, named ".Quorvix-XXXXXX.tmp" (six
// letters or digits), open for reading and writing. While the object lives it holds an exclusive
// lock on the file (flock), which tells other runs of the program that the file is in use; it
// removes the file when it goes. A run that is killed leaves its file behind, unlocked:
// removeStale() clears such leftovers.
class ScratchFile {
public:
    // Creates the file in `folder`; see isOpen().
    explicit ScratchFile(const QString &folder);
    ~ScratchFile();
    ScratchFile(const ScratchFile &) = delete;
    ScratchFile &operator=(const ScratchFile &) = delete;

    bool isOpen() const;
    // Why the file could not be made.
    QString errorString() const { return m_error; }
    QString path() const;
    QFile &file();

    // Whether `name` (a file name without folder) has the pattern of these files.
    static bool hasScratchName(const QString &name);

    // Removes from `folder` (not its sub-folders) every leftover: a regular file, not a link,
    // with the pattern of these files, that belongs to the user running the program and that
    // no process holds locked. Another user's file, another name and a file another export is
    // writing are kept. Returns how many were removed.
    static int removeStale(const QString &folder);

private:
    bool lockFile();

    std::unique_ptr<QTemporaryFile> m_file;
    QString m_error;
};
