#pragma once

#include "LanguageFileEncoding.h"

#include <optional>
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

// The content of a language file: named sections of key=value entries, in file order.
//
// On disk a language file is UTF-16 little-endian text, with or without the byte-order mark
// FF FE, lines ended by CR LF; a file saved as 8-bit or UTF-8 text is read too, and each file is
// written back in the form it was read in (LanguageFileEncoding). Each line is taken without
// its leading and trailing blanks; empty lines and lines starting with ";" are skipped; "[name]"
// opens a section; lines before the first section are ignored. Inside a section, a line is an
// entry: the key before the first "=", the value after it, both trimmed. A line without "=" is
// a key without a value. Section names and keys are looked up without regard to letter case;
// where a key occurs twice in a section, the first occurrence counts.
class LanguageFile {
public:
    struct Entry {
        QString key;
        QString value;
        bool hasValue = true; // false for a line without "="
    };

    // How load() takes the lines of a file.
    enum class Lines {
        AsWritten,
        // With the "=" that normalise() adds, for a file that could not be normalised on disk.
        Normalised,
    };

    // A file of this text, written as UTF-16 LE with the byte-order mark.
    static LanguageFile parse(const QString &text);

    // The file at `path`. A missing file reads as an empty one. Returns nothing and sets `*error`
    // when the file exists but cannot be read.
    static std::optional<LanguageFile> load(const QString &path, QString *error,
                                            Lines lines = Lines::AsWritten);

    // The first entry of `section` with this key, or null.
    const Entry *find(const QString &section, const QString &key) const;
    // The value of the key, or nothing when the section lacks the key. A key without a value
    // reads as an empty value.
    std::optional<QString> value(const QString &section, const QString &key) const;
    // The distinct keys of `section` in file order.
    QStringList keys(const QString &section) const;

    // Replaces the value of the key in the section, or appends the entry at the section's end;
    // a new section goes to the end of the file.
    void setValue(const QString &section, const QString &key, const QString &value);

    // Each section as "[name]", its entries as "key=value" lines and an empty line, CR LF
    // line ends.
    QString toText() const;
    // Writes toText() in the form the file was read in (UTF-16 LE with the byte-order mark for a
    // new one), replacing the file atomically. Returns an empty text on success, otherwise the
    // error.
    QString save(const QString &path) const;
    LanguageFileEncoding encoding() const { return m_encoding; }

    // The text of a file's bytes, in whatever form they are (LanguageFileEncoding).
    static QString decode(QByteArrayView bytes);
    // UTF-16 LE with the byte-order mark: the form of every new file.
    static QByteArray encode(const QString &text);

    // Reads the lines of the file at `path` and gives every line without "=" its missing "=":
    // the line is trimmed and, when it is not empty and does not end with "]", "=" is appended.
    // Only when a line gained an "=" is the file written back, in the form it was read in. A
    // file that cannot be written is left as it is, and `*keptInMemory` is set: whoever reads it
    // then loads its lines Normalised. A missing file is left alone. Returns an empty text when
    // the file was read, otherwise the error.
    static QString normalise(const QString &path, bool *keptInMemory = nullptr);

private:
    struct Section {
        QString name;
        std::vector<Entry> entries;
        QHash<QString, qsizetype> index; // case-folded key -> first entry
    };

    qsizetype sectionIndex(const QString &name) const;
    const Section *section(const QString &name) const;
    Section &sectionForWriting(const QString &name);
    static void append(Section &section, Entry entry);

    // The lines of `text`, those without "=" normalised; `*changed` tells whether any changed.
    static QStringList normalisedLines(const QString &text, bool *changed);

    std::vector<Section> m_sections;
    LanguageFileEncoding m_encoding;
};
