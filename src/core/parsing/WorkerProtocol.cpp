#include "WorkerProtocol.h"

#include "FrameReader.h"
#include "FrameWriter.h"
#include "resellers/ResellerData.h"
#include "ShortCopy.h"

#include <algorithm>
#include <cstring>
#include <QtEndian>

namespace WorkerProtocol {

namespace {

// Writes a frame of `kind` whose fields `write` puts into the stream.
template <class Write> void appendFrame(QByteArray &out, Kind kind, Write write)
{
    const qsizetype start = out.size();
    out.append(4, '\0');
    {
        FrameWriter stream(out);
        stream.number(quint8(kind));
        write(stream);
    }
    const quint32 length = quint32(out.size() - start - 4);
    qToBigEndian(length, out.data() + start);
}

template <class Read> bool readFrame(QByteArrayView fields, Read read)
{
    FrameReader stream(fields);
    read(stream);
    return stream.ok() && stream.atEnd();
}

template <class Enum> void writeEnum(FrameWriter &stream, Enum value)
{
    stream << qint32(value);
}

template <class Enum> Enum readEnum(FrameReader &stream)
{
    qint32 value = 0;
    stream >> value;
    return Enum(value);
}

template <class T> void writeOptional(FrameWriter &stream, const std::optional<T> &value)
{
    stream << bool(value);
    if (value)
        stream << *value;
}

template <class T> std::optional<T> readOptional(FrameReader &stream)
{
    bool present = false;
    stream >> present;
    if (!present)
        return std::nullopt;
    T value{};
    stream >> value;
    return value;
}

// A text that is the same as `previous` (the text at its place in the previous answer) is
// written as a mark alone: the field names and most values ("-", a reseller's tag) repeat from
// message to message. The reader appends it to the row's texts from its own copy of `previous`.
// Whether two texts are the same, known at once when they share their data (a title is mostly
// the program's or the rule's own text, message after message).
bool sameText(const QString &text, const QString &other)
{
    return (text.constData() == other.constData() && text.size() == other.size()) || text == other;
}

void writeRepeated(FrameWriter &stream, const QString &text, QString &previous)
{
    const bool same = sameText(text, previous);
    stream << same;
    if (!same) {
        stream << text;
        previous = text;
    }
}

void readRepeated(FrameReader &stream, RowTexts &texts, QString &previous)
{
    bool same = false;
    stream >> same;
    if (!same) {
        // `previous` is this reader's own, never shared: it keeps its room.
        const QByteArrayView units = stream.textUnits();
        previous.resize(units.size() / 2);
        if (!units.isEmpty())
            ShortCopy::copy(previous.data(), units.data(), size_t(units.size()));
    }
    texts.append(previous);
}

// The value at place `index` of the previous answer, made when there is none.
QString &previousAt(ConnectionTexts &texts, size_t index)
{
    if (texts.values.size() <= index)
        texts.values.resize(index + 1);
    return texts.values[index];
}

// Title lists a connection keeps by number; later ones are written out each time.
constexpr size_t kTitleLists = 64;

// The titles of a loaded message's cells: its fixed cells', then its fields' names.
QStringList titlesOf(const Loaded &loaded)
{
    QStringList titles;
    titles.reserve(loaded.prepared.fixedCells.size() + loaded.fields.size());
    for (const TitledCell &cell : loaded.prepared.fixedCells)
        titles.append(cell.title);
    for (const FieldValue &field : loaded.fields)
        titles.append(field.name);
    return titles;
}

bool hasTitles(const Loaded &loaded, const ConnectionTexts &texts, size_t number)
{
    const QList<TitledCell> &fixedCells = loaded.prepared.fixedCells;
    const QStringList &titles = texts.titles[number];
    if (texts.fixedCells[number] != fixedCells.size() ||
        titles.size() != fixedCells.size() + loaded.fields.size())
        return false;
    qsizetype i = 0;
    for (const TitledCell &cell : fixedCells) {
        if (!sameText(cell.title, titles[i++]))
            return false;
    }
    for (const FieldValue &field : loaded.fields) {
        if (!sameText(field.name, titles[i++]))
            return false;
    }
    return true;
}

// The number of the message's title list when the connection has it; else the list itself after
// the next number (which the connection keeps it under), or after -1 once kTitleLists are kept.
void writeTitles(FrameWriter &stream, const Loaded &loaded, ConnectionTexts &texts)
{
    if (texts.lastTitles < texts.titles.size() && hasTitles(loaded, texts, texts.lastTitles)) {
        stream << qint32(texts.lastTitles);
        return;
    }
    for (size_t number = 0; number < texts.titles.size(); ++number) {
        if (hasTitles(loaded, texts, number)) {
            texts.lastTitles = number;
            stream << qint32(number);
            return;
        }
    }
    const QStringList titles = titlesOf(loaded);
    const auto fixedCells = qint32(loaded.prepared.fixedCells.size());
    const bool kept = texts.titles.size() < kTitleLists;
    stream << qint32(kept ? qsizetype(texts.titles.size()) : -1) << fixedCells << titles;
    if (kept) {
        texts.lastTitles = texts.titles.size();
        texts.titles.push_back(titles);
        texts.fixedCells.push_back(fixedCells);
    }
}

bool readTitles(FrameReader &stream, RowTexts &cells, ConnectionTexts &texts)
{
    qint32 number = -2;
    stream >> number;
    if (number >= 0 && size_t(number) < texts.titles.size()) {
        cells.setTitles(texts.titles[size_t(number)], texts.fixedCells[size_t(number)]);
        return true;
    }
    if (number != -1 &&
        (size_t(number) != texts.titles.size() || texts.titles.size() >= kTitleLists))
        return false;
    qint32 fixedCells = 0;
    QStringList titles;
    stream >> fixedCells >> titles;
    if (fixedCells < 0 || fixedCells > titles.size())
        return false;
    if (number >= 0) {
        texts.titles.push_back(titles);
        texts.fixedCells.push_back(fixedCells);
    }
    cells.setTitles(titles, fixedCells);
    return true;
}

void writeResellers(FrameWriter &stream, const ResellerData &data)
{
    stream << qint32(data.senderAddresses().size());
    for (const ResellerData::SenderAddress &row : data.senderAddresses()) {
        stream << row.address;
        writeEnum(stream, row.reseller);
    }
    stream << qint32(data.productTitleRows().size());
    for (const ResellerData::ProductTitleRow &row : data.productTitleRows())
        stream << row.test << row.replacement;
    stream << data.linkHosts().userInfo << data.linkHosts().shopRating;
    stream << data.softkeySuffixes();
    stream << qint32(data.productCodes().size());
    for (const ResellerData::ProductCode &row : data.productCodes())
        stream << row.fragment << row.code;
}

// A count, then that many rows, each read by `readRow`; stops early when the frame ends.
template <class Row, class ReadRow> QList<Row> readRows(FrameReader &stream, ReadRow readRow)
{
    qint32 count = 0;
    stream >> count;
    QList<Row> rows;
    for (qint32 i = 0; i < count && stream.ok(); ++i) {
        Row row;
        readRow(row);
        rows.append(row);
    }
    return rows;
}

ResellerData readResellers(FrameReader &stream)
{
    const auto addresses = readRows<ResellerData::SenderAddress>(stream, [&stream](auto &row) {
        stream >> row.address;
        row.reseller = readEnum<Reseller>(stream);
    });
    const auto titles = readRows<ResellerData::ProductTitleRow>(
        stream, [&stream](auto &row) { stream >> row.test >> row.replacement; });
    ResellerData::LinkHosts hosts;
    stream >> hosts.userInfo >> hosts.shopRating;
    QStringList suffixes;
    stream >> suffixes;
    const auto codes = readRows<ResellerData::ProductCode>(
        stream, [&stream](auto &row) { stream >> row.fragment >> row.code; });
    return ResellerData(addresses, titles, hosts, suffixes, codes);
}

} // namespace

void appendSetup(QByteArray &out, const Setup &setup)
{
    appendFrame(out, Kind::Setup, [&](FrameWriter &stream) {
        writeResellers(stream, *setup.resellers);
        stream << setup.options.showFrom << setup.options.showDate << setup.options.htmlAsText;
        stream << setup.ruleLines;
    });
}

bool readSetup(QByteArrayView fields, ResellerData &resellers, Setup &setup)
{
    return readFrame(fields, [&](FrameReader &stream) {
        resellers = readResellers(stream);
        stream >> setup.options.showFrom >> setup.options.showDate >> setup.options.htmlAsText;
        stream >> setup.ruleLines;
    });
}

void appendRules(QByteArray &out, const Rules &rules)
{
    appendFrame(out, Kind::Rules,
                [&](FrameWriter &stream) { stream << rules.version << rules.lines; });
}

bool readRules(QByteArrayView fields, Rules &rules)
{
    return readFrame(fields, [&](FrameReader &stream) { stream >> rules.version >> rules.lines; });
}

namespace {

// What a worker needs to load the message: all but its caption, which names its row.
void writeSource(FrameWriter &stream, qint64 item, const SourceMessage &source)
{
    stream << item;
    writeEnum(stream, source.kind);
    stream << source.path << source.offset << source.length << source.mailbox
           << qint64(source.number) << source.bytes;
}

} // namespace

void appendLoad(QByteArray &out, qint64 item, const SourceMessage &source)
{
    appendFrame(out, Kind::Load, [&](FrameWriter &stream) { writeSource(stream, item, source); });
}

void appendReload(QByteArray &out, qint64 item, const SourceMessage &source,
                  const QStringList &ruleLines)
{
    appendFrame(out, Kind::Reload, [&](FrameWriter &stream) {
        writeSource(stream, item, source);
        stream << ruleLines;
    });
}

bool readLoad(QByteArrayView fields, qint64 &item, SourceMessage &source, QStringList *ruleLines)
{
    return readFrame(fields, [&](FrameReader &stream) {
        qint64 number = 0;
        stream >> item;
        source.kind = readEnum<EntryKind>(stream);
        stream >> source.path >> source.offset >> source.length >> source.mailbox >> number >>
            source.bytes;
        source.number = qsizetype(number);
        if (ruleLines)
            stream >> *ruleLines;
    });
}

void appendLoaded(QByteArray &out, const Loaded &loaded, ConnectionTexts &texts)
{
    appendFrame(out, Kind::Loaded, [&](FrameWriter &stream) {
        stream << loaded.item << bool(loaded.error);
        if (loaded.error) {
            stream << loaded.error->path << loaded.error->reason;
            return;
        }
        const PreparedMessage &prepared = loaded.prepared;
        writeEnum(stream, prepared.tag.reseller());
        stream << prepared.skipped;
        writeOptional(stream, prepared.missingCodePage);
        stream << prepared.message.stillEncoded << prepared.message.damage
               << prepared.message.messageKey << loaded.rulesVersion;
        writeTitles(stream, loaded, texts);
        size_t place = 0;
        for (const TitledCell &cell : prepared.fixedCells)
            writeRepeated(stream, cell.value, previousAt(texts, place++));
        for (const FieldValue &field : loaded.fields)
            writeRepeated(stream, field.value, previousAt(texts, place++));
    });
}

bool readAnswer(QByteArrayView fields, Answer &answer, ConnectionTexts &texts)
{
    answer.error.reset();
    answer.prepared = PreparedMessage();
    answer.rulesVersion = -1;
    answer.cells.clear();
    bool titled = true;
    return readFrame(fields,
                     [&](FrameReader &stream) {
                         bool failed = false;
                         stream >> answer.item >> failed;
                         if (failed) {
                             MessageLoadError error;
                             stream >> error.path >> error.reason;
                             answer.error = error;
                             return;
                         }
                         PreparedMessage &prepared = answer.prepared;
                         prepared.tag = ResellerTag(readEnum<Reseller>(stream), QString());
                         stream >> prepared.skipped;
                         prepared.missingCodePage = readOptional<QString>(stream);
                         stream >> prepared.message.stillEncoded >> prepared.message.damage >>
                             prepared.message.messageKey >> answer.rulesVersion;
                         titled = readTitles(stream, answer.cells, texts);
                         const qsizetype cells = titled ? answer.cells.titles().size() : 0;
                         for (qsizetype i = 0; i < cells && stream.ok(); ++i)
                             readRepeated(stream, answer.cells, previousAt(texts, size_t(i)));
                     }) &&
           titled;
}

std::optional<Frame> takeFrame(const QByteArray &in, qsizetype &at)
{
    const qsizetype available = in.size() - at;
    if (available < 4)
        return std::nullopt;
    const quint32 length = qFromBigEndian<quint32>(in.constData() + at);
    if (quint64(available) < 4 + quint64(length))
        return std::nullopt;
    Frame frame{Kind(0), {}};
    if (length > 0)
        frame = {Kind(quint8(in[at + 4])),
                 QByteArrayView(in).sliced(at + 5, qsizetype(length) - 1)};
    at += 4 + qsizetype(length);
    return frame;
}

} // namespace WorkerProtocol
