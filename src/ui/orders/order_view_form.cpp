// The order form as the view of a saved order (TfrmDDGL_V): the order's values in every box, the
// entry-only parts fixed, the lock of finished orders, and "收款" saving the edit. Also the
// history's copy of a past order into a new entry.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "members/member_records.h"
#include "orders/order_edit.h"
#include "pictures/pictures.h"
#include "session/session.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/line_grid.h"
#include "ui/kit/message.h"
#include "ui/orders/order_entry.h"
#include "ui/orders/order_lines.h"
#include "ui/orders/payment_dialog.h"
#include "ui/pictures/picture_area.h"
#include "ui/pictures/picture_viewer.h"

namespace fv {

namespace {

// The lines of a saved order as grid rows; `copiedTo` (a new entry's warehouse) makes them new lines.
QList<ui::LineValues> gridLines(const QList<orders::OrderLine>& lines, const std::optional<QString>& copiedTo = {}) {
    // Each line is taken by value, so setting warehouse and storedId for a copy leaves the past
    // order untouched; the comma puts both assignments under the if.
    QList<ui::LineValues> values;
    for (orders::OrderLine line : lines) {
        if (copiedTo) line.warehouse = *copiedTo, line.storedId = 0;
        values << orderLineValues(line);
    }
    return values;
}

}  // namespace

// Layout, lists and rules are set up before the order is read, so showOrder writes its values into
// boxes that already exist and hold their choices.
TfrmF_In::TfrmF_In(Db& db, qint64 orderId, bool editable, QWidget* parent) : QDialog(parent), db_(db), orderId_(orderId) {
    setObjectName("TfrmDDGL_V");
    setWindowTitle("订单 查看");
    buildLayout();
    fillLists(false);
    connectRules();
    uploadPicture_->setText("选择图片");
    showTimeInOneBox();
    // What the order was entered with stays as it is.
    for (QWidget* w : std::initializer_list<QWidget*>{
             orderDate_, card_, memberName_, memberPhone_, walkIn_, newMember_, history_, number_, autoNumber_,
             warehouse_, invoice_, nextYearReminder_, takeStock_, notice_, payOnDelivery_})
        w->setEnabled(false);
    // When the read fails or finds no order, openRefused_ is set and the constructor returns
    // before the order, the picture click and the lock are set up.
    std::optional<orders::Order> o;
    if (!ui::runGuarded(this, [&] { o = orders::readOrder(db_, orderId); }) || !o) {
        openRefused_ = true;
        return;
    }
    showOrder(*o);
    connect(picture_, &ui::PictureArea::clicked, this,
            [this, number = o->number] { TfrmPic(pictures::kOrderPrefix, number, {}, this).exec(); });
    // Read-only views hide the payment and picture buttons; an editable finished order disables
    // every group but "图片" and greys those buttons; an editable open order keeps the rest enabled.
    const bool finished = orders::isFinished(*o);
    if (!editable) {
        for (QPushButton* b : {pay_, uploadPicture_, clearPicture_}) b->hide();
    } else if (finished) {
        for (QGroupBox* group : findChildren<QGroupBox*>())
            if (group->title() != "图片") group->setEnabled(false);
        for (QPushButton* b : {pay_, uploadPicture_, clearPicture_}) b->setEnabled(false);
    }
}

void TfrmF_In::showOrder(const orders::Order& o) {
    number_->setText(o.number);
    // Auto numbering is switched off, so the stored number is shown and kept.
    autoNumber_->setChecked(false);
    orderDate_->setDate(QDate::fromString(o.orderDate, "yyyy-MM-dd"));
    walkIn_->setChecked(o.walkIn);
    memberId_ = o.memberId;
    memberType_ = o.memberType;
    discount_ = o.discount;  // the order's own: changed goods are priced as the order was
    // Walk-in orders take the session's theJF, member orders the ratio stored with them.
    pointsRatio_ = o.walkIn ? Session().theJF : o.pointsRatio;
    card_->setText(o.cardNumber);
    // Member details are read only for a member order with a positive id; when no member is found
    // the boxes stay empty.
    if (!o.walkIn && o.memberId > 0) {
        ui::runGuarded(this, [&] {
            if (const std::optional<members::MemberFields> m = members::readMember(db_, o.memberId)) {
                memberName_->setText(m->CName);
                memberSex_->setText(m->CSex);
                memberPhone_->setText(m->CPhone);
                summary_->setText(members::summaryLine(db_, o.memberId));
            }
        });
    }
    orderer_->setText(o.DName);
    choose(ordererSex_, o.DSex);
    ordererPhone_->setText(o.DPhone);
    recipient_->setText(o.SName);
    choose(recipientSex_, o.SSex);
    recipientPhone_->setText(o.SPhone);
    choose(area_, o.SArea);
    address_->setText(o.SAdd);
    choose(use_, o.YYt);
    choose(object_, o.YWP);
    deliveryDate_->setDate(QDate::fromString(o.YDate, "yyyy-MM-dd"));
    timeText_->setText(o.timeText);
    message_->setText(o.YLY);
    requirements_->setText(o.YYQ);
    deliveryFee_->setText(o.deliveryFee);
    otherFee_->setText(o.otherFee);
    allowance_->setText(o.allowance);
    choose(orderTaker_, o.orderTaker);
    choose(florist_, o.florist);
    choose(deliverer_, o.deliverer);
    choose(orderType_, o.BType);
    choose(state_, o.state);
    choose(warehouse_, o.warehouse);
    remark_->setText(o.remark);
    invoice_->setChecked(o.invoice);
    vaseBack_->setChecked(o.vaseBack);
    takeStock_->setChecked(o.takeStock);
    notice_->setChecked(o.notice);
    payOnDelivery_->setChecked(o.payOnDelivery);
    // No warehouse is passed, so stored line ids are kept and the lines stay the order's own.
    grid_->lineModel()->setLines(gridLines(o.lines));
    gift_ = o.gift;
    received_ = o.received;
    receipts_ = o.receipts;
    // Shown as stored only when the order came with asRead values; otherwise those labels keep
    // what they had.
    asRead_ = o.asRead;
    if (o.asRead) {
        storedReceived_->setText(o.asRead->received.toString());
        storedOwed_->setText(o.asRead->owed.toString());
    }
    picture_->setImage(pictures::thumbnailOrNoPicture(Session().AppDir, pictures::kOrderPrefix, o.number));
    // Totals run after the lines and fees are in, so they reflect the order as read.
    showTotals();
}

void TfrmF_In::showTimeInOneBox() {
    // The stored YTime (slot and typed time together) in the text box, across the slot's place;
    // the slot list is not used, so an edit writes the time back as read unless it is typed over.
    timeSlot_->hide();
    // Needs timeText_ inside a QGridLayout with a cell to its left: a box at column 3 spanning 1
    // moves to column 2 spanning 2, over the hidden slot.
    auto* grid = qobject_cast<QGridLayout*>(timeText_->parentWidget()->layout());
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(timeText_), &row, &column, &rowSpan, &columnSpan);
    grid->removeWidget(timeText_);
    grid->addWidget(timeText_, row, column - 1, rowSpan, columnSpan + 1);
    ui::setByteLimit(timeText_, 20);  // YTime's size
}

void TfrmF_In::payEdit() {
    orders::Order o = order();
    if (const Problem p = orders::checkForEdit(o)) {
        refuse(p);
        return;
    }
    // A cancelled payment returns before anything is saved.
    if (!takePayment(db_, o, orders::PaymentOrigin::Edit, this)) return;
    // The form takes the payment values before saving, so it keeps them even when the save below
    // fails.
    gift_ = o.gift;
    received_ = o.received;
    receipts_ = o.receipts;
    orders::PostResult saved;
    try {
        saved = orders::saveEdit(db_, orderId_, o, postingContext());
    } catch (const DbError& e) {
        logLine("订单修改 保存失败: " + e.message());
        ui::message(this, "订单修改失败，订单未改动：\n" + e.message(), "错误", ui::Icon::Error);
        return;
    }
    // A problem reported by saveEdit is shown and the dialog stays open.
    if (saved.problem) {
        refuse(saved.problem);
        return;
    }
    // The picture is uploaded only after the order is saved, under the saved number; a failed
    // upload warns but leaves the edit saved.
    if (!pictureFile_.isEmpty()) {
        const QString error = pictures::uploadPicture(Session().AppDir, pictures::kOrderPrefix, saved.number, pictureFile_);
        if (!error.isEmpty()) ui::message(this, "订单已修改，但图片未能保存：\n" + error, {}, ui::Icon::Warning);
    }
    ui::message(this, "订单 修改 保存成功！");
    accept();
}

void TfrmF_In::clearPicture() {
    const QString home = Session().AppDir;
    const QString number = number_->text();
    // Nothing happens, not even the question, when no picture file exists for the number in the
    // box.
    if (!QFile::exists(pictures::picturePath(home, pictures::kOrderPrefix, number))) return;
    if (!ui::ask(this, "确认清除图片吗？", "清除图片")) return;
    if (const QString error = pictures::deleteItemPictures(home, pictures::kOrderPrefix, number); !error.isEmpty()) {
        ui::message(this, error, {}, ui::Icon::Warning);
        return;
    }
    // After deleting, a picture chosen but not yet uploaded is also dropped.
    pictureFile_.clear();
    picture_->setImage(pictures::noPicture(home));
}

// Copies the recipient, message, fees, staff, type, remark and lines; the order date, number,
// state, orderer and member stay those of the new entry.
void TfrmF_In::copyPastOrder(const orders::Order& past) {
    recipient_->setText(past.SName);
    choose(recipientSex_, past.SSex);
    recipientPhone_->setText(past.SPhone);
    address_->setText(past.SAdd);
    choose(area_, past.SArea);
    message_->setText(past.YLY);
    requirements_->setText(past.YYQ);
    choose(use_, past.YYt);
    deliveryFee_->setText(past.deliveryFee);
    otherFee_->setText(past.otherFee);
    allowance_->setText(past.allowance);
    choose(orderTaker_, past.orderTaker);
    choose(florist_, past.florist);
    choose(deliverer_, past.deliverer);
    choose(orderType_, past.BType);
    remark_->setText(past.remark);
    // The lines move to the entry's current warehouse with their stored ids reset.
    grid_->lineModel()->setLines(gridLines(past.lines, warehouse_->currentText()));
    showTotals();
}

}  // namespace fv
