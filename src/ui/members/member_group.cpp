/*
 * A member group that finds a member by card number or name initials and shows that member's
 * details. Both input boxes send their lookup triggers through eventFilter to findMember, which
 * asks pickMember and hands the outcome to showMember. showMember keeps the shown member in cid_,
 * refills the boxes and the summary, and memberTaken tells the screen holding the group that a
 * member was picked.
 */
#include "ui/members/member_group.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>

#include "members/member_records.h"
#include "ui/kit/form_helpers.h"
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

MemberGroup::MemberGroup(Db& db, QWidget* parent) : QGroupBox("会员信息", parent), db_(db) {
    auto* form = new QFormLayout(this);
    card_ = ui::limitedEdit(this, "edCNum", 12);
    card_->setPlaceholderText("录入卡号，按回车...");
    name_ = ui::limitedEdit(this, "edCName", 20);
    name_->setPlaceholderText("录入拼音首字母，按回车...");
    sex_ = shownField(this, "edCSex");
    phone_ = shownField(this, "edCPhone");
    address_ = shownField(this, "edCAddress");
    summary_ = new QLabel(this);
    summary_->setObjectName("lblSummary");
    summary_->setWordWrap(true);
    // Wide enough for the summary, the balance included, in a few lines.
    summary_->setMinimumWidth(summary_->fontMetrics().horizontalAdvance(QString(32, QChar(0x4E2D))));
    form->addRow("卡        号：", card_);
    form->addRow("姓        名：", name_);
    form->addRow("性        别：", sex_);
    form->addRow("电话号码：", phone_);
    form->addRow("联系地址：", address_);
    form->addRow(summary_);
    for (QLineEdit* box : {card_, name_}) box->installEventFilter(this);
}

// Enter in the card or name box looks the member up and goes no further: the dialog would take
// it as a click on its default button.
bool MemberGroup::eventFilter(QObject* watched, QEvent* event) {
    if ((watched != card_ && watched != name_) || !ui::isLookupTrigger(event))
        return QGroupBox::eventFilter(watched, event);
    findMember(watched == card_ ? members::LookupBy::Card : members::LookupBy::Name);
    return true;
}

void MemberGroup::findMember(members::LookupBy by) {
    // The text searched is taken from the box that matches by: the card box for Card, the name box
    // for Name.
    const MemberPick pick = pickMember(db_, this, by, (by == members::LookupBy::Card ? card_ : name_)->text());
    // A taken member is shown and announced; NotFound clears the group and focuses the name box,
    // and any other outcome leaves the group as it was.
    if (pick.taken()) {
        showMember(pick.cid);
        emit memberTaken();
    } else if (pick.outcome == MemberPick::Outcome::NotFound) {
        showMember(0);
        name_->setFocus();
    }
}

void MemberGroup::showMember(qint64 cid) {
    cid_ = cid;
    QStringList values;
    QString summary;
    // The database is read only for a non-zero cid, and cid_ goes back to 0 when the guarded read
    // fails.
    if (cid != 0 && !ui::runGuarded(this, [&] {
            QSqlQuery q = db_.exec("SELECT CNum, CName, CSex, CPhone, CAddress FROM BCustom WHERE CID = ?", {cid});
            if (q.next())
                for (int i = 0; i < 5; ++i) values << q.value(i).toString();
            summary = members::summaryLine(db_, cid);
        }))
        cid_ = 0;
    QLineEdit* fields[] = {card_, name_, sex_, phone_, address_};
    // When no row is found, values stays empty and all five boxes are cleared.
    for (int i = 0; i < 5; ++i) fields[i]->setText(values.value(i));
    summary_->setText(summary);
    // The height is set from the wrapped height at the minimum width, so a long summary is not cut
    // off.
    summary_->setMinimumHeight(summary_->heightForWidth(summary_->minimumWidth()));
}

}  // namespace fv
