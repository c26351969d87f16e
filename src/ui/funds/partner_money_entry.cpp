/*
 * One dialog records a receipt from a customer or a payment to a supplier; a PartnerMoneyKind
 * supplies the captions, checks and table. Pressing Enter or double-clicking the name box looks up
 * the unit through lookUpPartner. takeUnit then fills the read-only unit fields and proposes the
 * balance as the amount. save checks the entry, asks when the amount exceeds the balance, saves,
 * reports the number, offers a print preview and closes. TfrmA_In and TfrmA_Out only bind the
 * receipt and payment kinds.
 */
#include "ui/funds/partner_money_entry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "data/services.h"
#include "print/document_sheets.h"
#include "session/session.h"
#include "ui/funds/partner_lookup.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"
#include "ui/kit/number_field.h"
#include "ui/kit/print_after_save.h"

namespace fv {

namespace {

// A receivable side means a receipt. Every other side is treated as a payment.
ui::PartnerCaller callerOf(const funds::PartnerMoneyKind& kind) {
    return kind.side == funds::PartnerSide::Receivable ? ui::PartnerCaller::Receipt : ui::PartnerCaller::Payment;
}

// Both the main Return key and the keypad Enter count.
bool isEnter(QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The unit's read-only fields, by column and caption.
const std::pair<const char*, const char*> ShownFields[] = {
    {"F_Name", "负  责  人："}, {"F_Phone", "单位电话："}, {"L_Name", "联  系  人："},
    {"L_Phone", "联系电话："},  {"SName", "省份："},       {"SCity", "城市："},
};

}  // namespace

PartnerMoneyDialog::PartnerMoneyDialog(Db& db, const funds::PartnerMoneyKind& kind, QWidget* parent)
    : QDialog(parent), db_(db), kind_(kind) {
    setWindowTitle(kind.entryCaption());
    const SessionData& s = Session();

    auto* unitFrame = new QGroupBox(ui::partnerWording(callerOf(kind)).frameCaption, this);
    ui::FieldGrid unitGrid(new QGridLayout(unitFrame));
    name_ = ui::limitedEdit(unitFrame, "edUName", 50);
    name_->setPlaceholderText("录入单位名称拼音首字母，按回车...");
    unitGrid.add("单位名称：", name_, true);
    // The order of ShownFields must match the values array in takeUnit, which fills the edits by
    // position.
    for (const auto& [column, caption] : ShownFields) {
        auto* e = new QLineEdit(unitFrame);
        e->setObjectName(QString("ed") + column);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        shown_ << e;
        unitGrid.add(caption, e);
    }

    QStringList methods, staff;
    ui::runGuarded(this, [&] {
        methods = lookup::DBComAType(db_);
        staff = lookup::DBComArtificer(db_, s.StoreName);
    });
    auto* moneyFrame = new QGroupBox(kind.verb + "信息", this);
    ui::FieldGrid moneyGrid(new QGridLayout(moneyFrame));
    // The amount allows four decimals and no negatives.
    amount_ = ui::amountEdit(moneyFrame, "edMoney", {.decimals = 4, .negative = false});
    // The payment method and handler default to the session's theSK and theJSR.
    method_ = ui::choiceBox(moneyFrame, "edACName", methods, s.theSK);
    handler_ = ui::choiceBox(moneyFrame, "edJSR", staff, s.theJSR);
    remark_ = ui::limitedEdit(moneyFrame, "edRemark", 50);
    date_ = new QDateEdit(s.workDate().isValid() ? s.workDate() : QDate::currentDate(), moneyFrame);
    date_->setObjectName("edMyDate");
    date_->setDisplayFormat("yyyy-MM-dd");
    date_->setCalendarPopup(true);
    moneyGrid.add(kind.amountCaption + "：", amount_);
    moneyGrid.add(kind.methodCaption + "：", method_);
    moneyGrid.add("经  手  人：", handler_);
    moneyGrid.add(kind.dateCaption + "：", date_);
    moneyGrid.add("备        注：", remark_, true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(unitFrame);
    layout->addWidget(moneyFrame);
    layout->addLayout(ui::dialogButtons(this, "保存", "btnSave", [this] { save(); }));

    const QList<QWidget*> enterOrder{amount_, method_, handler_, date_, remark_, findChild<QPushButton*>("btnSave")};
    QWidget* previous = name_;
    // std::exchange links each box to the one before it. The chain runs name→amount,
    // amount→method, and so on up to remark→保存.
    for (QWidget* w : enterOrder) setTabOrder(std::exchange(previous, w), w);
    // Only the name box is filtered, so Enter in the other boxes keeps the enterMovesAlong
    // behaviour.
    name_->installEventFilter(this);
    // Enter in a field of the money part moves on to the next, and on 保存 saves.
    ui::enterMovesAlong(enterOrder, [this] { save(); });
    name_->setFocus();
}

// Enter (or a double click) in the name box looks the unit up; the dialog would otherwise take
// it as 保存.
bool PartnerMoneyDialog::eventFilter(QObject* watched, QEvent* event) {
    // Returning true consumes the key or click, so it never reaches the dialog's default button.
    if (watched == name_ && (isEnter(event) || event->type() == QEvent::MouseButtonDblClick)) {
        findUnit();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void PartnerMoneyDialog::findUnit() {
    const std::optional<funds::Unit> unit = ui::lookUpPartner(db_, callerOf(kind_), name_->text(), this);
    if (unit) {
        takeUnit(*unit);
        return;
    }
    // Nothing taken (no match, or the picker closed): the name is typed again.
    clearUnit();
    name_->setFocus();
}

void PartnerMoneyDialog::takeUnit(const funds::Unit& unit) {
    unit_ = unit.id;
    name_->setText(unit.fields.UName);
    const QString values[] = {unit.fields.F_Name, unit.fields.F_Phone, unit.fields.L_Name,
                              unit.fields.L_Phone, unit.fields.SName,  unit.fields.SCity};
    for (qsizetype i = 0; i < shown_.size(); ++i) shown_[i]->setText(values[i]);
    // Only receipt and payment callers reach this dialog, and both propose a value. The
    // value_or(Money()) fallback is reached only if no value comes back.
    amount_->setText(ui::proposedAmount(callerOf(kind_), unit).value_or(Money()).toString());
    amount_->setFocus();
    amount_->selectAll();
}

void PartnerMoneyDialog::clearUnit() {
    // A unit_ of 0 means no unit was taken. save sends it as is, and a problem on CID puts the
    // focus back on the name box.
    unit_ = 0;
    name_->clear();
    for (QLineEdit* e : shown_) e->clear();
}

void PartnerMoneyDialog::save() {
    const funds::PartnerMoneyEntry entry{unit_,
                                         amount_->text(),
                                         method_->currentText(),
                                         handler_->currentText(),
                                         remark_->text(),
                                         date_->date().toString("yyyy-MM-dd")};
    // A Problem tests true when there is a fault. Its field picks the box that gets the focus, and
    // an amount fault also empties the amount.
    if (const Problem p = funds::checkPartnerMoney(kind_, entry)) {
        ui::message(this, p.message, "", ui::Icon::Warning);
        if (p.field == "theMoney") amount_->clear();
        const std::pair<const char*, QWidget*> focus[] = {
            {"CID", name_}, {"theMoney", amount_}, {"ACName", method_}, {"theJSR", handler_}, {"Remark", remark_}};
        for (const auto& [field, widget] : focus)
            if (p.field == field) widget->setFocus();
        return;
    }
    QString question;
    // An empty question means the amount is within the balance, so no confirmation is asked.
    if (!ui::runGuarded(this, [&] { question = funds::overBalanceQuestion(db_, kind_, entry); })) return;
    // Declining the confirmation returns to the amount without saving.
    if (!question.isEmpty() && !ui::ask(this, question, kind_.entryCaption())) {
        amount_->setFocus();
        return;
    }
    funds::PartnerMoneySaved saved;
    if (!ui::runGuarded(this, [&] { saved = funds::savePartnerMoney(db_, kind_, entry, currentActor()); })) return;
    if (saved.problem) {
        ui::message(this, saved.problem.message, "", ui::Icon::Warning);
        return;
    }
    ui::message(this, kind_.savedMessage(saved.number));
    // The preview is keyed by the sheet kind of the kind's table and the saved number.
    // kind_.printSwitch is passed with it.
    ui::previewAfterSave(this, db_, kind_.printSwitch, {{print::sheetKindOfTable(kind_.table), saved.number}},
                         kind_.verb + " " + saved.number);
    accept();
}

TfrmA_In::TfrmA_In(Db& db, QWidget* parent) : PartnerMoneyDialog(db, funds::receiptKind(), parent) {
    setObjectName("TfrmA_In");
}

TfrmA_Out::TfrmA_Out(Db& db, QWidget* parent) : PartnerMoneyDialog(db, funds::paymentKind(), parent) {
    setObjectName("TfrmA_Out");
}

}  // namespace fv
