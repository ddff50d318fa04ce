/*
 * Owns one writer per format key and builds the program's standard set. The keys txt, csv and xlsx
 * share AtomicFileExportWriter around different GridStreamWriters, while mdb and pgsql get writers
 * that take the product codes and the orders options.
 */
#include "ExportWriterRegistry.h"

#include "AtomicFileExportWriter.h"
#include "CsvWriter.h"
#include "OrdersExportWriter.h"
#include "PostgresExportWriter.h"
#include "TextReportWriter.h"
#include "XlsxWorkbookWriter.h"

// These members are defaulted here, where ExportWriter is a complete type, because the map's
// unique_ptrs must be able to delete it.
ExportWriterRegistry::ExportWriterRegistry() = default;
ExportWriterRegistry::ExportWriterRegistry(ExportWriterRegistry &&) noexcept = default;
ExportWriterRegistry &ExportWriterRegistry::operator=(ExportWriterRegistry &&) noexcept = default;
ExportWriterRegistry::~ExportWriterRegistry() = default;

ExportWriterRegistry ExportWriterRegistry::standard(const ProductCodeTable &codes,
                                                    TextEncoding csvEncoding,
                                                    const OrdersExportOptions &orders)
{
    ExportWriterRegistry registry;
    registry.add(QStringLiteral("txt"),
                 std::make_unique<AtomicFileExportWriter>(std::make_unique<TextReportWriter>()));
    registry.add(QStringLiteral("csv"), std::make_unique<AtomicFileExportWriter>(
                                            std::make_unique<CsvWriter>(csvEncoding)));
    registry.add(QStringLiteral("xlsx"),
                 std::make_unique<AtomicFileExportWriter>(std::make_unique<XlsxWorkbookWriter>()));
    registry.add(QStringLiteral("mdb"), std::make_unique<OrdersExportWriter>(codes, orders));
    registry.add(PostgresExportWriter::format(),
                 std::make_unique<PostgresExportWriter>(
                     codes, PostgresOrdersWriter::Options{QString(), false, orders}));
    return registry;
}

void ExportWriterRegistry::add(const QString &format, std::unique_ptr<ExportWriter> writer)
{
    // Replacing a writer destroys the earlier one, so a pointer that find() gave out for this key
    // is dangling afterwards.
    m_writers[format] = std::move(writer);
}

// The registry keeps ownership of the writer it returns; callers must not delete it.
ExportWriter *ExportWriterRegistry::find(const QString &format) const
{
    // The lookup uses find() because operator[] would insert a null writer for an unknown key.
    const auto found = m_writers.find(format);
    return found == m_writers.end() ? nullptr : found->second.get();
}
