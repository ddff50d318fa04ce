#pragma once

// A Microsoft compound file (OLE2 structured storage) read with libgsf, internal to the message
// readers.

#include "GLibHandles.h"

#include <gsf/gsf-fwd.h>
#include <optional>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class OleCompoundFile {
public:
    // True when `bytes` start with the compound file signature, whatever the file is named.
    static bool hasSignature(QByteArrayView bytes);

    // Opens the compound file held in `bytes`, which must stay alive and unchanged as long as
    // the result. Nothing when the bytes are no readable compound file; `error` then says why
    // (libgsf's text, "Inconsistent block allocation table").
    static std::optional<OleCompoundFile> open(QByteArrayView bytes, QString *error = nullptr);

    // The content of the stream `name` in the root storage. Nothing when there is no such
    // stream, or when it is damaged (a declared size larger than the whole file is refused
    // before anything is allocated).
    std::optional<QByteArray> stream(const char *name) const;

private:
    OleCompoundFile(GObjectPtr<GsfInput> input, GObjectPtr<GsfInfile> root, qsizetype fileSize);

    GObjectPtr<GsfInput> m_input;
    GObjectPtr<GsfInfile> m_root;
    qsizetype m_fileSize = 0;
};
