/*
 * Turns spreadsheet rows into materials. importMaterials reads each row by heading into
 * MaterialFields and checks it with rowProblem. It then skips the row with its reason, or matches
 * its code to a live material, or inserts it, adding the category first when it is new. The
 * opening stock then goes through the journaled ledger movement. All writes share one transaction
 * under the material save lock, so cancelling through the progress rolls every row back.
 */
#include "stock/material_import.h"

#include <QRegularExpression>
#include <QSet>

#include "data/column_width.h"
#include "data/money.h"
#include "data/services.h"
#include "data/text/control.h"
#include "data/text/pinyin.h"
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

// The largest price a material keeps (the money bound of every amount: 999,999,999.99 yuan) and
// the largest stock a row books (the quantity bound of every document line).
constexpr Money MaxPrice = Money::fromRaw(9'999'999'999'900);
constexpr int MaxQuantity = 999'999;

// With 250 rows the progress is called at 100, 200 and 250 rows.
constexpr int RowsPerProgress = 100;

// Every text of a new material against the width of its column.
Problem checkWidths(const MaterialFields& f) {
    // Each text comes with the table and column it will fill. The category is also checked against
    // HCType, since an unknown one becomes a new category row.
    const struct {
        const char* table;
        const char* column;
        QString label, text;
    } texts[] = {
        {"BHC", "theNum", "花材编号", f.theNum.trimmed()},
        {"BHC", "theType", "花材分类", f.theType.trimmed()},
        {"HCType", "theName", "花材分类", f.theType.trimmed()},
        {"BHC", "theName", "花材名称", f.theName.trimmed()},
        {"BHC", "thePY", "花材名称", text::pinyinInitials(f.theName.trimmed())},
        {"BHC", "theUnit", "单位", f.theUnit.trimmed()},
        {"BHC", "Remark", "备注", f.Remark.trimmed()},
    };
    for (const auto& t : texts)
        if (Problem p = checkColumnWidth(t.table, t.column, t.label, t.text)) return p;
    return {};
}

// Why the row cannot be a material, checked as the material form checks what is typed; '' when
// it can.
QString rowProblem(const MaterialFields& f, const QString& stockText, const QStringList& units) {
    if (Problem p = checkMaterial(f, MaterialForm::CatalogueNew)) return p.message;
    if (!units.contains(f.theUnit.trimmed())) return QStringLiteral("单位 只能是 %1 之一！").arg(units.join(u'、'));
    if (*Money::parse(f.theJJ) > MaxPrice) return QStringLiteral("进货单价 超出范围！");
    if (*Money::parse(f.theFJ) > MaxPrice) return QStringLiteral("销售单价 超出范围！");
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    // A sign, a decimal point or a space gets the whole-number message here: "12.0" is refused by
    // this check, while "1000000" passes it and is refused below as out of range.
    if (!digits.match(stockText).hasMatch()) return QStringLiteral("库存数量 只能录入不小于 0 的整数！");
    const ParsedQuantity stock = parseQuantity(stockText);
    if (!stock.ok() || *stock.value > MaxQuantity) return QStringLiteral("库存数量 超出范围！");
    return checkWidths(f).message;
}

}  // namespace

QString MaterialImportReport::describe() const {
    QString text = QStringLiteral("导入 %1 条").arg(imported);
    // The existing and skipped parts appear only when they are nonzero, so an import with no rows
    // reads "导入 0 条".
    if (existing > 0) text += QStringLiteral("，已存在 %1 条（库存已加到原花材）").arg(existing);
    if (!skipped.isEmpty()) text += QStringLiteral("，跳过 %1 条").arg(skipped.size());
    return text;
}

QString stockLeftOutNote(const QStringList& headings, const QList<QStringList>& rows,
                         const MaterialImportOptions& options) {
    const qsizetype column = headingPlaces(headings, {MaterialImportHeadings[Stock]}).first();
    if (options.withStock) return {};
    // Texts such as "", "00", "0.0" or ".00" count as no stock; any other text in the 库存数量 cell,
    // even "abc", brings the note.
    static const QRegularExpression zero(QStringLiteral("^0*(\\.0*)?$"));
    for (const QStringList& cells : rows)
        if (column < cells.size() && !zero.match(text::oneLine(cells[column])).hasMatch()) return StockNotImported;
    return {};
}

MaterialImportResult importMaterials(Db& db, const QStringList& headings, const QList<QStringList>& rows,
                                     const MaterialImportOptions& options, const MaterialImportProgress& progress) {
    MaterialImportResult result;
    // Nothing is written before these checks pass, because the transaction starts only after them.
    result.problem = missingHeadings(headings, MaterialImportHeadings);
    if (!result.problem.isEmpty()) return result;
    if (options.withStock && options.warehouse.trimmed().isEmpty()) {
        result.problem = QStringLiteral("请选择 仓库名称！");
        return result;
    }
    const QList<qsizetype> place = headingPlaces(headings, MaterialImportHeadings);

    MaterialImportReport& report = result.report;
    Transaction transaction(db);
    // Taken before the first code lookup, so the existence checks and inserts of the whole import
    // all run under it.
    lockMaterialSaves(db);
    const QStringList known = db.column("SELECT theName FROM HCType");
    // Category names known so far. A category added by an earlier row is put in the set, so a
    // later row does not add it again.
    QSet<QString> categories(known.begin(), known.end());
    const QStringList units = lookup::DBComSHCUnit(db);
    const int total = int(rows.size());
    for (int i = 0; i < total; ++i) {
        const QStringList& cells = rows[i];
        auto cell = [&](Column c) { return place[c] < cells.size() ? text::oneLine(cells[place[c]]) : QString(); };
        auto orZero = [](const QString& t) { return t.isEmpty() ? QStringLiteral("0") : t; };
        MaterialFields f{cell(Code), cell(Type), cell(Name), cell(Unit), orZero(cell(BuyPrice)), orZero(cell(SalePrice)),
                         cell(Remark)};
        // An empty code takes the next one (a proposal: nothing is drawn until the insert).
        if (f.theNum.isEmpty()) f.theNum = newMaterialCode(db, options.actor.workDate);
        // An empty stock cell reads as "0", which rowProblem accepts and which moves nothing.
        const QString stockText = orZero(cell(Stock));
        if (const QString problem = rowProblem(f, stockText, units); !problem.isEmpty()) {
            // The row number counts the data rows from 1, without the heading.
            report.skipped.append({i + 1, problem});
        } else {
            // Takes the lowest live ID with the code. A second sheet row whose code an earlier row
            // just inserted finds that material, counts as existing and adds its stock to it.
            qint64 id = db.scalar("SELECT ID FROM BHC WHERE " + LiveMaterial + " AND theNum = ? ORDER BY ID LIMIT 1",
                                  {f.theNum})
                            .toLongLong();
            if (id != 0) {
                ++report.existing;
            } else {
                if (!categories.contains(f.theType)) {
                    saveCategory(db, CategoryList::Materials, 0, f.theType, {});
                    categories.insert(f.theType);
                }
                id = insertMaterial(db, f, options.actor);
                ++report.imported;
            }
            // Stock is booked for existing materials as well as new ones; a zero stock moves
            // nothing and writes no journal row.
            if (options.withStock)
                moveStockWithJournal(db, StockKind::Material, id, *parseQuantity(stockText).value,
                                     options.warehouse.trimmed(), options.actor, JournalOpeningStock);
        }
        const int done = i + 1;
        // When the progress returns false, the report is dropped and nothing is committed.
        if (progress && (done % RowsPerProgress == 0 || done == total) && !progress(done, total))
            return {.problem = {}, .cancelled = true, .report = {}};  // the guard rolls back
    }
    transaction.commit();
    return result;
}

}  // namespace fv::stock
