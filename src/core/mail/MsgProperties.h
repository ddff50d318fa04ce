#pragma once

// The properties of an Outlook message file (.msg), internal to the message readers. Variable
// length properties are streams named "__substg1.0_IIIITTTT" (property id, property type, in
// hex); fixed-size ones are 16-byte entries of the stream "__properties_version1.0".

#include "OleCompoundFile.h"

#include <optional>
#include <QByteArray>
#include <QDateTime>
#include <QString>

class MsgProperties {
public:
    // Reads from `file`, which must outlive this object.
    explicit MsgProperties(const OleCompoundFile &file);

    // A string property, stored as UTF-16LE or as 8-bit text in the message's code page
    // (see eightBitCodePage). Trailing NUL characters are dropped.
    std::optional<QString> string(quint16 id) const;
    // A binary property.
    std::optional<QByteArray> binary(quint16 id) const;
    // A 32-bit integer property.
    std::optional<quint32> integer(quint16 id) const;
    // A time property (a Windows FILETIME, UTC) in local time.
    std::optional<QDateTime> time(quint16 id) const;

    // The code page of the 8-bit string properties: the message code page, else the ANSI code
    // page of the message's locale; nothing when the file names neither.
    std::optional<quint32> eightBitCodePage() const { return m_codePage; }

private:
    std::optional<QByteArray> substorageStream(quint16 id, quint16 type) const;
    // The 8 value bytes of a fixed-size property.
    std::optional<QByteArrayView> fixedValue(quint16 id, quint16 type) const;
    std::optional<quint32> findCodePage() const;

    const OleCompoundFile &m_file;
    QByteArray m_fixed;
    std::optional<quint32> m_codePage;
};
