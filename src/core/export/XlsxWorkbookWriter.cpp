/*
 * Builds a workbook from the grid with libxlsxwriter in a scratch file, then copies the finished
 * bytes to the caller's device. The size is checked first, the titles go to sheet row 0 and grid
 * row r to sheet row r + 1. The first failure stops the work and comes back as a text. The
 * workbook has to be closed before the copy, because closing is what assembles the file.
 */
#include "XlsxWorkbookWriter.h"

#include "common/DeviceCopy.h"
#include "common/ScratchFile.h"
#include "grid/ResultGrid.h"

#include <memory>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRegularExpression>
#include <xlsxwriter.h>

namespace {

// Serves the early returns of write(): workbook_close() also frees the workbook, and its error is
// dropped because another cause is already being returned.
struct WorkbookCloser {
    void operator()(lxw_workbook *workbook) const { workbook_close(workbook); }
};
using WorkbookPtr = std::unique_ptr<lxw_workbook, WorkbookCloser>;

QString libraryError(lxw_error error)
{
    return QString::fromUtf8(lxw_strerror(error));
}

QString cellName(int row, int column)
{
    QString letters;
    // Column letters have no zero digit, hence the c - 1 in both steps. Column 27 starts with c =
    // 28, which gives B and leaves 1, which gives A: "AB", and with row 0 "AB1".
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

// Writes one sheet row from `texts(column)`. Returns an empty text or the cause of a failure.
template <typename TextAt>
QString writeSheetRow(lxw_worksheet *sheet, int sheetRow, int columns, TextAt textAt)
{
    for (int column = 0; column < columns; ++column) {
        const QString text = textAt(column);
        if (text.isEmpty())
            continue;
        // The length is taken before escaping and in UTF-16 units, so a character outside the
        // basic plane counts as two.
        if (text.size() > XlsxWorkbookWriter::kMaxCellChars) {
            return QStringLiteral("the text for cell %1 is longer than %2 characters, the most "
                                  "a workbook cell holds")
                .arg(cellName(sheetRow, column))
                .arg(XlsxWorkbookWriter::kMaxCellChars);
        }
        const QByteArray utf8 = XlsxWorkbookWriter::escapedCellText(text).toUtf8();
        const lxw_error error =
            worksheet_write_string(sheet, static_cast<lxw_row_t>(sheetRow),
                                   static_cast<lxw_col_t>(column), utf8.constData(), nullptr);
        if (error != LXW_NO_ERROR)
            return cellName(sheetRow, column) + QStringLiteral(": ") + libraryError(error);
    }
    return {};
}

QString checkSize(const ResultGrid &grid)
{
    // The titles take one sheet row, so a grid of exactly kMaxSheetRows rows is already refused.
    if (grid.rowCount() > XlsxWorkbookWriter::kMaxSheetRows - 1) {
        return QStringLiteral("the grid has %1 rows; a worksheet holds at most %2 below the "
                              "titles")
            .arg(grid.rowCount())
            .arg(XlsxWorkbookWriter::kMaxSheetRows - 1);
    }
    if (grid.columnCount() > XlsxWorkbookWriter::kMaxSheetColumns) {
        return QStringLiteral("the grid has %1 columns; a worksheet holds at most %2")
            .arg(grid.columnCount())
            .arg(XlsxWorkbookWriter::kMaxSheetColumns);
    }
    return {};
}

QString fillSheet(const ResultGrid &grid, lxw_worksheet *sheet,
                  const GridStreamWriter::RowDone &rowDone)
{
    const int columns = grid.columnCount();
    const int rows = grid.rowCount();
    QString error = writeSheetRow(sheet, 0, columns, [&grid](int c) { return grid.title(c); });
    // Rows must be written in ascending order: in constant-memory mode the library flushes a row
    // once a later one begins and cannot return to it.
    for (int row = 0; error.isEmpty() && row < rows; ++row) {
        error = writeSheetRow(sheet, row + 1, columns,
                              [&grid, row](int c) { return grid.cell(row, c); });
        if (error.isEmpty() && rowDone)
            rowDone(row);
    }
    return error;
}

// Where the workbook is built: the folder of the file behind `device` (for the export, the
// output's folder, as QSaveFile names the file it replaces), else the temporary folder.
QString workFolder(const QIODevice &device)
{
    const auto *file = qobject_cast<const QFileDevice *>(&device);
    const QString name = file ? file->fileName() : QString();
    return name.isEmpty() ? QDir::tempPath() : QFileInfo(name).absolutePath();
}

} // namespace

QString XlsxWorkbookWriter::escapedCellText(const QString &text)
{
    QString escaped = text;
    // A reader of the workbook would decode a literal "_x0041_" as "A". Escaping its first
    // underscore gives "_x005F_x0041_", which reads back as the original text. NULs are replaced
    // after this step, as their "_x0000_" would otherwise be escaped too and show up as plain
    // text.
    if (text.contains(QLatin1String("_x"))) {
        static const QRegularExpression escapeLike(QStringLiteral("_(x[0-9A-Fa-f]{4}_)"));
        escaped.replace(escapeLike, QStringLiteral("_x005F_\\1"));
    }
    // The library takes C strings, which end at a NUL; the library escapes the other control
    // characters itself, in this same form.
    return escaped.replace(QChar(0), QLatin1String("_x0000_"));
}

QString XlsxWorkbookWriter::refusal(const ResultGrid &grid) const
{
    return checkSize(grid);
}

QString XlsxWorkbookWriter::write(const ResultGrid &grid, QIODevice &device,
                                  const RowDone &rowDone) const
{
    // Repeats the test of refusal() for callers that did not ask first.
    if (QString tooLarge = checkSize(grid); !tooLarge.isEmpty())
        return tooLarge;
    const QString folder = workFolder(device);
    ScratchFile::removeStale(folder);
    // Declared before the workbook so that it is destroyed after it: on an early return the
    // library closes its file before the scratch file object goes.
    ScratchFile workbookFile(folder);
    if (!workbookFile.isOpen())
        return QStringLiteral("no temporary file in \"%1\": %2")
            .arg(QDir::toNativeSeparators(folder), workbookFile.errorString());
    // The library's own scratch files are removed as soon as they are made.
    QByteArray tmpdir = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options = {};
    // Rows go to a temporary file as they are written instead of staying in memory, which keeps a
    // large grid affordable.
    options.constant_memory = LXW_TRUE;
    // This points into the local tmpdir, which must therefore outlive the workbook.
    options.tmpdir = tmpdir.data();

    WorkbookPtr workbook(
        workbook_new_opt(QFile::encodeName(workbookFile.path()).constData(), &options));
    if (!workbook)
        return QStringLiteral("the workbook could not be started");
    // With no name given, the library uses its default, "Sheet1".
    lxw_worksheet *sheet = workbook_add_worksheet(workbook.get(), nullptr);
    if (!sheet)
        return QStringLiteral("the worksheet could not be added");
    if (QString error = fillSheet(grid, sheet, rowDone); !error.isEmpty())
        return error;
    // Ownership is released first because workbook_close() frees the workbook even when it fails;
    // the deleter would otherwise close it a second time. The sheet pointer is invalid from here
    // on.
    if (const lxw_error error = workbook_close(workbook.release()); error != LXW_NO_ERROR)
        return libraryError(error);
    // The library wrote through a handle of its own: read from the start of the file.
    QFile &written = workbookFile.file();
    if (!written.seek(0))
        return written.errorString();
    // The device receives its first bytes here, after every rowDone call, so earlier failures
    // leave it unwritten.
    return DeviceCopy::copyAll(written, device);
}
