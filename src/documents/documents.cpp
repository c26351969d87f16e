#include "documents/documents.h"

#include <QHash>
#include <QMap>

#include "data/numbering.h"
#include "data/rows.h"
#include "data/schema/schema.h"
#include "data/transaction.h"
#include "documents/stored_lines.h"
#include "funds/money_ledger.h"
#include "funds/partners.h"

namespace fv::documents {

namespace {

const QString Yes = QStringLiteral("是");
const QString No = QStringLiteral("否");

// A refusal found inside the transaction: thrown to roll it back, returned to
// the caller.
struct Refused {
    Problem problem;
};


void moveBalance(Db& db, PartnerBalance b, qint64 partner, Money delta) {
    if (b == PartnerBalance::Payable) funds::movePayable(db, partner, delta);
    if (b == PartnerBalance::Receivable) funds::moveReceivable(db, partner, delta);
}

// The fields the table has, in the given order: a kind's tables differ in their
// columns.
Fields existing(const QString& table, const Fields& fields) {
    const schema::Table* t = schema::findTable(table.toStdString());
    Fields kept;
    for (const auto& f : fields)
        if (t && t->column(f.first.toStdString())) kept.append(f);
    return kept;
}

// "0." and ".0" read as empty, as the amount boxes are cleared before their checks.
QString paidText(const QString& typed) {
    const QString t = typed.trimmed();
    return t == "0." || t == ".0" ? QString() : t;
}

Money typedAmount(const QString& typed) {
    return readAmountField(paidText(typed), {}, {.decimals = 4, .negative = false}).value.value_or(Money());
}
Money paidAmount(const Document& d) { return typedAmount(d.paid); }

// An amount box that must hold an amount: the problem of its text, or none.
Problem checkTypedAmount(const QString& caption, const QString& typed, const QString& field) {
    const QString text = paidText(typed);
    if (text.isEmpty()) return {caption + " 不能为空，请重新录入！", field};
    const Typed<Money> amount = readAmountField(text, caption, {.decimals = 4, .negative = false});
    if (!amount.value) return {amount.problem, field};
    return {};
}

// The catalogue's purchase price of each item of the lines, as the transaction sees it.
QMap<qint64, Money> purchasePrices(Db& db, const DocumentKind& kind, const QList<DocumentLine>& lines) {
    QVariantList ids;
    QStringList marks;
    for (const DocumentLine& l : lines) ids << l.item, marks << "?";
    QMap<qint64, Money> prices;
    for (const QVariantList& row : db.allRows(
             QString("SELECT ID, theJJ FROM %1 WHERE ID IN (%2)").arg(catalogueTable(kind), marks.join(", ")), ids))
        prices.insert(row[0].toLongLong(), Money::fromVariant(row[1]));
    return prices;
}

// The name and word ("花材" / "花艺") of an item of a stock ledger.
QString itemName(Db& db, stock::StockKind items, qint64 item) {
    return db.scalar(QString("SELECT theName FROM %1 WHERE ID = ?").arg(items == stock::StockKind::Material ? "BHC" : "BSP"),
                     {item})
        .toString();
}
QString itemWordOf(stock::StockKind items) { return items == stock::StockKind::Material ? "花材" : "花艺"; }

Problem warehouseProblem(const DocumentKind& kind, const Document& d) {
    const QString caption = kind.warehouseCheckCaption.isEmpty() ? kind.warehouseCaption : kind.warehouseCheckCaption;
    if (d.warehouse.isEmpty()) return {"请选择 " + caption + "！", warehouseColumn(kind)};
    return {};
}

// Both warehouses chosen, the second (source) first.
Problem sourceProblem(const DocumentKind& kind, const Document& d) {
    if (d.sourceWarehouse.isEmpty())
        return {"请选择 " + kind.sourceWarehouseCaption + "！", kind.sourceWarehouseColumn};
    return warehouseProblem(kind, d);
}

// A transfer's two warehouses: both chosen, and not the same.
Problem transferProblem(const DocumentKind& kind, const Document& d) {
    if (Problem p = sourceProblem(kind, d)) return p;
    if (d.sourceWarehouse == d.warehouse)
        return {kind.sourceWarehouseCaption + " 和 " + kind.warehouseCaption + " 一致，请重新选择 " +
                    kind.warehouseCaption + "！",
                warehouseColumn(kind)};
    return {};
}

// A kind without partner and money checks its one frame first, then the lines.
Problem checkFrameFirst(const DocumentKind& kind, const Document& d) {
    const Problem noHandler{"请选择 " + kind.handlerCaption + "！", kind.handlerColumn};
    if (!kind.sourceWarehouseColumn.isEmpty()) {
        // Materials and arrangements may share a warehouse; a transfer's two may not be one.
        if (Problem p = kind.billMaterials ? sourceProblem(kind, d) : transferProblem(kind, d)) return p;
        if (d.handler.isEmpty()) return noHandler;
    } else {
        if (d.handler.isEmpty()) return noHandler;
        if (Problem p = warehouseProblem(kind, d)) return p;
    }
    if (d.lines.isEmpty()) return {kind.linesCaption + " 不能为空！请重新选择", "lines"};
    return {};
}

}  // namespace

QString notEnoughStockMessage(const QString& itemWord, const QString& itemName, const QString& warehouse) {
    return QString("%1 %2 在 %3 的库存不足，不允许负库存！").arg(itemWord, itemName, warehouse);
}

Money documentTotal(const Document& d) {
    Money total;
    for (const DocumentLine& l : d.lines) total += l.sum;
    return total;
}

Problem checkDocument(const DocumentKind& kind, const Document& d) {
    if (kind.partnerCaption.isEmpty() && kind.paidCaption.isEmpty()) return checkFrameFirst(kind, d);
    if (!kind.partnerCaption.isEmpty() && d.partner <= 0)
        return {(kind.partnerCheckCaption.isEmpty() ? kind.partnerCaption : kind.partnerCheckCaption) +
                    " 不能为空！请重新选择",
                "CID"};
    if (d.lines.isEmpty()) return {kind.linesCaption + " 不能为空！请重新选择", "lines"};
    if (!documentTotal(d).withinBound()) return {outOfRange(kind.totalCaption), "lines"};
    if (kind.states && d.state.isEmpty()) return {"请选择 " + kind.states->caption + "！", "theState"};
    if (!kind.paidCaption.isEmpty())
        if (Problem p = checkTypedAmount(kind.paidCaption, d.paid, "theMoney")) return p;
    if (!kind.rentCaption.isEmpty())
        if (Problem p = checkTypedAmount(kind.rentCaption, d.rent, "theZJ")) return p;
    if (!kind.methodCaption.isEmpty() && d.method.isEmpty()) return {"请选择 " + kind.methodCaption + "！", "ACName"};
    if (d.handler.isEmpty()) return {"请选择 " + kind.handlerCaption + "！", kind.handlerColumn};
    return warehouseProblem(kind, d);
}

QString questionBeforeSave(const DocumentKind& kind, const Document& d) {
    if (kind.overpaidPart.isEmpty() || paidAmount(d) <= documentTotal(d)) return {};
    return kind.overpaidQuestion();
}

namespace {

// Puts the bills' materials of the lines back into the warehouse (a loss with 增加花材库存) and
// records each material returned, per line, in the kind's table: the bills as they stand in the
// save, one movement per material in the ledger's key order.
void returnMaterials(Db& db, const DocumentKind& kind, const QString& number, const QList<DocumentLine>& lines,
                     const QString& warehouse) {
    QVariantList ids;
    QStringList marks;
    for (const DocumentLine& l : lines) ids << l.item, marks << "?";
    QHash<qint64, QList<QPair<qint64, qint64>>> bills;  // arrangement -> (material, count per piece)
    for (const QVariantList& row :
         db.allRows(QString("SELECT p.ID, b.HCID, b.HCCount FROM BSP p JOIN SPList b ON b.theNum = p.theNum "
                            "WHERE p.ID IN (%1) ORDER BY b.theBH, b.ID")
                        .arg(marks.join(", ")),
                    ids))
        bills[row[0].toLongLong()].append({row[1].toLongLong(), row[2].toLongLong()});
    QMap<qint64, qint64> back;  // by material
    for (const DocumentLine& l : lines)
        for (const auto& [material, perPiece] : bills.value(l.item)) {
            const qint64 count = perPiece * l.count;
            if (count > stock::MaxStockCount) throw DbError(stock::StockCountOutOfRange);
            writeRow(db, kind.returnedMaterialsTable,
                     {{"theNum", number}, {"SPID", l.item}, {"HCID", material}, {"HCCount", count}});
            back[material] += count;
        }
    QList<stock::StockMove> moves;
    for (auto m = back.cbegin(); m != back.cend(); ++m) moves.append({m.key(), warehouse, m.value(), false});
    stock::moveStocks(db, stock::StockKind::Material, moves);
}

// Takes out again the materials a loss recorded that it returned.
void takeReturnedMaterials(Db& db, const DocumentKind& kind, const QString& number, const QString& warehouse) {
    QList<stock::StockMove> moves;
    for (const QVariantList& row :
         db.allRows(QString("SELECT HCID, HCCount FROM %1 WHERE theNum = ?").arg(kind.returnedMaterialsTable), {number}))
        moves.append({row[0].toLongLong(), warehouse, -row[1].toLongLong(), false});
    stock::moveStocks(db, stock::StockKind::Material, moves);
}

// What the lines' bills move, per (arrangement, material): the bill's count × the line's quantity,
// as the transaction reads the bills. A count past the stock ledger's bound refuses the save.
QMap<QPair<qint64, qint64>, qint64> billMaterialsOf(Db& db, const QList<DocumentLine>& lines) {
    QMap<qint64, qint64> made;  // by arrangement
    QVariantList ids;
    QStringList marks;
    for (const DocumentLine& l : lines) {
        if (!made.contains(l.item)) ids << l.item, marks << "?";
        made[l.item] += l.count;
    }
    QMap<QPair<qint64, qint64>, qint64> moved;
    for (const QVariantList& row :
         db.allRows(QString("SELECT s.ID, b.HCID, b.HCCount FROM BSP s JOIN SPList b ON b.theNum = s.theNum "
                            "WHERE s.ID IN (%1)")
                        .arg(marks.join(", ")),
                    ids)) {
        qint64& count = moved[{row[0].toLongLong(), row[1].toLongLong()}];
        count += row[2].toLongLong() * made.value(row[0].toLongLong());
        if (count < 0 || count > stock::MaxStockCount) throw Refused{{stock::StockCountOutOfRange, "lines"}};
    }
    return moved;
}

// The record of the bill materials a save moved: rows of (number, arrangement, material, count),
// a few hundred values to a statement.
void recordBillMaterials(Db& db, const BillMaterials& bill, const QString& number,
                         const QMap<QPair<qint64, qint64>, qint64>& moved) {
    constexpr int RowsPerStatement = 100;
    QStringList rows;
    QVariantList values;
    const auto flush = [&] {
        if (rows.isEmpty()) return;
        db.write(QString("INSERT INTO %1 (theNum, SPID, HCID, HCCount) VALUES %2").arg(bill.table, rows.join(", ")),
                 values);
        rows.clear(), values.clear();
    };
    for (auto m = moved.cbegin(); m != moved.cend(); ++m) {
        rows << "(?, ?, ?, ?)";
        values << number << m.key().first << m.key().second << m.value();
        if (rows.size() == RowsPerStatement) flush();
    }
    flush();
}

// Moves recorded bill materials, summed by material, in the warehouse: the kind's way, or back.
void moveBillMaterials(Db& db, const BillMaterials& bill, const QMap<qint64, qint64>& byMaterial,
                       const QString& warehouse, bool reverse, bool notBelowZero) {
    const bool in = (bill.stock == StockDirection::In) != reverse;
    QList<stock::StockMove> moves;
    for (auto m = byMaterial.cbegin(); m != byMaterial.cend(); ++m)
        moves.append({m.key(), warehouse, in ? m.value() : -m.value(), notBelowZero && !reverse && !in});
    stock::moveStocks(db, stock::StockKind::Material, moves);
}

QMap<qint64, qint64> byMaterial(const QMap<QPair<qint64, qint64>, qint64>& moved) {
    QMap<qint64, qint64> sums;
    for (auto m = moved.cbegin(); m != moved.cend(); ++m) sums[m.key().second] += m.value();
    return sums;
}

// The save of a checked document, in one transaction.
SaveResult saveChecked(Db& db, const DocumentKind& kind, const Document& typed, bool movesStock, bool notBelowZero,
                       const Actor& actor, const FirstWrite& first) {
    const Money total = documentTotal(typed);
    const Money paid = paidAmount(typed);
    const Money owed = total - paid;
    qint64 id = 0;
    QString drawn;
    SaveResult saved = inTransaction(db, [&] {
        Document d = typed;
        if (first)
            if (Problem p = first(db, d)) throw Refused{p};
        // The number is drawn with the commit: the rows carry a placeholder until then.
        QList<numbering::Place> places{{kind.lineTable(), {"theNum"}}, {kind.table, {"theNum"}}};
        if (kind.billMaterials && movesStock) places.append({kind.billMaterials->table, {"theNum"}});
        const QString stand = numbering::placeholder();
        const bool materialsBack = movesStock && d.returnMaterials && !kind.returnedMaterialsTable.isEmpty();
        if (materialsBack) places.append({kind.returnedMaterialsTable, {"theNum"}});
        if (kind.posting)
            places.append({"UAList", {"theNum"}, {"theT = ? AND theNum = ?", {funds::documentKind(*kind.posting), stand}},
                           {"Remark"}});
        const QString number = numbering::myNewNumAtCommit(db, kind.table, QDate::fromString(actor.workDate, Qt::ISODate),
                                                           places, [&drawn](const QString& n) { drawn = n; }, stand);
        QList<QPair<qint64, int>> moved;
        QMap<qint64, Money> lastPrices;  // by item: the catalogue's rows are then taken in key order
        const bool keepsCost = !kind.lineCostColumn.isEmpty();
        const QMap<qint64, Money> costs = keepsCost ? purchasePrices(db, kind, d.lines) : QMap<qint64, Money>();
        Money costTotal;
        int k = 0;
        for (const DocumentLine& l : d.lines) {
            Fields line{{"theNum", number},
                        {itemColumn(kind), l.item},
                        {countColumn(kind), l.count},
                        {priceColumn(kind), l.price.toVariant()},
                        {sumColumn(kind), l.sum.toVariant()},
                        {"Remark", l.remark},
                        {"theBH", ++k}};
            if (keepsCost) {
                const Money cost = costs.value(l.item);
                line.append({kind.lineCostColumn, cost.toVariant()});
                costTotal += cost * l.count;
            }
            writeRow(db, kind.lineTable(), existing(kind.lineTable(), line));
            lastPrices.insert(l.item, l.price);
            moved.append({l.item, l.count});
        }
        if (!kind.catalogueCostColumn.isEmpty())
            for (auto p = lastPrices.cbegin(); p != lastPrices.cend(); ++p)
                db.write(QString("UPDATE %1 SET %2 = ? WHERE ID = ?").arg(catalogueTable(kind), kind.catalogueCostColumn),
                         {p.value().toVariant(), p.key()});
        if (movesStock) moveLines(db, kind, moved, d.warehouse, d.sourceWarehouse, false, notBelowZero);
        if (materialsBack) returnMaterials(db, kind, number, d.lines, d.warehouse);
        if (movesStock && kind.billMaterials) {
            const auto materials = billMaterialsOf(db, d.lines);
            recordBillMaterials(db, *kind.billMaterials, number, materials);
            moveBillMaterials(db, *kind.billMaterials, byMaterial(materials), d.sourceWarehouse, false, notBelowZero);
        }
        Fields header{{"theDate", actor.workDate},
                      {"theNum", number},
                      {"theHJ", total.toVariant()},
                      {kind.paidColumn, paid.toVariant()},
                      {"theYE", owed.toVariant()},
                      {"ACName", d.method},
                      {"UName", actor.userName},
                      {"Remark", d.remark},
                      {"CID", d.partner},
                      {warehouseColumn(kind), d.warehouse},
                      {"theDel", No},
                      {"MDName", actor.storeName},
                      {kind.handlerColumn, d.handler},
                      {kind.dateColumn, d.date},
                      {"theZJ", typedAmount(d.rent).toVariant()},
                      {"HSDate", d.until},
                      {"theState", d.state},
                      {"theKC", movesStock ? Yes : No}};
        if (keepsCost) header.append({kind.lineCostColumn, costTotal.toVariant()});
        if (!kind.sourceWarehouseColumn.isEmpty()) header.append({kind.sourceWarehouseColumn, d.sourceWarehouse});
        insertRowLater(db, kind.table, existing(kind.table, header), true, [&id](qint64 key) { id = key; });
        moveBalance(db, kind.partner, d.partner, owed);
        if (kind.posting) funds::postLater(db, actor, {*kind.posting, paid, d.method, number, d.handler});
        return SaveResult{{}, number, 0};
    });
    saved.id = id;  // known once the insert's answer is in, before the commit
    saved.number = drawn;
    return saved;
}

}  // namespace

SaveResult saveDocument(Db& db, const DocumentKind& kind, const Document& d, bool keepStock, const Actor& actor,
                        bool negativeStockAllowed) {
    return saveDocumentAfter(db, kind, d, keepStock, actor, negativeStockAllowed, {});
}

SaveResult saveDocumentAfter(Db& db, const DocumentKind& kind, const Document& d, bool keepStock, const Actor& actor,
                             bool negativeStockAllowed, const FirstWrite& first) {
    if (Problem p = checkDocument(kind, d)) return {p, {}, 0};
    try {
        // A kind with states moves stock only when the chosen state has the goods out.
        const bool movesStock =
            keepStock && kind.stock != StockDirection::None && (!kind.states || kind.states->isOut(d.state));
        return saveChecked(db, kind, d, movesStock, !negativeStockAllowed, actor, first);
    } catch (const stock::NotEnoughStock& refused) {
        // The refused count may be a line's or, for a kind with bill materials, a material's.
        return {{notEnoughStockMessage(itemWordOf(refused.kind), itemName(db, refused.kind, refused.itemId),
                                       refused.warehouse),
                 "lines"},
                {},
                0};
    } catch (const Refused& r) {
        return {r.problem, {}, 0};
    }
}

Problem voidDocument(Db& db, const DocumentKind& kind, qint64 id) {
    Fields wanted = existing(
        kind.table,
        {{"theNum", {}}, {"CID", {}}, {"theYE", {}}, {warehouseColumn(kind), {}}, {"theKC", {}}, {"theDel", {}}});
    if (!kind.sourceWarehouseColumn.isEmpty()) wanted.append({kind.sourceWarehouseColumn, {}});
    QStringList columns;
    for (const auto& f : wanted) columns << f.first;
    try {
        inTransaction(db, [&] {
            const QVariantList h = db.firstRow(
                QString("SELECT %1 FROM %2 WHERE ID = ?").arg(columns.join(", "), kind.table) + db.forUpdate(), {id});
            // Read by position: the engines spell the column names differently.
            const auto value = [&](const QString& column) { return h.value(columns.indexOf(column)); };
            if (h.isEmpty() || value("theDel").toString() == Yes) throw Refused{{kind.alreadyVoidedMessage(), {}}};
            const QString number = value("theNum").toString();
            const QString warehouse = value(warehouseColumn(kind)).toString();
            const bool movedStock = value("theKC").toString() == Yes;
            const bool hasPartner = kind.partner != PartnerBalance::None;
            const qint64 partner = hasPartner ? value("CID").toLongLong() : 0;
            const Money owed = hasPartner ? Money::fromVariant(value("theYE")) : Money();
            // Guarded: a second void from another workstation finds it voided and
            // rolls back.
            db.write(QString("UPDATE %1 SET theDel = ? WHERE ID = ? AND theDel = ?").arg(kind.table), {Yes, id, No},
                     [&kind](int changed) {
                         if (changed != 1) throw Refused{{kind.alreadyVoidedMessage(), {}}};
                     });
            // Stock before the partner's balance, as the save takes them: a save and a void
            // over the same goods and partner never wait on each other in a circle.
            if (movedStock) {
                const QString source =
                    kind.sourceWarehouseColumn.isEmpty() ? QString() : value(kind.sourceWarehouseColumn).toString();
                moveLines(db, kind, storedLines(db, kind, number), warehouse, source, true);
                if (!kind.returnedMaterialsTable.isEmpty()) takeReturnedMaterials(db, kind, number, warehouse);
                if (kind.billMaterials) {
                    QMap<qint64, qint64> recorded;
                    for (const QVariantList& r : db.allRows(
                             QString("SELECT HCID, SUM(HCCount) FROM %1 WHERE theNum = ? GROUP BY HCID")
                                 .arg(kind.billMaterials->table),
                             {number}))
                        recorded.insert(r[0].toLongLong(), r[1].toLongLong());
                    moveBillMaterials(db, *kind.billMaterials, recorded, source, true, false);
                }
            }
            moveBalance(db, kind.partner, partner, -owed);
            if (kind.posting) funds::accountDelLater(db, *kind.posting, number);
        });
    } catch (const Refused& r) {
        return r.problem;
    }
    return {};
}

}  // namespace fv::documents
