// 会员查询: the members of the stores the user may see, by entry date (the last month by default),
// the member criteria, QQ, MSN, e-mail, store and 已注销 (ticked: only voided members, clear:
// only live ones), in a chosen order (newest first without one), with their totals, exported as
// "会员信息报表". The pop-up edits a member, changes its card password, adds points or mails the
// listed members ("发送邮件"); "短信" opens the bulk SMS screen on the listed members.
#pragma once

#include "ui/kit/query_screen.h"

namespace fv {

class TfrmCustom_Q : public ui::QueryScreen {
    Q_OBJECT
public:
    explicit TfrmCustom_Q(Db& db, QWidget* parent = nullptr);
    // The main window's reminders count members: closing recounts them.
    ~TfrmCustom_Q() override;

    static ListQuery query();
    static QList<ui::SortChoice> sortChoices();

private:
    void showOrders();
    void editMember();
    void addPoints();
    void changePassword();
    void prepareSms();
    void sendMail();
};

}  // namespace fv
