// Contains-search on the person table: every way of finding the rows (the index's phrase, the
// index's terms or characters for one or two characters, the names beginning with a common text
// read apart, the plain LIKE) gives exactly the plain LIKE's rows in the lookups' name order, and
// the index follows inserts, edits and deletes, on both engines.
#include <QSqlQuery>
#include <algorithm>

#include "data/keyset_pager.h"
#include "data/phone_digits.h"
#include "data/rows.h"
#include "data/schema/upgrade.h"
#include "data/text/pinyin.h"
#include "data/text_search.h"
#include "support/test_db.h"

using namespace fv;
using fv::test::DbTest;

namespace {

struct Person {
    const char* name;
    const char* phone;
    const char* card;
};

// Names of one to five characters, one inside another, initials that repeat (two letters at two
// places, or beyond the third), and the characters a LIKE pattern treats specially.
const Person People[] = {
    {"张", "13912345678", "HY250100001"},      {"张三", "139-1234-5678", "HY250100002"},
    {"张三丰", "010-8765-4321", "HY251200010"}, {"王张三", "13800001111", "HY260100001"},
    {"李四", "0571-88880000", "HY260100002"},   {"a%b", "123", "HY260100003"},
    {"a_b", "1234", "HY%1"},                    {"axb", "12345", "HY_1"},
    {"O'Brien", "555 0101", "A'1"},             {"a\\b", "666", "HY\\1"},
    {"Émile", "777", "é1"},                     {"émile", "888", "E1"},
    {"ABC", "999", "abc"},                      {"say \"hi\"", "000", "q\"1"},
    {"欧阳明", "13912340000", "HY250100003"},   {"明", "1391234", "HY2501"},
    {"张三", "13700000000", "HY250100004"},     {"老王", "13700000001", "HY250100005"},
    {"张小张", "13700000002", "HY250100006"},   {"张三张三", "13700000003", "HY250100007"},
    {"欧阳张三丰", "13700000004", "HY250100008"},
};

QList<qint64> ids(Db& db, const SqlFragment& select) {
    QSqlQuery q = db.exec(select.sql, select.values);
    QList<qint64> out;
    while (q.next()) out << q.value(0).toLongLong();
    return out;
}

// The lookups' filter: one kind of person.
const SqlFragment Members{"theType = ?", {"会员"}};

}  // namespace

class TextSearchTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        freshDatabase();
        for (const Person& p : People) add(p.name, p.phone, p.card);
    }

    qint64 add(const QString& name, const QString& phone, const QString& card) {
        return insertRow(*db, "BCustom",
                         {{"CName", name}, {"thePY", text::pinyinInitials(name)}, {"CPhone", phone},
                          {"CPhoneDigits", phoneDigits(phone)}, {"CNum", card}, {"theType", "会员"}, {"theDel", "否"}});
    }

    // The rows the search finds in name order, checked against the plain LIKE's; without the
    // order, the same rows.
    QList<qint64> found(const QStringList& columns, const QString& text) {
        const PersonSearch search = personsContaining(*db, columns, text);
        const QList<qint64> rows = ids(*db, search.select("CID", Members));
        SqlFragment plain{"SELECT CID FROM BCustom WHERE theType = ? AND ", {"会员"}};
        plain += containsAny(columns, text);
        plain.sql += " ORDER BY CName, CID";
        const std::string what = columns.join(',').toStdString() + " \"" + text.toStdString() + "\"";
        EXPECT_EQ(rows, ids(*db, plain)) << what;
        QList<qint64> unordered = ids(*db, search.select("CID", Members, false));
        std::sort(unordered.begin(), unordered.end());
        QList<qint64> sorted = rows;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(unordered, sorted) << what << " unordered";
        // The same rows read as a list, a few at a time.
        KeysetPager pager(db->engine(), search.paged("CID", Members));
        QList<qint64> paged;
        while (!pager.atEnd())
            for (const auto& row : pager.next(*db, 7)) paged << row[0].toLongLong();
        EXPECT_EQ(paged, rows) << what << " paged";
        return rows;
    }
};

TEST_F(TextSearchTest, EveryPathFindsExactlyThePlainLikesRows) {
    struct Case {
        QStringList columns;
        QStringList texts;
    };
    const Case cases[] = {
        {{"CName", "thePY"},
         {"", "张", "张三", "张三丰", "三", "三丰", "王张三", "欧阳", "明", "阳明", "zs", "ZS", "z", "S", "zsf", "OYM",
          "%", "_", "'", "\\", "\"", "a%b", "a_b", "a%", "_b", "O'B", "'B", "a\\b", "Émile", "émile", "mile", "É",
          "abc", "AB", "say \"hi\"", "\"hi", "x", "张三丰x", "none", "SZ", "sf", "YZ", "OY", "ZX", "XZ"}},
        {{"CNum"}, {"HY", "HY25", "2501", "0001", "1", "01", "%1", "_1", "\\1", "'1", "q\"", "É1", "e1", "ABC"}},
        {{"CPhone"}, {"139", "-", "8-", "39", "1234", "-1234-", "138000", " ", "5 0", "0571-8888"}},
        {{"CPhoneDigits"}, {"139", "13912345678", "12345678", "8765", "057188880000", "5550101", "0", "55"}},
        {{"CName", "thePY", "CNum", "CPhone", "CPhoneDigits"}, {"1", "12", "HY2", "abc"}},
    };
    // A person without initials.
    insertRow(*db, "BCustom", {{"CName", "张三"}, {"theType", "会员"}, {"theDel", "否"}});
    for (const Case& c : cases) {
        for (const QString& t : c.texts) found(c.columns, t);
    }
    // The index is what answers, for short texts (on PostgreSQL, whose plain LIKE uses the trigram
    // indexes for longer ones, in two parts) and on SQLite for long ones too.
    for (const QString& t : {"张", "张三", "zs", "张三丰"}) {
        const PersonSearch search = personsContaining(*db, {"CName", "thePY"}, t);
        const bool sqlite = db->engine() == Engine::SQLite;
        if (t.size() <= 2) EXPECT_TRUE(search.throughIndex() && search.parts.isEmpty() == sqlite) << t.toStdString();
        else EXPECT_EQ(search.throughIndex(), sqlite) << t.toStdString();
    }
}

TEST_F(TextSearchTest, IndexFollowsInsertsEditsAndDeletes) {
    const QStringList names = {"CName", "thePY"};
    const qint64 li = db->scalar("SELECT CID FROM BCustom WHERE CName = ?", {"李四"}).toLongLong();
    db->exec("UPDATE BCustom SET CName = ?, thePY = ? WHERE CID = ?", {"赵六一", "ZLY", li});
    EXPECT_TRUE(found(names, "李四").isEmpty());
    EXPECT_TRUE(found(names, "LS").isEmpty());
    EXPECT_EQ(found(names, "赵六"), QList<qint64>{li});
    EXPECT_EQ(found(names, "赵六一"), QList<qint64>{li});
    EXPECT_EQ(found(names, "ZL"), QList<qint64>{li});

    // A consumption's update of the totals leaves the index alone (one row written, nothing else)
    // and the search as it was.
    if (db->engine() == Engine::SQLite) {
        const qint64 before = db->scalar("SELECT total_changes()").toLongLong();
        db->exec("UPDATE BCustom SET theMoney = theMoney + ?, theCount = theCount + 1 WHERE CID = ?", {10000, li});
        EXPECT_EQ(db->scalar("SELECT total_changes()").toLongLong(), before + 1);
    } else {
        db->exec("UPDATE BCustom SET theMoney = theMoney + ?, theCount = theCount + 1 WHERE CID = ?", {10000, li});
    }
    EXPECT_EQ(found(names, "赵六"), QList<qint64>{li});

    const qint64 added = add("孙七", "186-0000-1111", "HY261200001");
    EXPECT_EQ(found(names, "孙七"), QList<qint64>{added});
    EXPECT_EQ(found({"CPhone"}, "0000-1111"), QList<qint64>{added});
    EXPECT_EQ(found({"CPhoneDigits"}, "18600001111"), QList<qint64>{added});
    db->exec("UPDATE BCustom SET CPhone = ?, CPhoneDigits = ? WHERE CID = ?", {"(0755)2222", "07552222", added});
    EXPECT_TRUE(found({"CPhoneDigits"}, "18600001111").isEmpty());
    EXPECT_EQ(found({"CPhoneDigits"}, "7552222"), QList<qint64>{added});
    db->exec("DELETE FROM BCustom WHERE CID = ?", {added});
    EXPECT_TRUE(found(names, "孙七").isEmpty());
    EXPECT_TRUE(found({"CNum"}, "HY2612").isEmpty());
}

// A text found in more rows than the index may list: a common surname (names beginning with it,
// read apart on SQLite, with a few rows holding it elsewhere) and a text common everywhere.
TEST_F(TextSearchTest, TextsFoundTooOftenKeepThePlainLikesRowsAndOrder) {
    // Names 王0 … 王20049 and, every 997th, 张王 (the surname elsewhere) or, every 991st, 王小王
    // (at the beginning and elsewhere); phones of repeated digits.
    db->exec("INSERT INTO BCustom (CName, thePY, CPhone, CPhoneDigits, CNum, theType, theDel) "
             "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
             "SELECT CASE WHEN i % 997 = 0 THEN ? WHEN i % 991 = 0 THEN ? ELSE ? END || CAST(i AS TEXT), "
             "?, ?, ?, ?, ?, ? FROM n",
             {PersonSearchMostRows + 50, "张王", "王小王", "王", "W", "1212", "1212", "", "会员", "否"});
    for (const QString& t : {"王", "王1", "张王", "王2004", "12", "1", "W", "张", "三丰"}) found({"CName", "thePY"}, t);
    for (const QString& t : {"12", "21", "1"}) found({"CPhoneDigits"}, t);
    if (db->engine() == Engine::SQLite)
        EXPECT_FALSE(personsContaining(*db, {"CName", "thePY"}, "王").parts.isEmpty()) << "the surname read apart";
}

// An existing database gets the index, filled from the rows it holds, when the schema is completed.
TEST_F(TextSearchTest, CompletingAnOlderDatabaseIndexesItsRows) {
    dropPersonSearch(*db);
    EXPECT_EQ(found({"CName", "thePY"}, "张三").size(), 6) << "without the index";
    EXPECT_FALSE(schema::completeSchema(*db).isEmpty());
    EXPECT_EQ(found({"CName", "thePY"}, "张三").size(), 6);
    EXPECT_EQ(found({"CName", "thePY"}, "欧阳明").size(), 1);
    EXPECT_TRUE(personsContaining(*db, {"CName", "thePY"}, "张三").throughIndex());
    EXPECT_TRUE(schema::completeSchema(*db).isEmpty()) << "made once";
}
