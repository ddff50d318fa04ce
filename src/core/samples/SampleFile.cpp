#include "SampleFile.h"

#include "common/JsonObjectFile.h"
#include "common/MessageTranslator.h"

#include <optional>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace SampleFile {

namespace {

const QString kSamples = QStringLiteral("samples");
const QString kName = QStringLiteral("name");
const QString kMessage = QStringLiteral("message");
const QString kSha256 = QStringLiteral("sha256");
const QString kHtmlAsText = QStringLiteral("htmlAsText");
const QString kSkipped = QStringLiteral("skipped");
const QString kFields = QStringLiteral("fields");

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
    const QJsonObject object = value.toObject();
    const std::optional<QList<FieldValue>> fields = fieldsOf(object.value(kFields));
    if (!object.value(kName).isString() || !object.value(kMessage).isString() || !fields)
        return std::nullopt;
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

QJsonObject objectOf(const QList<Sample> &samples)
{
    QJsonArray list;
    for (const Sample &sample : samples)
        list.append(objectOf(sample));
    return {{kSamples, list}};
}

QString damaged(const QString &path, const MessageTranslator &translator, const QString &cause)
{
    return JsonObjectFile::unusable(translator.translate(QStringLiteral("The samples file")), path,
                                    cause, translator);
}

// The samples of the file's object.
Read samplesOf(const QJsonObject &object, const QString &path, const MessageTranslator &translator)
{
    const QJsonValue list = object.value(kSamples);
    if (!list.isArray()) {
        return {{},
                damaged(path, translator,
                        translator.translate(QStringLiteral("it holds no list of samples.")))};
    }
    Read result;
    for (const QJsonValue value : list.toArray()) {
        std::optional<Sample> sample = sampleOf(value);
        if (!sample) {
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

} // namespace

Read read(const QString &path, const MessageTranslator &translator)
{
    const JsonObjectFile::Read file = JsonObjectFile::read(
        path, translator.translate(QStringLiteral("The samples file")), translator);
    if (!file.object)
        return {{}, file.error}; // no error for a file that does not exist: no samples
    return samplesOf(*file.object, path, translator);
}

QString write(const QString &path, const QList<Sample> &samples)
{
    return JsonObjectFile::write(path, objectOf(samples));
}

Read parse(const QByteArray &content, const QString &path, const MessageTranslator &translator)
{
    QString cause;
    const std::optional<QJsonObject> object = JsonObjectFile::parse(content, translator, &cause);
    if (!object)
        return {{}, damaged(path, translator, cause)};
    return samplesOf(*object, path, translator);
}

QByteArray encode(const QList<Sample> &samples)
{
    return QJsonDocument(objectOf(samples)).toJson();
}

} // namespace SampleFile
