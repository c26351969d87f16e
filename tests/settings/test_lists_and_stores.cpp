// The small name lists, the visible stores of a user, and the reminder sound file.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "data/rows.h"
#include "settings/reminder_sound.h"
#include "settings/small_lists.h"
#include "settings/visible_stores.h"
#include "support/test_db.h"

using namespace fv;
using fv::test::DbTest;
using settings::AddResult;
using settings::SmallList;

// Exercises the small name lists, the per-user visible stores and the reminder sound file against
// a freshly built database. Every fixture test calls freshDatabase first, so the seeded names and
// stores that the expectations rely on are present each time. The helpers read state back with
// plain queries. names() keeps listNames' order, and visible() sorts a user's MDLevel grants by
// store name. addStore and grantStore write BStore and MDLevel rows directly. The reminder sound
// test uses no database and works only inside a temporary directory.
class ListsTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        freshDatabase();
    }
    QStringList names(SmallList kind) {
        QStringList out;
        // Only the name of each row is kept, so comparing these lists also checks the order
        // listNames returns.
        for (const settings::NameRow& r : settings::listNames(*db, kind)) out << r.name;
        return out;
    }
    QStringList visible(const QString& user) {
        // Sorting by MDName makes the expected lists independent of the order the grants were
        // inserted.
        return db->column("SELECT MDName FROM MDLevel WHERE UName = ? ORDER BY MDName", {user});
    }
    void addStore(const QString& name) { insertRow(*db, "BStore", {{"theName", name}}, true); }
    void grantStore(const QString& user, const QString& store) {
        insertRow(*db, "MDLevel", {{"UName", user}, {"MDName", store}});
    }
};

TEST_F(ListsTest, AddRefusesEmptyAndExistingNamesInEachList) {
    struct Case {
        SmallList kind;
        QString seeded;  // a name a new database already has
    };
    // Each case pairs a list with a name the new database already holds, so the Exists check runs
    // against seeded data rather than rows the test wrote.
    for (const Case& c : {Case{SmallList::Sex, "先生"}, Case{SmallList::MaterialUnit, "枝"},
                          Case{SmallList::ArrangementUnit, "束"}, Case{SmallList::TimeOfDay, "全天"}}) {
        const std::string table = settings::smallListInfo(c.kind).table.toStdString();
        const QStringList before = names(c.kind);
        ASSERT_TRUE(before.contains(c.seeded)) << table;
        // Both the empty name and a blanks-only name give Empty, so blanks are trimmed before the
        // emptiness check.
        EXPECT_EQ(settings::addName(*db, c.kind, ""), AddResult::Empty) << table;
        EXPECT_EQ(settings::addName(*db, c.kind, "   "), AddResult::Empty) << table;
        EXPECT_EQ(settings::addName(*db, c.kind, c.seeded), AddResult::Exists) << table;
        // Padding a seeded name with spaces still gives Exists, so the duplicate check also
        // compares trimmed text.
        EXPECT_EQ(settings::addName(*db, c.kind, " " + c.seeded + " "), AddResult::Exists) << table;
        // Refused adds write nothing: the list equals its earlier reading.
        EXPECT_EQ(names(c.kind), before) << table;

        // The padded name is stored trimmed and listed last, giving before plus "新名".
        EXPECT_EQ(settings::addName(*db, c.kind, " 新名 "), AddResult::Added) << table;
        EXPECT_EQ(names(c.kind), before + QStringList{"新名"}) << table;
        EXPECT_EQ(settings::addName(*db, c.kind, "新名"), AddResult::Exists) << table;
    }
}

TEST_F(ListsTest, NamesLongerThanTheColumnAreRefusedAndDeleteTakesOneRow) {
    // Length is counted in encoded bytes rather than characters, so four characters are refused
    // where "ab中" fits.
    EXPECT_THROW(settings::addName(*db, SmallList::Sex, "不男不女"), DbError);  // 8 bytes, column 4
    EXPECT_EQ(settings::addName(*db, SmallList::Sex, "ab中"), AddResult::Added);  // exactly 4 bytes
    const QList<settings::NameRow> rows = settings::listNames(*db, SmallList::Sex);
    const QStringList before = names(SmallList::Sex);
    // Deleting the first row's id must remove just that name; before.mid(1) relies on names() and
    // listNames sharing one order.
    settings::deleteName(*db, SmallList::Sex, rows.front().id);
    EXPECT_EQ(names(SmallList::Sex), before.mid(1));
    // 12 is the seeded MaterialUnit count, unchanged by deleting from Sex.
    EXPECT_EQ(names(SmallList::MaterialUnit).size(), 12);  // other lists untouched
}

TEST_F(ListsTest, VisibleStoreChoicesLeaveOutTheOperatorsStore) {
    addStore("东店");
    addStore("西店");
    grantStore("张三", "西店");
    grantStore("李四", "东店");
    // For operator 张三 in store 东店, every other store is offered and ticked only where 张三 already
    // has a grant; 李四's grant for 东店 does not bring it back.
    const QList<settings::StoreChoice> choices = settings::visibleStoreChoices(*db, "张三", "东店");
    ASSERT_EQ(choices.size(), 2);
    EXPECT_EQ(choices[0].name, "总店");
    EXPECT_FALSE(choices[0].ticked);
    EXPECT_EQ(choices[1].name, "西店");
    EXPECT_TRUE(choices[1].ticked);
}

TEST_F(ListsTest, SavingVisibleStoresReplacesTheOfferedOnesOnly) {
    addStore("东店");
    addStore("西店");
    grantStore("张三", "西店");
    grantStore("张三", "东店");  // the operator's store: not offered to him, so kept
    grantStore("李四", "西店");
    // The repeated choice is stored once, and 西店, offered but not chosen, loses its grant, leaving
    // the kept 东店 row plus 总店.
    settings::saveVisibleStores(*db, "张三", "东店", {"总店", "总店"});
    EXPECT_EQ(visible("张三"), (QStringList{"东店", "总店"}));
    // Grants of other users are never touched by this save.
    EXPECT_EQ(visible("李四"), QStringList{"西店"});

    // An empty choice removes every offered grant, while the operator's own store row survives.
    settings::saveVisibleStores(*db, "张三", "东店", {});
    EXPECT_EQ(visible("张三"), QStringList{"东店"});
}

TEST_F(ListsTest, AFailedVisibleStoresSaveLeavesTheOldRows) {
    addStore("西店");
    grantStore("张三", "西店");
    // The second store name does not fit MDLevel.MDName: the deletion made before it is undone.
    EXPECT_THROW(settings::saveVisibleStores(*db, "张三", "总店", {"西店", "一个名字很长的门店"}), DbError);
    // After the throw the 西店 grant is back, so the deletion and the inserts were undone together.
    EXPECT_EQ(visible("张三"), QStringList{"西店"});
    // A depth of 0 shows the failed save left no transaction open behind it.
    EXPECT_EQ(db->transactionDepth(), 0);
}

TEST(ReminderSound, ReplaceOverwritesAndAFailureKeepsTheOldSound) {
    QTemporaryDir dir;
    // home is passed with a trailing separator, the form both replaceReminderSound and
    // reminderSoundFile receive here.
    const QString home = dir.path() + "/";
    const QString chosen = dir.filePath("new.mp3");
    {
        QFile f(chosen);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ID3 new sound");
    }
    // No Music folder yet: it is made.
    QString error;
    // error is printed only to explain an unexpected failure; on success nothing is read from it.
    ASSERT_TRUE(settings::replaceReminderSound(home, chosen, &error)) << error.toStdString();
    QFile target(settings::reminderSoundFile(home));
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), "ID3 new sound");
    target.close();

    // Choosing the current sound itself leaves it whole.
    ASSERT_TRUE(settings::replaceReminderSound(home, settings::reminderSoundFile(home)));
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), "ID3 new sound");
    target.close();

    // A missing source returns false with a message, and the earlier sound stays byte for byte.
    EXPECT_FALSE(settings::replaceReminderSound(home, dir.filePath("missing.mp3"), &error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), "ID3 new sound");
}
