#pragma once

#include "export/orders/OrdersExportOptions.h"
#include "TextEncoding.h"

#include <map>
#include <memory>
#include <QString>

class ExportWriter;
class ProductCodeTable;

// The writers of the export run by format key (the extension: "txt", "csv", "mdb", "xlsx"; and
// "pgsql", the orders database on a PostgreSQL server).
// Keys are compared exactly; a format without a writer writes nothing.
class ExportWriterRegistry {
public:
    ExportWriterRegistry();
    ExportWriterRegistry(ExportWriterRegistry &&) noexcept;
    ExportWriterRegistry &operator=(ExportWriterRegistry &&) noexcept;
    ~ExportWriterRegistry();

    // The program's formats: the text report, CSV (in `csvEncoding`), the workbook and the orders
    // database (a file, or on a PostgreSQL server with the password that libpq finds itself),
    // whose keys use the product codes of `codes` and which treat messages by `orders`.
    static ExportWriterRegistry standard(const ProductCodeTable &codes,
                                         TextEncoding csvEncoding = TextEncoding::TextFile,
                                         const OrdersExportOptions &orders = {});

    // Sets the writer of `format`, replacing one set before.
    void add(const QString &format, std::unique_ptr<ExportWriter> writer);
    // The writer of `format`, or nullptr.
    ExportWriter *find(const QString &format) const;

private:
    std::map<QString, std::unique_ptr<ExportWriter>> m_writers;
};
