/*
 * Builds the TfrmFindHC picker from the material search and hands it to PickerDialog. When a row
 * is taken, the wrapped take callback receives that row turned into line values by materialLine()
 * for the given mode.
 */
#include "ui/catalogue/find_material.h"

namespace fv {

namespace {

ui::PickerDef findMaterialDef(MaterialLookupMode mode, const stock::ItemSearch& search,
                              std::function<void(const ui::LineValues&)> take) {
    // ID, theJJ and theFJ stay in each row but are hidden, so materialLine() can still read the id
    // and both prices while only 单价 is shown.
    return {.caption = "花材 查找",
            .list = stock::materialSearch(search, shownPrice(mode)),
            .hidden = {"ID", "theJJ", "theFJ"},
            .widths = {{"单价", 60}, {"备注", 100}},
            .amounts = {"单价"},
            .take = [mode, take = std::move(take)](const QVariantMap& row) { take(materialLine(mode, row)); },
            .sortByTitle = true};
}

}  // namespace

TfrmFindHC::TfrmFindHC(Db& db, MaterialLookupMode mode, const stock::ItemSearch& search,
                       std::function<void(const ui::LineValues&)> take, QWidget* parent)
    : PickerDialog(db, findMaterialDef(mode, search, std::move(take)), parent) {
    setObjectName("TfrmFindHC");
}

}  // namespace fv
