// Material import of 20,000 rows with opening stock into a fresh SQLite database: the .xlsx read
// from the file (written here with libxlsxwriter), then every row looked up by code and inserted
// with its stock movement and journal row, in one transaction. One row in ten names a code of an
// earlier row, so it adds stock to that material. Target: under 5 s for the whole import.
#include <QFile>
#include <benchmark/benchmark.h>
#include <optional>
#include <xlsxwriter.h>

#include "export/sheet_reader.h"
#include "stock/material_import.h"
#include "support/large_db.h"

using namespace fv;

namespace {

constexpr int kRows = 20000;

const QString& xlsxSheet() {
    static const QString path = [] {
        const QString file = bench::scratchFolder() + "/materials.xlsx";
        const QStringList types = {"主花", "辅花", "包装材料", "花篮", "进口花材"};
        const QStringList names = {"玫瑰", "百合", "康乃馨", "郁金香", "满天星", "向日葵", "绣球", "尤加利"};
        const QStringList units = {"枝", "扎", "盆", "张"};
        lxw_workbook* book = workbook_new(QFile::encodeName(file).constData());
        lxw_worksheet* sheet = workbook_add_worksheet(book, "Sheet1");
        for (int c = 0; c < stock::MaterialImportHeadings.size(); ++c)
            worksheet_write_string(sheet, 0, lxw_col_t(c), stock::MaterialImportHeadings[c].toUtf8().constData(), nullptr);
        auto text = [&](int r, int c, const QString& t) {
            worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), t.toUtf8().constData(), nullptr);
        };
        for (int i = 0; i < kRows; ++i) {
            const int r = i + 1, code = i % 10 == 9 ? i - 5 : i;
            text(r, 0, types[i % types.size()]);
            text(r, 1, QString("M%1").arg(code, 6, 10, QChar('0')));
            text(r, 2, names[i % names.size()] + QString::number(code));
            text(r, 3, units[i % units.size()]);
            worksheet_write_number(sheet, lxw_row_t(r), 4, 1.5 + i % 7, nullptr);
            worksheet_write_number(sheet, lxw_row_t(r), 5, 3.8 + i % 11, nullptr);
            if (i % 4 == 0) text(r, 6, "进口");
            worksheet_write_number(sheet, lxw_row_t(r), 7, i % 50, nullptr);
        }
        workbook_close(book);
        return file;
    }();
    return path;
}

void BM_ImportMaterialsXlsx20k(benchmark::State& state) {
    const stock::MaterialImportOptions options{true, "总店仓库", {"2026-12-13", "系统管理员", "总店"}};
    const QString path = xlsxSheet();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<Db> db;
        const QString file = bench::scratchFolder() + QString("/material_import%1.ehb").arg(++round);
        db.emplace(bench::newShopDatabase(file));
        state.ResumeTiming();
        const spreadsheet::SheetTable table = spreadsheet::readFirstSheet(path);
        const stock::MaterialImportResult result =
            stock::importMaterials(*db, table.headings, table.rows, options, [](int, int) { return true; });
        if (result.report.imported + result.report.existing != kRows)
            return state.SkipWithError("not every row was imported");
        state.PauseTiming();
        state.counters["imported"] = result.report.imported;
        state.counters["existing"] = result.report.existing;
        state.counters["journal_rows"] = db->scalar("SELECT COUNT(*) FROM KC_JL").toDouble();
        db.reset();
        QFile::remove(file);
        state.ResumeTiming();
    }
    state.counters["rows_per_s"] =
        benchmark::Counter(double(kRows) * double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_ImportMaterialsXlsx20k)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
