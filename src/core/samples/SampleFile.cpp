/*
 * Turns a list of samples into JSON and back, and moves that JSON to and from disk. read() fetches
 * the bytes and hands them to parse(), which checks each element through sampleOf() and
 * fieldsOf(); write() goes the other way through encode() and objectOf(). Parsing is all or
 * nothing: the first element that does not fit gives an error and no samples.
 */
#include "SampleFile.h"

#include "common/AtomicFile.h"
#include "common/MessageTranslator.h"

#include <optional>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace SampleFile {

namespace {

// Both directions share these keys. After a change here, files written earlier no longer parse if
// the key is required, and quietly lose the value if it is optional.
const QString kSamples = QStringLiteral("samples");
const QString kName = QStringLiteral("name");
const QString kMessage = QStringLiteral("message");
const QString kSha256 = QStringLiteral("sha256");
const QString kHtmlAsText = QStringLiteral("htmlAsText");
const QString kSkipped = QStringLiteral("skipped");
const QString kFields = QStringLiteral("fields");

// One bad pair rejects the whole list: ["Total", 25] fails because 25 is no string. An empty array
// is valid and gives an empty list, which differs from nothing.
std::optional<QList<FieldValue>> fieldsOf(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    QList<FieldValue> fields;
    for (const QJsonValue pair : value.toArray()) {
        const QJsonArray cells = pair.toArray();
        if (cells.size() != 2 || !cells.at(0).isString() || !cells.at(1).isString())
            return std::nullopt;
        fields.append({cells.at(0).toString(), cells.at(1).toString()});
    }
    return fields;
}

// Nothing when the object is no sample.
std::optional<Sample> sampleOf(const QJsonValue &value)
{
    // A value that is no object becomes an empty one here, so the check for the name below also
    // turns it away.
    const QJsonObject object = value.toObject();
    const std::optional<QList<FieldValue>> fields = fieldsOf(object.value(kFields));
    if (!object.value(kName).isString() || !object.value(kMessage).isString() || !fields)
        return std::nullopt;
    // The digest and the two flags are optional: missing or of another type, they read as empty
    // and false.
    return Sample{object.value(kName).toString(),
                  object.value(kMessage).toString(),
                  object.value(kSha256).toString().toLatin1(),
                  object.value(kHtmlAsText).toBool(),
                  object.value(kSkipped).toBool(),
                  *fields};
}

QJsonObject objectOf(const Sample &sample)
{
    QJsonArray fields;
    for (const FieldValue &field : sample.fields)
        fields.append(QJsonArray{field.name, field.value});
    return {{kName, sample.name},
            {kMessage, sample.message},
            {kSha256, QString::fromLatin1(sample.sha256)},
            {kHtmlAsText, sample.htmlAsText},
            {kSkipped, sample.skipped},
            {kFields, fields}};
}

QString damaged(const QString &path, const MessageTranslator &translator, const QString &cause)
{
    return translator.translate(QStringLiteral("The samples file")) + QStringLiteral(" \"") +
           QDir::toNativeSeparators(path) + QStringLiteral("\" ") +
           translator.translate(QStringLiteral("cannot be used:")) + u' ' + cause;
}

} // namespace

Read read(const QString &path, const MessageTranslator &translator)
{
    QFile file(path);
    // Tested before opening, so that a missing file gives an empty result while one that exists
    // but cannot be opened gives an error.
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return {{}, damaged(path, translator, file.errorString())};
    return parse(file.readAll(), path, translator);
}

Read parse(const QByteArray &content, const QString &path, const MessageTranslator &translator)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(content, &parseError);
    // An existing but empty file ends here too, as empty text is no JSON document. The offset
    // counts from 0, so offset 11 is shown as character 12.
    if (parseError.error != QJsonParseError::NoError) {
        return {{},
                damaged(path, translator,
                        parseError.errorString() + u' ' +
                            translator.translate(QStringLiteral("at character")) + u' ' +
                            QString::number(parseError.offset + 1) + u'.')};
    }
    // A top-level array gives an empty object here, hence no list and the error below.
    const QJsonValue list = document.object().value(kSamples);
    if (!list.isArray()) {
        return {{},
                damaged(path, translator,
                        translator.translate(QStringLiteral("it holds no list of samples.")))};
    }
    Read result;
    for (const QJsonValue value : list.toArray()) {
        std::optional<Sample> sample = sampleOf(value);
        if (!sample) {
            // Parsing stops at the first bad element, so the samples accepted so far give its
            // position: after two good ones the message says sample 3.
            return {{},
                    damaged(path, translator,
                            translator.translate(QStringLiteral("sample")) + u' ' +
                                QString::number(result.samples.size() + 1) +
                                translator.translate(QStringLiteral(
                                    " lacks its name, its message or its list of fields.")))};
        }
        result.samples.append(*std::move(sample));
    }
    return result;
}

QByteArray encode(const QList<Sample> &samples)
{
    QJsonArray list;
    for (const Sample &sample : samples)
        list.append(objectOf(sample));
    return QJsonDocument(QJsonObject{{kSamples, list}}).toJson();
}

QString write(const QString &path, const QList<Sample> &samples)
{
    return AtomicFile::save(path, encode(samples));
}

} // namespace SampleFile
