/*
 * Turns the text typed in a grid's name cell into line values. It counts the matches of
 * stock::materialSearch and takes a single match directly. Several matches go to TfrmFindHC to
 * choose. With no match it shows a message or opens the quick add, depending on the mode.
 * materialLine() decides the price and whether a cost is added, for all three paths.
 */
#include "ui/catalogue/material_lookup.h"

#include "stock/materials.h"
#include "ui/catalogue/find_material.h"
#include "ui/catalogue/new_material_dialog.h"
#include "ui/kit/form_helpers.h"

namespace fv {

namespace {

bool isBill(MaterialLookupMode mode) {
    // BillQuickAdd counts as a bill here, so it too gets the message instead of the quick add.
    return mode == MaterialLookupMode::Bill || mode == MaterialLookupMode::BillQuickAdd;
}

// The document grids' way out when nothing matches: the quick add, and the material saved there.
std::optional<ui::LineValues> addMaterial(Db& db, QWidget* parent, MaterialLookupMode mode) {
    // The quick add runs modally; the saved material is then read back by its id, so the line
    // carries the stored values.
    TfrmNewHC dialog(db, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    std::optional<stock::Material> m;
    // A cancel, a failed read or a missing row all give nothing.
    if (!ui::runGuarded(parent, [&] { m = stock::readMaterial(db, dialog.savedId()); }) || !m) return std::nullopt;
    return materialLine(mode, m->id, m->theName, m->theUnit, m->theJJ, m->theFJ);
}

}  // namespace

stock::ShownPrice shownPrice(MaterialLookupMode mode) {
    // Only Sale and Rental take the sale price; Purchase, LossOverflowTransfer, Bill and
    // BillQuickAdd take the purchase price.
    return mode == MaterialLookupMode::Sale || mode == MaterialLookupMode::Rental ? stock::ShownPrice::Sale
                                                                                  : stock::ShownPrice::Cost;
}

ui::LineValues materialLine(MaterialLookupMode mode, qint64 id, const QString& name, const QString& unit,
                            Money purchase, Money sale) {
    // Example: Sale with purchase 3 and sale 5 gives price 5 and cost 3; Purchase gives price 3
    // and no cost key.
    const bool selling = shownPrice(mode) == stock::ShownPrice::Sale;
    ui::LineValues v{{"name", name},
                     {"unit", unit},
                     {"count", 1},
                     {"price", (selling ? sale : purchase).toVariant()},
                     {"HCID", id}};
    if (selling) v.insert("cost", purchase.toVariant());
    return v;
}

ui::LineValues materialLine(MaterialLookupMode mode, const QVariantMap& row) {
    // Reads the search's aliases: ID, 花材名称 and 单位, plus the hidden theJJ and theFJ.
    return materialLine(mode, row.value("ID").toLongLong(), row.value("花材名称").toString(),
                        row.value("单位").toString(), Money::fromVariant(row.value("theJJ")),
                        Money::fromVariant(row.value("theFJ")));
}

std::optional<ui::LineValues> lookUpMaterial(Db& db, QWidget* parent, const MaterialLookupRequest& r) {
    const stock::ItemSearch search{r.typed, r.excluded, r.stockCondition};
    stock::SearchMatches found;
    const PagedSelect statement = stock::materialSearch(search, shownPrice(r.mode));
    // A failed count returns nothing, with no message of its own here.
    if (!ui::runGuarded(parent, [&] { found = stock::searchMatches(db, statement); })) return std::nullopt;
    if (found.found == 1) return materialLine(r.mode, found.only);
    if (found.found == 0) {
        // Transfer, loss and overflow grids get their own wording and no quick add.
        if (r.mode == MaterialLookupMode::LossOverflowTransfer) {
            ui::message(parent, "花材不存在，请重新录入花材名称！");
            return std::nullopt;
        }
        if (!isBill(r.mode)) return addMaterial(db, parent, r.mode);
        ui::message(parent, "花材不存在，请重新选择或录入花材！");
        return std::nullopt;
    }
    std::optional<ui::LineValues> chosen;
    // The take callback stores the taken line; closing the finder without taking anything leaves
    // chosen empty.
    TfrmFindHC finder(db, r.mode, search, [&](const ui::LineValues& line) { chosen = line; }, parent);
    finder.exec();
    return chosen;
}

ui::LineGridDef materialLinesGrid() {
    using ui::CellKind;
    return {.columns = {{"name", "花材名称", 200},
                        {"unit", "单位", 40, CellKind::Fixed},
                        {"count", "数量", 60, CellKind::Quantity},
                        {"price", "单价", 80, CellKind::Price},
                        {"amount", "金额", 100, CellKind::Amount},
                        {"remark", "备注", 130, CellKind::Text, 50}},
            .hidden = {"HCID"},
            .lookupField = "name",
            .itemField = "HCID",
            .enterOrder = {"name", "count", "price"}};
}

}  // namespace fv
