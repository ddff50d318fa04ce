#pragma once

#include <map>
#include <QByteArray>
#include <QDateTime>
#include <QString>

// Builds an Outlook message file (an OLE2 compound file with property streams) in memory, for
// tests: the properties given, nothing else. Strings go in as UTF-16LE (unicode) or as the
// given 8-bit bytes (string8).
class MsgFileBuilder {
public:
    // Property ids the tests use.
    enum Property : quint16 {
        Subject = 0x0037,
        ClientSubmitTime = 0x0039,
        SentRepresentingAddressType = 0x0064,
        SentRepresentingAddress = 0x0065,
        TransportHeaders = 0x007D,
        SenderAddressType = 0x0C1E,
        SenderAddress = 0x0C1F,
        Body = 0x1000,
        HtmlBody = 0x1013,
        InternetCodePage = 0x3FDE,
        MessageLocaleId = 0x3FF1,
        MessageCodePage = 0x3FFD,
        SenderSmtpAddress = 0x5D01,
        SentRepresentingSmtpAddress = 0x5D02,
    };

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
