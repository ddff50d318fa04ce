/*
 * Builds an XLSX workbook with libxlsxwriter and hands it to the device. The library writes to a
 * file path, so the workbook is made in a temporary folder, closed, and only then copied. Until
 * that copy the device is untouched, whatever fails. Helpers return an empty text for success or
 * the cause, and the first cause ends the export.
 */
#include "XlsxWorkbookWriter.h"

#include "common/DeviceCopy.h"
#include "grid/ResultGrid.h"

#include <memory>
#include <QFile>
#include <QIODevice>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <xlsxwriter.h>

namespace {

// Closes the workbook on the early returns, where the library's memory must still be freed and the
// close result no longer matters.
struct WorkbookCloser {
    void operator()(lxw_workbook *workbook) const { workbook_close(workbook); }
};
using WorkbookPtr = std::unique_ptr<lxw_workbook, WorkbookCloser>;

QString libraryError(lxw_error error)
{
    return QString::fromUtf8(lxw_strerror(error));
}

// Gives the sheet name of a zero-based cell for error texts. Letters are a base-26 count without a
// zero, hence the (c - 1): row 0, column 27 starts with c = 28, which gives "B", then c = 1, which
// gives "A", so the result is "AB1".
QString cellName(int row, int column)
{
    QString letters;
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
        // The length is measured before escaping, because the limit applies to the cell's text and
        // not to its stored form.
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
    // The title row takes one of the sheet's rows, so at most 1048575 grid rows fit.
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

// Writes the titles to sheet row 0 and grid row r to sheet row r + 1, both zero-based. The rows
// must go in ascending order: in constant-memory mode the library cannot return to a row once a
// later one has begun.
QString fillSheet(const ResultGrid &grid, lxw_worksheet *sheet,
                  const GridStreamWriter::RowDone &rowDone)
{
    const int columns = grid.columnCount();
    const int rows = grid.rowCount();
    QString error = writeSheetRow(sheet, 0, columns, [&grid](int c) { return grid.title(c); });
    for (int row = 0; error.isEmpty() && row < rows; ++row) {
        error = writeSheetRow(sheet, row + 1, columns,
                              [&grid, row](int c) { return grid.cell(row, c); });
        // Progress tells that the row was handed to the library; nothing has reached the device
        // yet.
        if (error.isEmpty() && rowDone)
            rowDone(row);
    }
    return error;
}

QString copyFileToDevice(const QString &path, QIODevice &device)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    return DeviceCopy::copyAll(file, device);
}

} // namespace

QString XlsxWorkbookWriter::escapedCellText(const QString &text)
{
    // A quick way out for the usual text, which needs no regular expression.
    if (!text.contains(QLatin1String("_x")))
        return text;
    static const QRegularExpression escapeLike(QStringLiteral("_(x[0-9A-Fa-f]{4}_)"));
    QString escaped = text;
    // Only the leading underscore is replaced: "_x0041_" becomes "_x005F_x0041_", which a reader
    // turns back into "_x0041_" instead of "A".
    return escaped.replace(escapeLike, QStringLiteral("_x005F_\\1"));
}

QString XlsxWorkbookWriter::write(const ResultGrid &grid, QIODevice &device,
                                  const RowDone &rowDone) const
{
    // Checked first, so that a grid too large for a sheet fails before any work is done.
    if (QString tooLarge = checkSize(grid); !tooLarge.isEmpty())
        return tooLarge;
    // Declared before the workbook, and so destroyed after it: the library closes its files before
    // the folder is removed.
    const QTemporaryDir workFolder;
    if (!workFolder.isValid())
        return QStringLiteral("no temporary folder: ") + workFolder.errorString();
    const QString workbookPath = workFolder.filePath(QStringLiteral("workbook.xlsx"));
    // The options hold a bare pointer to these bytes, so they are kept in a variable that outlives
    // the call using them.
    QByteArray tmpdir = QFile::encodeName(workFolder.path());
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = tmpdir.data();

    WorkbookPtr workbook(workbook_new_opt(QFile::encodeName(workbookPath).constData(), &options));
    if (!workbook)
        return QStringLiteral("the workbook could not be started");
    lxw_worksheet *sheet = workbook_add_worksheet(workbook.get(), nullptr);
    if (!sheet)
        return QStringLiteral("the worksheet could not be added");
    if (QString error = fillSheet(grid, sheet, rowDone); !error.isEmpty())
        return error;
    // Closing is what assembles the file, so it must come before the copy. The library frees the
    // workbook even when closing fails, so release() keeps the deleter from closing it a second
    // time.
    if (const lxw_error error = workbook_close(workbook.release()); error != LXW_NO_ERROR)
        return libraryError(error);
    return copyFileToDevice(workbookPath, device);
}
