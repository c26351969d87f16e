// 订单录入: taking one order from the keyboard. The customer (a member found by card, name or
// phone, a new member, or a walk-in customer), the orderer and the recipient with their lookups,
// delivery, the goods grid with its item lookup, fees, staff and switches; "收款" checks the order,
// takes the payment and saves it in one transaction, then writes the order's files, prints and
// closes. A refused or failed save keeps everything typed, so "收款" can simply be pressed again.
//
// Enter moves to the next box in reading order (and looks up in the lookup boxes); inside the
// grid Enter moves 名称 → 数量 → 单价 → the next row and Tab leaves the grid. Escape does not
// close the screen: only "退出" (or the window's close button) leaves it.
//
// The same form shows and edits a saved order (TfrmDDGL_V, "订单 查看"): the customer, the
// number and the entry-only switches are fixed there, the stored 实收金额 and 应收金额 are shown,
// "收款" saves the edit, and a finished order (picked up, or delivered with nothing owed as
// stored) is read-only. A click on its picture opens the stored picture in the viewer.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "data/db.h"
#include "members/member_lookup.h"
#include "orders/order_checks.h"
#include "orders/posting.h"
#include "ui/kit/line_grid_model.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace fv {

namespace ui {
class LineGrid;
class TypingWatch;
class PictureArea;
}  // namespace ui

// What a save of an order reads from the session: the actor, the shop's terms for new persons,
// the points multiplier and the upgrade switch.
orders::PostingContext postingContext();

class TfrmF_In : public QDialog {
    Q_OBJECT
public:
    TfrmF_In(Db& db, QWidget* parent = nullptr);

    // The store has no warehouse, or several and no default: the message was shown and the
    // screen closes as soon as it is shown.
    bool openRefused() const { return openRefused_; }
    // The caller pop-up: the card number to look the member up by as soon as the screen shows.
    void lookUpOnShow(const QString& card);
    // The caller pop-up, for an orderer or a recipient who calls: a walk-in order with the caller
    // as its orderer.
    void callerAsOrderer(const QString& name, const QString& sex, const QString& phone);
    // The order as the boxes hold it.
    orders::Order order() const;
    // The history's "同收花人及商品": the recipient, message, use, fees, staff, type, remark and
    // goods of a past order (its lines from the current warehouse) go into this entry.
    void copyPastOrder(const orders::Order& past);

    // Asks for the picture of "上传图片"; the default opens a file dialog. Empty: nothing chosen.
    std::function<QString()> chooseFile;

public slots:
    // The opening values of every box.
    void reset();
    // "收款": check, take the payment, save, write the files, print and close.
    void pay();
    void findMember(members::LookupBy by);

protected:
    // The order view: the saved order `orderId`, editable or only shown.
    TfrmF_In(Db& db, qint64 orderId, bool editable, QWidget* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    // Shows a saved order in every box (the view).
    void showOrder(const orders::Order& o);
    // The view: the delivery time as one text box in place of the slot list and the typed time.
    void showTimeInOneBox();
    void payEdit();
    void clearPicture();
    // Chooses the text in a list (a value no longer offered is added); empty chooses nothing.
    static void choose(QComboBox* box, const QString& text);
    // Fills every box's list, in one read; with `storeWarehouses`, returns the warehouses of the
    // user's store too. Nothing when the read failed (the user has been told).
    std::optional<QStringList> fillLists(bool storeWarehouses);
    void buildLayout();
    void connectRules();
    void takeMember(qint64 cid);
    // 新增会员, with the phone a lookup found nobody by filled in.
    void openNewMember(const QString& phone = {});
    void setWalkIn(bool walkIn);
    void sameAsOrderer(bool same);
    void stateChosen();
    void findPerson(QLineEdit* box);
    void findAddress();
    std::optional<ui::LineValues> lookUpItem(const QString& typed);
    void showTotals();
    void refuse(const Problem& problem);
    void choosePicture();
    void openMessageEditor();

    Db& db_;
    bool openRefused_ = false;
    QString defaultWarehouse_;
    QString callerCard_;  // looked up on show when not empty
    qint64 orderId_ = 0;  // the view: the saved order shown
    std::optional<orders::AsRead> asRead_;  // the view: what the edit read with the order

    // The chosen member and what the order takes from it.
    qint64 memberId_ = 0;
    QString memberType_, discount_, pointsRatio_;
    // What the payment dialog settled, kept for a save that must be tried again.
    bool gift_ = false;
    QString received_;
    QList<orders::Receipt> receipts_;
    QString pictureFile_;
    bool messageWritten_ = false;  // "更多留言" saved a formatted message under the number

    QDateEdit *orderDate_, *deliveryDate_;
    QLineEdit *card_, *memberName_, *memberSex_, *memberPhone_;
    QCheckBox* walkIn_;
    QPushButton *newMember_, *history_;
    QLabel* summary_;
    QLineEdit *orderer_, *ordererPhone_, *recipient_, *recipientPhone_, *address_;
    QComboBox *ordererSex_, *recipientSex_, *area_, *use_, *object_, *timeSlot_;
    QCheckBox* sameAsOrderer_;
    QLineEdit *timeText_, *message_, *requirements_;
    QPushButton* moreMessage_;
    ui::LineGrid* grid_;
    QLineEdit *goods_, *deliveryFee_, *otherFee_, *allowance_, *total_, *number_, *remark_;
    QWidget* storedAmounts_;  // the view's stored 实收金额 and 应收金额
    QLineEdit *storedReceived_, *storedOwed_;
    QComboBox *orderTaker_, *florist_, *deliverer_, *orderType_, *state_, *warehouse_;
    QCheckBox *invoice_, *vaseBack_, *nextYearReminder_, *autoNumber_, *takeStock_, *notice_, *payOnDelivery_;
    QPushButton *uploadPicture_, *clearPicture_, *pay_, *exit_;
    ui::PictureArea* picture_;
    ui::TypingWatch* typing_ = nullptr;  // the entry: what was typed since the last reset
};

// 订单 查看: a saved order, editable from order management, only shown from the queries.
class TfrmDDGL_V : public TfrmF_In {
    Q_OBJECT
public:
    TfrmDDGL_V(Db& db, qint64 orderId, bool editable, QWidget* parent = nullptr)
        : TfrmF_In(db, orderId, editable, parent) {}
};

}  // namespace fv
