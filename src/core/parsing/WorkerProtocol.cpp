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
void writeRepeated(FrameWriter &stream, const QString &text, QString &previous)
{
    // A field name is the rule's own text, message after message: the same data.
    const bool same =
        (text.constData() == previous.constData() && text.size() == previous.size()) ||
        text == previous;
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

// The text at place `index` of the previous answer, made when there is none.
QString &previousAt(PreviousTexts &previous, size_t index)
{
    if (previous.size() <= index)
        previous.resize(index + 1);
    return previous[index];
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

ResellerData readResellers(FrameReader &stream)
{
    qint32 count = 0;
    QList<ResellerData::SenderAddress> addresses;
    stream >> count;
    for (qint32 i = 0; i < count && stream.ok(); ++i) {
        ResellerData::SenderAddress row;
        stream >> row.address;
        row.reseller = readEnum<Reseller>(stream);
        addresses.append(row);
    }
    QList<ResellerData::ProductTitleRow> titles;
    stream >> count;
    for (qint32 i = 0; i < count && stream.ok(); ++i) {
        ResellerData::ProductTitleRow row;
        stream >> row.test >> row.replacement;
        titles.append(row);
    }
    ResellerData::LinkHosts hosts;
    stream >> hosts.userInfo >> hosts.shopRating;
    QStringList suffixes;
    stream >> suffixes;
    QList<ResellerData::ProductCode> codes;
    stream >> count;
    for (qint32 i = 0; i < count && stream.ok(); ++i) {
        ResellerData::ProductCode row;
        stream >> row.fragment >> row.code;
        codes.append(row);
    }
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

void appendLoaded(QByteArray &out, const Loaded &loaded, PreviousTexts &previous)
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
               << prepared.message.messageKey;
        stream << loaded.rulesVersion << qint32(prepared.fixedCells.size())
               << qint32(loaded.fields.size());
        size_t place = 0;
        for (const TitledCell &cell : prepared.fixedCells) {
            writeRepeated(stream, cell.title, previousAt(previous, place++));
            writeRepeated(stream, cell.value, previousAt(previous, place++));
        }
        for (const FieldValue &field : loaded.fields) {
            writeRepeated(stream, field.name, previousAt(previous, place++));
            writeRepeated(stream, field.value, previousAt(previous, place++));
        }
    });
}

bool readAnswer(QByteArrayView fields, Answer &answer, PreviousTexts &previous)
{
    answer.error.reset();
    answer.prepared = PreparedMessage();
    answer.rulesVersion = -1;
    answer.cells.clear();
    return readFrame(fields, [&](FrameReader &stream) {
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
            prepared.message.messageKey;
        qint32 fixedCells = 0;
        qint32 fieldCount = 0;
        stream >> answer.rulesVersion >> fixedCells >> fieldCount;
        size_t place = 0;
        for (qint32 i = 0; i < fixedCells * 2 && stream.ok(); ++i)
            readRepeated(stream, answer.cells, previousAt(previous, place++));
        answer.cells.endFixedCells();
        for (qint32 i = 0; i < fieldCount * 2 && stream.ok(); ++i)
            readRepeated(stream, answer.cells, previousAt(previous, place++));
    });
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
