#include "PostgresCopyText.h"

namespace PostgresCopyText {

namespace {

void appendEscaped(QByteArray &buffer, const QByteArray &text)
{
    // Going byte by byte is enough, because UTF-8 uses none of the four escaped bytes inside a
    // longer character. Doubling the backslash also keeps a text \N from being read as NULL.
    for (const char c : text) {
        switch (c) {
        case '\\':
            buffer.append("\\\\");
            break;
        case '\t':
            buffer.append("\\t");
            break;
        case '\n':
            buffer.append("\\n");
            break;
        case '\r':
            buffer.append("\\r");
            break;
        default:
            buffer.append(c);
        }
    }
}

} // namespace

void appendField(QByteArray &buffer, const QVariant &value)
{
    if (value.isNull()) {
        buffer.append("\\N");
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
        buffer.append(QByteArray::number(value.toInt()));
        break;
    default:
        appendEscaped(buffer, value.toString().toUtf8());
    }
}

void appendRow(QByteArray &buffer, const QVariantList &values, const QStringList &keys)
{
    for (const QVariant &value : values) {
        appendField(buffer, value);
        buffer.append('\t');
    }
    for (const QString &key : keys) {
        appendField(buffer, key.isEmpty() ? QVariant() : QVariant(key));
        buffer.append('\t');
    }
    buffer.back() = '\n'; // in place of the last tab
}

} // namespace PostgresCopyText
