// "短信查询": the log of accepted messages, newest first, with "Excel" as "短信表".
#pragma once

#include "ui/kit/query_screen.h"

namespace fv {

class TfrmSMS_Q : public ui::QueryScreen {
    Q_OBJECT
public:
    TfrmSMS_Q(Db& db, QWidget* parent = nullptr);
    static ListQuery query();
};

}  // namespace fv
