// The list of live top-ups of all stores with their members, by top-up date, card number and
// name: 储值查询 (TfrmAddMoney_Q) lists and exports; 储值管理 (TfrmAddMoney_G) also voids a
// top-up (with the delete right), after asking, and asks again when the void would take the
// member's balance below zero.
#pragma once

#include "ui/kit/query_screen.h"

namespace fv {

class TopUpList : public ui::QueryScreen {
    Q_OBJECT
public:
    static ListQuery query(bool withNumber);

protected:
    TopUpList(Db& db, const QString& caption, bool withNumber, QWidget* parent);
};

class TfrmAddMoney_Q : public TopUpList {
    Q_OBJECT
public:
    explicit TfrmAddMoney_Q(Db& db, QWidget* parent = nullptr);
};

class TfrmAddMoney_G : public TopUpList {
    Q_OBJECT
public:
    explicit TfrmAddMoney_G(Db& db, QWidget* parent = nullptr);

public slots:
    // "注销 &D" on the selected top-up.
    void voidSelected();
};

}  // namespace fv
