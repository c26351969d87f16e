// 收款管理 / 付款管理 and 收款查询 / 付款查询: the live receipts (payments) with their unit, filtered
// by date, unit, method, handler and note, newest first, with the count and the sum of the
// amounts. The manage screens list the user's store and void a document from the pop-up (delete
// right); the query screens list the user's stores and export.
#pragma once

#include "funds/partner_money.h"
#include "ui/kit/query_screen.h"

namespace fv {

// The select list, condition, order and total of a kind's lists.
ListQuery partnerMoneyQuery(const funds::PartnerMoneyKind& kind);

class PartnerMoneyManage : public ui::QueryScreen {
    Q_OBJECT
public:
    PartnerMoneyManage(Db& db, const funds::PartnerMoneyKind& kind, QWidget* parent);

private:
    void voidSelected();

    const funds::PartnerMoneyKind& kind_;
};

class PartnerMoneyQuery : public ui::QueryScreen {
    Q_OBJECT
public:
    PartnerMoneyQuery(Db& db, const funds::PartnerMoneyKind& kind, QWidget* parent);
};

class TfrmA_In_GL : public PartnerMoneyManage {
    Q_OBJECT
public:
    explicit TfrmA_In_GL(Db& db, QWidget* parent = nullptr);
};

class TfrmA_Out_GL : public PartnerMoneyManage {
    Q_OBJECT
public:
    explicit TfrmA_Out_GL(Db& db, QWidget* parent = nullptr);
};

class TfrmA_In_Q : public PartnerMoneyQuery {
    Q_OBJECT
public:
    explicit TfrmA_In_Q(Db& db, QWidget* parent = nullptr);
};

class TfrmA_Out_Q : public PartnerMoneyQuery {
    Q_OBJECT
public:
    explicit TfrmA_Out_Q(Db& db, QWidget* parent = nullptr);
};

}  // namespace fv
