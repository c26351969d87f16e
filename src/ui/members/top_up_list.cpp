/*
 * Lists top-ups from UAddMeony joined to their BCustom member, keeping rows with theDel = '否',
 * newest first by theDate and then ID. TopUpList builds the query and three filters.
 * TfrmAddMoney_Q adds nothing more. TfrmAddMoney_G asks for theNum so its two print actions can
 * pass the selected top-up's number, and it adds voiding behind the delete right.
 */
#include "ui/members/top_up_list.h"

#include "members/stored_value.h"
#include "session/session.h"
#include "ui/kit/document_printing.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"
#include "ui/kit/receipt_printing.h"

namespace fv {

// withNumber only appends the hidden theNum column, which TfrmAddMoney_G's print actions read from
// the selection.
ListQuery TopUpList::query(bool withNumber) {
    const auto money = ColumnKind::Money;
    ListQuery q{
        .from = "UAddMeony a INNER JOIN BCustom c ON c.CID = a.CID",
        .columns = {{"a.myDate", "储值日期"},
                    {"c.CNum", "卡号"},
                    {"c.CName", "姓名", 100},
                    {"c.CSex", "性别"},
                    {"c.CPhone", "电话号码", 120},
                    {"c.CAddress", "联系地址", 150},
                    {"a.ZType", "收款方式"},
                    {"a.AMoney", "储值金额", 80, false, money},
                    {"a.ZMoney", "赠送金额", 80, false, money},
                    {"a.Remark", "备注"},
                    {"a.UName", "经手人"},
                    {"a.CID", "CID", 0, true},
                    {"a.ID", "ID", 0, true}},
        .where = "a.theDel = '否'",
        .orderBy = "a.theDate DESC, a.ID DESC",
        .key = "a.ID",
        .countLabel = "记录数：",
        .totals = {{"储值金额合计：", "SUM(a.AMoney)", money, "储值金额"},
                   {"赠送金额合计：", "SUM(a.ZMoney)", money, "赠送金额"}},
    };
    if (withNumber) q.columns.append({"a.theNum", "theNum", 0, true});
    return q;
}

TopUpList::TopUpList(Db& db, const QString& caption, bool withNumber, QWidget* parent)
    : QueryScreen(db,
                  {.caption = caption,
                   .query = query(withNumber),
                   .exportTitle = "储值信息报表",
                   .exportLayout = spreadsheet::Layout::Plain},
                  parent) {
    const QDate work = Session().workDate().isValid() ? Session().workDate() : QDate::currentDate();
    // The date filter is switched on from the start, so the list opens on one month up to the work
    // date, or up to today when the session has none.
    addFilter(new ui::DateRangeFilter("储值日期", "a.myDate", work.addMonths(-1), work))->setOn(true);
    addFilter(new ui::TextFilter("卡        号", "c.CNum"));
    addFilter(new ui::TextFilter("姓        名", "c.CName", ui::TextFilter::Match::Contains, true, "c.thePY"));
}

TfrmAddMoney_Q::TfrmAddMoney_Q(Db& db, QWidget* parent) : TopUpList(db, "储值查询", false, parent) {
    setObjectName("TfrmAddMoney_Q");
}

TfrmAddMoney_G::TfrmAddMoney_G(Db& db, QWidget* parent) : TopUpList(db, "会员储值管理", true, parent) {
    setObjectName("TfrmAddMoney_G");
    addPopupAction("打印储值单 &P", "actPrintDocument", ui::Right::None, [this] {
        // The selected top-up's theNum is passed as the "stored-value" document key.
        ui::previewDocuments(this, this->db(), {{"stored-value", selectedValue("theNum").toString()}});
    });
    addPopupAction("打印小票 &X", "actPrintReceipt", ui::Right::None, [this] {
        ui::printReceipt(this->db(), print::ReceiptKind::TopUp, selectedValue("theNum").toString(), this);
    });
    addPopupAction("注销 &D", "actVoid", ui::Right::Delete, [this] { voidSelected(); });
}

// The order is confirm, fetch a second question, ask it when non-empty, void, report, refresh. A
// guarded database failure returns at once without refreshing. A refusal returned as a Problem is
// shown as a warning, and the list still refreshes.
void TfrmAddMoney_G::voidSelected() {
    const qint64 id = selectedValue("ID").toLongLong();
    if (!ui::ask(this, "确认要注销储值记录吗？该注销将不可恢复！", "注销")) return;
    QString question;
    Problem problem;
    if (!ui::runGuarded(this, [&] { question = members::voidQuestion(db(), id); })) return;
    // An empty question means no second confirmation; a non-empty one must also be accepted before
    // the void runs.
    if (!question.isEmpty() && !ui::ask(this, question, "注销")) return;
    if (!ui::runGuarded(this, [&] { problem = members::voidTopUp(db(), id); })) return;
    if (problem) {
        ui::message(this, problem.message, "", ui::Icon::Warning);
    } else {
        ui::message(this, "会员储值记录删除成功！");
    }
    // Runs after success and after a refused void alike.
    refresh();
}

}  // namespace fv
