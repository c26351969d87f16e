// 来电弹屏: who is calling, shown as the phone rings. One window per call, not modal, on top of
// the others and centred on the desktop; it closes and frees itself on 退出 or the close button.
// A new call opens a new window even while earlier ones are open.
//
// On opening it looks the caller up and counts the call (comm/caller_lookup.h): 来电类型 shows
// '会员', '订花人', '收花人' or "新客人", 来电次数 the count before this call, and 客人信息 the
// person's record. The buttons, each shown only with the user's right to the screen it opens:
//   订单录入  a member: order entry looks the member up by card; an orderer or a recipient: a
//             walk-in order with the caller as orderer. Not for a new guest.
//   会员录入  a new member with the calling number as phone and the shown name, sex and address.
//             Not for a member.
//   查看订单  the caller's orders: a member's by card, an orderer's by orderer phone, a recipient's
//             by recipient phone (the phone as saved, or the calling number). Not for a new guest.
#pragma once

#include <QDialog>
#include <QHash>

#include "comm/caller_lookup.h"
#include "data/db.h"

class QLineEdit;
class QPushButton;

namespace fv {

// The screens the user may open from the pop-up.
struct CallerRights {
    bool orderEntry = false;
    bool memberEntry = false;
    bool orderQuery = false;
};

class TfrmLDTP : public QDialog {
    Q_OBJECT
public:
    // Looks the caller of `number` up (a database failure is shown; the caller then counts as a
    // new guest and no call is counted).
    TfrmLDTP(Db& db, const QString& number, const CallerRights& rights, QWidget* parent = nullptr);

    const comm::Caller& caller() const { return caller_; }

public slots:
    void enterOrder();
    void enterMember();
    void viewOrders();

private:
    // Fills the boxes from the caller found.
    void myLoad();
    QString shown(const QString& column) const;

    Db& db_;
    comm::Caller caller_;
    QHash<QString, QLineEdit*> boxes_;
    QPushButton *orderEntry_, *memberEntry_, *orderQuery_;
};

}  // namespace fv
