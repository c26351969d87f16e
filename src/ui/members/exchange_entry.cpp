/*
 * Collects an exchange from a MemberGroup, which finds the member, and from a form of points,
 * content, remark, date and handler, then saves it through members::exchangePoints. The service
 * returns either a problem naming a field, which decides where the focus goes, or the new id. The
 * id is kept for savedId and passed to the after-save preview under the "exchange" key.
 */
#include "ui/members/exchange_entry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include "data/services.h"
#include "members/points_exchange.h"
#include "session/session.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"
#include "ui/kit/print_after_save.h"
#include "ui/members/member_group.h"

namespace fv {

qint64 TfrmExchange::memberId() const { return member_->memberId(); }

TfrmExchange::TfrmExchange(Db& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName("TfrmExchange");
    setWindowTitle("会员兑换录入");
    const SessionData& s = Session();

    member_ = new MemberGroup(db_, this);
    // Once a member is taken, the focus moves on to the points box.
    connect(member_, &MemberGroup::memberTaken, this, [this] { points_->setFocus(); });

    QStringList staff;
    // The handler choices are the staff of the session's store; if the read fails, the list stays
    // empty.
    ui::runGuarded(this, [&] { staff = lookup::DBComArtificer(db_, s.StoreName); });
    auto* exchange = new QGroupBox("兑换内容", this);
    auto* form = new QFormLayout(exchange);
    // The points box takes up to five characters matching kDecimalPattern, and the text goes to
    // the service unparsed.
    points_ = ui::limitedEdit(exchange, "edEMoney", 5, ui::kDecimalPattern);
    content_ = ui::limitedEdit(exchange, "edEMemo", 10);
    remark_ = ui::limitedEdit(exchange, "edRemark", 20);
    // The date starts at the session's work date when it is valid, otherwise at today.
    date_ = new QDateEdit(s.workDate().isValid() ? s.workDate() : QDate::currentDate(), exchange);
    date_->setObjectName("edMyDate");
    date_->setDisplayFormat("yyyy-MM-dd");
    date_->setCalendarPopup(true);
    handler_ = ui::choiceBox(exchange, "edUName", staff, s.theJSR);
    form->addRow("兑换积分：", points_);
    form->addRow("兑换内容：", content_);
    form->addRow("备        注：", remark_);
    form->addRow("兑换日期：", date_);
    form->addRow("经  手  人：", handler_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(member_);
    layout->addWidget(exchange);
    layout->addLayout(ui::dialogButtons(this, "保存", "btnSave", [this] { save(); }));
    member_->cardBox()->setFocus();
}

void TfrmExchange::save() {
    const members::ExchangeEntry entry{member_->memberId(), points_->text(), content_->text(), remark_->text(),
                                       date_->date().toString("yyyy-MM-dd"), handler_->currentText()};
    members::ExchangeSaved saved;
    if (!ui::runGuarded(this, [&] { saved = members::exchangePoints(db_, entry, currentActor()); })) return;
    if (saved.problem) {
        ui::message(this, saved.problem.message, "", ui::Icon::Warning);
        // This maps the service's field names to their widgets; a field not listed here leaves the
        // focus where it was.
        const std::pair<const char*, QWidget*> focus[] = {
            {"CID", member_->cardBox()}, {"EMoney", points_}, {"EMemo", content_}, {"UName", handler_}};
        for (const auto& [field, widget] : focus)
            if (saved.problem.field == field) widget->setFocus();
        // A member problem also resets the member group with id 0.
        if (saved.problem.field == "CID") member_->showMember(0);
        return;
    }
    savedId_ = saved.id;
    const QString number = QString::number(saved.id);
    // Whether a preview opens depends on the C_DH switch; the dialog is accepted afterwards in
    // either case.
    ui::previewAfterSave(this, db_, "C_DH", {{"exchange", number}}, "兑换记录");
    accept();
}

}  // namespace fv
