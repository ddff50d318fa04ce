#pragma once

#include <QString>

class MessageTranslator;

// What an export that appends records to a store (the orders database) did with the grid's rows.
struct RecordCounts {
    int added = 0;   // records appended
    int skipped = 0; // rows whose order was already stored

    // "Records added: 3, already in the database: 1", in the translator's language.
    QString text(const MessageTranslator &translator) const;
};
