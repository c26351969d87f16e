/*
 * Builds and saves the return of one order line. The constructor reads the method, staff and
 * warehouse lists, shows the line read-only and prefills the inputs with the line's count and
 * price and with the session's default choices. showAmount recomputes 退货金额 whenever the count or
 * the price changes. save collects the inputs into an orders::LineReturn, checks it and saves it
 * through orders::returnLine; returnOrderLine reads the line first and refuses one that cannot be
 * returned before the dialog opens.
 */
#include "ui/orders/return_dialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include "data/services.h"
#include "session/session.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"
#include "ui/kit/number_field.h"

namespace fv {

namespace {

const int RemarkBytes = 50;  // UO_TH.Remark
const int NumberChars = 10;  // 退货数量, 退货单价

QLineEdit* shownText(QWidget* parent, const QString& name, const QString& text) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    return edit;
}

QLineEdit* numberBox(QWidget* parent, const QString& name, const QString& text) {
    // Limited to NumberChars and to the decimal pattern, so only number-shaped text reaches
    // returnAmount and checkReturn.
    QLineEdit* edit = ui::limitedEdit(parent, name, NumberChars, ui::kDecimalPattern);
    edit->setText(text);
    return edit;
}

}  // namespace

TfrmDD_TH::TfrmDD_TH(Db& db, const orders::ReturnableLine& line, QWidget* parent)
    : QDialog(parent), db_(db), line_(line) {
    setObjectName("TfrmDD_TH");
    setWindowTitle(line.number + " 退货");
    QStringList methods, staff, warehouses;
    // If the guarded lookups do not fill the lists, the choice boxes stay empty; the staff list
    // covers the session's store only.
    ui::runGuarded(this, [&] {
        methods = lookup::DBComAType(db_);
        staff = lookup::DBComArtificer(db_, Session().StoreName);
        warehouses = lookup::DBComBWare(db_);
    });

    auto* goods = new QGroupBox("商品信息", this);
    ui::FieldGrid goodsGrid(new QGridLayout(goods));
    goodsGrid.add("商品分类", shownText(goods, "kind", line.kind));
    goodsGrid.add("名        称", shownText(goods, "name", line.name));
    goodsGrid.add("单        位", shownText(goods, "unit", line.unit));
    goodsGrid.add("单        价", shownText(goods, "linePrice", line.price.toString()));
    goodsGrid.add("备       注", shownText(goods, "lineRemark", line.remark), true);

    auto* inputs = new QGroupBox("退货信息", this);
    ui::FieldGrid grid(new QGridLayout(inputs));
    // The return date starts at the session's work date.
    date_ = new QDateEdit(Session().workDate(), inputs);
    date_->setObjectName("date");
    date_->setDisplayFormat("yyyy-MM-dd");
    date_->setCalendarPopup(true);
    count_ = numberBox(inputs, orders::returnField::Count, QString::number(line.count));
    price_ = numberBox(inputs, orders::returnField::Price, line.price.toString());
    amount_ = shownText(inputs, "amount", {});
    // Each choice box preselects the session's default for it.
    method_ = ui::choiceBox(inputs, orders::returnField::Method, methods, Session().theSK);
    handler_ = ui::choiceBox(inputs, orders::returnField::Handler, staff, Session().theJSR);
    warehouse_ = ui::choiceBox(inputs, orders::returnField::Warehouse, warehouses, Session().theCK);
    remark_ = ui::limitedEdit(inputs, "remark", RemarkBytes);
    grid.add("退货日期", date_);
    grid.add("退货数量", count_);
    grid.add("退货单价", price_);
    grid.add("退货金额", amount_);
    grid.add("退款方式", method_);
    grid.add("经  手  人", handler_);
    grid.add("仓库名称", warehouse_);
    grid.add("备       注", remark_, true);
    connect(count_, &QLineEdit::textChanged, this, &TfrmDD_TH::showAmount);
    connect(price_, &QLineEdit::textChanged, this, &TfrmDD_TH::showAmount);
    // Called once after the connections so 退货金额 shows before any edit.
    showAmount();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(goods);
    layout->addWidget(inputs);
    layout->addLayout(ui::dialogButtons(this, "保存", "saveButton", [this] { save(); }));
}

void TfrmDD_TH::showAmount() { amount_->setText(orders::returnAmount(count_->text(), price_->text()).toString()); }

void TfrmDD_TH::save() {
    // The date goes as yyyy-MM-dd text; count and price stay as typed and are judged by
    // checkReturn.
    const orders::LineReturn r{line_.id,           date_->date().toString("yyyy-MM-dd"),
                               count_->text(),     price_->text(),
                               method_->currentText(), handler_->currentText(),
                               warehouse_->currentText(), remark_->text()};
    Problem problem = orders::checkReturn(r, line_);
    // returnLine runs only when checkReturn passed, and a problem it returns is shown like a check
    // failure. If the guarded save does not complete, the dialog stays open.
    if (!problem && !ui::runGuarded(this, [&] { problem = orders::returnLine(db_, r, currentActor()); })) return;
    if (problem) {
        ui::message(this, problem.message, {}, ui::Icon::Warning);
        // A problem with no field name only shows the message.
        if (QWidget* box = problem.field.isEmpty() ? nullptr : findChild<QWidget*>(problem.field)) box->setFocus();
        return;
    }
    ui::message(this, orders::ReturnSaved);
    accept();
}

bool returnOrderLine(Db& db, qint64 lineId, QWidget* parent) {
    std::optional<orders::ReturnableLine> line;
    // False, with no dialog, when the guarded read does not complete or finds no line.
    if (!ui::runGuarded(parent, [&] { line = orders::readReturnableLine(db, lineId); }) || !line) return false;
    if (Problem p = orders::whyNotReturnable(*line)) {
        ui::message(parent, p.message, {}, ui::Icon::Warning);
        return false;
    }
    // The dialog is a temporary run modally; true only when save accepted it.
    return TfrmDD_TH(db, *line, parent).exec() == QDialog::Accepted;
}

}  // namespace fv
