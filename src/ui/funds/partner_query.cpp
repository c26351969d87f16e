#include "ui/funds/partner_query.h"

#include "data/services.h"

namespace fv {

namespace {

ListQuery unitsQuery() {
    return {
        .from = "Units",
        .columns = {{"ID", "ID", 0, true},         {"UName", "单位名称"},   {"F_Name", "负责人"},
                    {"F_Phone", "单位电话"},       {"L_Name", "联系人"},    {"L_Phone", "联系电话"},
                    {"SName", "省份"},             {"SCity", "城市"},       {"U_Add", "联系地址"},
                    {"U_Ems", "邮政编码"},         {"WebPage", "网址"},     {"theEMail", "电子邮箱"},
                    {"theQQ", "QQ号码"},           {"theMemo", "经营范围"}, {"Remark", "备注"},
                    {"MDName", "门店名称"},        {"theDate", "录入日期"}},
        .where = "ID > 0",
        .orderBy = "UName, ID",
        .countLabel = "记录数：",
    };
}

}  // namespace

TfrmUnits_Q1::TfrmUnits_Q1(Db& db, QWidget* parent)
    : QueryScreen(db,
                  {.caption = "往来单位查询",
                   .query = unitsQuery(),
                   .exportTitle = "往来单位信息报表",
                   .scope = {" AND theDel = ?", {"否"}}},
                  parent) {
    setObjectName("TfrmUnits_Q1");
    using ui::TextFilter;
    addFilter(new TextFilter("单位名称", "UName", TextFilter::Match::Contains, true, "thePY"));
    for (const auto& [caption, column] : {std::pair{"负责人", "F_Name"}, {"单位电话", "F_Phone"}, {"联系人", "L_Name"},
                                          {"联系电话", "L_Phone"}})
        addFilter(new TextFilter(caption, column));
    addFilter(new ui::ChoiceFilter("省份", "SName", lookup::DBComBS(db)));
    for (const auto& [caption, column] :
         {std::pair{"城市", "SCity"}, {"联系地址", "U_Add"}, {"邮政编码", "U_Ems"}, {"网址", "WebPage"},
          {"电子邮箱", "theEMail"}, {"QQ号码", "theQQ"}, {"经营范围", "theMemo"}, {"备注", "Remark"}})
        addFilter(new TextFilter(caption, column));
}

}  // namespace fv
