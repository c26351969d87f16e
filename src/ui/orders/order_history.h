// 历史订单: a member's live orders, newest first, with the current order's lines; "同收花人及商品"
// (or a double-click) copies the chosen order's recipient and goods into the order being entered.
#pragma once

#include <QDialog>

#include "data/db.h"

namespace fv {

class TfrmF_In;

class TfrmDD_List : public QDialog {
    Q_OBJECT
public:
    TfrmDD_List(Db& db, qint64 memberId, TfrmF_In* entry);
};

}  // namespace fv
