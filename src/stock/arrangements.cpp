/*
 * Saves and reads the arrangement catalogue: rows of BSP and, keyed by their code, the bill lines
 * of SPList. A save first runs checkForm outside any transaction. Inside one it then takes the
 * save lock and runs checkAgainstCatalogue, which adds the parsed bill to a CheckedForm. Only then
 * does it write the bill and the arrangement, so a refusal returns before any write. The stored
 * cost is either the typed 成本单价 or the checked bill's total. Voiding and cost recalculation also
 * work through the code, reaching the bill lines under it.
 */
#include "stock/arrangements.h"

#include <QDate>

#include "data/numbering.h"
#include "data/rows.h"
#include "data/text/pinyin.h"
#include "data/transaction.h"
#include "stock/quantity.h"

namespace fv::stock {

namespace {

// A bill line once checked.
struct CheckedLine {
    qint64 materialId;
    // Parsed by parseQuantity and never 0; its sign is whatever parseQuantity accepts.
    int quantity;
    Money price;
    QString remark;
};

// Filled in two passes: sale and cost by checkForm, bill by checkAgainstCatalogue. The saves copy
// the first pass into a fresh CheckedForm inside the transaction before the bill lines are
// appended to it.
struct CheckedForm {
    Money sale, cost;
    QList<CheckedLine> bill;
};

// Two workstations saving the same code at once must not both pass the duplicate check: every
// arrangement save takes this lock first. On PostgreSQL it is held until the transaction ends;
// SQLite has one writer anyway.
void lockArrangementSaves(Db& db) {
    // The key is fixed, so every arrangement save on every workstation waits on the same lock.
    constexpr qint64 ArrangementSaveLock = 0x4172726e67656d;  // "Arrngem"
    if (db.engine() == Engine::PostgreSQL) db.scalar("SELECT pg_advisory_xact_lock(?)", {ArrangementSaveLock});
}

// A typed price of the field named `caption`: empty reads 0; otherwise an amount of at most four
// decimals, not negative, within the amount bound (or the refusal naming the field).
Typed<Money> typedMoney(const QString& text, const QString& caption) {
    // A text of only spaces also reads as 0 with no problem; it never reaches readAmountField.
    if (text.trimmed().isEmpty()) return {Money(), {}};
    return readAmountField(text, caption, {.decimals = 4, .negative = false});
}

// The form checks that need no database, in the screens' order.
Problem checkForm(const ArrangementFields& f, CheckedForm& out) {
    if (f.theType.trimmed().isEmpty()) return {"请选择 花艺分类！", "theType"};
    if (f.theName.trimmed().isEmpty()) return {"花艺名称 不能为空，请重新录入！", "theName"};
    if (f.theUnit.trimmed().isEmpty()) return {"请选择 单位！", "theUnit"};
    if (f.theMoney.trimmed().isEmpty()) return {"销售单价 不能为空，请重新录入！", "theMoney"};
    // The emptiness check above keeps the sale price from reading as 0; only the cost price may be
    // left blank.
    const Typed<Money> sale = typedMoney(f.theMoney, "销售单价");
    if (!sale.value) return {sale.problem, "theMoney"};
    const Typed<Money> cost = typedMoney(f.theJJ, "成本单价");
    if (!cost.value) return {cost.problem, "theJJ"};
    // The code is checked after both prices, so a form with a bad price and no code reports the
    // price.
    if (f.theNum.trimmed().isEmpty()) return {"花艺编号 不能为空，请重新录入！", "theNum"};
    // out is written only when every check passed, so a refused form leaves it as it was.
    out.sale = *sale.value;
    out.cost = *cost.value;
    return {};
}

// A code is taken by another live arrangement, or by the bill a voided arrangement kept: a new
// arrangement under that code would inherit its lines.
bool codeTaken(Db& db, const QString& code, qint64 exceptId, const QString& ownCode) {
    // exceptId keeps the arrangement being edited from matching itself (on an add it is 0); voided
    // rows do not count here.
    if (db.scalar("SELECT 1 FROM BSP WHERE theNum = ? AND theDel = '否' AND ID <> ?", {code, exceptId}).isValid())
        return true;
    // Any SPList line under the code blocks it, unless the code is ownCode.
    return code != ownCode && db.scalar("SELECT 1 FROM SPList WHERE theNum = ?", {code}).isValid();
}

// Declared ahead because the catalogue check needs the bill's total.
Money total(const QList<CheckedLine>& bill);

// Duplicates and the bill, checked inside the save's transaction before its first write.
Problem checkAgainstCatalogue(Db& db, const ArrangementFields& f, const QList<BillLine>& bill, qint64 exceptId,
                              const QString& ownCode, CheckedForm& out) {
    // An add takes a free code and a name and unit no live arrangement has. An edit checks only a
    // code it changes to: the bill of materials is keyed by the code.
    const bool adding = exceptId == 0;
    // Trimmed here and again at the write, so " A01 " and "A01" are the same code.
    const QString code = f.theNum.trimmed();
    if ((adding || code != ownCode) && codeTaken(db, code, exceptId, ownCode)) return {"花艺编号 添加重复！", "theNum"};
    // Only an add checks name and unit; the same name under another unit passes.
    if (adding &&
        db.scalar("SELECT 1 FROM BSP WHERE theName = ? AND theUnit = ? AND theDel = '否' AND ID <> ?",
                  {f.theName.trimmed(), f.theUnit.trimmed(), exceptId})
            .isValid())
        return {"花艺名称 添加重复！", "theName"};
    if (bill.isEmpty()) return {"花材明细 不能为空！请重新选择", "bill"};
    for (int i = 0; i < bill.size(); ++i) {
        const BillLine& line = bill[i];
        // Rows are counted from 1 as the grid shows them, so the third line's refusal starts "第 3
        // 行：".
        const QString row = QString("第 %1 行：").arg(i + 1);
        // An ID of 0 or less is refused without a query; any other must name an existing BHC row,
        // whether voided or not.
        if (line.materialId <= 0 || !db.scalar("SELECT 1 FROM BHC WHERE ID = ?", {line.materialId}).isValid())
            return {row + "花材不存在，请重新选择或录入花材！", "bill"};
        const ParsedQuantity quantity = parseQuantity(line.quantity);
        if (!quantity.ok()) return {row + quantity.error, "bill"};
        if (*quantity.value == 0) return {row + "数量不能为 0！", "bill"};
        const Typed<Money> price = typedMoney(line.price, "单价");
        if (!price.value) return {row + price.problem, "bill"};
        // Each line's amount must stay within the bound on its own, before the sum is checked.
        if (!price.value->timesWithinBound(*quantity.value)) return {row + outOfRange("金额"), "bill"};
        out.bill << CheckedLine{line.materialId, *quantity.value, *price.value, line.remark};
    }
    // The bill's total becomes the cost price when none was typed.
    if (!total(out.bill).withinBound()) return {outOfRange("合计金额"), "bill"};
    return {};
}

Money total(const QList<CheckedLine>& bill) {
    Money sum;
    for (const CheckedLine& l : bill) sum += l.price * l.quantity;
    return sum;
}

// The typed 成本单价, or the bill's total when it was left empty.
Money typedCost(const ArrangementFields& f, const CheckedForm& checked) {
    return f.theJJ.trimmed().isEmpty() ? total(checked.bill) : checked.cost;
}

void writeBill(Db& db, const QString& code, const QList<CheckedLine>& bill) {
    int number = 0;
    for (const CheckedLine& l : bill)
        insertRow(db, "SPList",
                  {{"theNum", code},
                   {"HCID", l.materialId},
                   {"HCCount", l.quantity},
                   {"HCPrice", l.price.toVariant()},
                   {"Remark", l.remark},
                   {"theBH", ++number}});
}

}  // namespace

// Never refuses: a line whose quantity or price does not parse, or whose amount leaves the bound,
// is skipped. Lines (3, 2.5) and ("x", 4) total 7.5. The sum itself is not bounded.
Money billTotal(const QList<BillLine>& bill) {
    Money sum;
    for (const BillLine& line : bill) {
        const ParsedQuantity quantity = parseQuantity(line.quantity);
        // No caption is given because the refusal text is dropped.
        const std::optional<Money> price = typedMoney(line.price, {}).value;
        const std::optional<Money> amount = quantity.ok() && price ? price->timesWithinBound(*quantity.value) : std::nullopt;
        if (amount) sum += *amount;
    }
    return sum;
}

Problem checkArrangementForm(const ArrangementFields& f) {
    // The parsed values are discarded; only the refusal matters to the screens.
    CheckedForm unused;
    return checkForm(f, unused);
}

AddOutcome addArrangement(Db& db, const ArrangementFields& f, const QList<BillLine>& bill, const Actor& actor,
                           AddMode mode) {
    CheckedForm form;
    // Checked before the transaction opens, so a bad form never takes the lock.
    if (Problem p = checkForm(f, form)) return {0, p, {}};
    return inTransaction(db, [&]() -> AddOutcome {
        // The lock comes before the code is drawn and duplicates are checked, so a concurrent save
        // waits until this one ends.
        lockArrangementSaves(db);
        ArrangementFields saved = f;
        // saved differs from f only in theNum; the later fields still read f.
        if (f.drawCode) saved.theNum = numbering::NewSP_In(db, QDate::fromString(actor.workDate, Qt::ISODate));
        CheckedForm checked = form;
        // An exceptId of 0 and an empty ownCode make the catalogue checks treat this as an add.
        if (Problem p = checkAgainstCatalogue(db, saved, bill, 0, {}, checked)) return {0, p, {}};
        const bool entry = mode == AddMode::Entry;
        // Material prices are written line by line, so when a material appears twice the later
        // line's price stays.
        if (entry)
            for (const CheckedLine& l : checked.bill)
                db.run("UPDATE BHC SET theJJ = ? WHERE ID = ?", {l.price.toVariant(), l.materialId});
        const QString code = saved.theNum.trimmed();
        writeBill(db, code, checked.bill);
        // A quick add ignores a typed 成本单价 and stores the bill's total.
        const Money cost = entry ? typedCost(f, checked) : total(checked.bill);
        // UName and theHYS stay empty on a quick add. The new row starts with theCount 0, live and
        // enabled.
        const qint64 id = insertRow(db, "BSP",
                                    {{"theDate", actor.workDate},
                                     {"theNum", code},
                                     {"theType", f.theType.trimmed()},
                                     {"theName", f.theName.trimmed()},
                                     {"theUnit", f.theUnit.trimmed()},
                                     {"theMoney", checked.sale.toVariant()},
                                     {"Remark", f.Remark},
                                     {"thePY", text::pinyinInitials(f.theName.trimmed())},
                                     {"MDName", actor.storeName},
                                     {"UName", entry ? actor.userName : QString("")},
                                     {"theDel", "否"},
                                     {"theXS", "否"},
                                     {"theCount", 0},
                                     {"theJJ", cost.toVariant()},
                                     {"theState", "启用"},
                                     {"theHY", f.theHY},
                                     {"theHYS", entry ? f.theHYS : QString("")}},
                                    true);
        // Returns the trimmed code, which is the drawn one when drawCode was set.
        return {id, {}, code};
    });
}

EditOutcome editArrangement(Db& db, qint64 id, const ArrangementFields& f, const QList<BillLine>& bill,
                            const PictureMover& movePictures) {
    CheckedForm form;
    if (Problem p = checkForm(f, form)) return {p, {}};
    const QString code = f.theNum.trimmed();
    // Filled inside the transaction and read after it to decide whether to move pictures.
    QString oldCode;
    const Problem refused = inTransaction(db, [&]() -> Problem {
        lockArrangementSaves(db);
        const QVariant stored = db.scalar("SELECT theNum FROM BSP WHERE ID = ?", {id});
        // Only a missing row is refused; a voided row still exists and can be edited.
        if (!stored.isValid()) return {"该花艺已不存在！", {}};
        oldCode = stored.toString();
        CheckedForm checked = form;
        // The ID and the stored code keep the arrangement out of its own duplicate check.
        if (Problem p = checkAgainstCatalogue(db, f, bill, id, oldCode, checked)) return p;
        // The old bill is deleted under the stored code, not the form's, so a changed code leaves
        // no lines under the old one. This runs after every check, so a refused edit keeps its
        // bill.
        db.run("DELETE FROM SPList WHERE theNum = ?", {oldCode});
        writeBill(db, code, checked.bill);
        // theDate, MDName, UName, theHYS and the state keep their stored values.
        db.run("UPDATE BSP SET theNum = ?, theType = ?, theName = ?, theUnit = ?, theMoney = ?, Remark = ?, "
               "thePY = ?, theHY = ?, theJJ = ? WHERE ID = ?",
               {code, f.theType.trimmed(), f.theName.trimmed(), f.theUnit.trimmed(), checked.sale.toVariant(),
                f.Remark, text::pinyinInitials(f.theName.trimmed()), f.theHY, typedCost(f, checked).toVariant(), id});
        return {};
    });
    // A refused or failed edit never moves pictures.
    if (refused) return {refused, {}};
    // Pictures move only after the commit and only when the code changed. The mover's message
    // becomes a warning, and the edit stays saved.
    if (oldCode != code && movePictures) return {{}, movePictures(oldCode, code)};
    return {};
}

std::optional<ArrangementFields> readArrangement(Db& db, qint64 id) {
    QSqlQuery q = db.exec("SELECT theNum, theType, theName, theUnit, theMoney, theJJ, Remark, theHY, theHYS "
                          "FROM BSP WHERE ID = ?",
                          {id});
    // An unknown ID gives no value.
    if (!q.next()) return std::nullopt;
    // Prices pass through Money so they read as Money::toString writes them; drawCode keeps its
    // default, false.
    return ArrangementFields{q.value(0).toString(),
                             q.value(1).toString(),
                             q.value(2).toString(),
                             q.value(3).toString(),
                             Money::fromVariant(q.value(4)).toString(),
                             Money::fromVariant(q.value(5)).toString(),
                             q.value(6).toString(),
                             q.value(7).toString(),
                             q.value(8).toString()};
}

QList<BillRow> readBill(Db& db, const QString& code) {
    // The LEFT JOIN keeps lines whose material is gone, with empty material fields. The line ID
    // orders lines with equal theBH.
    QSqlQuery q = db.exec("SELECT l.HCID, m.theNum, m.theType, m.theName, m.theUnit, l.HCCount, l.HCPrice, l.Remark "
                          "FROM SPList l LEFT JOIN BHC m ON m.ID = l.HCID WHERE l.theNum = ? ORDER BY l.theBH, l.ID",
                          {code});
    QList<BillRow> rows;
    while (q.next())
        rows << BillRow{q.value(0).toLongLong(), q.value(1).toString(),          q.value(2).toString(),
                        q.value(3).toString(),   q.value(4).toString(),          q.value(5).toInt(),
                        Money::fromVariant(q.value(6)), q.value(7).toString()};
    return rows;
}

int voidArrangements(Db& db, const QList<qint64>& ids, VoidKind kind) {
    // Each ID is looked up as a live row; a voided or unknown ID is skipped and not counted.
    return inTransaction(db, [&] {
        int voided = 0;
        for (qint64 id : ids) {
            const QVariant code = db.scalar("SELECT theNum FROM BSP WHERE ID = ? AND theDel = '否'", {id});
            if (!code.isValid()) continue;
            // Every live row with this code is voided, but the count rises once per listed ID. If
            // two listed IDs share a code, the second is already voided and is skipped.
            db.run("UPDATE BSP SET theDel = '是' WHERE theNum = ? AND theDel = '否'", {code});
            if (kind == VoidKind::RemoveBill) db.run("DELETE FROM SPList WHERE theNum = ?", {code});
            ++voided;
        }
        return voided;
    });
}

void recalculateCosts(Db& db, const QList<qint64>& ids) {
    inTransaction(db, [&] {
        for (qint64 id : ids) {
            // The ID is looked up without theDel, so voided arrangements are recalculated too.
            const QVariant code = db.scalar("SELECT theNum FROM BSP WHERE ID = ?", {id});
            if (!code.isValid()) continue;
            // A line whose material no longer exists gets price 0.
            db.run("UPDATE SPList SET HCPrice = COALESCE((SELECT theJJ FROM BHC WHERE BHC.ID = SPList.HCID), 0) "
                   "WHERE theNum = ?",
                   {code});
            // The cost is summed by the database from the prices just written.
            const Money cost = Money::fromVariant(
                db.scalar("SELECT SUM(HCCount * HCPrice) FROM SPList WHERE theNum = ?", {code}));
            db.run("UPDATE BSP SET theJJ = ? WHERE ID = ?", {cost.toVariant(), id});
        }
    });
}

}  // namespace fv::stock
