/*
 * Turns the bytes of a language file into sections of entries and back. load() detects the
 * encoding, decodes the bytes and gives the text to parse(), which fills the sections through
 * sectionForWriting() and append(). Lookups then use each section's index of folded keys, and
 * save() goes the other way through toText() and the encoding remembered from loading. normalise()
 * works on the lines of the file on disk and builds no sections.
 */
#include "LanguageFile.h"

#include "common/AtomicFile.h"
#include "common/TextCodec.h"
#include "LangText.h"

#include <QFile>
#include <QFileInfo>

namespace {
// Applied both when a name is stored and when it is sought; folding on one side only would make
// lookups miss.
QString folded(const QString &text)
{
    return text.toCaseFolded();
}

bool isSectionLine(const QString &line)
{
    return line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'));
}

std::optional<QByteArray> readBytes(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error =
                QStringLiteral("Cannot open the file \"%1\": %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return file.readAll();
}
} // namespace

LanguageFile LanguageFile::parse(const QString &text)
{
    LanguageFile file;
    Section *current = nullptr;
    for (const QString &raw : TextCodec::splitLines(text)) {
        const QString line = trimBlanks(raw);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (isSectionLine(line)) {
            // A repeated header such as "[a]" after "[A]" yields the section that already exists,
            // so its lines join the earlier entries. The pointer has to be fetched again at each
            // header, because adding a section may move the others in memory.
            current = &file.sectionForWriting(trimBlanks(line.mid(1, line.size() - 2)));
            continue;
        }
        if (!current)
            continue;
        // The first "=" splits the line, so "Ok=a=b" gives the key "Ok" and the value "a=b".
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            append(*current, {line, QString(), false});
        else
            append(*current,
                   {trimBlanks(line.left(equals)), trimBlanks(line.mid(equals + 1)), true});
    }
    return file;
}

std::optional<LanguageFile> LanguageFile::load(const QString &path, QString *error, Lines lines)
{
    // The default object returned here carries the default encoding, so saving it creates a UTF-16
    // LE file with the mark.
    if (!QFileInfo::exists(path))
        return LanguageFile();
    const std::optional<QByteArray> bytes = readBytes(path, error);
    if (!bytes)
        return std::nullopt;
    const LanguageFileEncoding encoding = LanguageFileEncoding::detect(*bytes);
    QString text = encoding.decode(*bytes);
    if (lines == Lines::Normalised)
        text = normalisedLines(text, nullptr).join(QStringLiteral("\r\n"));
    LanguageFile file = parse(text);
    // Kept for save(): UTF-16 LE text that came without a mark will be written with one.
    file.m_encoding = encoding.written();
    return file;
}

qsizetype LanguageFile::sectionIndex(const QString &name) const
{
    const QString key = folded(name);
    for (size_t i = 0; i < m_sections.size(); ++i) {
        if (folded(m_sections[i].name) == key)
            return static_cast<qsizetype>(i);
    }
    return -1;
}

const LanguageFile::Section *LanguageFile::section(const QString &name) const
{
    const qsizetype i = sectionIndex(name);
    return i < 0 ? nullptr : &m_sections[static_cast<size_t>(i)];
}

// The reference holds until another section is added, since the vector may then reallocate.
LanguageFile::Section &LanguageFile::sectionForWriting(const QString &name)
{
    const qsizetype i = sectionIndex(name);
    if (i >= 0)
        return m_sections[static_cast<size_t>(i)];
    m_sections.push_back({name, {}, {}});
    return m_sections.back();
}

void LanguageFile::append(Section &section, Entry entry)
{
    const QString key = folded(entry.key);
    // Just the first occurrence is indexed. A later duplicate is still stored in the entries, so
    // toText() writes it back, but find() does not reach it.
    if (!section.index.contains(key))
        section.index.insert(key, static_cast<qsizetype>(section.entries.size()));
    section.entries.push_back(std::move(entry));
}

// The pointer leads into the section's vector and becomes invalid when an entry is appended there.
const LanguageFile::Entry *LanguageFile::find(const QString &sectionName, const QString &key) const
{
    const Section *s = section(sectionName);
    if (!s)
        return nullptr;
    const auto it = s->index.constFind(folded(key));
    return it == s->index.cend() ? nullptr : &s->entries[static_cast<size_t>(*it)];
}

std::optional<QString> LanguageFile::value(const QString &sectionName, const QString &key) const
{
    const Entry *entry = find(sectionName, key);
    if (!entry)
        return std::nullopt;
    return entry->value;
}

QStringList LanguageFile::keys(const QString &sectionName) const
{
    QStringList result;
    const Section *s = section(sectionName);
    if (!s)
        return result;
    for (qsizetype i = 0; i < static_cast<qsizetype>(s->entries.size()); ++i) {
        const Entry &entry = s->entries[static_cast<size_t>(i)];
        // The index tells first occurrences from duplicates: for the keys A, B, a it maps "a" to
        // 0, so position 2 fails the test and the result is A, B.
        if (s->index.value(folded(entry.key)) == i)
            result << entry.key;
    }
    return result;
}

void LanguageFile::setValue(const QString &sectionName, const QString &key, const QString &value)
{
    Section &s = sectionForWriting(sectionName);
    // With duplicate keys this changes the first entry, the one that lookups read. The key keeps
    // the spelling it has in the file.
    const auto it = s.index.constFind(folded(key));
    if (it == s.index.cend()) {
        append(s, {key, value, true});
        return;
    }
    Entry &entry = s.entries[static_cast<size_t>(*it)];
    entry.value = value;
    entry.hasValue = true;
}

QString LanguageFile::toText() const
{
    QString text;
    const QString crlf = QStringLiteral("\r\n");
    for (const Section &s : m_sections) {
        text += QLatin1Char('[') + s.name + QLatin1Char(']') + crlf;
        // Every entry gets an "=", including one that was read without it.
        for (const Entry &entry : s.entries)
            text += entry.key + QLatin1Char('=') + entry.value + crlf;
        text += crlf;
    }
    return text;
}

QString LanguageFile::save(const QString &path) const
{
    return AtomicFile::save(path, m_encoding.encode(toText()));
}

QString LanguageFile::decode(QByteArrayView bytes)
{
    return LanguageFileEncoding::detect(bytes).decode(bytes);
}

QByteArray LanguageFile::encode(const QString &text)
{
    return LanguageFileEncoding().encode(text);
}

QStringList LanguageFile::normalisedLines(const QString &text, bool *changed)
{
    QStringList lines = TextCodec::splitLines(text);
    for (QString &line : lines) {
        // A line with "=" is left exactly as it is, outer blanks included; parse() trims it later.
        if (line.contains(QLatin1Char('=')))
            continue;
        line = trimBlanks(line);
        // "  Ok  " becomes "Ok=" and sets the flag, while "[Main]" and empty lines gain nothing.
        // Trimming alone does not count as a change.
        if (!line.isEmpty() && !line.endsWith(QLatin1Char(']'))) {
            line += QLatin1Char('=');
            if (changed)
                *changed = true;
        }
    }
    return lines;
}

QString LanguageFile::normalise(const QString &path, bool *keptInMemory)
{
    // Reset first, so that every early return below leaves the flag false.
    if (keptInMemory)
        *keptInMemory = false;
    if (!QFileInfo::exists(path))
        return {};
    QString error;
    const std::optional<QByteArray> bytes = readBytes(path, &error);
    if (!bytes)
        return error;
    const LanguageFileEncoding encoding = LanguageFileEncoding::detect(*bytes);
    bool changed = false;
    const QStringList lines = normalisedLines(encoding.decode(*bytes), &changed);
    // Without a new "=" the file stays untouched on disk, even if blanks were trimmed in memory.
    if (!changed)
        return {};
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    // An installed language file is often read-only (or lies in a folder that is): the lines
    // are then normalised each time the file is read, and nothing needs saying.
    const bool written = QFileInfo(path).isWritable() &&
                         AtomicFile::save(path, encoding.written().encode(text)).isEmpty();
    // This flag is the one sign of a failed write, as the returned text stays empty.
    if (!written && keptInMemory)
        *keptInMemory = true;
    return {};
}
