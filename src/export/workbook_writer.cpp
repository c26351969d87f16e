#include "export/workbook_writer.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <map>
#include <xlsxwriter.h>

#include "export/number_text.h"

namespace fv::spreadsheet {

namespace {

constexpr qint64 kProgressEvery = 500;
constexpr qsizetype kMaxCellChars = 32767;  // the spreadsheet's limit for one cell's text
constexpr char kFontName[] = "宋体";
constexpr double kTitleFontSize = 16;
constexpr double kBodyFontSize = 9;
constexpr double kTitleRowHeight = 24;  // room for the 16-point title

struct WriteFailure {
    QString text;
};

void check(lxw_error e) {
    if (e != LXW_NO_ERROR) throw WriteFailure{QString("写入电子表格失败：%1").arg(QString::fromUtf8(lxw_strerror(e)))};
}

// The file being written: removed again unless the export completes.
class PartialFile {
public:
    explicit PartialFile(QString path) : path_(std::move(path)) {}
    ~PartialFile() {
        if (!keep_) QFile::remove(path_);
    }
    void keep() { keep_ = true; }

private:
    QString path_;
    bool keep_ = false;
};

// The open workbook with its one worksheet. Freed without writing anything unless closed; in
// constant-memory mode the worksheet's rows wait in a temporary file, which the library's own
// free leaves open, so it is closed here.
class OpenWorkbook {
public:
    explicit OpenWorkbook(const QString& path) {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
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
        lxw_workbook* book = book_;
        book_ = nullptr;
        sheet_ = nullptr;
        check(workbook_close(book));
    }

private:
    void discard() {
        if (!book_) return;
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
        if (formatted_) makeFormats();
    }

    // Page set-up, widths, the title row (formatted) and the heading row.
    void begin() {
        if (formatted_) {
            worksheet_set_landscape(sheet_);
            const QByteArray footer =
                QString("&CFlorvane %1 共&N页，第&P页").arg(QString::fromLatin1(kFooterWebAddress)).toUtf8();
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
        reserveRow();
        check(worksheet_write_number(sheet_, row_, 0, static_cast<double>(number), cell_));
        writeCells(cells);
        ++row_;
    }

    void writeTotals(const QStringList& totals) {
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
        const int key = n.decimals * 2 + (n.grouped ? 1 : 0);
        auto it = numberFormats_.find(key);
        if (it != numberFormats_.end()) return it->second;
        lxw_format* f = formatted_ ? bodyFormat() : workbook_add_format(book_);
        QByteArray pattern = n.grouped ? "#,##0" : "0";
        if (n.decimals > 0) pattern += "." + QByteArray(n.decimals, '0');
        format_set_num_format(f, pattern.constData());
        numberFormats_.emplace(key, f);
        return f;
    }

    void setWidth(lxw_col_t column, double width) {
        if (width > 0) check(worksheet_set_column(sheet_, column, column, width, nullptr));
    }

    void writeTitle() {
        check(worksheet_set_row(sheet_, row_, kTitleRowHeight, nullptr));
        const QByteArray title = request_.sheetTitle().left(kMaxCellChars).toUtf8();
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
    const ExportRequest& request_;
    const bool formatted_;
    const lxw_col_t lastColumn_;
    lxw_row_t row_ = 0;
    // All null in the plain layout: no fonts, no borders.
    lxw_format* title_ = nullptr;
    lxw_format* heading_ = nullptr;
    lxw_format* cell_ = nullptr;
    std::map<int, lxw_format*> numberFormats_;
};

ExportResult failed(const QString& text, qint64 rows = 0) {
    ExportResult r;
    r.status = ExportResult::Status::Failed;
    r.error = text;
    r.rows = rows;
    return r;
}

}  // namespace

ExportResult writeWorkbook(const QString& path, const ExportRequest& request, RowSource& rows,
                           const Progress& progress) {
    if (request.columns.size() + 1 > LXW_COL_MAX)
        return failed(QString("导出的列数超过电子表格的上限（%1 列）").arg(LXW_COL_MAX));
    {
        // Claim the file first, so that a folder that cannot be written fails before any row is read.
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly))
            return failed(QString("无法写入文件 %1：%2").arg(QDir::toNativeSeparators(path), probe.errorString()));
    }
    PartialFile file(path);

    qint64 done = 0;
    try {
        OpenWorkbook book(path);
        const QByteArray title = request.sheetTitle().toUtf8();
        lxw_doc_properties properties{};
        properties.title = const_cast<char*>(title.constData());
        check(workbook_set_properties(book.book(), &properties));

        SheetWriter sheet(book.book(), book.sheet(), request);
        sheet.begin();
        const std::optional<qint64> total = rows.expectedRows();
        QStringList row;
        bool cancelled = false;
        while (!cancelled && rows.next(row)) {
            sheet.writeRow(++done, row);
            if (progress && done % kProgressEvery == 0) cancelled = !progress(done, total);
        }
        if (!cancelled && progress && done % kProgressEvery != 0) cancelled = !progress(done, total);
        if (cancelled) {
            ExportResult r;
            r.status = ExportResult::Status::Cancelled;
            r.rows = done;
            return r;
        }
        if (request.totals) sheet.writeTotals(*request.totals);
        book.close();
    } catch (const WriteFailure& f) {
        return failed(f.text, done);
    }
    file.keep();
    ExportResult r;
    r.status = ExportResult::Status::Written;
    r.rows = done;
    return r;
}

}  // namespace fv::spreadsheet
