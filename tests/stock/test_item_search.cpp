// The item searches of the entry grids on both engines: which catalogue rows a typed text finds
// (initials in either case, name, code; live and enabled only; without the grid's items; with the
// stock condition), their order, and the single-match reading with its values by alias.
#include "data/money.h"
#include "data/rows.h"
#include "stock/item_search.h"
#include "stock/stock_lookup.h"
#include "support/test_db.h"

using namespace fv;
using namespace fv::stock;
using fv::test::DbTest;

namespace {

// Tests the item searches behind the entry grids for both catalogues, BHC materials and BSP
// arrangements. Each search builds a PagedSelect. The names helper orders it with orderedSelect
// and reads one aliased name column, so each case checks which rows match and in what order.
// materialSearch and arrangementSearch use catalogue-specific aliases, while orderItemSearch uses
// the shared alias 名称 and must return the same rows. searchMatches runs a statement and reports
// the count, keeping the row only when exactly one matched.
class ItemSearchTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        freshDatabase();
    }
};

// The alias is read by name from each row, in the order the ordered statement returns.
QStringList names(Db& db, const PagedSelect& list, const QString& nameAlias) {
    QStringList out;
    const SqlFragment statement = orderedSelect(list);
    QSqlQuery q = db.exec(statement.sql, statement.values);
    while (q.next()) out << q.value(nameAlias).toString();
    return out;
}

}  // namespace

TEST_F(ItemSearchTest, FindsLiveEnabledItemsByInitialsNameOrCodeInCategoryAndNameOrder) {
    struct Catalogue {
        StockKind kind;
        QString table, nameAlias;  // the finder's name column
    };
    for (const Catalogue& c : {Catalogue{StockKind::Material, "BHC", "花材名称"},
                               Catalogue{StockKind::Arrangement, "BSP", "花艺名称"}}) {
        SCOPED_TRACE(c.table.toStdString());
        // Emptying the catalogue keeps seeded rows out of the expected results.
        db->run("DELETE FROM " + c.table);
        QHash<QString, qint64> id;
        auto item = [&](const QString& type, const QString& name, const QString& py, const QString& code,
                        const QString& del = "否", const QString& state = "启用") {
            id[name] = insertRow(*db, c.table,
                                 {{"theType", type},
                                  {"theName", name},
                                  {"thePY", py},
                                  {"theNum", code},
                                  {"theDel", del},
                                  {"theState", state}},
                                 true);
        };
        // Rows are chosen so order shows: category first, A类 before B类, then name; code 2hmg07
        // matches "hmg" through the code alone.
        item("B类", "A红玫瑰", "AHMG", "100001");
        item("A类", "B红玫瑰", "BHMG", "100002");
        item("A类", "A红玫瑰", "AHMG", "100003");
        item("A类", "C满天星", "CMTX", "100004");
        item("A类", "D红玫瑰", "DHMG", "100005", "是");          // deleted
        item("A类", "E红玫瑰", "EHMG", "100006", "否", "停用");  // disabled
        item("A类", "F百合", "FBH", "2hmg07");

        struct Case {
            QString typed;
            QList<qint64> excluded;
            bool stockRule;
            QStringList found;
        };
        // For "hmg": A类 gives A红玫瑰, B红玫瑰 and F百合 (C满天星 does not match, D is deleted, E disabled),
        // then B类 gives its A红玫瑰.
        const QList<Case> cases = {
            {"hmg", {}, false, {"A红玫瑰", "B红玫瑰", "F百合", "A红玫瑰"}},  // initials in small letters, and a code
            {"红玫", {}, false, {"A红玫瑰", "B红玫瑰", "A红玫瑰"}},
            {"00004", {}, false, {"C满天星"}},
            {"红玫", {id["B红玫瑰"]}, false, {"A红玫瑰", "A红玫瑰"}},
            {"红玫", {}, true, {"B红玫瑰"}},  // only it has stock in the warehouse
            {"%", {}, false, {}},           // typed wildcards match themselves
        };
        // Only B红玫瑰 has stock, 3 in warehouse 仓, so the stock case finds it alone.
        insertRow(*db, c.kind == StockKind::Material ? "HCKC" : "SPKC",
                  c.kind == StockKind::Material ? Fields{{"HCID", id["B红玫瑰"]}, {"HCCount", 3}, {"HName", "仓"}}
                                                : Fields{{"SPID", id["B红玫瑰"]}, {"SPCount", 3}, {"WName", "仓"}});
        for (const Case& k : cases) {
            SCOPED_TRACE(k.typed.toStdString());
            const ItemSearch s{k.typed, k.excluded,
                               k.stockRule ? positiveStockCondition(c.kind, "仓", "True", "False") : SqlFragment{}};
            const PagedSelect statement = c.kind == StockKind::Material ? materialSearch(s, ShownPrice::Cost)
                                                                        : arrangementSearch(s, ShownPrice::Sale);
            EXPECT_EQ(names(*db, statement, c.nameAlias), k.found);
            // orderItemSearch must agree row for row with the catalogue's own search.
            EXPECT_EQ(names(*db, orderItemSearch(c.kind, s), "名称"), k.found);
        }
    }
}

TEST_F(ItemSearchTest, SingleMatchGivesItsValuesByAlias) {
    const qint64 rose = insertRow(*db, "BHC",
                                  {{"theType", "主花"}, {"theName", "红玫瑰"}, {"thePY", "HMG"}, {"theNum", "1"},
                                   {"theUnit", "枝"}, {"theJJ", Money::fen(250).toVariant()},
                                   {"theFJ", Money::yuan(5).toVariant()}, {"theDel", "否"}, {"theState", "启用"},
                                   {"theCD", "小李"}},
                                  true);
    insertRow(*db, "BHC", {{"theName", "白玫瑰"}, {"thePY", "BMG"}, {"theDel", "否"}, {"theState", "启用"}}, true);

    // Lower-case "hmg" finds only the rose; 白玫瑰's initials BMG do not contain it.
    const SearchMatches one = searchMatches(*db, orderItemSearch(StockKind::Material, {"hmg", {}, {}}));
    EXPECT_EQ(one.found, 1);
    EXPECT_EQ(one.only.value("ID").toLongLong(), rose);
    // 单价 carries theFJ, 5, while theJJ, 2.50, comes under its own column name.
    EXPECT_EQ(Money::fromVariant(one.only.value("单价")), Money::yuan(5));
    EXPECT_EQ(Money::fromVariant(one.only.value("theJJ")), Money::fen(250));
    EXPECT_EQ(one.only.value("theHYS").toString(), "小李");
    // orderItemRow fetches one item by ID with the same aliases.
    EXPECT_EQ(searchMatches(*db, orderItemRow(StockKind::Material, rose)).only.value("名称").toString(), "红玫瑰");

    // "MG" matches both HMG and BMG, so found is 2 and no single row is kept.
    const SearchMatches several = searchMatches(*db, materialSearch({"MG", {}, {}}, ShownPrice::Cost));
    EXPECT_EQ(several.found, 2);
    EXPECT_TRUE(several.only.isEmpty());
    EXPECT_EQ(searchMatches(*db, materialSearch({"牡丹", {}, {}}, ShownPrice::Cost)).found, 0);
}
