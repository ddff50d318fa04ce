#pragma once

#include "Sample.h"

#include <QList>
#include <QString>

class MessageTranslator;

// The file beside a template that lists its samples ("<template>.samples.json"), UTF-8 JSON:
//
//   {"samples": [{"name": "order.eml", "message": "orders.txt.samples/order.eml",
//                 "sha256": "…", "htmlAsText": false, "skipped": false,
//                 "fields": [["OrderNumber", "1001"], ["Total", "25.00"]]}]}
//
// Written atomically; the samples and their fields keep their order.
namespace SampleFile {

struct Read {
    QList<Sample> samples;
    QString error; // names the file and what is wrong with it; empty when it was read
};

// A file that does not exist holds no samples and is no error.
Read read(const QString &path, const MessageTranslator &translator);
// Returns an empty text on success, otherwise an error naming the file and the cause.
QString write(const QString &path, const QList<Sample> &samples);

// The samples in the content of the file at `path` (which only names it in an error).
Read parse(const QByteArray &content, const QString &path, const MessageTranslator &translator);
// The content write() writes.
QByteArray encode(const QList<Sample> &samples);

} // namespace SampleFile
