// Orderers and recipients: the edit dialog's checks in their order, and the one update of the
// contact details with the initials of the new name, on both engines.
#include "data/rows.h"
#include "data/text/pinyin.h"
#include "members/person_records.h"
#include "support/test_db.h"

using namespace fv;
using namespace fv::members;
using fv::test::DbTest;

// Each test gets a rebuilt database from freshDatabase(), so CIDs and rows never depend on test
// order.
class PersonRecordsTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        freshDatabase();
    }
};

TEST_F(PersonRecordsTest, ChecksStopAtTheFirstEmptyFieldInOrder) {
    const PersonFields full{"王芳", "女士", "13900001111", "市区", "东街 1 号"};
    struct Case {
        // A pointer to member lets one loop blank each field in turn and compare it with the
        // others.
        QString PersonFields::*field;
        const char* message;
        const char* column;
    };
    const Case cases[] = {
        {&PersonFields::CName, "姓名 不能为空！", "CName"},
        {&PersonFields::CSex, "请选择 性别！", "CSex"},
        {&PersonFields::CPhone, "电话号码 不能为空！", "CPhone"},
        {&PersonFields::CArea, "请选择 区域！", "CArea"},
        {&PersonFields::CAddress, "联系地址 不能为空！", "CAddress"},
    };
    // A fully filled record yields a Problem that tests false.
    EXPECT_FALSE(checkPerson(full));
    for (const Case& c : cases) {
        // This field blank, and every later one empty too: the earliest check speaks.
        PersonFields f = full;
        // Spaces alone count as empty, so the check looks at trimmed text.
        f.*c.field = "  ";
        // later turns true only after the field under test is reached, so that field keeps its "
        // " and every field after it is set to "".
        bool later = false;
        for (const Case& other : cases) {
            if (later) f.*other.field = "";
            if (other.field == c.field) later = true;
        }
        const Problem p = checkPerson(f);
        EXPECT_EQ(p.message, QString(c.message));
        EXPECT_EQ(p.field, QString(c.column));
    }
}

TEST_F(PersonRecordsTest, UpdateWritesTheContactDetailsAndInitialsOfOneRow) {
    auto orderer = [&](const QString& name) {
        return insertRow(*db, "BCustom",
                         {{"CNum", ""}, {"CName", name}, {"thePY", "X"}, {"CSex", "先生"}, {"CPhone", "1"},
                          {"CArea", "郊区"}, {"CAddress", "旧址"}, {"theType", "订花人"}, {"theDel", "否"}},
                         true);
    };
    // Two rows are seeded so the update can be shown to change only the row with its own CID.
    const qint64 cid = orderer("李雷");
    const qint64 other = orderer("韩梅梅");
    // The name is padded and the phone has separators: the name is stored trimmed and the phone
    // exactly as typed.
    updatePerson(*db, cid, {" 王芳 ", "女士", "139-0000 1111", "市区", "东街 1 号"});

    const auto after = readPerson(*db, cid);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->CName, "王芳");
    EXPECT_EQ(after->CSex, "女士");
    EXPECT_EQ(after->CPhone, "139-0000 1111");
    EXPECT_EQ(after->CArea, "市区");
    EXPECT_EQ(after->CAddress, "东街 1 号");
    // thePY is recomputed from the trimmed new name and replaces the seeded "X".
    EXPECT_EQ(db->scalar("SELECT thePY FROM BCustom WHERE CID = ?", {cid}).toString(), text::pinyinInitials("王芳"));
    EXPECT_EQ(readPerson(*db, other)->CName, "韩梅梅");
    // A CID with no row yields an empty optional.
    EXPECT_FALSE(readPerson(*db, 999999));
}

TEST_F(PersonRecordsTest, BirthdaysAreSavedNormalisedOrRefusedWhole) {
    const qint64 cid = insertRow(*db, "BCustom",
                                 {{"CName", "王芳"}, {"CBir", "01-01"}, {"NLBir", "02-02"}, {"theType", "收花人"}}, true);
    struct Case {
        const char *solar, *lunar;
        const char* field;  // refused on this field; empty: saved
        const char *storedSolar, *storedLunar;
    };
    // Worked: "6-5" is stored zero-padded as "06-05". 2-30 is accepted as lunar but refused as
    // solar on CBir, and lunar 6-32 is refused on NLBir. The empty pair clears both fields.
    const Case cases[] = {
        {"6-5", "2-30", "", "06-05", "02-30"},
        {"", "", "", "", ""},
        {"2-30", "6-16", "CBir", "", ""},  // refused: the earlier values stay
        {"6-16", "6-32", "NLBir", "", ""},
    };
    for (const Case& c : cases) {
        // Each save is given the EditBase read just before it, as the stored state the change
        // starts from.
        const EditBase read = readBirthdays(*db, cid)->read;
        EXPECT_EQ(saveBirthdays(*db, cid, c.solar, c.lunar, read).field, QString(c.field)) << c.solar << c.lunar;
        const auto stored = readBirthdays(*db, cid);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->CName, "王芳");
        EXPECT_EQ(stored->CBir, QString(c.storedSolar));
        EXPECT_EQ(stored->NLBir, QString(c.storedLunar));
    }
}
