#include "ui/members/add_money.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QVBoxLayout>

#include "data/services.h"
#include "members/member_records.h"
#include "members/stored_value.h"
#include "session/session.h"
#include "settings/print_switches.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"
#include "ui/kit/number_field.h"
#include "ui/kit/print_after_save.h"
#include "ui/kit/receipt_printing.h"
#include "ui/members/member_pick.h"

namespace fv {

namespace {

QLineEdit* shownField(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    return edit;
}

}  // namespace

TfrmAddMoney::TfrmAddMoney(Db& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName("TfrmAddMoney");
    setWindowTitle("会员储值录入");
    const SessionData& s = Session();

    auto* member = new QGroupBox("会员信息", this);
    auto* memberForm = new QFormLayout(member);
    card_ = ui::limitedEdit(member, "edCNum", 12);
    card_->setPlaceholderText("录入卡号，按回车...");
    name_ = ui::limitedEdit(member, "edCName", 20);
    name_->setPlaceholderText("录入拼音首字母，按回车...");
    sex_ = shownField(member, "edCSex");
    phone_ = shownField(member, "edCPhone");
    address_ = shownField(member, "edCAddress");
    summary_ = new QLabel(member);
    summary_->setObjectName("lblSummary");
    summary_->setWordWrap(true);
    // Wide enough for the summary, the balance included, in a few lines.
    summary_->setMinimumWidth(summary_->fontMetrics().horizontalAdvance(QString(32, QChar(0x4E2D))));
    memberForm->addRow("卡        号：", card_);
    memberForm->addRow("姓        名：", name_);
    memberForm->addRow("性        别：", sex_);
    memberForm->addRow("电话号码：", phone_);
    memberForm->addRow("联系地址：", address_);
    memberForm->addRow(summary_);
    for (QLineEdit* box : {card_, name_}) box->installEventFilter(this);

    QStringList methods, staff;
    ui::runGuarded(this, [&] {
        methods = lookup::DBComAType(db_);
        staff = lookup::DBComArtificer(db_, s.StoreName);
    });
    auto* topUp = new QGroupBox("储值内容", this);
    auto* topUpForm = new QFormLayout(topUp);
    date_ = new QDateEdit(s.workDate().isValid() ? s.workDate() : QDate::currentDate(), topUp);
    date_->setObjectName("edMyDate");
    date_->setDisplayFormat("yyyy-MM-dd");
    date_->setCalendarPopup(true);
    amount_ = ui::amountEdit(topUp, "edAMoney", members::TopUpFormat);
    bonus_ = ui::amountEdit(topUp, "edZMoney", members::TopUpFormat);
    bonus_->setText("0");
    method_ = ui::choiceBox(topUp, "edZType", methods, s.theSK);
    handler_ = ui::choiceBox(topUp, "edUName", staff, s.theJSR);
    remark_ = ui::limitedEdit(topUp, "edRemark", 15);
    topUpForm->addRow("储值日期：", date_);
    topUpForm->addRow("储值金额：", amount_);
    topUpForm->addRow("赠送金额：", bonus_);
    topUpForm->addRow("收款方式：", method_);
    topUpForm->addRow("经  手  人：", handler_);
    topUpForm->addRow("备        注：", remark_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(member);
    layout->addWidget(topUp);
    layout->addLayout(ui::dialogButtons(this, "保存", "btnSave", [this] { save(); }));
    card_->setFocus();
}

// Enter in the card or name box looks the member up and goes no further: the dialog would take
// it as a click on 保存.
bool TfrmAddMoney::eventFilter(QObject* watched, QEvent* event) {
    if (watched != card_ && watched != name_) return QDialog::eventFilter(watched, event);
    const bool enter = event->type() == QEvent::KeyPress &&
                       (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
    if (!enter && event->type() != QEvent::MouseButtonDblClick) return QDialog::eventFilter(watched, event);
    findMember(watched == card_ ? members::LookupBy::Card : members::LookupBy::Name);
    return true;
}

void TfrmAddMoney::findMember(members::LookupBy by) {
    const MemberPick pick = pickMember(db_, this, by, (by == members::LookupBy::Card ? card_ : name_)->text());
    if (pick.taken()) {
        showMember(pick.cid);
        amount_->setFocus();
    } else if (pick.outcome == MemberPick::Outcome::NotFound) {
        showMember(0);
        name_->setFocus();
    }
}

void TfrmAddMoney::showMember(qint64 cid) {
    cid_ = cid;
    QStringList values;
    QString summary;
    if (cid != 0 && !ui::runGuarded(this, [&] {
            QSqlQuery q = db_.exec("SELECT CNum, CName, CSex, CPhone, CAddress FROM BCustom WHERE CID = ?", {cid});
            if (q.next())
                for (int i = 0; i < 5; ++i) values << q.value(i).toString();
            summary = members::summaryLine(db_, cid);
        }))
        cid_ = 0;
    QLineEdit* fields[] = {card_, name_, sex_, phone_, address_};
    for (int i = 0; i < 5; ++i) fields[i]->setText(values.value(i));
    summary_->setText(summary);
    summary_->setMinimumHeight(summary_->heightForWidth(summary_->minimumWidth()));
}

void TfrmAddMoney::save() {
    const members::TopUpEntry entry{cid_,
                                    date_->date().toString("yyyy-MM-dd"),
                                    amount_->text(),
                                    bonus_->text(),
                                    method_->currentText(),
                                    handler_->currentText(),
                                    remark_->text()};
    const members::TopUpCheck check = members::checkTopUp(entry);
    if (check.problem) {
        ui::message(this, check.problem.message, "", ui::Icon::Warning);
        const std::pair<const char*, QWidget*> focus[] = {
            {"CID", card_}, {"ZType", method_}, {"AMoney", amount_}, {"ZMoney", bonus_}, {"UName", handler_}};
        for (const auto& [field, widget] : focus)
            if (check.problem.field == field) widget->setFocus();
        return;
    }
    QString question;
    if (!ui::runGuarded(this, [&] { question = members::topUpQuestion(db_, cid_, check.amount + check.bonus); }))
        return;
    if (!question.isEmpty() && !ui::ask(this, question, "保存")) return;
    members::TopUpSaved saved;
    if (!ui::runGuarded(this, [&] { saved = members::topUp(db_, entry, currentActor()); })) return;
    if (saved.problem) {
        ui::message(this, saved.problem.message, "", ui::Icon::Warning);
        return;
    }
    ui::message(this, "储值 " + saved.number + " 保存成功！");
    // The stored-value document in the preview, then the receipt straight to its printer. The
    // top-up is saved whatever the printer does.
    ui::previewAfterSave(this, db_, "C_CZ", {{"stored-value", saved.number}}, "储值 " + saved.number);
    try {
        if (settings::myPrintB(db_, "D_XP"))
            ui::printReceipt(db_, print::ReceiptKind::TopUp, saved.number, this, "储值 " + saved.number);
    } catch (const DbError& e) {
        ui::message(this, "储值 " + saved.number + " 已保存，但打印设置无法读取，没有打印：\n" + e.message(), {},
                    ui::Icon::Warning);
    }
    accept();
}

}  // namespace fv
