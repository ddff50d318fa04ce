-- The template orders database MyOrders0.mdb0, built from this file at build time.
--
-- One record per exported order notification. Every field the export writes is here; fields
-- that the grid does not fill stay NULL. Text fields carry the grid's text unchanged and have no
-- length limit. Whole numbers are signed 32-bit values. OrderDate holds "yyyy-MM-dd 00:00:00".
--
-- Format: statements end with ";" at the end of a line; "--" starts a comment that runs to the
-- end of the line (so neither may appear inside a statement).

-- Text is kept as UTF-16, the form in which Qt hands it over, so that SQLite need not convert
-- every value of every row (a fifth of the cost of an export). Must come before any table.
PRAGMA encoding = "UTF-16le";

CREATE TABLE MyOrders1 (
    ID              INTEGER PRIMARY KEY,  -- record number, given by the database
    Vendor          TEXT,                 -- reseller name, or the sender's address
    OrderDate       DATETIME,
    Reference       TEXT,
    OrderNumber     INTEGER,
    PaymentMethod   TEXT,
    OrderStatus     TEXT,
    ProductID       INTEGER,
    ProductName     TEXT,
    SelectedOptions TEXT,
    Quantity        INTEGER,
    Price           TEXT,
    SerialNumbers   TEXT,
    Total           TEXT,
    FirstName       TEXT,
    LastName        TEXT,
    FullName        TEXT,
    Company         TEXT,
    Street          TEXT,
    City            TEXT,
    State           TEXT,
    Zip             TEXT,
    Country         TEXT,
    Phone           TEXT,
    Email           TEXT,
    Promotion       TEXT,
    Discount        TEXT,
    OrderID         TEXT,                 -- the order key; NULL for a row without a complete key
    MessageKey      TEXT                  -- the message's Message-ID, or the SHA-256 of a message
                                          -- without one; NULL when stored without
);

-- One record per order key: the duplicate test looks keys up here, and a second program
-- exporting the same order at the same time cannot store it again. NULLs never collide.
CREATE UNIQUE INDEX MyOrders1_OrderID ON MyOrders1 (OrderID);

-- One record per message: exporting the same mail again stores nothing, with or without an order
-- key. NULLs never collide, so rows stored without a message key are never refused.
CREATE UNIQUE INDEX MyOrders1_MessageKey ON MyOrders1 (MessageKey);
