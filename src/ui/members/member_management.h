// 会员管理: the live members of the user's store, entered, edited and voided on the record panel
// under the list; the pop-up narrows the list (查询, 全部) and opens a member's anniversaries and
// introducer (介绍人管理, beside the list).
// Saves and voids go through the member services, which refuse a card number or a person that
// another live member already has, on add and on edit alike, and an edit of a member that another
// action changed since it was listed.
#pragma once

#include "ui/kit/master_data_screen.h"

namespace fv {

class TfrmCustom : public ui::MasterDataScreen {
    Q_OBJECT
public:
    explicit TfrmCustom(Db& db, QWidget* parent = nullptr);
    // The main window's reminders count members: closing recounts them.
    ~TfrmCustom() override;

private:
    ui::SaveResult save(Db& db, qint64 cid, const ui::FieldValues& values);
    void query();
    void showAnniversaries();
    void showIntroducer();
    void importMembers();
};

}  // namespace fv
