/*
 * Turns a row picked from the arrangement search into grid line values, and builds the 查找花艺 picker
 * that hands each taken row to the caller in that form.
 */
#include "ui/catalogue/find_arrangement.h"

#include "data/money.h"

namespace fv {

ui::LineValues arrangementLine(const QVariantMap& row) {
    // Columns are read by their captions, except theJJ and ID. A new line starts with count 1, and
    // price and cost both pass through Money::fromVariant.
    return {{"name", row.value("花艺名称").toString()},
            {"unit", row.value("单位").toString()},
            {"count", 1},
            {"price", Money::fromVariant(row.value("单价")).toVariant()},
            {"SPID", row.value("ID").toLongLong()},
            {"code", row.value("花艺编号").toString()},
            {"cost", Money::fromVariant(row.value("theJJ")).toVariant()}};
}

namespace {

ui::PickerDef findArrangementDef(const PagedSelect& list, std::function<void(const ui::LineValues&)> take) {
    return {.caption = "查找花艺",
            .list = list,
            .hidden = {"ID", "theJJ"},
            .widths = {{"单价", 60}, {"备注", 100}},
            .amounts = {"单价"},
            .take = [take = std::move(take)](const QVariantMap& row) { take(arrangementLine(row)); }};
}

}  // namespace

TfrmFindHY::TfrmFindHY(Db& db, const PagedSelect& list, std::function<void(const ui::LineValues&)> take,
                       QWidget* parent)
    : PickerDialog(db, findArrangementDef(list, std::move(take)), parent) {
    setObjectName("TfrmFindHY");
}

}  // namespace fv
