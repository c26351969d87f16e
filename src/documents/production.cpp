/*
 * Builds a one-line production document for an arrangement being added, and saves it with the
 * arrangement in one transaction. The arrangement form, the production header and the typed
 * quantity are all checked before anything is written. The arrangement itself is inserted by the
 * callback that saveDocumentAfter runs first. That callback then fills the line's item, cost price
 * and sum from the new row, so the line is complete before the document is written.
 */
#include "documents/production.h"

#include "documents/documents.h"
#include "stock/quantity.h"

namespace fv::documents {

ProducedArrangement addArrangementProduced(Db& db, const stock::ArrangementFields& f,
                                           const QList<stock::BillLine>& bill, const Actor& actor,
                                           const NewProduction& p, bool keepStock, bool negativeStockAllowed) {
    if (Problem problem = stock::checkArrangementForm(f)) return {problem, {}, {}};
    // The single line is a placeholder: its count is set after the checks below, and its item,
    // price and sum are set by the callback.
    Document d{.date = p.date,
               .partner = 0,
               .paid = {},
               .method = {},
               .handler = f.theHYS.trimmed(),
               .warehouse = p.arrangementWarehouse,
               .remark = QStringLiteral(""),  // an empty remark, as the entry's boxes give
               .lines = {{0, 0, {}, {}, QStringLiteral("")}},
               .sourceWarehouse = p.materialWarehouse};
    const DocumentKind& kind = arrangementProduction();
    if (Problem problem = checkDocument(kind, d)) return {problem, {}, {}};
    const stock::ParsedQuantity count = stock::parseQuantity(p.quantity);
    // A refused quantity is reported against the "count" field, the name the caller uses to focus
    // the quantity box.
    if (!count.ok()) return {{count.error, "count"}, {}, {}};
    d.lines[0].count = *count.value;

    stock::AddOutcome added;
    const SaveResult saved = saveDocumentAfter(
        db, kind, d, keepStock, actor, negativeStockAllowed, [&](Db& tx, Document& produced) -> Problem {
            added = stock::addArrangement(tx, f, bill, actor, stock::AddMode::Entry);
            if (added.problem) return added.problem;
            DocumentLine& line = produced.lines[0];
            line.item = added.id;
            // The cost is read back from the row the insert just wrote, inside the same
            // transaction. The sum is price times count: for example, a cost of 12.50 with 3 made
            // gives 37.50.
            line.price = Money::fromVariant(tx.scalar("SELECT theJJ FROM BSP WHERE ID = ?", {added.id}));
            line.sum = line.price * line.count;
            return {};
        });
    // Any refusal, whether from the insert or from the save, returns an empty outcome and no
    // number.
    if (saved.problem) return {saved.problem, {}, {}};
    return {{}, added, saved.number};
}

}  // namespace fv::documents
