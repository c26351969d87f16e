// Member import of 50,000 rows into a fresh SQLite database: the sheet read from the file, then
// every row checked and inserted in one transaction (card-number look-up, insert, points journal
// row for the four in five rows with points). The .xlsx is written here with libxlsxwriter; the
// .xls by tools/gen_member_sheet.py when Debian's python3 has xlwt (skipped otherwise). Both hold
// the same rows. Target: under 5 s for the whole import. The reads are also timed alone.
#include <QFile>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <optional>
#include <xlsxwriter.h>

#include "export/sheet_reader.h"
#include "members/member_import.h"
#include "support/large_db.h"

using namespace fv;

namespace {

// Every read and import below checks its result against this count, so the sheets must hold
// exactly this many data rows under one heading row.
constexpr int kRows = 50000;

// One row of the sheet, as tools/gen_member_sheet.py writes it: texts, and numbers as doubles.
struct Cell {
    QString text;
    // When set, the cell is written as a number and its text is ignored; an empty text with no
    // number leaves the cell blank.
    std::optional<double> number;
};
// Sixteen cells per row, from i alone. For i = 123: card HY260000123, name 刘娜芳, 女士, birthday 4-12,
// second date 9-11 (123 % 3 == 0), phone 13800000123, points 123. Card numbers are distinct for
// every i.
QList<Cell> memberRow(int i) {
    const QString surnames = "王李张刘陈杨黄赵吴周", given = "伟芳娜敏静丽强磊军洋";
    auto text = [](const QString& t) { return Cell{t, std::nullopt}; };
    auto number = [](double n) { return Cell{{}, n}; };
    return {text(QString("HY26%1").arg(i, 7, 10, QChar('0'))),
            text(QString(surnames[i % 10]) + given[(i / 10) % 10] + given[(i / 100) % 10]),
            text(i % 2 ? "女士" : "先生"),
            text(QString("%1-%2").arg(i % 12 + 1).arg(i % 28 + 1)),
            text(i % 3 ? QString() : QString("%1-%2").arg((i + 5) % 12 + 1).arg((i + 7) % 30 + 1)),
            number(13800000000.0 + i),
            text(QString("花城市东区玫瑰路%1号").arg(i)),
            text("花语公司"),
            text("玫瑰"),
            number(10000000.0 + i),
            text({}),
            text(QString("m%1@example.com").arg(i)),
            number(95),
            number(1),
            text({}),
            number(i % 500)};
}

// Written once per process; later calls reuse the file.
const QString& xlsxSheet() {
    static const QString path = [] {
        const QString file = bench::scratchFolder() + "/members.xlsx";
        lxw_workbook* book = workbook_new(QFile::encodeName(file).constData());
        lxw_worksheet* sheet = workbook_add_worksheet(book, "Sheet1");
        // Row 0 holds the headings; data rows start at 1.
        for (int c = 0; c < members::ImportHeadings.size(); ++c)
            worksheet_write_string(sheet, 0, lxw_col_t(c), members::ImportHeadings[c].toUtf8().constData(), nullptr);
        // Cells go by position under the headings, so the order memberRow returns is the column
        // each value lands in.
        for (int i = 0; i < kRows; ++i) {
            const QList<Cell> row = memberRow(i);
            for (int c = 0; c < row.size(); ++c) {
                if (row[c].number) worksheet_write_number(sheet, lxw_row_t(i + 1), lxw_col_t(c), *row[c].number, nullptr);
                else if (!row[c].text.isEmpty())
                    worksheet_write_string(sheet, lxw_row_t(i + 1), lxw_col_t(c), row[c].text.toUtf8().constData(), nullptr);
            }
        }
        // The workbook reaches the disk only on close.
        workbook_close(book);
        return file;
    }();
    return path;
}

// '' when the generator could not run.
const QString& xlsSheet() {
    static const QString path = [] {
        const QString file = bench::scratchFolder() + "/members.xls";
        // QProcess::execute blocks until the script ends and returns its exit code, or a negative
        // value if it could not start or crashed.
        const int exit = QProcess::execute("/usr/bin/python3", {QString(FLORVANE_SOURCE_DIR) + "/tools/gen_member_sheet.py",
                                                                QString::number(kRows), file});
        // The empty path is kept for the run, so read and import skip the .xls without retrying
        // the generator.
        return exit == 0 && QFile::exists(file) ? file : QString();
    }();
    return path;
}

// Times the whole readFirstSheet call, which opens and parses the file on every iteration.
void read(benchmark::State& state, const QString& path) {
    if (path.isEmpty()) return state.SkipWithError("no .xls: Debian's python3 lacks python3-xlwt");
    for (auto _ : state) {
        const spreadsheet::SheetTable table = spreadsheet::readFirstSheet(path);
        if (table.rows.size() != kRows) return state.SkipWithError("the sheet read back short");
    }
}

void import(benchmark::State& state, const QString& path) {
    if (path.isEmpty()) return state.SkipWithError("no .xls: Debian's python3 lacks python3-xlwt");
    const members::ImportOptions options{"普通会员", {"2026-12-13", "系统管理员", "总店"}};
    // Each iteration gets a new file name, so no iteration imports into an earlier one's rows.
    int round = 0;
    for (auto _ : state) {
        // Creating the database is left out of the timing, so the timed part is the read plus the
        // import.
        state.PauseTiming();
        std::optional<Db> db;
        db.emplace(bench::newShopDatabase(bench::scratchFolder() + QString("/import%1.ehb").arg(++round)));
        state.ResumeTiming();
        const spreadsheet::SheetTable table = spreadsheet::readFirstSheet(path);
        const members::ImportResult result =
            members::importMembers(*db, table.headings, table.rows, options, [](int, int) { return true; });
        // The check fails if even one row is refused or found already present.
        if (result.report.imported != kRows) return state.SkipWithError("not every row was imported");
        state.PauseTiming();
        // The database is closed before its file is removed.
        db.reset();
        QFile::remove(bench::scratchFolder() + QString("/import%1.ehb").arg(round));
        state.ResumeTiming();
    }
    // kRows times the iterations, as a rate, is divided by the measured time, giving rows per
    // second.
    state.counters["rows_per_s"] = benchmark::Counter(double(kRows) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ReadXlsx50k(benchmark::State& state) { read(state, xlsxSheet()); }
void BM_ReadXls50k(benchmark::State& state) { read(state, xlsSheet()); }
void BM_ImportXlsx50k(benchmark::State& state) { import(state, xlsxSheet()); }
void BM_ImportXls50k(benchmark::State& state) { import(state, xlsSheet()); }

}  // namespace

// The reads report CPU time, while the imports use real time, which includes waits on the disk.
BENCHMARK(BM_ReadXlsx50k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadXls50k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportXlsx50k)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ImportXls50k)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
