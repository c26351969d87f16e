/*
 * Writes .xlsx files with libxlsxwriter in two ways: writeWorkbook streams rows from a RowSource
 * through SheetWriter in constant-memory mode, and writeDocument lays out a SheetDocument cell by
 * cell through DocumentWriter with the whole sheet in memory. Both first claim the file by opening
 * it for writing. They then hold a PartialFile that deletes the file unless keep() is reached
 * after a successful close, and an OpenWorkbook that frees a workbook that was never closed.
 * check() turns library errors into WriteFailure, which only the two entry points catch and report
 * as a Failed ExportResult.
 */
#include "export/workbook_writer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>
#include <xlsxwriter.h>

#include "export/number_text.h"

namespace fv::spreadsheet {

namespace {

// With 1,234 rows, progress is reported at 500 and 1,000 inside the loop, then once more at 1,234
// after it.
constexpr qint64 kProgressEvery = 500;
constexpr qsizetype kMaxCellChars = 32767;  // the spreadsheet's limit for one cell's text
constexpr char kFontName[] = "宋体";
constexpr double kTitleFontSize = 16;
constexpr double kBodyFontSize = 9;
constexpr double kTitleRowHeight = 24;  // room for the 16-point title

// Carries the user's message from deep inside the writers to the catch in writeDocument or
// writeWorkbook.
struct WriteFailure {
    QString text;
};

// Any result other than LXW_NO_ERROR becomes a WriteFailure carrying the library's own error text.
void check(lxw_error e) {
    if (e != LXW_NO_ERROR) throw WriteFailure{QString("写入电子表格失败：%1").arg(QString::fromUtf8(lxw_strerror(e)))};
}

// The file being written: removed again unless the export completes.
class PartialFile {
public:
    explicit PartialFile(QString path) : path_(std::move(path)) {}
    // An early return, a WriteFailure, a cancel or an exception from the row source all reach this
    // before keep().
    ~PartialFile() {
        if (!keep_) QFile::remove(path_);
    }
    void keep() { keep_ = true; }

private:
    QString path_;
    bool keep_ = false;
};

// The open workbook with its one worksheet. Freed without writing anything unless closed; in
// constant-memory mode (a list's rows, written top to bottom) the worksheet's rows wait in a
// temporary file, which the library's own free leaves open, so it is closed here.
class OpenWorkbook {
public:
    enum class Memory { Constant, Whole };
    // If the workbook cannot be made, no sheet is added; a null book or sheet throws WriteFailure.
    OpenWorkbook(const QString& path, Memory memory) {
        lxw_workbook_options options{};
        options.constant_memory = memory == Memory::Constant ? LXW_TRUE : LXW_FALSE;
        book_ = workbook_new_opt(QFile::encodeName(path).constData(), &options);
        if (book_) sheet_ = workbook_add_worksheet(book_, nullptr);
        if (!book_ || !sheet_) throw WriteFailure{"无法创建电子表格（临时文件不可用）"};
    }
    ~OpenWorkbook() { discard(); }
    OpenWorkbook(const OpenWorkbook&) = delete;
    OpenWorkbook& operator=(const OpenWorkbook&) = delete;

    lxw_workbook* book() const { return book_; }
    lxw_worksheet* sheet() const { return sheet_; }

    // Packs the workbook into its file; the workbook is gone afterwards either way.
    void close() {
        // The members are cleared before closing, so if check() throws, discard() in the
        // destructor does not free the book a second time.
        lxw_workbook* book = book_;
        book_ = nullptr;
        sheet_ = nullptr;
        check(workbook_close(book));
    }

private:
    void discard() {
        if (!book_) return;
        // Both stream pointers are cleared, so the library's free that follows does not use the
        // stream just closed.
        if (sheet_ && sheet_->optimize_tmpfile) {
            std::fclose(sheet_->optimize_tmpfile);
            sheet_->optimize_tmpfile = nullptr;
            sheet_->file = nullptr;
        }
        lxw_workbook_free(book_);
        book_ = nullptr;
    }

    lxw_workbook* book_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
};

// Writes the rows of one sheet strictly top to bottom (constant-memory mode drops a write to a
// row already passed). The few cell formats are made once and shared by every cell.
class SheetWriter {
public:
    SheetWriter(lxw_workbook* book, lxw_worksheet* sheet, const ExportRequest& request)
        : book_(book), sheet_(sheet), request_(request), formatted_(request.layout == Layout::Formatted),
          lastColumn_(static_cast<lxw_col_t>(request.columns.size())) {
        // In the plain layout no formats are made, and every write passes null, the library's
        // default format.
        if (formatted_) makeFormats();
    }

    // Page set-up, widths, the title row (formatted) and the heading row.
    void begin() {
        // The formatted layout puts the title in row 0 and the headings in row 1; the plain layout
        // puts the headings in row 0.
        if (formatted_) {
            worksheet_set_landscape(sheet_);
            const QByteArray footer = ("&C" + formattedFooterCentre()).toUtf8();
            check(worksheet_set_footer(sheet_, footer.constData()));
            setWidth(0, request_.numberWidth);
            for (qsizetype c = 0; c < request_.columns.size(); ++c)
                setWidth(static_cast<lxw_col_t>(c + 1), request_.columns[c].width);
            writeTitle();
        }
        check(worksheet_write_string(sheet_, row_, 0, "序号", heading_));
        for (qsizetype c = 0; c < request_.columns.size(); ++c)
            writeText(static_cast<lxw_col_t>(c + 1), request_.columns[c].heading, heading_);
        ++row_;
    }

    void writeRow(qint64 number, const QStringList& cells) {
        // Checked before anything is written, so a full sheet throws without a half-written row.
        reserveRow();
        check(worksheet_write_number(sheet_, row_, 0, static_cast<double>(number), cell_));
        writeCells(cells);
        ++row_;
    }

    void writeTotals(const QStringList& totals) {
        // No reserveRow here: reserveRow already kept the last row free for this call.
        check(worksheet_write_string(sheet_, row_, 0, "合计", cell_));
        writeCells(totals);
        ++row_;
    }

private:
    void makeFormats() {
        title_ = workbook_add_format(book_);
        format_set_font_name(title_, kFontName);
        format_set_font_size(title_, kTitleFontSize);
        format_set_bold(title_);
        format_set_align(title_, LXW_ALIGN_CENTER);
        format_set_align(title_, LXW_ALIGN_VERTICAL_CENTER);

        heading_ = bodyFormat();
        format_set_bold(heading_);
        format_set_align(heading_, LXW_ALIGN_CENTER);
        format_set_align(heading_, LXW_ALIGN_VERTICAL_CENTER);

        cell_ = bodyFormat();
    }

    lxw_format* bodyFormat() {
        lxw_format* f = workbook_add_format(book_);
        format_set_font_name(f, kFontName);
        format_set_font_size(f, kBodyFontSize);
        format_set_border(f, LXW_BORDER_THIN);
        return f;
    }

    // "0.00", "#,##0.0"…: the decimals the grid shows. Made on first use, then shared.
    lxw_format* numberFormat(const NumberText& n) {
        // Unique for each (decimals, grouped) pair: 2 decimals grouped gives 5 and pattern
        // "#,##0.00", while 2 ungrouped gives 4 and "0.00".
        const int key = n.decimals * 2 + (n.grouped ? 1 : 0);
        auto it = numberFormats_.find(key);
        if (it != numberFormats_.end()) return it->second;
        // The formatted layout adds the number pattern to the bordered body font; the plain layout
        // gets only the pattern.
        lxw_format* f = formatted_ ? bodyFormat() : workbook_add_format(book_);
        QByteArray pattern = n.grouped ? "#,##0" : "0";
        if (n.decimals > 0) pattern += "." + QByteArray(n.decimals, '0');
        format_set_num_format(f, pattern.constData());
        numberFormats_.emplace(key, f);
        return f;
    }

    void setWidth(lxw_col_t column, double width) {
        // A width of zero or less leaves the column at the library's default width.
        if (width > 0) check(worksheet_set_column(sheet_, column, column, width, nullptr));
    }

    void writeTitle() {
        check(worksheet_set_row(sheet_, row_, kTitleRowHeight, nullptr));
        const QByteArray title = request_.sheetTitle().left(kMaxCellChars).toUtf8();
        // With no request columns there is only column 0, so the title is written as a single cell
        // instead of a merge.
        if (lastColumn_ > 0)
            check(worksheet_merge_range(sheet_, row_, 0, row_, lastColumn_, title.constData(), title_));
        else
            check(worksheet_write_string(sheet_, row_, 0, title.constData(), title_));
        ++row_;
    }

    void reserveRow() {
        // One row stays free for the totals.
        if (row_ + (request_.totals ? 1 : 0) >= LXW_ROW_MAX)
            throw WriteFailure{QString("导出的行数超过电子表格的上限（%1 行）").arg(LXW_ROW_MAX)};
    }

    void writeCells(const QStringList& cells) {
        // Cells past the request's columns are ignored, and missing ones count as empty; a Number
        // column's text is written as a number only when readNumberText yields one, otherwise as
        // text.
        for (lxw_col_t c = 1; c <= lastColumn_; ++c) {
            const qsizetype i = c - 1;
            const QString text = i < cells.size() ? cells.at(i) : QString();
            if (request_.columns[i].kind == CellKind::Number) {
                if (const auto n = readNumberText(text)) {
                    check(worksheet_write_number(sheet_, row_, c, n->value, numberFormat(*n)));
                    continue;
                }
            }
            writeText(c, text, cell_);
        }
    }

    void writeText(lxw_col_t column, const QString& text, lxw_format* format) {
        if (text.isEmpty()) {
            // A blank cell only exists to carry its border.
            if (format) check(worksheet_write_blank(sheet_, row_, column, format));
            return;
        }
        const QByteArray utf8 = (text.size() > kMaxCellChars ? text.left(kMaxCellChars) : text).toUtf8();
        check(worksheet_write_string(sheet_, row_, column, utf8.constData(), format));
    }

    lxw_workbook* book_;
    lxw_worksheet* sheet_;
    // Held by reference: the request must outlive the writer, as it does inside writeWorkbook.
    const ExportRequest& request_;
    const bool formatted_;
    const lxw_col_t lastColumn_;
    // The next row to write; begin, writeTitle, writeRow and writeTotals each advance it by one.
    lxw_row_t row_ = 0;
    // All null in the plain layout: no fonts, no borders.
    lxw_format* title_ = nullptr;
    lxw_format* heading_ = nullptr;
    lxw_format* cell_ = nullptr;
    std::map<int, lxw_format*> numberFormats_;
};

void setTitle(lxw_workbook* book, const QString& title) {
    const QByteArray utf8 = title.toUtf8();
    // Only the title is set; every other document property stays zero.
    lxw_doc_properties properties{};
    properties.title = const_cast<char*>(utf8.constData());
    check(workbook_set_properties(book, &properties));
}

ExportResult failed(const QString& text, qint64 rows = 0) {
    ExportResult r;
    r.status = ExportResult::Status::Failed;
    r.error = text;
    r.rows = rows;
    return r;
}

// '' when the file can be written (it is then there, empty), otherwise why not.
QString claimFile(const QString& path) {
    QFile probe(path);
    // Opening for writing creates the file or empties an existing one; probe closes it when it
    // goes out of scope.
    if (probe.open(QIODevice::WriteOnly)) return {};
    return QString("无法写入文件 %1：%2").arg(QDir::toNativeSeparators(path), probe.errorString());
}

// Writes a form: its cells (each format made once per distinct style), merges, sizes, picture and
// page set-up. Merges come first: the library fills a merged range with the top left cell's format,
// and each cell's own is then written over it.
class DocumentWriter {
public:
    DocumentWriter(lxw_workbook* book, lxw_worksheet* sheet) : book_(book), sheet_(sheet) {}

    void write(const SheetDocument& d) {
        // Widths, heights and merges are set before any cell is written, then the picture, chart,
        // footer and margin are added.
        for (const auto& [column, width] : d.columnWidths())
            check(worksheet_set_column(sheet_, lxw_col_t(column), lxw_col_t(column), width, nullptr));
        for (const auto& [row, height] : d.rowHeights())
            check(worksheet_set_row(sheet_, lxw_row_t(row), height, nullptr));
        for (const CellRange& r : d.merges())
            check(worksheet_merge_range(sheet_, lxw_row_t(r.firstRow), lxw_col_t(r.firstColumn), lxw_row_t(r.lastRow),
                                        lxw_col_t(r.lastColumn), "", nullptr));
        for (const auto& [place, cell] : d.cells()) writeCell(lxw_row_t(place.first), lxw_col_t(place.second), cell);
        if (d.picture) insertPicture(*d.picture);
        if (d.chart) insertChart(*d.chart);
        if (!d.footerCentre.isEmpty())
            check(worksheet_set_footer(sheet_, ("&C" + d.footerCentre).toUtf8().constData()));
        // The bottom margin is given in points and converted to inches: 36 points becomes 0.5.
        if (d.bottomMargin) worksheet_set_margins(sheet_, -1, -1, -1, *d.bottomMargin / kPointsPerInch);
    }

private:
    static constexpr double kPointsPerInch = 72;
    static constexpr double kPixelsPerPoint = 96.0 / 72;
    // 3780 dots per metre is about 96.01 dots per inch.
    static constexpr int kDotsPerMeter = 3780;  // 96 dpi, what the library takes as 1:1

    void writeCell(lxw_row_t row, lxw_col_t column, const DocumentCell& cell) {
        lxw_format* format = formatOf(cell.style);
        if (cell.value.typeId() == QMetaType::QString && !cell.value.toString().isEmpty()) {
            const QString text = cell.value.toString().left(kMaxCellChars);
            check(worksheet_write_string(sheet_, row, column, text.toUtf8().constData(), format));
        } else if (cell.value.isValid() && cell.value.typeId() != QMetaType::QString) {
            check(worksheet_write_number(sheet_, row, column, cell.value.toDouble(), format));
        } else {
            check(worksheet_write_blank(sheet_, row, column, format));
        }
    }

    lxw_format* formatOf(const CellStyle& s) {
        // Styles that match in these five fields share one format; the font name is the same for
        // every format.
        const auto key = std::make_tuple(s.fontSize, s.bold, int(s.horizontal), s.verticalCenter, s.border);
        if (const auto it = formats_.find(key); it != formats_.end()) return it->second;
        lxw_format* f = workbook_add_format(book_);
        format_set_font_name(f, kFontName);
        format_set_font_size(f, s.fontSize);
        if (s.bold) format_set_bold(f);
        // Any horizontal value other than Left or Center sets no alignment.
        if (s.horizontal == HorizontalAlign::Left) format_set_align(f, LXW_ALIGN_LEFT);
        if (s.horizontal == HorizontalAlign::Center) format_set_align(f, LXW_ALIGN_CENTER);
        if (s.verticalCenter) format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        if (s.border) format_set_border(f, LXW_BORDER_THIN);
        formats_.emplace(key, f);
        return f;
    }

    // Placed from the top left cell by offsets; scaled from the picture's pixels (stored at 96 dpi)
    // to the size asked for.
    void insertPicture(const DocumentPicture& p) {
        if (p.image.isNull()) return;
        QImage image = p.image;
        image.setDotsPerMeterX(kDotsPerMeter);
        image.setDotsPerMeterY(kDotsPerMeter);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG")) throw WriteFailure{"写入电子表格失败：图片无法转换"};
        // The library reads the stored resolution back as dots per inch and sizes by it.
        const double dpiFactor = 96.0 / (kDotsPerMeter * 0.0254);
        lxw_image_options options{};
        // The offsets are measured from cell (0,0): a left of 72 points is 96 pixels.
        options.x_offset = int32_t(std::lround(p.left * kPixelsPerPoint));
        options.y_offset = int32_t(std::lround(p.top * kPixelsPerPoint));
        // Points are turned into pixels, then divided by the image's pixels: 150 points is 200
        // pixels, so a 400-pixel-wide image gets x_scale of about 0.5.
        options.x_scale = p.width * kPixelsPerPoint / (image.width() * dpiFactor);
        options.y_scale = p.height * kPixelsPerPoint / (image.height() * dpiFactor);
        check(worksheet_insert_image_buffer_opt(sheet_, 0, 0, reinterpret_cast<const unsigned char*>(png.constData()),
                                                size_t(png.size()), &options));
    }

    void insertChart(const DocumentChart& c) {
        lxw_chart* chart =
            workbook_add_chart(book_, c.kind == DocumentChart::Kind::Line ? LXW_CHART_LINE : LXW_CHART_COLUMN);
        if (!chart) throw WriteFailure{"写入电子表格失败：图表无法创建"};
        const char* sheetName = sheet_->name;
        for (const ChartSeries& s : c.series) {
            lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
            if (!series) throw WriteFailure{"写入电子表格失败：图表无法创建"};
            // Every series shares one categories range, and each takes its name from a single
            // cell.
            chart_series_set_categories(series, sheetName, lxw_row_t(c.categories.firstRow),
                                        lxw_col_t(c.categories.firstColumn), lxw_row_t(c.categories.lastRow),
                                        lxw_col_t(c.categories.lastColumn));
            chart_series_set_values(series, sheetName, lxw_row_t(s.values.firstRow), lxw_col_t(s.values.firstColumn),
                                    lxw_row_t(s.values.lastRow), lxw_col_t(s.values.lastColumn));
            chart_series_set_name_range(series, sheetName, lxw_row_t(s.nameRow), lxw_col_t(s.nameColumn));
        }
        const QByteArray title = c.title.toUtf8();
        // An empty title sets no chart title.
        if (!title.isEmpty()) chart_title_set_name(chart, title.constData());
        lxw_chart_options options{};
        options.x_scale = c.widthScale;
        options.y_scale = c.heightScale;
        check(worksheet_insert_chart_opt(sheet_, lxw_row_t(c.row), lxw_col_t(c.column), chart, &options));
    }

    lxw_workbook* book_;
    lxw_worksheet* sheet_;
    std::map<std::tuple<double, bool, int, bool, bool>, lxw_format*> formats_;
};

}  // namespace

ExportResult writeDocument(const QString& path, const SheetDocument& document) {
    if (const QString problem = claimFile(path); !problem.isEmpty()) return failed(problem);
    PartialFile file(path);
    try {
        OpenWorkbook book(path, OpenWorkbook::Memory::Whole);
        setTitle(book.book(), document.title);
        DocumentWriter(book.book(), book.sheet()).write(document);
        book.close();
    } catch (const WriteFailure& f) {
        return failed(f.text);
    }
    file.keep();
    ExportResult r;
    r.status = ExportResult::Status::Written;
    // cells() is ordered by (row, column), so its last entry has the highest row: a last cell in
    // row 9 gives 10 rows.
    r.rows = document.cells().empty() ? 0 : document.cells().rbegin()->first.first + 1;
    return r;
}

ExportResult writeWorkbook(const QString& path, const ExportRequest& request, RowSource& rows,
                           const Progress& progress) {
    // One column is added for the row numbers, so the request may hold at most LXW_COL_MAX - 1
    // columns.
    if (request.columns.size() + 1 > LXW_COL_MAX)
        return failed(QString("导出的列数超过电子表格的上限（%1 列）").arg(LXW_COL_MAX));
    // Claim the file first, so that a folder that cannot be written fails before any row is read.
    if (const QString problem = claimFile(path); !problem.isEmpty()) return failed(problem);
    PartialFile file(path);

    qint64 done = 0;
    try {
        OpenWorkbook book(path, OpenWorkbook::Memory::Constant);
        setTitle(book.book(), request.sheetTitle());

        SheetWriter sheet(book.book(), book.sheet(), request);
        sheet.begin();
        // The source is asked for its expected total once, and that total is passed to every
        // progress call.
        const std::optional<qint64> total = rows.expectedRows();
        QStringList row;
        bool cancelled = false;
        while (!cancelled && rows.next(row)) {
            // Row numbers start at 1, and done counts the rows already written.
            sheet.writeRow(++done, row);
            if (progress && done % kProgressEvery == 0) cancelled = !progress(done, total);
        }
        // This runs only when the loop did not just report the same count; with zero rows, 0 % 500
        // is 0, so progress is never called.
        if (!cancelled && progress && done % kProgressEvery != 0) cancelled = !progress(done, total);
        if (cancelled) {
            ExportResult r;
            r.status = ExportResult::Status::Cancelled;
            r.rows = done;
            // The return skips close(), so OpenWorkbook discards the workbook and PartialFile
            // removes the file.
            return r;
        }
        // The totals go directly below the last data row.
        if (request.totals) sheet.writeTotals(*request.totals);
        book.close();
    } catch (const WriteFailure& f) {
        // The rows written before the failure are still reported.
        return failed(f.text, done);
    }
    // Reached only after close() succeeded, so only a complete file is kept.
    file.keep();
    ExportResult r;
    r.status = ExportResult::Status::Written;
    r.rows = done;
    return r;
}

}  // namespace fv::spreadsheet
