/*
 * Seeds a database with its starting rows, each written through insertRow on the given Db. Small
 * helpers turn name lists into rows of the plain name tables and of the dictionary tables, which
 * also carry pinyin initials, the enabled state and an empty remark. The fixed lists are public so
 * that upgrade steps can seed one table on its own. initialiseDatabase empties every table and
 * refills them all in one inTransaction call. Document titles and order print captions live in
 * static lists that both the seeding and the lookups read.
 */
#include "data/defaults.h"

#include "data/menu_catalogue.h"
#include "data/money.h"
#include "data/rows.h"
#include "data/text/pinyin.h"
#include "data/transaction.h"

namespace fv {

namespace {

// The text written into theState of every dictionary, expense, payment, order-type and member-type
// row seeded here.
const QString Enabled = "启用";

// One row per name, in the list's order, setting only the theName column.
void insertNames(Db& db, const QString& table, const QStringList& names) {
    for (const QString& n : names) insertRow(db, table, {{"theName", n}});
}

// Dictionary rows with a name, its pinyin initials (given, or "" for none), a state and an empty remark.
void insertDictionary(Db& db, const QString& table, const QList<QPair<QString, QString>>& rows) {
    for (const auto& [name, py] : rows)
        insertRow(db, table, {{"theName", name}, {"thePY", py}, {"theState", Enabled}, {"Remark", ""}});
}

// Pairs each name with "", so insertDictionary writes an empty thePY for it.
QList<QPair<QString, QString>> withoutInitials(const QStringList& names) {
    QList<QPair<QString, QString>> rows;
    for (const QString& n : names) rows.append({n, ""});
    return rows;
}

// Lets the seed lists derive initials from the name itself instead of spelling them out, as for
// 绿植, 瓶插花 and the four member card types.
QString initials(const QString& name) { return text::pinyinInitials(name); }

}  // namespace

void seedRentalStates(Db& db) { insertNames(db, "SBZ", {"未摆", "已摆", "回收"}); }
void seedTimesOfDay(Db& db) { insertNames(db, "STime", {"全天", "早上", "上午", "中午", "下午", "晚上", "其它"}); }
void seedOrderStates(Db& db) { insertNames(db, "SDDState", {"未送", "已送", "未取", "已取"}); }
void seedMaterialUnits(Db& db) {
    insertNames(db, "SHCUnit", {"枝", "片", "根", "个", "张", "盆", "条", "盒", "包", "扎", "捆", "对"});
}
void seedArrangementUnits(Db& db) { insertNames(db, "SSPUnit", {"束", "个", "盆", "对", "组", "副", "次"}); }

namespace {

// The title each document kind prints when the shop has not renamed it.
const QList<QPair<QString, QString>>& documentTitles() {
    // A function-local static built once on first use. Both seedDocumentTitles and
    // defaultDocumentTitle read it, so the seeded titles and the lookup always agree on the 15
    // kinds.
    static const QList<QPair<QString, QString>> titles = {
        {"HC_In", "花材进货单"}, {"HC_XS", "花材销售单"}, {"HC_DB", "花材调拨单"}, {"HC_BS", "花材报损单"},
        {"HC_BY", "花材报溢单"}, {"BSP", "花艺单"},       {"SP_XS", "花艺销售单"}, {"SP_ZZ", "花艺制作单"},
        {"SP_JH", "花艺进货单"}, {"SP_DB", "花艺调拨单"}, {"SP_BS", "花艺报损单"}, {"SP_BY", "花艺报溢单"},
        {"UA_In", "收款单"},     {"UA_Out", "付款单"},    {"HC_BZ", "花材摆租单"}};
    return titles;
}

}  // namespace

void seedDocumentTitles(Db& db) {
    // One SDJ row per kind: theT holds the kind code and theName its title, in the list's order.
    for (const auto& [kind, title] : documentTitles()) insertRow(db, "SDJ", {{"theT", kind}, {"theName", title}});
}

// A linear scan over the 15 pairs. For example, "UA_Out" gives "付款单", while an unknown kind or ""
// falls through to an empty QString.
QString defaultDocumentTitle(const QString& kind) {
    for (const auto& [k, title] : documentTitles())
        if (k == kind) return title;
    return {};
}

const QStringList& orderPrintCaptions() {
    // Built once by an immediately invoked lambda. The 34 written captions are padded with empty
    // strings to exactly 39, one per column F01…F39, so seedPrintCaptions can index 0…38 without
    // going out of range.
    static const QStringList captions = [] {
        QStringList c = {"订  花  人", "订花性别", "订花电话", "会员卡号", "收  花  人", "收花性别", "收花电话",
                         "收花区域", "收花地址", "订花用途", "订花对象", "送达日期", "送达时间", "订花留言",
                         "送花要求", "商品金额", "礼仪速递", "其它费用", "折让金额", "合计金额", "接  单  人",
                         "花艺技师", "递  送  人", "订单类型", "订单状态", "仓库名称", "备      注", "开  发  票",
                         "花器回收", "送达通知", "送达结款", "合计大写", "订单", "签收单"};
        while (c.size() < 39) c << QString();
        return c;
    }();
    return captions;
}

void seedPrintCaptions(Db& db) {
    Fields row = {{"theType", "订单"}};
    // Column names are zero-padded to two digits: i = 1 writes "F01" with caption 0, and i = 39
    // writes "F39" with caption 38, which is empty.
    for (int i = 1; i <= 39; ++i) row.append({QString("F%1").arg(i, 2, 10, QChar('0')), orderPrintCaptions()[i - 1]});
    insertRow(db, "SZD", row);
}

void rebuildMenuCodes(Db& db) {
    // Clears the table first, so a repeated call leaves exactly one row per menuCodes() entry
    // rather than duplicates.
    db.exec("DELETE FROM theMenu");
    for (const MenuCode& m : menuCodes()) insertRow(db, "theMenu", {{"Menu", m.code}, {"MenuName", m.name}});
}

// Returns the key that insertRow reports. Amounts go in through Money::yuan(...).toVariant(), not
// as bare numbers. theZK 100 and theJF 1.0 match the values seeded for the 积分卡 member type, and
// CPass gets the shared DefaultCardPasswordHash.
qint64 insertDefaultShopRow(Db& db) {
    // Neutral placeholders for the contact data, which the owner fills in.
    return insertRow(db, "BDept",
                     {{"DName", "我的花店"}, {"DPhone", ""}, {"DAdd", ""}, {"DMob", ""}, {"DQQ", ""}, {"DWeb", ""},
                      {"DMemo", "会员持卡消费折上折！"}, {"theZK", 100}, {"theJF", 1.0}, {"DMail", ""}, {"DWW", ""},
                      {"DMSN", ""}, {"DQT", ""}, {"theS1", ""}, {"theS2", ""}, {"theS3", ""}, {"DKC", 1}, {"DSJ", 1},
                      {"FKC", 1}, {"LDXS", 0}, {"theDJF", Money::yuan(1).toVariant()},
                      {"CPass", DefaultCardPasswordHash},
                      {"theSKey", "wendal"}, {"theSChan", "7935"}, {"theMHost", ""}, {"theMPort", 465}, {"theMSec", "ssl"}});
}

qint64 insertDefaultPrintSwitches(Db& db) {
    // D_DD, D_QSD, D_LY and D_XP start at 0; every other switch, D_A included, starts at 1.
    return insertRow(db, "BPrint",
                     {{"D_DD", 0}, {"D_QSD", 0}, {"D_LY", 0}, {"D_XP", 0}, {"HC_XS", 1}, {"HC_JH", 1}, {"HC_DB", 1},
                      {"HC_BS", 1}, {"HC_BY", 1}, {"FKD", 1}, {"SKD", 1}, {"C_DH", 1}, {"C_CZ", 1}, {"SP_ZZ", 1},
                      {"SP_JH", 1}, {"SP_XS", 1}, {"SP_DB", 1}, {"SP_BS", 1}, {"SP_BY", 1}, {"HC_BZ", 1}, {"D_A", 1}});
}

namespace {

void emptyAndFill(Db& db) {
    // Every table is emptied before anything is inserted, so the rows that follow are the only
    // ones present.
    for (const QString& table : db.tables()) db.emptyTable(table);
    // Menu codes must exist before the administrator's grants, which are read back from theMenu
    // further down.
    rebuildMenuCodes(db);

    insertDefaultShopRow(db);
    // The store 总店 is inserted before the warehouse and the user, because both name it through
    // MDName.
    insertRow(db, "BStore", {{"theName", "总店"}, {"thePY", "ZD"}}, true);
    insertRow(db, "BWare", {{"theName", "总店仓库"}, {"MDName", "总店"}}, true);

    const QString admin = "系统管理员";
    // The administrator gets an empty UPass and "是" in all three of theM, theD and theE.
    insertRow(db, "SUser",
              {{"MDName", "总店"}, {"UName", admin}, {"UPass", ""}, {"theState", Enabled}, {"theM", "是"},
               {"theD", "是"}, {"theE", "是"}},
              true);
    // One theLevel grant per theMenu row, in ID order, so the administrator holds every menu code
    // the rebuild just inserted.
    for (const QString& code : db.column("SELECT Menu FROM theMenu ORDER BY ID"))
        insertRow(db, "theLevel", {{"User_Name", admin}, {"Menu", code}});

    insertNames(db, "BSex", {"先生", "女士", "未知"});
    seedOrderStates(db);
    seedMaterialUnits(db);
    seedArrangementUnits(db);

    // The lists are joined with +, so order is kept: the three entries with written initials come
    // first, then eight entries with "".
    insertDictionary(db, "HCType",
                     QList<QPair<QString, QString>>{{"主花", "ZH"}, {"辅花", "FH"}, {"包装材料", "BZCL"}} +
                         withoutInitials({"花篮", "花瓶", "花盆", "花器", "玩具", "绢花", "蛋糕", "巧克力"}));
    // Written initials are mixed with ones that initials() computes from the name.
    insertDictionary(db, "SPType",
                     {{"花束", "HS"}, {"花篮", "HL"}, {"礼篮", "LL"}, {"果篮", "GL"}, {"绿植", initials("绿植")},
                      {"瓶插花", initials("瓶插花")}});

    // The four expense types go in before their items, because each BOutMX row names its type in
    // theType.
    for (const char* type : {"管理费用", "销售费用", "成本费用", "其它费用"})
        insertRow(db, "BOutType", {{"theName", type}, {"Remark", ""}, {"theState", Enabled}});
    // Seven items, each tied to one of the types above; 其它费用 is both a type and its own item.
    const QList<QPair<QString, QString>> expenseItems = {
        {"管理费用", "工资"},   {"管理费用", "房租"},   {"管理费用", "水费"},   {"管理费用", "电费"},
        {"销售费用", "广告费"}, {"成本费用", "进货费"}, {"其它费用", "其它费用"}};
    for (const auto& [type, item] : expenseItems)
        insertRow(db, "BOutMX", {{"theType", type}, {"theMX", item}, {"Remark", ""}, {"theState", Enabled}});

    for (const char* n : {"现金", "银联卡", "花集", "支付宝", "财付通"})
        insertRow(db, "AType", {{"theName", n}, {"Remark", ""}, {"theState", Enabled}});
    for (const char* n : {"电话订单", "网络订单", "客户上门", "异地转单", "同行转单"})
        insertRow(db, "BType", {{"theName", n}, {"Remark", ""}, {"theState", Enabled}});
    insertDictionary(db, "theArea", {{"市区", "SQ"}, {"郊区", "JQ"}});

    // Each tier stores its minimum as a Money amount in yuan and its discount in theZK. For
    // example, 银卡 has a minimum of 1000 and a discount of 95, and the discount falls as the
    // minimum rises, down to 85 for 钻石卡.
    struct MemberType { const char* name; int minimum; int discount; };
    for (const MemberType& t : {MemberType{"积分卡", 0, 100}, MemberType{"银卡", 1000, 95},
                                MemberType{"金卡", 10000, 90}, MemberType{"钻石卡", 100000, 85}})
        insertRow(db, "theCType",
                  {{"theName", t.name}, {"Remark", ""}, {"thePY", initials(t.name)}, {"theState", Enabled},
                   {"theM", Money::yuan(t.minimum).toVariant()}, {"theZK", t.discount}, {"theJF", 1.0}});

    insertDefaultPrintSwitches(db);

    insertDictionary(db, "BWP", withoutInitials({"恋人", "朋友", "家人", "同事", "病人", "老师", "客户", "婴幼儿", "长辈"}));
    insertDictionary(db, "BYT", withoutInitials({"生日", "爱情", "友情", "祝福", "婚庆", "探望", "慰问", "道歉", "哀思",
                                                 "开业", "商务", "庆典"}));
    seedTimesOfDay(db);
    insertNames(db, "BS", {"北京", "天津", "河北", "山西", "内蒙古", "辽宁", "吉林", "黑龙江", "上海", "江苏", "浙江", "安徽",
                           "福建", "江西", "山东", "河南", "湖北", "湖南", "广东", "广西", "海南", "重庆", "四川", "贵州",
                           "云南", "西藏", "陕西", "甘肃", "青海", "宁夏", "新疆", "香港", "澳门", "台湾", "国外"});
    seedDocumentTitles(db);
    seedPrintCaptions(db);
    seedRentalStates(db);
}

}  // namespace

// The emptying and the whole refill run as a single inTransaction call.
void initialiseDatabase(Db& db) {
    inTransaction(db, [&] { emptyAndFill(db); });
}

}  // namespace fv
