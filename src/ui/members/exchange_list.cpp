/*
 * One query and one filter set serve both exchange screens. The manage flag chooses between two
 * setups: hidden ID and CID columns for the popup actions, or a points total with an export title
 * for the plain list. TfrmExchange_V reads the selected row's ID to print or void, and it
 * refreshes the list after every void, whether it succeeded or not.
 */
#include "ui/members/exchange_list.h"

#include "members/points_exchange.h"
#include "session/session.h"
#include "ui/kit/document_printing.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"

namespace fv {

// Only exchanges with theDel = '否' are listed, newest id first. The inner join leaves out an
// exchange whose member row is gone.
ListQuery ExchangeList::query(bool manage) {
    const auto points = ColumnKind::Number;
    ListQuery q{
        .from = "UExchange e INNER JOIN BCustom c ON c.CID = e.CID",
        .columns = {{"e.myDate", "兑换日期"},
                    {"e.EMoney", "兑换积分", 80, false, points},
                    {"e.EMemo", "兑换内容", 100},
                    {"c.CNum", "卡号"},
                    {"c.CName", "姓名", 100},
                    {"c.CSex", "性别"},
                    {"c.CPhone", "电话号码", 120},
                    {"c.CAddress", "联系地址", 150},
                    {"e.Remark", "备注"},
                    {"e.UName", "经手人"}},
        .where = "e.theDel = '否'",
        .orderBy = "e.ID DESC",
        .key = "e.ID",
        .countLabel = manage ? "当前兑换数：" : "记录数：",
    };
    if (manage) {
        // These columns are hidden, so selectedValue("ID") can read the exchange id even though it
        // is not shown.
        q.columns.append({"e.ID", "ID", 0, true});
        q.columns.append({"e.CID", "CID", 0, true});
    } else {
        q.totals = {{"兑换积分合计：", "SUM(e.EMoney)", points, "兑换积分"}};
    }
    return q;
}

ExchangeList::ExchangeList(Db& db, const QString& caption, bool manage, const QDate& to, QWidget* parent)
    : QueryScreen(db,
                  {.caption = caption,
                   .query = query(manage),
                   .exportTitle = manage ? QString() : QStringLiteral("兑换信息报表"),
                   .exportLayout = spreadsheet::Layout::Plain},
                  parent) {
    // The date filter starts switched on and covers one month back from the given day.
    // QDate::addMonths moves to the last valid day when the earlier month is shorter.
    addFilter(new ui::DateRangeFilter("兑换日期", "e.myDate", to.addMonths(-1), to))->setOn(true);
    addFilter(new ui::TextFilter("卡        号", "c.CNum"));
    addFilter(new ui::TextFilter("姓        名", "c.CName", ui::TextFilter::Match::Contains, true, "c.thePY"));
    addFilter(new ui::TextFilter("兑换内容", "e.EMemo"));
    addFilter(new ui::TextFilter("备        注", "e.Remark"));
}

TfrmExchange_Q::TfrmExchange_Q(Db& db, QWidget* parent)
    : ExchangeList(db, "兑换查询", false,
                   Session().workDate().isValid() ? Session().workDate() : QDate::currentDate(), parent) {
    setObjectName("TfrmExchange_Q");
}

TfrmExchange_V::TfrmExchange_V(Db& db, QWidget* parent)
    : ExchangeList(db, "兑换管理", true, QDate::currentDate(), parent) {
    setObjectName("TfrmExchange_V");
    addPopupAction("打印兑换单 &P", "actPrintDocument", ui::Right::None, [this] {
        ui::previewDocuments(this, this->db(), {{"exchange", selectedValue("ID").toString()}});
    });
    // This action is offered only with the delete right.
    addPopupAction("注销 &D", "actVoid", ui::Right::Delete, [this] { voidSelected(); });
}

void TfrmExchange_V::voidSelected() {
    // The id is read before the question, from the row selected when the action was chosen.
    const qint64 id = selectedValue("ID").toLongLong();
    if (!ui::ask(this, "确认要注销吗？该注销将不可恢复！", "注销")) return;
    Problem problem;
    if (!ui::runGuarded(this, [&] { problem = members::voidExchange(db(), id, currentActor()); })) return;
    // A problem from the service is shown as a warning. In every case the list is refreshed, so it
    // matches the database again.
    if (problem) {
        ui::message(this, problem.message, "", ui::Icon::Warning);
    } else {
        ui::message(this, "会员兑换记录删除成功！");
    }
    refresh();
}

}  // namespace fv
