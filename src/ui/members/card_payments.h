// 储值消费记录: the receipts of live orders paid from a member's stored value ('会员卡'), with the
// order's member, by order date, card number and name.
#pragma once

#include "ui/kit/query_screen.h"

namespace fv {

class TfrmC_CZXFJL : public ui::QueryScreen {
    Q_OBJECT
public:
    explicit TfrmC_CZXFJL(Db& db, QWidget* parent = nullptr);

    static ListQuery query();
};

}  // namespace fv
