// The first worksheet of an Excel 97-2003 workbook, read with libfreexl.
#include <QFile>
#include <freexl.h>

#include "export/sheet_grid.h"

namespace fv::spreadsheet::detail {

namespace {

// Closes the handle however the read ends (freexl wants a close even after a failed open).
struct XlsHandle {
    const void* handle = nullptr;
    ~XlsHandle() {
        if (handle) freexl_close(handle);
    }
};

QString cellText(const FreeXL_CellValue& cell) {
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return QString::number(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return numberText(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return QString::fromUtf8(cell.value.text_value);
    default:
        return {};
    }
}

}  // namespace

SheetTable readXls(const QString& path) {
    XlsHandle xls;
    if (freexl_open(QFile::encodeName(path).constData(), &xls.handle) != FREEXL_OK) failNotSpreadsheet(path);
    unsigned int sheets = 0;
    // freexl sizes a sheet by the dimensions it claims and, when it cannot, leaves the handle
    // unusable: such a file is damaged, not empty.
    if (freexl_get_info(xls.handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK) failNotSpreadsheet(path);
    if (sheets == 0) failNoWorksheet(path);
    if (freexl_select_active_worksheet(xls.handle, 0) != FREEXL_OK) failNotSpreadsheet(path);
    // The dimensions are counts of rows and columns (not the last index).
    unsigned int rows = 0;
    unsigned short columns = 0;
    // The format has at most 65,536 rows of 256 columns: a file that claims more is damaged. Only
    // the cells with text are kept.
    if (freexl_worksheet_dimensions(xls.handle, &rows, &columns) != FREEXL_OK || rows > 65536 || columns > 256)
        failNotSpreadsheet(path);
    SheetGrid grid(path);
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(xls.handle, r, c, &cell) != FREEXL_OK) failNotSpreadsheet(path);
            grid.set(int(r), int(c), cellText(cell));
        }
    }
    return grid.take();
}

}  // namespace fv::spreadsheet::detail
