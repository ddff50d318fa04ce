#pragma once

// What an export that appends records to a store (the orders database) did with the grid's rows.
struct RecordCounts {
    int added = 0;   // records appended
    int skipped = 0; // rows whose order was already stored
};
