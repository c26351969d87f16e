// A sheet laid out cell by cell, as a printed form rather than a list: texts and numbers in given
// cells with their fonts, alignment and borders, merged ranges, column widths and row heights, one
// picture, one chart over the sheet's own cells, and the page's footer and bottom margin. Built in memory (a form is a few dozen rows)
// and written by writeDocument (workbook_writer.h).
//
// Formatting goes by ranges and whole columns, in the order a form is set up: a range's cells take
// the change, a column's change also holds for its cells made later, and a cell written later keeps
// the style its place already has. Rows and columns count from 0.
#pragma once

#include <QImage>
#include <QString>
#include <QVariant>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace fv::spreadsheet {

enum class HorizontalAlign { General, Left, Center };

struct CellStyle {
    double fontSize = 11;  // points
    bool bold = false;
    HorizontalAlign horizontal = HorizontalAlign::General;
    bool verticalCenter = false;
    bool border = false;  // thin continuous lines on all four sides
};

struct CellRange {
    int firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
};

struct DocumentCell {
    QVariant value;  // a QString, or a number; invalid: a blank cell carrying its style
    CellStyle style;
};

// A picture placed by its distance from the sheet's top left corner and shown at the given size,
// all in points.
struct DocumentPicture {
    QImage image;
    double left = 0, top = 0, width = 0, height = 0;
};

// One series of a chart: its name is read from a cell, its values from a range of the sheet.
struct ChartSeries {
    int nameRow = 0, nameColumn = 0;
    CellRange values;
};

// A chart the spreadsheet program draws from the sheet's cells (so it follows them when the user
// edits a figure): every series over the same category cells, its top left corner at a cell and
// its size a multiple of the program's default chart (480 × 288 pixels).
struct DocumentChart {
    enum class Kind { Column, Line };
    Kind kind = Kind::Column;
    QString title;
    CellRange categories;
    std::vector<ChartSeries> series;
    int row = 0, column = 0;
    double widthScale = 1, heightScale = 1;
};

class SheetDocument {
public:
    // The workbook's title (shown as the document's title by spreadsheet applications).
    QString title;
    // The page footer's centre part, with the spreadsheet's "&P"/"&N" codes; empty: no footer.
    QString footerCentre;
    // The page's bottom margin in points; unset: the default.
    std::optional<double> bottomMargin;
    std::optional<DocumentPicture> picture;
    std::optional<DocumentChart> chart;

    void setText(int row, int column, const QString& text) { cellAt(row, column).value = text; }
    void setNumber(int row, int column, double value) { cellAt(row, column).value = value; }
    // Changes the style of every cell of the range (the empty ones become blank cells).
    void format(const CellRange& range, const std::function<void(CellStyle&)>& change);
    // Changes the style of the columns' cells, those there now and those made later.
    void formatColumns(int firstColumn, int lastColumn, const std::function<void(CellStyle&)>& change);
    // Merges the range; its text is the top left cell's, its style each cell's own.
    void merge(const CellRange& range) { merges_.push_back(range); }
    void setColumnWidth(int column, double characters) { columnWidths_[column] = characters; }
    void setRowHeight(int row, double points) { rowHeights_[row] = points; }

    const std::map<std::pair<int, int>, DocumentCell>& cells() const { return cells_; }
    const std::vector<CellRange>& merges() const { return merges_; }
    const std::map<int, double>& columnWidths() const { return columnWidths_; }
    const std::map<int, double>& rowHeights() const { return rowHeights_; }

private:
    // The cell, made with its column's style when it is new.
    DocumentCell& cellAt(int row, int column);

    std::map<std::pair<int, int>, DocumentCell> cells_;  // by (row, column)
    std::map<int, CellStyle> columnStyles_;
    std::vector<CellRange> merges_;
    std::map<int, double> columnWidths_;
    std::map<int, double> rowHeights_;
};

}  // namespace fv::spreadsheet
