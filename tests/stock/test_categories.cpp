// The category lists of both catalogues: each refuses an empty or repeated name with its own
// wording on add and rename, keeps the pinyin initials, and deletes one or all of its own rows
// only, on both engines.
#include "data/services.h"
#include "stock/categories.h"
#include "support/test_db.h"

using namespace fv;
using namespace fv::stock;
using fv::test::DbTest;

// Tests the category lists of both catalogues, HCType and SPType, on a fresh database where both
// lists already hold 花篮. saveCategory adds when given ID 0 and renames the row otherwise. It trims
// the name, derives its pinyin initials, and reports empty or repeated names in the list's own
// wording. Each list is checked through its drop-down lookup, and its deletes are shown to leave
// the other table alone.
class CategoriesTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        freshDatabase();
    }
    int rows(const QString& table) { return db->rowCount("SELECT ID FROM " + table); }
};

TEST_F(CategoriesTest, EachListSavesAndDeletesWithItsOwnWordingAndTable) {
    const struct {
        CategoryList list;
        QString word, table, other;
        // The lookup that fills this list's drop-down, used to see the added category offered.
        QStringList (*dropDown)(Db&);
    } cases[] = {
        {CategoryList::Materials, "花材分类", "HCType", "SPType", lookup::DBComHCType},
        {CategoryList::Arrangements, "花艺分类", "SPType", "HCType", lookup::DBComSPType},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word.toStdString());
        EXPECT_EQ(saveCategory(*db, c.list, 0, " ", "").problem.message, c.word + " 不能为空！请重新录入！");
        EXPECT_EQ(saveCategory(*db, c.list, 0, "花篮", "").problem.message, c.word + " 添加重复！")
            << "花篮 is seeded in both lists";
        const int offered = c.dropDown(*db).size();
        // The padded name is stored trimmed; "小盆" is the remark.
        const CategorySave added = saveCategory(*db, c.list, 0, " 婚庆花车 ", "小盆");
        ASSERT_FALSE(added.problem);
        // One concatenation compares four columns at once: name, initials HQHC, state 启用 and
        // remark.
        EXPECT_EQ(db->column("SELECT theName || thePY || theState || Remark FROM " + c.table + " WHERE ID = ?",
                             {added.id}),
                  QStringList{"婚庆花车HQHC启用小盆"});
        EXPECT_EQ(c.dropDown(*db).size(), offered + 1);
        EXPECT_EQ(saveCategory(*db, c.list, added.id, "花篮", "").problem.message, c.word + " 添加重复！")
            << "a rename is checked like an add";
        // Renaming to 婚庆 recomputes the initials, giving HQ.
        EXPECT_FALSE(saveCategory(*db, c.list, added.id, "婚庆", "").problem);
        EXPECT_EQ(db->scalar("SELECT thePY FROM " + c.table + " WHERE ID = ?", {added.id}).toString(), "HQ");

        const int before = rows(c.table), others = rows(c.other);
        deleteCategory(*db, c.list, added.id);
        EXPECT_EQ(rows(c.table), before - 1);
        // Deleting all empties only this list's table.
        deleteAllCategories(*db, c.list);
        EXPECT_EQ(rows(c.table), 0);
        EXPECT_EQ(rows(c.other), others) << "the other list is untouched";
    }
}
