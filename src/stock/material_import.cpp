#include "stock/material_import.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>

#include "data/money.h"
#include "data/sheet_columns.h"
#include "data/text/control.h"
#include "data/text/gbk.h"
#include "stock/categories.h"
#include "stock/materials.h"
#include "stock/quantity.h"
#include "stock/stock_journal.h"

namespace fv::stock {

const QStringList MaterialImportHeadings = {"花材分类", "花材编号", "花材名称", "单位",
                                            "进货单价", "销售单价", "备注",     "库存数量"};

namespace {

// The columns, in the order of MaterialImportHeadings.
enum Column { Type, Code, Name, Unit, BuyPrice, SalePrice, Remark, Stock, ColumnCount };

// Widths of the texts in GBK bytes (the code's is read from the database); numbers are not cut.
constexpr int Widths[ColumnCount] = {10, 0, 20, 4, 0, 0, 100, 0};

constexpr int RowsPerProgress = 100;

// The width the database gives the material code.
int codeWidth(Db& db) {
    for (const ColumnInfo& c : db.columns("BHC"))
        if (c.name.compare("theNum", Qt::CaseInsensitive) == 0 && c.width > 0) return c.width;
    return 16;
}

// An empty cell stands for 0; otherwise an amount not below 0.
std::optional<Money> amount(const QString& text) {
    if (text.isEmpty()) return Money();
    const auto m = Money::parse(text);
    if (!m || *m < Money()) return std::nullopt;
    return m;
}

}  // namespace

QString MaterialImportReport::describe() const {
    QString text = QStringLiteral("导入 %1 条").arg(imported);
    if (existing > 0) text += QStringLiteral("，已存在 %1 条（库存已加到原花材）").arg(existing);
    if (skipped() > 0) {
        QStringList reasons;
        if (emptyName > 0) reasons << QStringLiteral("花材名称为空 %1 条").arg(emptyName);
        if (badNumber > 0) reasons << QStringLiteral("单价或库存数量不是有效数字 %1 条").arg(badNumber);
        text += QStringLiteral("，跳过 %1 条（%2）").arg(skipped()).arg(reasons.join(QStringLiteral("，")));
    }
    return text;
}

MaterialImportResult importMaterials(Db& db, const QStringList& headings, const QList<QStringList>& rows,
                                     const MaterialImportOptions& options, const MaterialImportProgress& progress) {
    MaterialImportResult result;
    result.problem = missingHeadings(headings, MaterialImportHeadings);
    if (!result.problem.isEmpty()) return result;
    if (options.withStock && options.warehouse.trimmed().isEmpty()) {
        result.problem = QStringLiteral("请选择 仓库名称！");
        return result;
    }
    const QList<qsizetype> place = headingPlaces(headings, MaterialImportHeadings);
    int widths[ColumnCount];
    std::copy(std::begin(Widths), std::end(Widths), widths);
    widths[Code] = codeWidth(db);

    MaterialImportReport& report = result.report;
    Transaction transaction(db);
    lockMaterialSaves(db);
    const QStringList known = db.column("SELECT theName FROM HCType");
    QSet<QString> categories(known.begin(), known.end());
    const int total = int(rows.size());
    for (int i = 0; i < total; ++i) {
        const QStringList& cells = rows[i];
        auto cell = [&](Column c) {
            const QString t = place[c] < cells.size() ? text::oneLine(cells[place[c]]) : QString();
            return widths[c] > 0 ? text::gbkLeft(t, widths[c]) : t;
        };
        MaterialFields f{cell(Code), cell(Type), cell(Name), cell(Unit), {}, {}, cell(Remark)};
        const auto buy = amount(cell(BuyPrice)), sale = amount(cell(SalePrice));
        const QString stockText = cell(Stock);
        const auto stock = stockText.isEmpty() ? ParsedQuantity{0, {}} : parseQuantity(stockText);
        if (f.theName.isEmpty()) {
            ++report.emptyName;
        } else if (!buy || !sale || !stock.ok()) {
            ++report.badNumber;
        } else {
            qint64 id = 0;
            if (f.theNum.isEmpty()) {
                f.theNum = newMaterialCode(db, options.actor.workDate);
            } else {
                id = db.scalar("SELECT ID FROM BHC WHERE " + LiveMaterial + " AND theNum = ? ORDER BY ID LIMIT 1",
                               {f.theNum})
                         .toLongLong();
            }
            if (id != 0) {
                ++report.existing;
            } else {
                if (!f.theType.isEmpty() && !categories.contains(f.theType)) {
                    saveCategory(db, CategoryList::Materials, 0, f.theType, {});
                    categories.insert(f.theType);
                }
                f.theJJ = buy->toString();
                f.theFJ = sale->toString();
                id = insertMaterial(db, f, options.actor);
                ++report.imported;
            }
            if (options.withStock)
                moveStockWithJournal(db, StockKind::Material, id, *stock.value, options.warehouse.trimmed(),
                                     options.actor, JournalOpeningStock);
        }
        const int done = i + 1;
        if (progress && (done % RowsPerProgress == 0 || done == total) && !progress(done, total))
            return {.problem = {}, .cancelled = true, .report = {}};  // the guard rolls back
    }
    transaction.commit();
    return result;
}

}  // namespace fv::stock
