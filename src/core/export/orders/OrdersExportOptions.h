#pragma once

#include <QString>

// How an export into an orders database (a file or a server) treats the messages of its rows.
struct OrdersExportOptions {
    // Each message is stored once: every record notes the key of its message in MessageKey, and
    // a row without an order key whose message is stored already is skipped like a stored
    // order. Off: MessageKey stays NULL and rows without an order key are appended at every
    // export; a database without the field is written as it is.
    bool storeMessageOnce = true;

    // What becomes of a database made before MessageKey existed, when messages are stored once.
    enum class Upgrade {
        Ask,     // the user is asked, naming the database; No ends the export
        Upgrade, // it is upgraded without a question (a backup of a file is taken first)
        Refuse,  // the export ends with an error that ends in `refusalHint`
    };
    Upgrade upgrade = Upgrade::Ask;
    // Tells the user how to have the database upgraded ("run again with --upgrade").
    QString refusalHint;
};
