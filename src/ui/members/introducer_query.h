// 介绍人查询: the live introducer records, newest reward date first, by date, the member's and the
// introducer's card number, name and phone, with the sums of the rewards; exports.
#pragma once

#include "ui/kit/query_screen.h"

namespace fv {

class TfrmJSR_Q : public ui::QueryScreen {
    Q_OBJECT
public:
    explicit TfrmJSR_Q(Db& db, QWidget* parent = nullptr);
    static ListQuery query();
};

}  // namespace fv
