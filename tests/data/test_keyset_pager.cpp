// Lists read a page at a time by keys: read to the end they equal the same ordered statement read
// whole, for ascending, descending, NULL-holding and tied sort keys on both engines; rows inserted
// between pages never make an earlier row repeat or go missing.
#include <QSqlQuery>
#include <QSet>

#include "data/keyset_pager.h"
#include "data/rows.h"
#include "support/test_db.h"

using namespace fv;
using fv::test::DbTest;

namespace {

constexpr int PageRows = 4;

// The list's rows read whole, in its order ended by the key: (ID, theDate, theName) each.
QList<QStringList> readWhole(Db& db, const PagedSelect& s, const QList<OrderTerm>& order) {
    QStringList terms;
    for (const OrderTerm& t : order) terms << t.expr + (t.descending ? " DESC" : "");
    QSqlQuery q = db.exec("SELECT " + s.columns + " FROM " + s.from + " WHERE " + s.where.sql + " ORDER BY " +
                              terms.join(", "),
                          s.where.values);
    QList<QStringList> rows;
    while (q.next()) rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    return rows;
}

QList<QStringList> texts(const QVector<QVector<QVariant>>& page) {
    QList<QStringList> rows;
    for (const QVector<QVariant>& r : page) rows.append({r[0].toString(), r[1].toString(), r[2].toString()});
    return rows;
}

PagedSelect ledger(const QString& orderBy) {
    return {"ID, theDate, theName", "UAList", {"ID > ?", {0}}, orderTerms(orderBy)};
}

}  // namespace

class KeysetPagerTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        freshDatabase();
        // Dates with ties and NULLs, names with ties and NULLs, in no order of the key.
        const QVariant days[] = {"2024-12-02", QVariant(), "2024-12-01", "2024-12-02", "2024-12-03", QVariant()};
        const QVariant names[] = {"乙", "甲", QVariant(), "甲", "丙"};
        for (int i = 0; i < 29; ++i)
            insertRow(*db, "UAList", {{"theDate", days[(i * 7) % 6]}, {"theName", names[(i * 3) % 5]}});
    }
};

TEST_F(KeysetPagerTest, ReadToTheEndEqualsTheWholeStatement) {
    const struct {
        const char* orderBy;
        QList<OrderTerm> whole;  // the same order ended by the key
    } shapes[] = {
        {"ID", {{"ID"}}},
        {"ID DESC", {{"ID", true}}},
        {"theDate DESC", {{"theDate", true}, {"ID", true}}},
        {"theDate", {{"theDate"}, {"ID"}}},
        {"theName, theDate DESC", {{"theName"}, {"theDate", true}, {"ID", true}}},
        {"theDate DESC, theName, ID DESC", {{"theDate", true}, {"theName"}, {"ID", true}}},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.orderBy);
        const PagedSelect select = ledger(shape.orderBy);
        KeysetPager pager(db->engine(), select);
        QList<QStringList> paged;
        int pages = 0;
        while (!pager.atEnd() && pages++ < 100) {
            const QVector<QVector<QVariant>> page = pager.next(*db, PageRows);
            EXPECT_TRUE(page.size() == PageRows || pager.atEnd());
            paged += texts(page);
        }
        EXPECT_EQ(paged, readWhole(*db, select, shape.whole));
        EXPECT_EQ(pager.columns().count(), 3);
        EXPECT_TRUE(pager.next(*db, PageRows).isEmpty());
    }
}

TEST_F(KeysetPagerTest, RowsInsertedBetweenPagesLeaveEveryEarlierRowOnce) {
    for (const char* orderBy : {"theDate DESC", "theDate", "theName, theDate DESC"}) {
        SCOPED_TRACE(orderBy);
        const PagedSelect select = ledger(orderBy);
        QSet<QString> before;
        for (const QStringList& row : readWhole(*db, select, {{"ID"}})) before << row[0];

        KeysetPager pager(db->engine(), select);
        QStringList seen;
        int pages = 0;
        while (!pager.atEnd() && pages++ < 100) {
            for (const QStringList& row : texts(pager.next(*db, PageRows))) seen << row[0];
            // Rows sorting before, among and after those read so far.
            insertRow(*db, "UAList", {{"theDate", "2024-12-02"}, {"theName", "甲"}});
            insertRow(*db, "UAList", {{"theDate", QVariant()}, {"theName", QVariant()}});
            insertRow(*db, "UAList", {{"theDate", "2099-01-01"}, {"theName", "丁"}});
        }
        EXPECT_EQ(QSet<QString>(seen.begin(), seen.end()).size(), seen.size()) << "a row came twice";
        for (const QString& id : before) EXPECT_TRUE(seen.contains(id)) << "row " << id.toStdString() << " missing";
    }
}

TEST_F(KeysetPagerTest, OrderTermsReadTheOrderText) {
    const QList<OrderTerm> terms = orderTerms("H.myDate DESC, COALESCE(a, b) asc,  L.ID");
    ASSERT_EQ(terms.size(), 3);
    EXPECT_EQ(terms[0].expr, "H.myDate");
    EXPECT_TRUE(terms[0].descending);
    EXPECT_EQ(terms[1].expr, "COALESCE(a, b)");
    EXPECT_FALSE(terms[1].descending);
    EXPECT_EQ(terms[2].expr, "L.ID");
}
