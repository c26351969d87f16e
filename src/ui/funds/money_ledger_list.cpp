#include "ui/funds/money_ledger_list.h"

#include <QComboBox>

#include "session/session.h"
#include "data/services.h"
#include "funds/money_ledger.h"
#include "members/stored_value.h"
#include "ui/kit/message.h"

namespace fv {

ListQuery TfrmA_List::query() {
    return {
        .from = "UAList",
        .columns = {{"ID", "ID", 0, true},
                    {"theDate", "营业日期"},
                    {"MDName", "门店名称"},
                    {"theJSR", "经手人"},
                    {"theName", "收支方式"},
                    {"InMoney", "收入金额", 80, false, ColumnKind::Money},
                    {"OutMoney", "支出金额", 80, false, ColumnKind::Money},
                    {"Remark", "摘要"},
                    {"UName", "录入人"}},
        .where = "ID > 0",
        // Newest first. Ordering by the date before the key lets the date index deliver any
        // month's rows in order; within a day the key keeps the posting order.
        .orderBy = "theDate DESC, ID DESC",
        // Card payments spend stored value whose money came in at the top-up: the line says how
        // much of the income they are, so the two are not counted as money twice.
        .totals = {{"收入合计：", "SUM(InMoney)", ColumnKind::Money, "收入金额"},
                   {"其中会员卡：", "SUM(CASE WHEN theName = ? THEN InMoney ELSE 0 END)", ColumnKind::Money, {},
                    {members::CardMethod}},
                   {"支出合计：", "SUM(OutMoney)", ColumnKind::Money, "支出金额"}},
    };
}

TfrmA_List::TfrmA_List(Db& db, QWidget* parent)
    : QueryScreen(db, {.caption = "资金流动记录", .query = query(), .exportTitle = "资金流动记录信息报表"}, parent) {
    const SessionData& s = Session();
    const QDate work = s.workDate().isValid() ? s.workDate() : QDate::currentDate();
    addFilter(new ui::DateRangeFilter("营业日期", "theDate", work.addMonths(-1), work));
    addFilter(new ui::ChoiceFilter("收支方式", "theName", lookup::DBComAType(db)));
    addFilter(new ui::ChoiceFilter("录  入  人", "UName", lookup::DBComUser(db)));
    addFilter(new ui::TextFilter("摘        要", "Remark"));
    auto* store = addFilter(new ui::ChoiceFilter("门店名称", "MDName", lookup::DBComBStoreCKMD(db, s.userStoreList())));
    auto* handler = addFilter(new ui::ChoiceFilter("经  手  人", "theJSR", lookup::DBComArtificer(db, s.StoreName)));
    // Choosing a store offers that store's staff as handlers.
    connect(store->combo(), &QComboBox::currentTextChanged, this, [this, handler](const QString& name) {
        handler->setChoices(lookup::DBComArtificer(this->db(), name));
    });

    addPopupAction("删除", "actDelete", ui::Right::Delete, [this] { deleteSelectedRow(); });
}

void TfrmA_List::deleteSelectedRow() {
    if (!ui::ask(this, "确认要删除吗？该删除将不可恢复！", "删除")) return;
    try {
        funds::deleteLedgerRow(db(), selectedValue("ID").toLongLong());
    } catch (const DbError& e) {
        ui::message(this, e.message(), "错误", ui::Icon::Error);
        return;
    }
    refresh();
}

}  // namespace fv
