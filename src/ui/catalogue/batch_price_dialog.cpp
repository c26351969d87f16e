/*
 * Builds the 批量涨价 dialog as two radio rows, one for amount and one for percent. On save, it passes
 * the checked row's box text to stock::changeSalePrices for every ID it was given. A refusal is
 * shown as a warning, and the dialog stays open with focus on that box. On success it shows the
 * result's description and accepts.
 */
#include "ui/catalogue/batch_price_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/kit/form_helpers.h"
#include "ui/kit/number_field.h"

namespace fv {

TfrmPL_XS::TfrmPL_XS(Db& db, stock::PricedCatalogue catalogue, QList<qint64> ids, QWidget* parent)
    : QDialog(parent), db_(db), catalogue_(catalogue), ids_(std::move(ids)) {
    setObjectName("TfrmPL_XS");
    setWindowTitle("批量涨价");
    auto* grid = new QGridLayout;
    // A choice, its box and its unit on one row; typing in the box chooses the row.
    auto choice = [&](int row, const char* name, const char* boxName, const QString& unit, QLineEdit*& box) {
        auto* radio = new QRadioButton("全部涨价：", this);
        radio->setObjectName(name);
        box = ui::amountEdit(this, boxName);
        // Typing in a box checks its radio. Both radios are children of the dialog, so Qt's
        // auto-exclusivity unchecks the other one.
        connect(box, &QLineEdit::textEdited, radio, [radio] { radio->setChecked(true); });
        grid->addWidget(radio, row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(new QLabel(unit, this), row, 2);
        return radio;
    };
    byAmount_ = choice(0, "rbAmount", "edAmount", "元", amount_);
    byPercent_ = choice(1, "rbPercent", "edPercent", "%", percent_);
    // Amount is the default, so a dialog left untouched changes prices in 元.
    byAmount_->setChecked(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(ui::dialogButtons(this, "保存", "btnSave", [this] { save(); }));
}

void TfrmPL_XS::save() {
    const bool byAmount = byAmount_->isChecked();
    QLineEdit* box = byAmount ? amount_ : percent_;
    stock::PriceChangeResult result;
    // The raw text goes to the service, which decides whether it is valid. If the guarded call
    // fails, save returns and the dialog stays open.
    if (!ui::runGuarded(this, [&] {
            result = stock::changeSalePrices(db_, catalogue_, ids_,
                                             byAmount ? stock::PriceChangeBy::Amount : stock::PriceChangeBy::Percent,
                                             box->text());
        }))
        return;
    if (!result.problem.isEmpty()) {
        ui::message(this, result.problem, {}, ui::Icon::Warning);
        box->setFocus();
        return;
    }
    ui::message(this, result.describe());
    accept();
}

}  // namespace fv
