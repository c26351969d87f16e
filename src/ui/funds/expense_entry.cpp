/*
 * Builds the expense dialog. It loads the type, payment-method and staff lists under runGuarded,
 * lays out the fields, and wires type changes to reload details and amount or fee edits to
 * recompute the total. It then sets the Tab and Enter order and clears the form. save passes
 * typed() to funds::saveExpense. On a Problem it warns and focuses the widget named by the
 * problem's field; otherwise it confirms and clears the form.
 */
#include "ui/funds/expense_entry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "data/services.h"
#include "session/session.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"
#include "ui/kit/number_field.h"

namespace fv {

namespace {

// Amount edits take up to four decimals, with the negative option off.
constexpr AmountFormat Amounts{.decimals = 4, .negative = false};

}  // namespace

TfrmBOut_In::TfrmBOut_In(Db& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName("TfrmBOut_In");
    setWindowTitle("支出录入");
    const SessionData& s = Session();
    QStringList types, methods, staff;
    ui::runGuarded(this, [&] {
        types = lookup::DBComBOutType(db_);
        methods = lookup::DBComAType(db_);
        // Staff are looked up for the session's store only.
        staff = lookup::DBComArtificer(db_, s.StoreName);
    });

    auto* frame = new QGroupBox("支出信息", this);
    ui::FieldGrid grid(new QGridLayout(frame));
    type_ = ui::choiceBox(frame, "edOutType", types, {});
    detail_ = ui::choiceBox(frame, "edMX", {}, {});
    amount_ = ui::amountEdit(frame, "edMoney", Amounts);
    fee_ = ui::amountEdit(frame, "edSXF", Amounts);
    total_ = new QLineEdit(frame);
    total_->setObjectName("edSum");
    total_->setReadOnly(true);
    total_->setFocusPolicy(Qt::NoFocus);
    method_ = ui::choiceBox(frame, "edACName", methods, {});
    handler_ = ui::choiceBox(frame, "edUName", staff, {});
    remark_ = ui::limitedEdit(frame, "edRemark", 38);
    // The work date is used when valid, else today. clearForm never resets the date, so it carries
    // over from one saved expense to the next.
    date_ = new QDateEdit(s.workDate().isValid() ? s.workDate() : QDate::currentDate(), frame);
    date_->setObjectName("edMyDate");
    date_->setDisplayFormat("yyyy-MM-dd");
    date_->setCalendarPopup(true);
    grid.add("支出类型：", type_);
    grid.add("支出明细：", detail_);
    grid.add("金        额：", amount_);
    grid.add("手  续  费：", fee_);
    grid.add("合        计：", total_);
    grid.add("付款方式：", method_);
    grid.add("经  手  人：", handler_);
    grid.add("支出日期：", date_);
    grid.add("摘        要：", remark_, true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(ui::dialogButtons(this, "保存", "btnSave", [this] { save(); }));

    connect(type_, &QComboBox::currentTextChanged, this, &TfrmBOut_In::showDetails);
    connect(amount_, &QLineEdit::textChanged, this, &TfrmBOut_In::showTotal);
    connect(fee_, &QLineEdit::textChanged, this, &TfrmBOut_In::showTotal);

    const QList<QWidget*> enterOrder{type_,    detail_, amount_, fee_, method_,
                                     handler_, date_,   remark_, findChild<QPushButton*>("btnSave")};
    QWidget* previous = nullptr;
    // std::exchange stores w and returns the earlier widget, so the first widget is skipped and
    // each later one is chained after its predecessor, from type_ through to the save button.
    for (QWidget* w : enterOrder)
        if (QWidget* before = std::exchange(previous, w)) setTabOrder(before, w);
    ui::enterMovesAlong(enterOrder, [this] { save(); });
    clearForm();
}

void TfrmBOut_In::showDetails(const QString& type) {
    QStringList details;
    // An empty type skips the lookup, so clearing the type empties the detail list.
    if (!type.isEmpty()) ui::runGuarded(this, [&] { details = lookup::DBComBOutMX(db_, type); });
    detail_->clear();
    detail_->addItems(details);
    // Index -1 leaves no detail chosen after a type change until the user picks one.
    detail_->setCurrentIndex(-1);
}

void TfrmBOut_In::showTotal() {
    const std::optional<Money> total = funds::typedExpenseTotal(amount_->text(), fee_->text());
    // When typedExpenseTotal yields no value, 合计 is shown blank rather than 0.
    total_->setText(total ? total->toString() : QString());
}

void TfrmBOut_In::clearForm() {
    const SessionData& s = Session();
    type_->setCurrentIndex(-1);
    showDetails({});
    amount_->setText("0");
    fee_->setText("0");
    remark_->clear();
    ui::showChoice(handler_, s.theJSR);
    ui::showChoice(method_, s.theSK);
    type_->setFocus();
}

funds::ExpenseEntry TfrmBOut_In::typed() const {
    // The braces must follow ExpenseEntry's member order; the date is sent as yyyy-MM-dd text.
    return {type_->currentText(),   detail_->currentText(),  amount_->text(), fee_->text(),
            method_->currentText(), handler_->currentText(), remark_->text(), date_->date().toString("yyyy-MM-dd")};
}

void TfrmBOut_In::save() {
    const funds::ExpenseEntry entry = typed();
    funds::ExpenseSaved saved;
    // If runGuarded reports failure, the dialog returns without clearing, so what was typed stays
    // for another try.
    if (!ui::runGuarded(this, [&] { saved = funds::saveExpense(db_, entry, currentActor()); })) return;
    if (const Problem& p = saved.problem) {
        ui::message(this, p.message, "", ui::Icon::Warning);
        // Maps the field a Problem names to its widget. A field not listed, such as the date,
        // leaves focus where it was.
        const std::pair<const char*, QWidget*> focus[] = {
            {"OutType", type_}, {"theMX", detail_},    {"theMoney", amount_}, {"theSXF", fee_},
            {"ACName", method_}, {"UName", handler_}, {"Remark", remark_}};
        for (const auto& [field, widget] : focus)
            if (p.field == field) widget->setFocus();
        return;
    }
    ui::message(this, "支出保存 成功！");
    clearForm();
}

}  // namespace fv
