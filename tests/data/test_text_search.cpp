// Contains-search on the person table: every way of finding the rows (the index's phrase, the
// index's terms for one or two characters, the plain LIKE) gives exactly the plain LIKE's rows,
// and the index follows inserts, edits and deletes, on both engines.
#include <QSqlQuery>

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

// Names of one, two and three characters, one inside another, initials that repeat, and the
// characters a LIKE pattern treats specially.
const Person People[] = {
    {"张", "13912345678", "HY250100001"},      {"张三", "139-1234-5678", "HY250100002"},
    {"张三丰", "010-8765-4321", "HY251200010"}, {"王张三", "13800001111", "HY260100001"},
    {"李四", "0571-88880000", "HY260100002"},   {"a%b", "123", "HY260100003"},
    {"a_b", "1234", "HY%1"},                    {"axb", "12345", "HY_1"},
    {"O'Brien", "555 0101", "A'1"},             {"a\\b", "666", "HY\\1"},
    {"Émile", "777", "é1"},                     {"émile", "888", "E1"},
    {"ABC", "999", "abc"},                      {"say \"hi\"", "000", "q\"1"},
    {"欧阳明", "13912340000", "HY250100003"},   {"明", "1391234", "HY2501"},
};

QList<qint64> ids(Db& db, const QString& from, const SqlFragment& condition) {
    QSqlQuery q = db.exec("SELECT CID FROM " + from + " WHERE " + condition.sql + " ORDER BY CID", condition.values);
    QList<qint64> out;
    while (q.next()) out << q.value(0).toLongLong();
    return out;
}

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

    // The rows the search finds, checked against the plain LIKE.
    QList<qint64> found(const QStringList& columns, const QString& text) {
        const PersonSearch search = personsContaining(*db, columns, text);
        const QList<qint64> rows = ids(*db, search.from, search.condition);
        EXPECT_EQ(rows, ids(*db, "BCustom", containsAny(columns, text)))
            << columns.join(',').toStdString() << " \"" << text.toStdString() << "\"";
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
          "abc", "AB", "say \"hi\"", "\"hi", "x", "张三丰x", "none"}},
        {{"CNum"}, {"HY", "HY25", "2501", "0001", "1", "01", "%1", "_1", "\\1", "'1", "q\"", "É1", "e1", "ABC"}},
        {{"CPhone"}, {"139", "-", "8-", "39", "1234", "-1234-", "138000", " ", "5 0", "0571-8888"}},
        {{"CPhoneDigits"}, {"139", "13912345678", "12345678", "8765", "057188880000", "5550101", "0", "55"}},
        {{"CName", "thePY", "CNum", "CPhone", "CPhoneDigits"}, {"1", "12", "HY2", "abc"}},
    };
    for (const Case& c : cases) {
        for (const QString& t : c.texts) found(c.columns, t);
    }
    // The index is what answers on SQLite, for short and long texts alike.
    if (db->engine() == Engine::SQLite) {
        for (const QString& t : {"张", "张三", "张三丰", "zs"})
            EXPECT_TRUE(personsContaining(*db, {"CName", "thePY"}, t).throughIndex()) << t.toStdString();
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

// An existing database gets the index, filled from the rows it holds, when the schema is completed.
TEST_F(TextSearchTest, CompletingAnOlderDatabaseIndexesItsRows) {
    dropPersonSearch(*db);
    EXPECT_EQ(found({"CName", "thePY"}, "张三").size(), 3) << "without the index";
    EXPECT_FALSE(schema::completeSchema(*db).isEmpty());
    EXPECT_EQ(found({"CName", "thePY"}, "张三").size(), 3);
    EXPECT_EQ(found({"CName", "thePY"}, "欧阳明").size(), 1);
    EXPECT_TRUE(schema::completeSchema(*db).isEmpty()) << "made once";
}
