/*
 * Converts between the goods grid of the order screens and order data. One function declares the
 * grid. Two build a row's named values, one from a catalogue pick and one from a stored order
 * line, and orderLine turns a row back into an order line. itemsOnGrid collects the catalogue ids
 * of one kind already on the grid. A row is a map from field name to value, so a name must be
 * spelled the same in the grid declaration, in both builders and in orderLine, or its value drops
 * out without any error.
 */
#include "ui/orders/order_lines.h"

namespace fv {

ui::LineGridDef orderLineGridDef() {
    using ui::CellKind;
    // The fields in hidden travel with each row without a visible column. This is how orderLine
    // can read back kind, itemId, cost and lineId for rows the user only edits through the visible
    // columns.
    return {.columns = {{"name", "名称", 160, CellKind::Text, 20},
                        {"unit", "单位", 40, CellKind::Fixed},
                        {"count", "数量", 60, CellKind::Quantity},
                        {"price", "单价", 80, CellKind::Price},
                        {"amount", "金额", 100, CellKind::Amount},
                        {"remark", "备注", 200, CellKind::Text, 100}},
            .hidden = {"kind", "itemId", "cost", "category", "warehouse", "code", "florist", "lineId"},
            .lookupField = "name",
            .itemField = "itemId",
            .enterOrder = {"name", "count", "price"},
            .rows = 99};
}

// No "count" or "lineId" is set from the pick, unlike the stored-line overload, so a row made here
// reads back through orderLine with storedId 0.
ui::LineValues orderLineValues(const ItemPick& pick) {
    return {{"name", pick.name},
            {"unit", pick.unit},
            {"price", pick.price.toVariant()},
            {"remark", pick.remark},
            {"kind", pick.kind},
            {"itemId", pick.id},
            {"cost", pick.cost.toVariant()},
            {"category", pick.category},
            {"warehouse", pick.warehouse},
            {"code", pick.code},
            {"florist", pick.florist}};
}

// Every field orderLine reads is set here, including the stored ID as "lineId", so a stored line
// passed through the grid and back keeps its identity.
ui::LineValues orderLineValues(const orders::OrderLine& line) {
    return {{"name", line.name},
            {"unit", line.unit},
            {"count", line.count},
            {"price", line.price.toVariant()},
            {"remark", line.remark},
            {"kind", line.kind},
            {"itemId", line.itemId},
            {"cost", line.cost.toVariant()},
            {"category", line.category},
            {"warehouse", line.warehouse},
            {"code", line.code},
            {"florist", line.florist},
            {"lineId", line.storedId}};
}

// A key missing from the row gives an invalid QVariant, which converts to an empty string or 0. A
// row never filled from a stored line therefore yields storedId 0, and a row without a count
// yields count 0.
orders::OrderLine orderLine(const ui::LineValues& v) {
    orders::OrderLine line;
    line.kind = v.value("kind").toString();
    line.itemId = v.value("itemId").toLongLong();
    line.name = v.value("name").toString();
    line.unit = v.value("unit").toString();
    line.count = v.value("count").toInt();
    line.price = Money::fromVariant(v.value("price"));
    line.remark = v.value("remark").toString();
    line.cost = Money::fromVariant(v.value("cost"));
    line.category = v.value("category").toString();
    line.warehouse = v.value("warehouse").toString();
    line.code = v.value("code").toString();
    line.florist = v.value("florist").toString();
    line.storedId = v.value("lineId").toLongLong();
    return line;
}

// The ids come in grid order. If the same item sits on two rows of this kind, its id is listed
// twice. For example, rows of kinds A, B, A with ids 5, 7, 5, asked for kind A, give [5, 5].
QList<qint64> itemsOnGrid(const QList<ui::LineValues>& lines, const QString& kind) {
    QList<qint64> ids;
    for (const ui::LineValues& line : lines)
        if (line.value("kind").toString() == kind) ids << line.value("itemId").toLongLong();
    return ids;
}

}  // namespace fv
