/*
 * Builds the order collection and bad-debt dialogs, plus collectOrder, which reads the order to
 * show and opens the collection dialog. Tfrmwf_yf reads its choice lists and, for a member order,
 * the stored balance once when it is built. collect validates the input locally, checks that
 * balance and the optional password, then lets orders::collect save. Its 坏帐 button opens
 * TfrmOrder_Bad on the same order, and an accepted write-off also accepts the collection dialog,
 * so collectOrder returns true for either outcome.
 */
#include "ui/orders/collection_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/services.h"
#include "members/stored_value.h"
#include "orders/order_actions.h"
#include "session/session.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"
#include "ui/kit/number_field.h"
#include "ui/members/card_password_dialogs.h"

namespace fv {

namespace {

// Shared by the remark boxes of both dialogs.
const int RemarkBytes = 50;  // UO_YS.Remark, UOrder_Bad.Remark

QCheckBox* tickBox(QWidget* parent, const QString& text, const QString& name, bool ticked) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setChecked(ticked);
    return box;
}

}  // namespace

Tfrmwf_yf::Tfrmwf_yf(Db& db, const ui::ShownOrder& shown, QWidget* parent)
    : QDialog(parent), db_(db), shown_(shown) {
    setObjectName("Tfrmwf_yf");
    setWindowTitle("订单 已收");

    QStringList methods, staff;
    // A lookup failure is shown and the dialog still opens with whatever was read. balance_ stays
    // Money() when the order has no member (cid <= 0) or the read failed.
    ui::runGuarded(this, [&] {
        methods = lookup::DBComAType(db_);
        staff = lookup::DBComArtificer(db_, Session().StoreName);
        if (shown_.stored.cid > 0)
            balance_ = orders::amountOrZero(members::myRetC_AMoney(db_, shown_.stored.cid));
    });

    auto* inputs = new QGroupBox("收款信息", this);
    auto* inputsLayout = new QGridLayout(inputs);
    ui::FieldGrid grid(inputsLayout);
    amount_ = ui::amountEdit(inputs, "amount");
    // 现收 starts at the amount still owed, so an unchanged box collects the whole balance.
    amount_->setText(shown_.stored.owed.toString());
    method_ = ui::choiceBox(inputs, "method", methods, Session().theSK);
    handler_ = ui::choiceBox(inputs, "handler", staff, Session().theJDR);
    date_ = new QDateEdit(Session().workDate(), inputs);
    date_->setObjectName("date");
    date_->setDisplayFormat("yyyy-MM-dd");
    date_->setCalendarPopup(true);
    remark_ = ui::limitedEdit(inputs, "remark", RemarkBytes);
    card_ = tickBox(inputs, "会员卡", "card", false);
    password_ = tickBox(inputs, "密码验证", "password", false);
    // 结清 starts ticked; 会员卡 and 密码验证 start unticked.
    settle_ = tickBox(inputs, "结清", "settle", true);
    auto* ticks = new QHBoxLayout;
    for (QCheckBox* box : {card_, password_, settle_}) ticks->addWidget(box);
    ticks->addStretch();
    grid.add("现        收", amount_);
    grid.add("收款方式", method_);
    grid.add("收款日期", date_);
    grid.add("经  手  人", handler_);
    grid.add("备        注", remark_, true);
    inputsLayout->addLayout(ticks, grid.nextRow(), 0, 1, 4);
    // Ticking 会员卡 ticks 密码验证, and unticking it clears it. The password box can still be changed by
    // hand afterwards.
    connect(card_, &QCheckBox::toggled, password_, &QCheckBox::setChecked);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new ui::OrderGlance(db_, shown_, members::SummaryDate::AfterDiscount, this), 1);
    layout->addWidget(inputs);
    auto* buttons = ui::dialogButtons(this, "已收", "collectButton", [this] { collect(); });
    QPushButton* badDebt = ui::namedButton(this, "坏帐", "badDebtButton");
    connect(badDebt, &QPushButton::clicked, this, &Tfrmwf_yf::writeOff);
    // Inserted before the last item of the button row.
    buttons->insertWidget(buttons->count() - 1, badDebt);
    layout->addLayout(buttons);
    resize(760, 660);
}

void Tfrmwf_yf::refuse(const Problem& problem) {
    ui::message(this, problem.message, "", ui::Icon::Warning);
    // Unticking 会员卡 also unticks 密码验证 through the toggled connection.
    if (problem.message == members::InsufficientBalance) card_->setChecked(false);
    // problem.field is an object name such as "card" or "amount", and focus moves to the widget
    // with that name if one exists.
    if (QWidget* box = findChild<QWidget*>(problem.field)) box->setFocus();
}

void Tfrmwf_yf::collect() {
    // "0", ".0", "0." and the like read as nothing typed.
    if (const std::optional<Money> typed = orders::readAmount(amount_->text()); typed && typed->isZero())
        amount_->clear();
    const orders::Collection c{amount_->text(),        method_->currentText(),
                               card_->isChecked(),     settle_->isChecked(),
                               date_->date().toString("yyyy-MM-dd"), handler_->currentText(),
                               remark_->text()};
    // Local validation runs before any balance or password check.
    if (Problem p = orders::checkCollection(c)) return refuse(p);
    if (c.byCard) {
        // Dereferences the read amount because checkCollection has accepted it. The check uses the
        // balance read on opening: a balance of 100 and 现收 of 120 gives -20, which is below
        // Money(), so the dialog refuses and focuses "card".
        if (balance_ - *orders::readAmount(c.amount) < Money())
            return refuse({members::InsufficientBalance, "card"});
        if (password_->isChecked()) {
            TfrmCheckPass check(db_, shown_.stored.cid, this);
            // Closing the check without passing returns with nothing saved and the dialog still
            // open.
            check.exec();
            if (!check.passed()) return;
        }
    }
    Problem problem;
    if (!ui::runGuarded(this, [&] { problem = orders::collect(db_, shown_.stored.id, c, currentActor()); })) return;
    // Refusals from the save, including the repeated balance check, use the same refusal path.
    if (problem) return refuse(problem);
    ui::message(this, "订单编号：" + shown_.stored.number + " 已收 保存成功！");
    accept();
}

void Tfrmwf_yf::writeOff() {
    // owed is the amount read when this dialog opened; an accepted write-off closes this dialog
    // accepted too.
    if (TfrmOrder_Bad(db_, shown_.stored.id, shown_.stored.owed, this).exec() == QDialog::Accepted) accept();
}

TfrmOrder_Bad::TfrmOrder_Bad(Db& db, qint64 orderId, const Money& owed, QWidget* parent)
    : QDialog(parent), db_(db), orderId_(orderId) {
    setObjectName("TfrmOrder_Bad");
    setWindowTitle("订单 坏帐");
    auto* fields = new QGroupBox("坏帐信息", this);
    ui::FieldGrid grid(new QGridLayout(fields));
    amount_ = ui::amountEdit(fields, "amount");
    amount_->setText(owed.toString());
    // Read-only, so the amount cannot be edited here, and save sends only the remark.
    amount_->setReadOnly(true);
    remark_ = ui::limitedEdit(fields, "remark", RemarkBytes);
    grid.add("坏帐金额", amount_, true);
    grid.add("备        注", remark_, true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fields);
    layout->addLayout(ui::dialogButtons(this, "保存", "saveButton", [this] { save(); }));
}

void TfrmOrder_Bad::save() {
    Problem problem;
    // The remark and the actor are passed with the order id, while the amount box's text is not.
    if (!ui::runGuarded(this, [&] { problem = orders::writeOff(db_, orderId_, remark_->text(), currentActor()); }))
        return;
    if (problem) {
        ui::message(this, problem.message, "", ui::Icon::Warning);
        return;
    }
    ui::message(this, "坏帐 保存成功！");
    accept();
}

bool collectOrder(Db& db, qint64 orderId, QWidget* parent) {
    std::optional<ui::ShownOrder> shown;
    // An empty result means the order can no longer be shown, and the user gets
    // orders::OrderVoided.
    if (!ui::runGuarded(parent, [&] { shown = ui::readShownOrder(db, orderId); })) return false;
    if (!shown) {
        ui::message(parent, orders::OrderVoided, "", ui::Icon::Warning);
        return false;
    }
    return Tfrmwf_yf(db, *shown, parent).exec() == QDialog::Accepted;
}

}  // namespace fv
