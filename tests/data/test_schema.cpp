// A new database: every described table and column, the default rows, and the version record
// that lets the next opening skip the upgrade.
#include <QSet>
#include <QSqlRecord>

#include "data/column_width.h"
#include "data/defaults.h"
#include "data/menu_catalogue.h"
#include "data/rows.h"
#include "data/schema/ddl.h"
#include "data/schema/upgrade.h"
#include "support/test_db.h"

using namespace fv;
using fv::test::DbTest;

// Adds nothing to DbTest: each test reaches the connection through its db member and calls
// freshDatabase itself where it needs the default rows.
class SchemaTest : public DbTest {};

// Table names are lower-cased on both sides before comparing, so the check passes however the
// engine reports the case of an identifier.
TEST_F(SchemaTest, NewDatabaseHasEveryDescribedTableAndColumn) {
    EXPECT_EQ(schema::ensureSchema(*db).action, schema::SchemaAction::Created);
    QSet<QString> tables;
    for (const QString& t : db->tables()) tables.insert(t.toLower());
    for (const schema::Table& t : schema::catalogue()) {
        const QString name = schema::toQString(t.name);
        ASSERT_TRUE(tables.contains(name.toLower())) << name.toStdString();
        // Columns are compared by position as well as by name, so a column created in another
        // order than the catalogue lists it fails here.
        const QList<ColumnInfo> cols = db->columns(name);
        ASSERT_EQ(cols.size(), qsizetype(t.columns.size())) << name.toStdString();
        for (size_t i = 0; i < t.columns.size(); ++i) {
            EXPECT_EQ(cols[i].name.toLower(), schema::toQString(t.columns[i].name).toLower());
            // Only text columns carry a width to compare; the widths read back must equal the
            // catalogue's, since checkColumnWidth judges input by the catalogue.
            if (t.columns[i].type == schema::Type::Text) EXPECT_EQ(cols[i].width, t.columns[i].width);
        }
    }
    // The stored version must already be CurrentVersion after creation, or the next ensureSchema
    // would take the upgrade path.
    EXPECT_EQ(schema::storedVersion(*db), schema::CurrentVersion);
}

// After one ensureSchema, a second reports Current, and running the upgrade steps and the
// completion anyway finds nothing left to add: both return an empty list.
TEST_F(SchemaTest, SecondOpeningFindsTheDatabaseCurrent) {
    schema::ensureSchema(*db);
    const schema::SchemaReport again = schema::ensureSchema(*db);
    EXPECT_EQ(again.action, schema::SchemaAction::Current);
    EXPECT_TRUE(schema::runUpgradeSteps(*db).isEmpty()) << "every table and column already exists";
    EXPECT_TRUE(schema::completeSchema(*db).isEmpty());
}

TEST_F(SchemaTest, NewerDatabaseIsRefusedUnchanged) {
    schema::ensureSchema(*db);
    // Writing CurrentVersion + 1 makes the database look as if a newer program wrote it;
    // ensureSchema must throw DbError for it.
    db->exec("UPDATE SVersion SET theVersion = ?", {schema::CurrentVersion + 1});
    EXPECT_THROW(schema::ensureSchema(*db), DbError);
}

// Every default row, as text per row, in key order.
static QStringList rows(Db& db, const QString& select) {
    // Each row becomes its cells joined by "|"; a NULL cell converts to an empty text, so the
    // expected rows cannot tell NULL from an empty string (the trailing "||" in BDept).
    QSqlQuery q = db.exec(select);
    QStringList out;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString();
        out << cells.join("|");
    }
    return out;
}

// Tables with several default rows are read with ORDER BY ID, so the expected lists also fix the
// order the rows are inserted in; one-row tables need no order.
TEST_F(SchemaTest, DefaultRowsOfANewDatabase) {
    freshDatabase();
    struct Case { const char* select; QStringList expected; };
    const Case cases[] = {
        {"SELECT ID, DMemo, theZK, theJF, DKC, DSJ, FKC, LDXS, theDJF, DQT, theS3 FROM BDept",
         {"1|会员持卡消费折上折！|100|1|1|1|1|0|10000||"}},
        {"SELECT theName, thePY, theCK FROM BStore", {"总店|ZD|"}},
        {"SELECT theName, MDName, theAdd FROM BWare", {"总店仓库|总店|"}},
        {"SELECT MDName, UName, UPass, theState, theM, theD, theE, Remark FROM SUser",
         {"总店|系统管理员||启用|是|是|是|"}},
        {"SELECT theName FROM BSex ORDER BY ID", {"先生", "女士", "未知"}},
        {"SELECT theName FROM SDDState ORDER BY ID", {"未送", "已送", "未取", "已取"}},
        {"SELECT theName FROM SSPUnit ORDER BY ID", {"束", "个", "盆", "对", "组", "副", "次"}},
        {"SELECT theName, thePY, theState FROM HCType ORDER BY ID",
         {"主花|ZH|启用", "辅花|FH|启用", "包装材料|BZCL|启用", "花篮||启用", "花瓶||启用", "花盆||启用", "花器||启用",
          "玩具||启用", "绢花||启用", "蛋糕||启用", "巧克力||启用"}},
        {"SELECT theName, thePY FROM SPType ORDER BY ID",
         {"花束|HS", "花篮|HL", "礼篮|LL", "果篮|GL", "绿植|LZ", "瓶插花|PCH"}},
        {"SELECT theName, theState FROM BOutType ORDER BY ID",
         {"管理费用|启用", "销售费用|启用", "成本费用|启用", "其它费用|启用"}},
        {"SELECT theType, theMX FROM BOutMX ORDER BY ID",
         {"管理费用|工资", "管理费用|房租", "管理费用|水费", "管理费用|电费", "销售费用|广告费", "成本费用|进货费",
          "其它费用|其它费用"}},
        {"SELECT theName FROM AType ORDER BY ID", {"现金", "银联卡", "花集", "支付宝", "财付通"}},
        {"SELECT theName FROM BType ORDER BY ID", {"电话订单", "网络订单", "客户上门", "异地转单", "同行转单"}},
        {"SELECT theName, thePY FROM theArea ORDER BY ID", {"市区|SQ", "郊区|JQ"}},
        {"SELECT theName, theM, theZK, theJF, thePY, theState FROM theCType ORDER BY ID",
         {"积分卡|0|100|1|JFK|启用", "银卡|10000000|95|1|YK|启用", "金卡|100000000|90|1|JK|启用",
          "钻石卡|1000000000|85|1|ZSK|启用"}},
        {"SELECT ID, D_DD, D_QSD, D_LY, D_XP, HC_XS, HC_JH, HC_DB, HC_BS, HC_BY, FKD, SKD, C_DH, C_CZ, SP_ZZ, SP_JH, "
         "SP_XS, SP_DB, SP_BS, SP_BY, HC_BZ, D_A FROM BPrint",
         {"1|0|0|0|0|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1"}},
        {"SELECT theName FROM BWP ORDER BY ID", {"恋人", "朋友", "家人", "同事", "病人", "老师", "客户", "婴幼儿", "长辈"}},
        {"SELECT theName FROM BYT ORDER BY ID",
         {"生日", "爱情", "友情", "祝福", "婚庆", "探望", "慰问", "道歉", "哀思", "开业", "商务", "庆典"}},
        {"SELECT theName FROM STime ORDER BY ID", {"全天", "早上", "上午", "中午", "下午", "晚上", "其它"}},
        {"SELECT theName FROM SBZ ORDER BY ID", {"未摆", "已摆", "回收"}},
        {"SELECT theT, theName FROM SDJ WHERE theT IN ('HC_In', 'BSP', 'HC_BZ') ORDER BY ID",
         {"HC_In|花材进货单", "BSP|花艺单", "HC_BZ|花材摆租单"}},
        {"SELECT theType, F01, F05, F27, F33, F34, F35, F39 FROM SZD",
         {"订单|订  花  人|收  花  人|备      注|订单|签收单||"}},
    };
    for (const Case& c : cases) EXPECT_EQ(rows(*db, QString::fromUtf8(c.select)), c.expected) << c.select;
    // BS and SDJ are too long to list; their counts, plus the first and last BS rows (ID 1 and
    // 35), pin them down.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM BS").toInt(), 35);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM SDJ").toInt(), 15);
    EXPECT_EQ(rows(*db, "SELECT theName FROM BS WHERE ID IN (1, 35) ORDER BY ID"), QStringList({"北京", "国外"}));
}

TEST_F(SchemaTest, AdministratorHoldsEveryMenuCode) {
    freshDatabase();
    const QList<MenuCode> codes = menuCodes();
    // The administrator's rights in theLevel must number exactly as many as the menu codes, one
    // per code, with theMenu holding the same count.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM theMenu").toInt(), codes.size());
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM theLevel WHERE User_Name = ?", {"系统管理员"}).toInt(), codes.size());
    // Spot checks of the code table: positions count separators.
    const QStringList expected = {"000|花店-花店信息", "014|花店-退出", "113|订单-订单收款查询", "223|会员-介绍人查询",
                                  "338|花材-报溢明细查询", "438|花艺-报溢明细查询", "507|资金-资金流动记录",
                                  "610|往来单位-收款查询", "700|报表-订单月报表", "719|报表-支出月报表",
                                  "729|报表-付款月报表", "812|基础设置-默认项设置", "902|短信-短信查询", "002|花店--"};
    // The first three characters of each expected entry are the menu code; the query rebuilds
    // "code|name" from the row so code and name are checked together.
    for (const QString& e : expected)
        EXPECT_EQ(db->scalar("SELECT Menu || '|' || MenuName FROM theMenu WHERE Menu = ?", {e.left(3)}).toString(), e);
}

// An extra BSex row and a second BDept row are added before reinitialising; afterwards only the
// default rows remain, numbered again from 1, which shows the key counters restarted too.
TEST_F(SchemaTest, ReinitialisingEmptiesTablesAndRestartsKeys) {
    freshDatabase();
    insertRow(*db, "BSex", {{"theName", "老师"}});
    insertRow(*db, "BDept", {{"DName", "second"}}, true);
    initialiseDatabase(*db);
    EXPECT_EQ(rows(*db, "SELECT ID, theName FROM BSex ORDER BY ID"), QStringList({"1|先生", "2|女士", "3|未知"}));
    EXPECT_EQ(rows(*db, "SELECT ID, DName FROM BDept"), QStringList({"1|我的花店"}));
}

// A text that fits its column by the schema's width is stored on this engine (a character outside
// the BMP counts as one, as PostgreSQL counts it); one character more is refused, naming the field.
TEST_F(SchemaTest, ColumnWidthCheckAgreesWithTheEngine) {
    schema::ensureSchema(*db);
    // The lookup ignores the case of table and column names, and gives 0 both for a column that is
    // not text and for an unknown table.
    EXPECT_EQ(textColumnWidth("bcustom", "caddress"), 50);
    EXPECT_EQ(textColumnWidth("BCustom", "AMoney"), 0) << "no text";
    EXPECT_EQ(textColumnWidth("NoSuchTable", "x"), 0);
    // 48 + 1 + 1 = 50 characters against a width of 50; the supplementary character is two UTF-16
    // units, so a check counting units would wrongly see 51 and refuse it.
    const QString fits = QString(48, u'路') + QString::fromUcs4(U"𠀀") + "x";  // 50 characters, 51 UTF-16 units
    // An empty Problem reads as false, meaning the text fits.
    EXPECT_FALSE(checkColumnWidth("BCustom", "CAddress", "联系地址", fits));
    insertRow(*db, "BCustom", {{"CNum", "W1"}, {"CAddress", fits}}, true);
    EXPECT_EQ(db->scalar("SELECT CAddress FROM BCustom WHERE CNum = 'W1'").toString(), fits);
    // 51 characters: the message names the label given and the width, and the field names the
    // column.
    const Problem tooLong = checkColumnWidth("BCustom", "CAddress", "联系地址", fits + "x");
    EXPECT_EQ(tooLong.message, "联系地址 太长！最多 50 个字符。");
    EXPECT_EQ(tooLong.field, "CAddress");
}
