/*
 * Lays out the payment dialog and runs it over a working copy of the order (draft_). The
 * constructor builds the amounts group, the receipt form with its grid and tick boxes, and the 保存
 * button, then fills them from draft_. addReceipt and deleteReceipt change only draft_.receipts
 * and then call listReceipts, which rebuilds the grid, locks 实收金额 while receipts exist and
 * recomputes the shown amounts through showAmounts. save checks a copy of draft_ with the gift
 * tick and 实收金额 applied, and only when the check passes writes gift, received and receipts back to
 * the caller's order. takePayment runs the dialog modally.
 */
#include "ui/orders/payment_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "data/services.h"
#include "members/member_records.h"
#include "members/stored_value.h"
#include "session/session.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"
#include "ui/kit/number_field.h"
#include "ui/members/card_password_dialogs.h"

namespace fv {

namespace {

using orders::PaymentOrigin;
namespace field = orders::field;

const int RemarkBytes = 50;  // UO_SK.Remark

// Read-only box for a computed amount; the object name lets findChild locate it.
QLineEdit* shownAmount(QWidget* parent, const QString& name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    return box;
}

QCheckBox* tickBox(QWidget* parent, const QString& text, const QString& name) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

// 实收金额 when the dialog opens. A new order's receipts are taken from the total (nothing when it
// is paid on delivery); receipts still listed from an earlier 保存 keep the amount they were taken
// for. The edit screen has set the order's stored amount.
QString receivedAtStart(const orders::Order& o, PaymentOrigin origin) {
    if (origin == PaymentOrigin::Edit || !o.receipts.isEmpty()) return o.received;
    return o.payOnDelivery ? QStringLiteral("0") : orders::total(o).toString();
}

}  // namespace

// total_ is computed once from the order as it was passed in, and draft_ is copied before any
// widget exists, so nothing done in the dialog reaches order_ until save.
TfrmDD_SK::TfrmDD_SK(Db& db, orders::Order& order, PaymentOrigin origin, QWidget* parent)
    : QDialog(parent), db_(db), order_(order), draft_(order), origin_(origin), total_(orders::total(order)) {
    setObjectName("TfrmDD_SK");
    setWindowTitle("订单 收款");

    auto* amounts = new QGroupBox("金额信息", this);
    auto* amountsForm = new QFormLayout(amounts);
    totalBox_ = shownAmount(amounts, "total");
    received_ = ui::amountEdit(amounts, field::Received);
    owed_ = shownAmount(amounts, "owed");
    amountsForm->addRow("合计金额：", totalBox_);
    amountsForm->addRow("实收金额：", received_);
    amountsForm->addRow("应收金额：", owed_);

    QStringList methods;
    // If the guarded lookup does not fill methods, the method list stays empty.
    ui::runGuarded(this, [&] { methods = lookup::DBComAType(db_); });
    auto* receipts = new QGroupBox("收款信息", this);
    auto* receiptsLayout = new QVBoxLayout(receipts);
    auto* receiptForm = new QFormLayout;
    method_ = new QComboBox(receipts);
    method_->setObjectName(field::Method);
    method_->addItems(methods);
    // Without a session default no method is preselected, so the user has to pick one; otherwise
    // the session's method is selected.
    if (Session().theSK.isEmpty()) method_->setCurrentIndex(-1);
    else ui::presetChoice(method_, Session().theSK);
    amount_ = ui::amountEdit(receipts, field::Amount);
    remark_ = ui::limitedEdit(receipts, "remark", RemarkBytes);
    add_ = new QPushButton("添加", receipts);
    add_->setObjectName(field::Add);
    auto* remarkRow = new QHBoxLayout;
    remarkRow->addWidget(remark_, 1);
    remarkRow->addWidget(add_);
    receiptForm->addRow("收款方式：", method_);
    receiptForm->addRow("收款金额：", amount_);
    receiptForm->addRow("备        注：", remarkRow);
    receiptsLayout->addLayout(receiptForm);

    // listReceipts refills the grid in the order of draft_.receipts, so a grid row index is also
    // the index into draft_.receipts, which deleteReceipt relies on.
    model_ = new QStandardItemModel(0, 4, this);
    model_->setHorizontalHeaderLabels({"收款日期", "收款方式", "金额", "备注"});
    receipts_ = ui::listGrid(model_);
    receipts_->setObjectName(field::Receipts);
    receipts_->setColumnWidth(2, 80);
    receipts_->setColumnWidth(3, 280);
    delete_ = new QAction("删除 &D", receipts_);
    delete_->setObjectName("actDelete");
    connect(delete_, &QAction::triggered, this, &TfrmDD_SK::deleteReceipt);
    receipts_->addAction(delete_);
    receiptsLayout->addWidget(receipts_, 1);

    gift_ = tickBox(receipts, "赠送", "gift");
    card_ = tickBox(receipts, "会员卡", field::Card);
    password_ = tickBox(receipts, "密码验证", "password");
    auto* ticks = new QHBoxLayout;
    for (QCheckBox* box : {gift_, card_, password_}) ticks->addWidget(box);
    ticks->addStretch();
    receiptsLayout->addLayout(ticks);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(amounts);
    layout->addWidget(receipts, 1);
    layout->addLayout(ui::dialogButtons(this, "保存", "saveButton", [this] { save(); }));
    // save_ is found by the object name handed to dialogButtons; listReceipts gives it focus, so
    // the two names must match.
    save_ = findChild<QPushButton*>("saveButton");
    resize(560, 520);

    gift_->setChecked(draft_.gift);
    // A walk-in order cannot use the card tick boxes.
    if (draft_.walkIn) {
        card_->setEnabled(false);
        password_->setEnabled(false);
    }
    // Ticking 会员卡 ticks 密码验证 and unticking it unticks it; 密码验证 can still be changed on its own
    // afterwards.
    connect(card_, &QCheckBox::toggled, password_, &QCheckBox::setChecked);
    // The card method chosen from the list is a payment from the card: it asks the password too.
    connect(method_, &QComboBox::currentTextChanged, this, [this](const QString& method) {
        if (method == members::CardMethod && card_->isEnabled()) card_->setChecked(true);
    });
    connect(add_, &QPushButton::clicked, this, &TfrmDD_SK::addReceipt);

    totalBox_->setText(total_.toString());
    // The start value is set before textChanged is connected, so showAmounts runs only once during
    // setup, from listReceipts.
    received_->setText(receivedAtStart(draft_, origin_));
    connect(received_, &QLineEdit::textChanged, this, &TfrmDD_SK::showAmounts);
    listReceipts();
}

// draft_.received mirrors the box so owedFor reads the current text. Example: 实收金额 100 with
// receipts of 30 and 20 listed gives 收款金额 50, the part still to be taken.
void TfrmDD_SK::showAmounts() {
    draft_.received = received_->text();
    const Money received = orders::amountOrZero(draft_.received);
    owed_->setText(orders::owedFor(draft_, received).toString());
    amount_->setText((received - orders::receiptsSum(draft_)).toString());
}

void TfrmDD_SK::listReceipts() {
    // Every row is removed and rebuilt, so the grid always matches draft_.receipts exactly.
    model_->removeRows(0, model_->rowCount());
    for (const orders::Receipt& r : std::as_const(draft_.receipts)) {
        auto* amount = new QStandardItem(r.amount.toString());
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // A receipt not saved yet is dated by the save, with the work date.
        model_->appendRow({new QStandardItem(r.date.isEmpty() ? Session().WorkDate : r.date),
                           new QStandardItem(r.method), amount, new QStandardItem(r.remark)});
    }
    // While any receipt is listed 实收金额 cannot be edited, so the receipts cannot drift from it;
    // deleting the last receipt unlocks it again.
    received_->setReadOnly(!draft_.receipts.isEmpty());
    delete_->setEnabled(!draft_.receipts.isEmpty());
    // Must run before the focus choice below, which reads the remainder that showAmounts has just
    // put into amount_.
    showAmounts();
    // Enter goes on with the next step: another receipt while some is still to receive, else 保存.
    if (orders::amountOrZero(amount_->text()) > Money()) add_->setFocus();
    else save_->setFocus();
}

// problem.field is an object name; the field:: names given to the inputs let the offending box
// take focus, and a name with no match only shows the message.
void TfrmDD_SK::refuse(const Problem& problem) {
    ui::message(this, problem.message, "", ui::Icon::Warning);
    if (QWidget* box = findChild<QWidget*>(problem.field)) box->setFocus();
}

// The receipt counts as a card payment when 会员卡 is ticked or the card method is chosen.
void TfrmDD_SK::addReceipt() {
    orders::ReceiptInput in{method_->currentText(), amount_->text(), card_->isChecked(), {}};
    const bool byCard = in.byCard || in.method == members::CardMethod;
    // The card balance is read only for an order with a member; if the guarded read fails nothing
    // is added.
    if (byCard && draft_.memberId > 0 && !ui::runGuarded(this, [&] {
            in.cardBalance = orders::amountOrZero(members::myRetC_AMoney(db_, draft_.memberId));
        }))
        return;
    const Problem problem = orders::checkReceipt(draft_, in);
    if (problem) {
        // For a walk-in order a refusal on the card field also unticks 会员卡.
        if (byCard && draft_.walkIn && problem.field == field::Card) card_->setChecked(false);
        refuse(problem);
        return;
    }
    // A password check that does not pass leaves the list unchanged.
    if (byCard && password_->isChecked()) {
        TfrmCheckPass check(db_, draft_.memberId, this);
        check.exec();
        if (!check.passed()) return;
    }
    // A card payment is always stored under the card method, whatever the list shows. readAmount
    // is dereferenced directly, relying on checkReceipt having refused any amount it cannot read.
    draft_.receipts.append(orders::Receipt{0, byCard ? members::CardMethod : in.method,
                                           *orders::readAmount(in.amount), remark_->text(), {}});
    listReceipts();
}

void TfrmDD_SK::deleteReceipt() {
    // The row is -1 when nothing is selected; the bounds check also covers a grid that is out of
    // step with the list.
    const int row = receipts_->currentIndex().row();
    if (row < 0 || row >= draft_.receipts.size()) return;
    if (!ui::ask(this, "确认要删除吗？该删除将不可恢复！", "删除")) return;
    draft_.receipts.removeAt(row);
    listReceipts();
}

// paid is a copy, so a refused 保存 leaves draft_ and the order as they were.
void TfrmDD_SK::save() {
    orders::Order paid = draft_;
    paid.gift = gift_->isChecked();
    // A gift always records 0 as received, whatever the box shows.
    paid.received = paid.gift ? QStringLiteral("0") : received_->text();
    const Problem problem = orders::checkPayment(paid, origin_);
    if (problem) {
        refuse(problem);
        return;
    }
    // Only these three fields are handed back; nothing else in draft_ reaches the order.
    order_.gift = paid.gift;
    order_.received = paid.received;
    order_.receipts = paid.receipts;
    accept();
}

// The dialog lives on the stack and is modal, so the order reference it holds stays valid for the
// whole exec.
bool takePayment(Db& db, orders::Order& order, orders::PaymentOrigin origin, QWidget* parent) {
    TfrmDD_SK dialog(db, order, origin, parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace fv
