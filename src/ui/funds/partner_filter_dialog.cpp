/*
 * A modal dialog of criteria rows for the partner list. The constructor builds the rows and stacks
 * them, with "查询" accepting the dialog. filter() joins the fragment of every row in order; the
 * caller reads it after the dialog is accepted. Province choices come from the province lookup,
 * and a failed lookup leaves that combo empty.
 */
#include "ui/funds/partner_filter_dialog.h"

#include <QVBoxLayout>

#include "data/services.h"
#include "ui/kit/filter_rows.h"
#include "ui/kit/form_helpers.h"

namespace fv {

using ui::TextFilter;

TfrmUnits_Q::TfrmUnits_Q(Db& db, QWidget* parent) : QDialog(parent) {
    setObjectName("TfrmUnits_Q");
    setWindowTitle("往来单位查询");
    setMinimumWidth(360);
    QStringList provinces;
    ui::runGuarded(this, [&] { provinces = lookup::DBComBS(db); });
    // The name and phone rows each name a second column as well: thePY for the name, L_Phone for
    // the phone.
    criteria_ = {
        new TextFilter("单位名称", "UName", TextFilter::Match::Contains, true, "thePY"),
        new TextFilter("单位电话", "F_Phone", TextFilter::Match::Contains, true, "L_Phone"),
        new TextFilter("负  责  人", "F_Name"),
        new TextFilter("联  系  人", "L_Name"),
        new ui::ChoiceFilter("省        份", "SName", provinces),
        new TextFilter("城        市", "SCity"),
        new TextFilter("联系地址", "U_Add"),
        new TextFilter("经营范围", "theMemo"),
    };
    auto* layout = new QVBoxLayout(this);
    for (ui::FilterRow* row : criteria_) layout->addWidget(row);
    layout->addLayout(ui::dialogButtons(this, "查询", "queryButton", [this] { accept(); }));
}

SqlFragment TfrmUnits_Q::filter() const {
    SqlFragment joined;
    // Fragments are appended in row order. If no row contributes, the result is empty, which the
    // management screen also uses to show all units.
    for (const ui::FilterRow* row : criteria_) joined += row->fragment();
    return joined;
}

}  // namespace fv
