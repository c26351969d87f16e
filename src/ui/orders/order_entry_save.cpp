// Order entry's "收款": the order the boxes hold, its checks, the payment dialog and the save, then
// the order's files and prints. Also the two buttons that prepare files for the save: the picture
// and the message document.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QLineEdit>

#include "members/points.h"
#include "orders/posting.h"
#include "session/session.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/line_grid.h"
#include "ui/orders/message_editor.h"
#include "ui/orders/order_entry.h"
#include "ui/orders/order_lines.h"
#include "ui/orders/order_prints.h"
#include "ui/orders/payment_dialog.h"
#include "ui/pictures/picture_area.h"

namespace fv {

// The session is read at each call, so each "收款" uses the session values current at that moment.
orders::PostingContext postingContext() {
    const SessionData& s = Session();
    orders::PostingContext ctx;
    ctx.actor = currentActor();
    ctx.terms = {s.theZK, s.theJF};
    // A points rate that does not parse leaves the context's default multiplier.
    if (const std::optional<members::Points> rate = members::Points::parse(s.PointsRate)) ctx.pointsMultiplier = *rate;
    // Upgrades are on only when the text is exactly "True".
    ctx.autoUpgrade = s.DSJ == "True";
    return ctx;
}

orders::Order TfrmF_In::order() const {
    orders::Order o;
    o.number = number_->text();
    o.autoNumber = autoNumber_->isChecked();
    o.orderDate = orderDate_->date().toString("yyyy-MM-dd");
    o.walkIn = walkIn_->isChecked();
    // A walk-in order carries member id 0 even after a member was taken. The card number and
    // member terms are still copied as they stand.
    o.memberId = o.walkIn ? 0 : memberId_;
    o.cardNumber = card_->text();
    o.memberType = memberType_;
    o.discount = discount_;
    o.pointsRatio = pointsRatio_;
    o.DName = orderer_->text();
    o.DSex = ordererSex_->currentText();
    o.DPhone = ordererPhone_->text();
    o.SName = recipient_->text();
    o.SSex = recipientSex_->currentText();
    o.SPhone = recipientPhone_->text();
    o.SArea = area_->currentText();
    o.SAdd = address_->text();
    o.YYt = use_->currentText();
    o.YWP = object_->currentText();
    o.YDate = deliveryDate_->date().toString("yyyy-MM-dd");
    // In the view the slot stays empty.
    if (orderId_ == 0) o.timeSlot = timeSlot_->currentText();  // the view holds YTime whole in the text
    o.timeText = timeText_->text();
    o.YLY = message_->text();
    o.YYQ = requirements_->text();
    o.deliveryFee = deliveryFee_->text();
    o.otherFee = otherFee_->text();
    o.allowance = allowance_->text();
    o.orderTaker = orderTaker_->currentText();
    o.florist = florist_->currentText();
    o.deliverer = deliverer_->currentText();
    o.BType = orderType_->currentText();
    o.state = state_->currentText();
    o.warehouse = warehouse_->currentText();
    o.remark = remark_->text();
    o.invoice = invoice_->isChecked();
    o.vaseBack = vaseBack_->isChecked();
    o.nextYearReminder = nextYearReminder_->isChecked();
    o.takeStock = takeStock_->isChecked();
    o.notice = notice_->isChecked();
    o.payOnDelivery = payOnDelivery_->isChecked();
    for (const ui::LineValues& line : grid_->lineModel()->lines()) o.lines << orderLine(line);
    // These come from the last payment dialog, not from boxes. They stay at their opening values
    // until "收款" has taken a payment.
    o.gift = gift_;
    o.received = received_;
    o.receipts = receipts_;
    o.pictureFile = pictureFile_;
    o.messageWritten = messageWritten_;
    // This is set only by the view, so a new entry carries none.
    o.asRead = asRead_;
    return o;
}

void TfrmF_In::refuse(const Problem& problem) {
    ui::message(this, problem.message, {}, ui::Icon::Warning);
    // problem.field names a child object. The widget with that object name, if one exists, gets
    // the focus.
    if (auto* box = findChild<QWidget*>(problem.field)) box->setFocus();
}

void TfrmF_In::pay() {
    // A grid row that is still refused stops "收款" before anything else.
    if (grid_->refusesProblem()) return;
    if (orderId_ != 0) {
        payEdit();
        return;
    }
    orders::Order o = order();
    // The checks run before the payment dialog, so a refused order never asks for money.
    if (const Problem p = orders::checkForPayment(o)) {
        refuse(p);
        return;
    }
    // A cancelled payment keeps neither the payment nor the order.
    if (!takePayment(db_, o, orders::PaymentOrigin::Entry, this)) return;
    // Kept for another "收款" should the save be refused or fail.
    gift_ = o.gift;
    received_ = o.received;
    receipts_ = o.receipts;

    orders::PostResult saved;
    // A database error is logged and shown. The boxes and the kept payment stay, so "收款" can be
    // pressed again.
    try {
        saved = orders::post(db_, o, postingContext());
    } catch (const DbError& e) {
        logLine("订单录入 保存失败: " + e.message());
        ui::message(this, "订单保存失败，订单未保存：\n" + e.message(), "错误", ui::Icon::Error);
        return;
    }
    // A refusal from the save itself points at its box, the same way the checks do.
    if (saved.problem) {
        refuse(saved.problem);
        return;
    }
    // Another workstation may have saved the number shown meanwhile: the message names the
    // number this order was saved under.
    number_->setText(saved.number);
    // Files are written only after a successful save. A file that cannot be written does not undo
    // the save; it is only listed in the message.
    const QStringList missing = orders::writeOrderFiles(Session().AppDir, saved.number, o);
    if (!missing.isEmpty())
        ui::message(this, "订单 " + saved.number + " 已保存，但以下文件未能写入：\n" + missing.join("\n"), {},
                    ui::Icon::Warning);
    else
        ui::message(this, "订单 " + saved.number + " 保存成功！");
    printAfterSave(db_, saved.number, o.state, this);
    // The screen closes only after the save, the message and the printing.
    accept();
}

void TfrmF_In::choosePicture() {
    // When the chooseFile hook is set it replaces the file dialog. The dialog itself offers only
    // .jpg files.
    const QString file = chooseFile ? chooseFile()
                                    : QFileDialog::getOpenFileName(this, "上传图片", QString(), "*.jpg (*.jpg)");
    if (file.isEmpty()) return;  // cancelled: keep what was shown
    const QImage image = ui::openChosenPicture(this, file);
    // If the file cannot be opened, the earlier picture and file stay.
    if (image.isNull()) return;
    pictureFile_ = file;
    picture_->setImage(image);
}

void TfrmF_In::openMessageEditor() {
    // The message document belongs to the order number, so nothing opens while the number box is
    // empty. A cancelled editor keeps the earlier flag.
    if (number_->text().isEmpty()) return;
    if (TfrmLY(db_, number_->text(), this).exec() == QDialog::Accepted) messageWritten_ = true;
}

}  // namespace fv
