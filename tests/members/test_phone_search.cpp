// Phones are searched and matched by their digits: a member saved as "137-0000-0004" is found by
// 13700000004, by a part of it and by the form it was typed in; orderers and recipients are one
// person whatever separators an order types; the duplicate check sees through separators; an edit
// writes the new digits. On both engines, through the search index where there is one.
#include "data/phone_digits.h"
#include "data/text_search.h"
#include "members/member_lookup.h"
#include "members/member_records.h"
#include "members/orderers_recipients.h"
#include "members/person_records.h"
#include "support/test_db.h"

using namespace fv;
using namespace fv::members;
using fv::test::DbTest;

TEST(PhoneDigits, DigitsAndPhoneLikeTexts) {
    struct Case {
        QString text, digits;
        bool phoneLike;
    };
    const Case cases[] = {
        {"137-0000-0004", "13700000004", true},
        {" (0755)8888-1234 ", "075588881234", true},
        {"+86 137 0000 0004", "8613700000004", true},
        {"１３７０", "1370", true},  // full-width digits, as a Chinese input method types them
        {"137", "137", true},
        {"13", "13", false},
        {"1-3", "13", false},
        {"-", "", false},
        {"", "", false},
        {"张三138", "138", false},
        {"HY2501", "2501", false},
        {"tel 13700000004", "13700000004", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(phoneDigits(c.text), c.digits) << c.text.toStdString();
        EXPECT_EQ(isPhoneLike(c.text), c.phoneLike) << c.text.toStdString();
    }
}

namespace {

const Actor Clerk{"2026-03-15", "小张", "总店"};

MemberFields member(const QString& card, const QString& name, const QString& phone) {
    MemberFields f;
    f.CNum = card;
    f.CName = name;
    f.CSex = "女士";
    f.CPhone = phone;
    f.CType = "积分卡";
    f.theZK = "100";
    f.theJFType = "1";
    return f;
}

}  // namespace

class PhoneSearchTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        freshDatabase();
        dashed = add(member("HY001", "张三", "137-0000-0004"));
        spaced = add(member("HY002", "李四", "138 1111 0005"));
        withArea = add(member("HY003", "王五", "(0755)8888-1234"));
        plain = add(member("HY004", "赵六", "13912345678"));
    }

    qint64 add(const MemberFields& f) {
        const SaveOutcome out = saveMember(*db, 0, f, Clerk);
        EXPECT_FALSE(out.problem) << out.problem.message.toStdString();
        return out.cid;
    }

public:  // the cases below name the members
    qint64 dashed = 0, spaced = 0, withArea = 0, plain = 0;
};

TEST_F(PhoneSearchTest, MembersAreFoundByTheirPhonesDigits) {
    struct Case {
        QString typed;
        int found;
        qint64 PhoneSearchTest::*cid = nullptr;  // the member when one is found
    };
    const Case cases[] = {
        {"13700000004", 1, &PhoneSearchTest::dashed},      // all the digits
        {"137-0000-0004", 1, &PhoneSearchTest::dashed},    // as it was typed
        {"137 0000 0004", 1, &PhoneSearchTest::dashed},    // typed another way
        {"0004", 1, &PhoneSearchTest::dashed},             // a part
        {"00000", 1, &PhoneSearchTest::dashed},            // a part across a separator
        {"13811110005", 1, &PhoneSearchTest::spaced},
        {"1111-0005", 1, &PhoneSearchTest::spaced},
        {"075588881234", 1, &PhoneSearchTest::withArea},
        {"(0755)", 1, &PhoneSearchTest::withArea},
        {"0755-8888-1234", 1, &PhoneSearchTest::withArea},
        {"139-1234-5678", 1, &PhoneSearchTest::plain},
        {"138", 1, &PhoneSearchTest::spaced},
        {"13", 2},  // too few digits: the phone as typed (three members, and 2 means many)
        {"-00", 1, &PhoneSearchTest::dashed},
        {"123", 2},
        {"555", 0},
        {"ab0004", 0},  // not a phone: the phone as typed
    };
    for (const Case& c : cases) {
        const LookupResult r = lookupMembers(*db, LookupBy::Phone, c.typed);
        EXPECT_EQ(r.found, c.found) << c.typed.toStdString();
        EXPECT_EQ(r.cid, c.cid ? this->*c.cid : 0) << c.typed.toStdString();
    }
    // SQLite answers a phone's digits from the search index.
    if (db->engine() == Engine::SQLite) {
        for (const QString typed : {"13700000004", "137-0000-0004", "0004"})
            EXPECT_TRUE(lookupStatement(*db, LookupBy::Phone, typed).sql.contains("NOT INDEXED")) << typed.toStdString();
    }
}

TEST_F(PhoneSearchTest, DuplicateCheckAndEditsGoByTheDigits) {
    EXPECT_EQ(saveMember(*db, 0, member("HY005", "张三", "137 0000 0004"), Clerk).problem.message, "会员信息 添加重复！");
    EXPECT_FALSE(saveMember(*db, 0, member("HY005", "张三", "137 0000 0005"), Clerk).problem);

    std::optional<MemberFields> edited = readMember(*db, dashed);
    ASSERT_TRUE(edited);
    edited->CPhone = "186-2222-0000";
    ASSERT_FALSE(saveMember(*db, dashed, *edited, Clerk).problem);
    EXPECT_EQ(lookupMembers(*db, LookupBy::Phone, "18622220000").cid, dashed);
    EXPECT_EQ(lookupMembers(*db, LookupBy::Phone, "13700000004").found, 0);
    EXPECT_EQ(readMember(*db, dashed)->CPhone, "186-2222-0000") << "the phone is kept as typed";
}

TEST_F(PhoneSearchTest, OrderersAndRecipientsAreOnePersonWhateverTheSeparators) {
    const NewPersonTerms shop{"100", "1"};
    EXPECT_TRUE(SaveCustom_All(*db, {"王芳", "女士", "139-0000-1111", "市区", "东街"}, OrdererKind, Clerk, shop));
    EXPECT_FALSE(SaveCustom_All(*db, {"王芳", "女士", "13900001111", "市区", "东街"}, OrdererKind, Clerk, shop));
    EXPECT_FALSE(SaveCustom_All(*db, {"王芳", "女士", "139 0000 1111", "市区", "东街"}, OrdererKind, Clerk, shop));
    // A phone without digits is matched as typed.
    EXPECT_TRUE(SaveCustom_All(*db, {"王芳", "女士", "不详", "市区", "东街"}, OrdererKind, Clerk, shop));
    EXPECT_FALSE(SaveCustom_All(*db, {"王芳", "女士", "不详", "市区", "东街"}, OrdererKind, Clerk, shop));
    EXPECT_TRUE(SaveCustom_All(*db, {"王芳", "女士", "未知", "市区", "东街"}, OrdererKind, Clerk, shop));

    SDhr_Up(*db, "王芳", "139 0000 1111", Money::yuan(50), OrdererKind, Clerk.workDate);
    EXPECT_EQ(db->column("SELECT CPhone || '|' || theCount FROM BCustom WHERE theType = ? ORDER BY CID", {OrdererKind}),
              QStringList({"139-0000-1111|1", "不详|0", "未知|0"}));

    const PersonLookup found = lookupPersons(*db, OrdererKind, LookupBy::Phone, "13900001111");
    EXPECT_EQ(found.found, 1);
    EXPECT_EQ(found.person.CPhone, "139-0000-1111");

    const qint64 cid = db->scalar("SELECT CID FROM BCustom WHERE CPhone = '未知'").toLongLong();
    std::optional<PersonFields> edited = readPerson(*db, cid);
    ASSERT_TRUE(edited);
    edited->CPhone = "0571 8888 0000";
    ASSERT_FALSE(updatePerson(*db, cid, *edited));
    EXPECT_EQ(lookupPersons(*db, OrdererKind, LookupBy::Phone, "057188880000").person.CPhone, "0571 8888 0000");
}
