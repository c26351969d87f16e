// The list of live points exchanges of all stores with their members, by exchange date, card
// number, name, content and remark: 兑换查询 (TfrmExchange_Q) lists with the points total and
// exports; 兑换管理 (TfrmExchange_V) prints an exchange's document and voids an exchange (with the
// delete right) after asking, which gives the member the points back.
#pragma once

#include "ui/kit/query_screen.h"

namespace fv {

class ExchangeList : public ui::QueryScreen {
    Q_OBJECT
public:
    static ListQuery query(bool manage);

protected:
    ExchangeList(Db& db, const QString& caption, bool manage, const QDate& to, QWidget* parent);
};

class TfrmExchange_Q : public ExchangeList {
    Q_OBJECT
public:
    explicit TfrmExchange_Q(Db& db, QWidget* parent = nullptr);
};

class TfrmExchange_V : public ExchangeList {
    Q_OBJECT
public:
    explicit TfrmExchange_V(Db& db, QWidget* parent = nullptr);

public slots:
    // "注销 &D" on the selected exchange.
    void voidSelected();
};

}  // namespace fv
