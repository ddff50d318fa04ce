#pragma once

#include "mail/LoadedMessage.h"
#include "ParsedRow.h"
#include "resellers/ResellerTag.h"

#include <optional>
#include <QList>
#include <QString>

// One message after the steps that come before the template rules: the reseller tag, the
// code-page re-read, the subject filter, the cells beside the fields and the Russian-language
// rewriting. None of them depends on another message.
struct PreparedMessage {
    LoadedMessage message;
    ResellerTag tag;
    // A reseller's subject filter skips the message: it gets no row and leaves the rule list
    // alone.
    bool skipped = false;
    // In the order of the fixed columns: From, Date, then the reseller's cells.
    QList<TitledCell> fixedCells;
    // A code page the message was to be re-read in but that this system cannot decode; the
    // reader's lines were kept.
    std::optional<QString> missingCodePage;
};
