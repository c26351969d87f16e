// The positive-stock condition of item look-ups for outgoing movements: when it applies, and
// that it filters a catalogue query to the items with stock in the chosen warehouse.
#include "data/rows.h"
#include "stock/stock_lookup.h"
#include "support/test_db.h"

using namespace fv;
using namespace fv::stock;
using fv::test::DbTest;

// Both stock kinds are tried with each switch pair. The condition appears only for dkc "True" with
// fkc "False". Every other pair, including the unread empty pair, gives empty fragments with no
// bound values, so adding them to a query changes nothing.
TEST(PositiveStockCondition, AppliesOnlyWhenStockIsKeptAndMayNotGoNegative) {
    struct Case {
        QString dkc, fkc;
        bool applies;
    };
    const Case cases[] = {
        {"True", "False", true},
        {"True", "True", false},   // negative stock allowed
        {"False", "False", false},  // stock not kept
        {"False", "True", false},
        {"", "", false},            // switches not read: offer everything
    };
    for (const Case& c : cases) {
        const SqlFragment material = positiveStockCondition(StockKind::Material, "总店仓库", c.dkc, c.fkc);
        const SqlFragment arrangement = positiveStockCondition(StockKind::Arrangement, "总店仓库", c.dkc, c.fkc);
        // Failures are labelled with the pair, for example "True/False", because the loop hides
        // which case failed.
        SCOPED_TRACE((c.dkc + "/" + c.fkc).toStdString());
        if (!c.applies) {
            EXPECT_TRUE(material.isEmpty());
            EXPECT_TRUE(material.values.isEmpty());
            EXPECT_TRUE(arrangement.isEmpty());
            continue;
        }
        // The fragment starts with " AND", so it must follow an existing WHERE clause. The
        // warehouse is bound to the single "?" rather than written into the text, which is why
        // values holds exactly that one name.
        EXPECT_EQ(material.sql,
                  " AND EXISTS (SELECT 1 FROM HCKC WHERE HCKC.HCID = BHC.ID AND HCKC.HName = ? AND HCKC.HCCount > 0)");
        EXPECT_EQ(arrangement.sql,
                  " AND EXISTS (SELECT 1 FROM SPKC WHERE SPKC.SPID = BSP.ID AND SPKC.WName = ? AND SPKC.SPCount > 0)");
        EXPECT_EQ(material.values, QVariantList{"总店仓库"});
        EXPECT_EQ(arrangement.values, QVariantList{"总店仓库"});
    }
}

// Each test starts from the full schema and default rows, on SQLite or on a scratch PostgreSQL
// schema.
class StockLookupTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        freshDatabase();
    }
};

TEST_F(StockLookupTest, FiltersTheCatalogueToItemsWithStockInTheWarehouse) {
    struct Catalogue {
        StockKind kind;
        QString table, ledger, item, count, warehouse;
    };
    // The two catalogues share the same shape under different names: materials are BHC with ledger
    // HCKC keyed by HCID, arrangements are BSP with ledger SPKC keyed by SPID. The same rows and
    // expectations run through both.
    const Catalogue catalogues[] = {
        {StockKind::Material, "BHC", "HCKC", "HCID", "HCCount", "HName"},
        {StockKind::Arrangement, "BSP", "SPKC", "SPID", "SPCount", "WName"},
    };
    // The second warehouse name holds a quote. Only a bound value lets the B query match it.
    const QString a = "A仓", b = "B'仓";
    for (const Catalogue& c : catalogues) {
        SCOPED_TRACE(c.table.toStdString());
        auto item = [&](const QString& name, const QString& del = "否") {
            return insertRow(*db, c.table, {{"theName", name}, {"theDel", del}}, true);
        };
        auto stock = [&](qint64 id, int count, const QString& warehouse) {
            insertRow(*db, c.ledger, {{c.item, id}, {c.count, count}, {c.warehouse, warehouse}});
        };
        // There is one item per case: positive stock in A; zero in A but 5 in B; negative in A; no
        // ledger row at all; stock only in B; and a voided item with stock in A.
        const qint64 inA = item("A有5"), zeroInA = item("A为0"), negativeInA = item("A为-2"), none = item("无库存"),
                     onlyB = item("仅B有5"), voided = item("已作废", "是");
        stock(inA, 5, a);
        stock(zeroInA, 0, a);
        stock(negativeInA, -2, a);
        stock(onlyB, 5, b);
        stock(zeroInA, 5, b);
        stock(voided, 5, a);

        auto offered = [&](const QString& warehouse, const QString& fkc) {
            // The base query keeps only items with theDel "否", so the voided item never appears,
            // whatever its stock.
            SqlFragment q{"SELECT ID FROM " + c.table + " WHERE theDel = ?", {"否"}};
            q += positiveStockCondition(c.kind, warehouse, "True", fkc);
            QList<qint64> ids;
            for (const QString& id : db->column(q.sql + " ORDER BY ID", q.values)) ids << id.toLongLong();
            return ids;
        };
        // In A only inA counts, because 0 and -2 are not above zero. In B, zeroInA (5 there) and
        // onlyB qualify. With fkc "True" the condition is empty, so every item that is not voided
        // is offered, even the one without a ledger row.
        EXPECT_EQ(offered(a, "False"), QList<qint64>({inA}));
        EXPECT_EQ(offered(b, "False"), QList<qint64>({zeroInA, onlyB}));
        EXPECT_EQ(offered(a, "True"), QList<qint64>({inA, zeroInA, negativeInA, none, onlyB}));
    }
}
