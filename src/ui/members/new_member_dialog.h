// "新增 会员": a new member, from order entry (its "新增会员" button, or a lookup that found
// nobody) or from the caller pop-up, which fills in what the call told it. On show the card
// number is the next free one and the discount and points ratio are the shop's defaults.
// After the save: from order entry, "增加纪念日" opens the new member's anniversaries first;
// then the caller's callback gets the new member's id and the dialog closes as accepted.
#pragma once

#include <QDialog>
#include <functional>

#include "data/db.h"

class QCheckBox;

namespace fv {

class MemberForm;

class TfrmNewCustom : public QDialog {
    Q_OBJECT
public:
    TfrmNewCustom(Db& db, QWidget* parent);

    // The phone a lookup typed and found no member by.
    void setPhone(const QString& phone);
    // The caller pop-up's details of the call; the dialog then ignores "增加纪念日".
    void setCallerDetails(const QString& phone, const QString& address, const QString& name, const QString& sex);
    // Run after the save with the new member's id (order entry fills its member fields from it).
    void setOnSaved(std::function<void(qint64 cid)> onSaved) { onSaved_ = std::move(onSaved); }

public slots:
    void save();

private:
    Db& db_;
    MemberForm* form_;
    QCheckBox* addAnniversary_;
    std::function<void(qint64)> onSaved_;
};

}  // namespace fv
