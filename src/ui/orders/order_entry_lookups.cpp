// Order entry's lookups: the member (card, name or phone), the orderer and recipient (name or
// phone), the delivery address and the goods grid's item.
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "members/member_records.h"
#include "members/orderers_recipients.h"
#include "session/session.h"
#include "ui/catalogue/order_item_lookup.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/line_grid.h"
#include "ui/members/find_member.h"
#include "ui/members/new_member_dialog.h"
#include "ui/members/person_pick.h"
#include "ui/orders/order_entry.h"
#include "ui/orders/order_lines.h"

namespace fv {

// Enter or a double-click in a lookup box looks up; Enter then goes on as anywhere else.
bool TfrmF_In::eventFilter(QObject* watched, QEvent* event) {
    // Return and the keypad's Enter both count as Enter, so either key runs the same lookup.
    const bool enter = event->type() == QEvent::KeyPress &&
                       (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
    // Any other event, or an Enter or double-click on a watched widget that is not a line edit,
    // goes to the default filter.
    if (!enter && event->type() != QEvent::MouseButtonDblClick) return QDialog::eventFilter(watched, event);
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box) return QDialog::eventFilter(watched, event);
    // The three member boxes each look up by their own key and leave focus to the outcome: a
    // member that is taken puts focus on the orderer.
    if (box == card_) findMember(members::LookupBy::Card);
    else if (box == memberName_) findMember(members::LookupBy::Name);
    else if (box == memberPhone_) findMember(members::LookupBy::Phone);
    else {
        // Every other watched line edit is treated as an orderer or recipient name or phone box.
        // findPerson works out which one by comparing pointers.
        if (box == address_) findAddress();
        else findPerson(box);
        // The lookup fills what it found; Enter moves on either way.
        if (enter && box->hasFocus()) focusNextChild();
    }
    // Every handled Enter or double-click is consumed, so the box itself never receives it.
    return true;
}

void TfrmF_In::findMember(members::LookupBy by) {
    const QString text = by == members::LookupBy::Card   ? card_->text()
                         : by == members::LookupBy::Name ? memberName_->text()
                                                         : memberPhone_->text();
    members::LookupResult found;
    // If the guarded read reports failure, the form stays as it was.
    if (!ui::runGuarded(this, [&] { found = members::lookupMembers(db_, by, text); })) return;
    // No match opens 新增会员. Only a phone lookup passes its text on; a typed card or name is not
    // carried over.
    if (found.found == 0) {
        openNewMember(by == members::LookupBy::Phone ? text : QString());
        return;
    }
    // Exactly one match is taken without asking.
    if (found.found == 1) {
        takeMember(found.cid);
        return;
    }
    // With several matches, the picker reports its choice through the callback. If it closes
    // without one, picked stays 0 and nothing changes.
    qint64 picked = 0;
    TfrmFindCustom picker(db_, by, text, [&](qint64 cid) { picked = cid; }, this);
    picker.exec();
    if (picked != 0) takeMember(picked);
}

void TfrmF_In::openNewMember(const QString& phone) {
    TfrmNewCustom dialog(db_, this);
    if (!phone.isEmpty()) dialog.setPhone(phone);
    // The saved callback takes the new member at once, so a member created here becomes the
    // customer without a second lookup.
    dialog.setOnSaved([this](qint64 cid) { takeMember(cid); });
    dialog.exec();
}

// The member becomes the order's customer and, at first, its orderer. The total follows the
// member's discount at once.
void TfrmF_In::takeMember(qint64 cid) {
    std::optional<members::MemberFields> m;
    QString summary;
    // The member and its summary line are read in one guarded call. A failure or an unknown id
    // returns before any box changes, so the form never shows half a member.
    if (!ui::runGuarded(this, [&] {
            m = members::readMember(db_, cid);
            if (m) summary = members::summaryLine(db_, cid) + " 会员类别 " + m->CType;
        }) ||
        !m)
        return;
    // The id, type, discount and points ratio live outside the boxes because order() copies them
    // into the order it builds.
    memberId_ = cid;
    memberType_ = m->CType;
    discount_ = m->theZK;
    pointsRatio_ = m->theJFType;
    card_->setText(m->CNum);
    memberName_->setText(m->CName);
    memberSex_->setText(m->CSex);
    memberPhone_->setText(m->CPhone);
    // The orderer boxes are overwritten with the member even when something was already typed
    // there.
    orderer_->setText(m->CName);
    choose(ordererSex_, m->CSex);
    ordererPhone_->setText(m->CPhone);
    summary_->setText(summary);
    history_->setEnabled(true);
    showTotals();
    orderer_->setFocus();
}

void TfrmF_In::findPerson(QLineEdit* box) {
    // The box alone decides both choices. The two orderer boxes pick an orderer and any other box
    // a recipient; the phone boxes look up by phone and the rest by name.
    const bool orderer = box == orderer_ || box == ordererPhone_;
    const members::LookupBy by =
        box == ordererPhone_ || box == recipientPhone_ ? members::LookupBy::Phone : members::LookupBy::Name;
    const std::optional<members::PersonFields> p =
        pickPerson(db_, this, orderer ? members::OrdererKind : members::RecipientKind, by, box->text());
    if (!p) return;
    if (orderer) {
        orderer_->setText(p->CName);
        choose(ordererSex_, p->CSex);
        ordererPhone_->setText(p->CPhone);
        return;
    }
    // A picked recipient also brings its area and address.
    recipient_->setText(p->CName);
    choose(recipientSex_, p->CSex);
    recipientPhone_->setText(p->CPhone);
    choose(area_, p->CArea);
    address_->setText(p->CAddress);
}

void TfrmF_In::findAddress() {
    // The current area narrows the address search. If nothing is picked, the typed address stays.
    if (const std::optional<QString> a = pickAddress(db_, this, area_->currentText(), address_->text()))
        address_->setText(*a);
}

std::optional<ui::LineValues> TfrmF_In::lookUpItem(const QString& typed) {
    const bool stockRule = takeStock_->isChecked();
    // With the stock switch on, items must come from a warehouse. The lookup therefore refuses
    // until one is chosen.
    if (stockRule && warehouse_->currentText().isEmpty()) {
        warehouse_->setFocus();
        ui::message(this, "请选择 仓库名称！");
        return std::nullopt;
    }
    // Items already on the grid are excluded, arrangements and materials separately, so the same
    // item cannot be picked twice.
    const QList<ui::LineValues> lines = grid_->lineModel()->lines();
    const ItemFinderRequest request{.typed = typed,
                                    .excludedArrangements = itemsOnGrid(lines, orders::ArrangementLine),
                                    .excludedMaterials = itemsOnGrid(lines, orders::MaterialLine),
                                    .warehouse = warehouse_->currentText(),
                                    .stockRule = stockRule};
    const std::optional<ItemPick> pick = lookUpOrderItem(db_, this, request);
    if (!pick) return std::nullopt;
    return orderLineValues(*pick);
}

}  // namespace fv
