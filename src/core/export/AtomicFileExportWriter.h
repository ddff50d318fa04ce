#pragma once

#include "ExportWriter.h"

#include <memory>

class GridStreamWriter;

// A file format written in one piece: the backup of an existing file, then the grid written to
// a temporary file beside the output, which replaces the output only after a clean write. A
// failed write leaves the previous file whole (and the backup beside it).
class AtomicFileExportWriter : public ExportWriter {
public:
    explicit AtomicFileExportWriter(std::unique_ptr<GridStreamWriter> format);
    ~AtomicFileExportWriter() override;

    Result write(const ExportJob &job) override;

private:
    std::unique_ptr<GridStreamWriter> m_format;
};
