/*
 * Keeps cells in a map keyed by (row, column), creating each on first use with its column's stored
 * style. Style changes apply to a range of cells or to whole columns.
 */
#include "export/sheet_document.h"

namespace fv::spreadsheet {

DocumentCell& SheetDocument::cellAt(int row, int column) {
    // try_emplace creates the cell only when it is absent, so the column style is copied only at
    // creation; an existing cell keeps its own style.
    const auto [it, made] = cells_.try_emplace({row, column});
    if (made) {
        const auto style = columnStyles_.find(column);
        if (style != columnStyles_.end()) it->second.style = style->second;
    }
    return it->second;
}

void SheetDocument::format(const CellRange& range, const std::function<void(CellStyle&)>& change) {
    for (int row = range.firstRow; row <= range.lastRow; ++row)
        for (int column = range.firstColumn; column <= range.lastColumn; ++column) change(cellAt(row, column).style);
}

void SheetDocument::formatColumns(int firstColumn, int lastColumn, const std::function<void(CellStyle&)>& change) {
    for (int column = firstColumn; column <= lastColumn; ++column) change(columnStyles_[column]);
    // The change already went into the stored column style for later cells; here it also reaches
    // every existing cell in those columns.
    for (auto& [place, cell] : cells_)
        if (place.second >= firstColumn && place.second <= lastColumn) change(cell.style);
}

}  // namespace fv::spreadsheet
