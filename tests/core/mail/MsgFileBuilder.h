#pragma once

#include "mail/MsgPropertyTags.h"

#include <map>
#include <QByteArray>
#include <QDateTime>
#include <QString>

// Builds an Outlook message file (an OLE2 compound file with property streams) in memory, for
// tests: the properties given, nothing else. Strings go in as UTF-16LE (unicode) or as the
// given 8-bit bytes (string8). Property ids: MsgPropertyTags.
class MsgFileBuilder {
public:
    MsgFileBuilder &unicode(quint16 id, const QString &value);
    MsgFileBuilder &string8(quint16 id, const QByteArray &value);
    MsgFileBuilder &binary(quint16 id, const QByteArray &value);
    MsgFileBuilder &integer(quint16 id, quint32 value);
    MsgFileBuilder &time(quint16 id, const QDateTime &when);
    // A stream of any name with any content, for damaged files.
    MsgFileBuilder &stream(const QByteArray &name, const QByteArray &content);

    QByteArray build() const;

private:
    MsgFileBuilder &variable(quint16 id, quint16 type, const QByteArray &value);
    MsgFileBuilder &fixed(quint16 id, quint16 type, quint64 value);
    QByteArray fixedPropertyStream() const;

    std::map<QByteArray, QByteArray> m_streams;
    std::map<quint32, quint64> m_fixed; // tag -> value
};
