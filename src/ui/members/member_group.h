// The group "会员信息" of the screens that take a member by card number or name (stored value,
// points exchange): 卡号 and 姓名 boxes where Enter or a double-click runs the member lookup, the
// member's sex, phone and address shown read-only, and the member's summary line.
#pragma once

#include <QGroupBox>

#include "data/db.h"
#include "members/member_lookup.h"

class QLabel;
class QLineEdit;

namespace fv {

class MemberGroup : public QGroupBox {
    Q_OBJECT
public:
    MemberGroup(Db& db, QWidget* parent);

    // The member shown; 0 when none.
    qint64 memberId() const { return cid_; }
    QLineEdit* cardBox() const { return card_; }
    // Shows the member (0: none) with the summary read now.
    void showMember(qint64 cid);

signals:
    // A member was taken from the lookup: the screen moves on to its next field.
    void memberTaken();

public slots:
    // Finds the member the card or name box means and shows it (the member lookup).
    void findMember(members::LookupBy by);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Db& db_;
    qint64 cid_ = 0;
    QLineEdit *card_, *name_, *sex_, *phone_, *address_;
    QLabel* summary_;
};

}  // namespace fv
