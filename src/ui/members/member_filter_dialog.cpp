/*
 * Builds one filter row per searchable member column and closes with Accepted when 查询 is pressed.
 * filter() then gathers the SQL fragments of the rows kept in criteria_.
 */
#include "ui/members/member_filter_dialog.h"

#include <QVBoxLayout>

#include "data/services.h"
#include "ui/kit/filter_rows.h"
#include "ui/kit/form_helpers.h"

namespace fv {

using ui::ChoiceFilter;
using ui::TextFilter;

TfrmC_Q::TfrmC_Q(Db& db, QWidget* parent) : QDialog(parent) {
    setObjectName("TfrmC_Q");
    setWindowTitle("会员查询");
    setMinimumWidth(360);
    QStringList sexes, types;
    ui::runGuarded(this, [&] {
        sexes = lookup::DBComBSex(db);
        types = lookup::DBComCType(db);
    });
    // Only the rows in criteria_ take part in filter(); the rows added to the layout after these
    // are shown but give no condition.
    criteria_ = {
        new TextFilter("卡        号", "CNum"),
        new TextFilter("姓        名", "CName", TextFilter::Match::Contains, true, "thePY"),
        new ChoiceFilter("性        别", "CSex", sexes),
        new TextFilter("公历生日", "CBir"),
        new TextFilter("农历生日", "NLBir"),
        new TextFilter("电话号码", "CPhone", TextFilter::Match::Phone),
        new TextFilter("联系地址", "CAddress"),
        new TextFilter("工作单位", "CUnit"),
        new TextFilter("喜        好", "CLove"),
        new TextFilter("备        注", "Remark"),
        new ChoiceFilter("会员类别", "CType", types),
    };
    auto* layout = new QVBoxLayout(this);
    for (ui::FilterRow* row : criteria_) layout->addWidget(row);
    // Shown as on the other member screens; the filter leaves them out.
    for (const auto& [caption, column] : {std::pair{"Q Q 号码", "theQQ"}, {"MSN号码", "theMSN"}, {"电子邮箱", "theMail"}})
        layout->addWidget(new TextFilter(caption, column));
    // The caller reads filter() only after exec() returns Accepted.
    layout->addLayout(ui::dialogButtons(this, "查询", "queryButton", [this] { accept(); }));
}

// Adds each row's fragment in turn with +=, so how the conditions combine is decided by
// SqlFragment.
SqlFragment TfrmC_Q::filter() const {
    SqlFragment joined;
    for (const ui::FilterRow* row : criteria_) joined += row->fragment();
    return joined;
}

}  // namespace fv
