/*
 * 商品查找 is a picker that switches between arrangements and materials, searches by typed initials,
 * or creates a new item and takes it at once. The checked radio sets kind(), which chooses both
 * the search statement and how itemPick turns a row into picked_. request_ keeps the original
 * request, and search() replaces only its typed text.
 */
#include "ui/catalogue/find_item.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/catalogue/new_arrangement_dialog.h"
#include "ui/catalogue/new_material_dialog.h"
#include "ui/kit/form_helpers.h"

namespace fv {

namespace {

ui::PickerDef findItemDef(const ItemFinderRequest& r, std::function<void(const QVariantMap&)> take) {
    return {.caption = "商品查找",
            .list = stock::orderItemSearch(r.kind, itemSearch(r, r.kind)),
            .hidden = {"theJJ", "ID", "theHYS"},
            .widths = {{"单价", 60}, {"备注", 160}},
            .amounts = {"单价"},
            .take = std::move(take),
            .sortByTitle = true};
}

}  // namespace

// The take lambda reads kind() and request_ when a row is taken, which is after construction
// finishes, so it sees the members set below.
TfrmFindSP::TfrmFindSP(Db& db, ItemFinderRequest request, QWidget* parent)
    : PickerDialog(db, findItemDef(request, [this](const QVariantMap& row) {
                       picked_ = itemPick(kind(), row, request_.warehouse);
                   }),
                   parent),
      db_(db),
      request_(std::move(request)) {
    setObjectName("TfrmFindSP");
    arrangements_ = new QRadioButton("花艺", this);
    arrangements_->setObjectName("rbHY");
    materials_ = new QRadioButton("花材", this);
    materials_->setObjectName("rbHC");
    (request_.kind == stock::StockKind::Material ? materials_ : arrangements_)->setChecked(true);
    text_ = ui::limitedEdit(this, "edFind", 20);
    text_->setText(request_.typed);
    auto* add = ui::namedButton(this, "新增", "btnNew");
    // Turning off auto-default keeps Enter in the text box running the search, not opening the
    // new-item dialog.
    add->setAutoDefault(false);

    auto* bar = new QHBoxLayout;
    bar->addWidget(arrangements_);
    bar->addWidget(materials_);
    bar->addWidget(new QLabel("录入商品名称的拼音首字母", this));
    bar->addWidget(text_, 1);
    bar->addWidget(add);
    body()->insertLayout(0, bar);

    connect(text_, &QLineEdit::returnPressed, this, &TfrmFindSP::search);
    for (QRadioButton* radio : {arrangements_, materials_})
        connect(radio, &QRadioButton::toggled, this, [this](bool checked) {
            // toggled fires both for the radio going off and for the one going on. Only the
            // checked one searches, so switching kind runs one search.
            if (checked) search();
        });
    connect(add, &QPushButton::clicked, this, &TfrmFindSP::addItem);
}

stock::StockKind TfrmFindSP::kind() const {
    return materials_->isChecked() ? stock::StockKind::Material : stock::StockKind::Arrangement;
}

void TfrmFindSP::search() {
    ItemFinderRequest r = request_;
    r.typed = text_->text();
    // The search uses the current kind and text; the rest of the request is unchanged.
    run(stock::orderItemSearch(kind(), itemSearch(r, kind())));
}

void TfrmFindSP::addItem() {
    qint64 id = 0;
    if (kind() == stock::StockKind::Arrangement) {
        TfrmNewSP dialog(db_, this);
        if (dialog.exec() != QDialog::Accepted) return;
        id = dialog.savedId();
    } else {
        TfrmNewHC_DD dialog(db_, this);
        if (dialog.exec() != QDialog::Accepted) return;
        id = dialog.savedId();
    }
    stock::SearchMatches added;
    // The new item is read back by its saved ID. Anything other than exactly one match leaves the
    // finder open with nothing picked.
    if (!ui::runGuarded(this, [&] { added = stock::searchMatches(db_, stock::orderItemRow(kind(), id)); }) ||
        added.found != 1)
        return;
    picked_ = itemPick(kind(), added.only, request_.warehouse);
    accept();
}

}  // namespace fv
