/*
 * Sets up the screen that both arrangement lists build on. It has six filters over the catalogue
 * columns of BSP and a BillView under the grid, and whenever the current row changes the BillView
 * is refilled with that row's bill of materials, looked up by its 花艺编号.
 */
#include "ui/catalogue/arrangement_catalogue_list.h"

#include "data/services.h"
#include "stock/arrangements.h"
#include "ui/catalogue/bill_view.h"
#include "ui/kit/form_helpers.h"

namespace fv::ui {

ListQuery ArrangementCatalogueList::liveArrangements(QList<QueryColumn> columns) {
    // A row is live only while theDel is '否'; ID DESC puts the highest ID first, which is the
    // newest-first order the header promises.
    return {.from = "BSP", .columns = std::move(columns), .where = "theDel = '否'", .orderBy = "ID DESC"};
}

ArrangementCatalogueList::ArrangementCatalogueList(Db& db, QueryScreenDef def, QWidget* parent)
    : QueryScreen(db, std::move(def), parent) {
    addFilter(new ChoiceFilter("单        位", "theUnit", lookup::DBComSSPUnit(db)));
    addFilter(new ChoiceFilter("花艺分类", "theType", lookup::DBComSPType(db)));
    // The true and "thePY" let the name criterion also match on the thePY column, which is the
    // initials search the header describes.
    addFilter(new TextFilter("花艺名称", "theName", TextFilter::Match::Contains, true, "thePY"));
    addFilter(new TextFilter("备        注", "Remark"));
    addFilter(new TextFilter("花艺编号", "theNum"));
    addFilter(new TextFilter("花        语", "theHY"));

    bill_ = new BillView(this);
    addBelowGrid(bill_);
    connect(this, &QueryScreen::currentRowChanged, this, &ArrangementCatalogueList::showCurrentBill);
}

void ArrangementCatalogueList::showCurrentBill() {
    const QString code = selectedCode();
    // If reading the bill fails, the rows are cleared so the view does not keep showing the
    // previous arrangement's bill.
    if (!runGuarded(this, [&] { bill_->showBill(db(), code); })) bill_->setRowCount(0);
}

}  // namespace fv::ui
