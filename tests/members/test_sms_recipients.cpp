// SMS recipients: the members (or orderers and recipients) a condition selects replace this
// copy's rows of STemp, with the condition's bound values; another copy's rows stay.
#include "data/rows.h"
#include "members/sms_recipients.h"
#include "support/test_db.h"

using namespace fv;
using fv::test::DbTest;

// No shared setup: each test builds its own fresh database.
class SmsRecipientsTest : public DbTest {};

TEST_F(SmsRecipientsTest, ReplaceThisCopysRowsOnly) {
    Db& d = freshDatabase();
    for (const char* card : {"HY1", "HY2", "HY3"})
        insertRow(d, "BCustom",
                  {{"CNum", card}, {"CName", "张三"}, {"CSex", "女"}, {"CPhone", "139"}, {"CType", "金卡"},
                   {"theType", "会员"}, {"theDel", "否"}},
                  true);
    const QString me = members::thisClient();
    EXPECT_LE(me.size(), 40);
    // OLD is a row of this copy that the preparation must replace; THEIRS belongs to another
    // client and must stay.
    insertRow(d, "STemp", {{"theNum", "OLD"}, {"theClient", me}});
    insertRow(d, "STemp", {{"theNum", "THEIRS"}, {"theClient", "another:1"}});

    // HY2 is excluded, so two rows come back; the expected text shows STemp's CType receiving the
    // person's kind and its theType receiving the card type.
    EXPECT_EQ(members::prepareMemberRecipients(d, {"theType = ? AND CNum <> ?", {"会员", "HY2"}}), 2);
    EXPECT_EQ(d.column("SELECT CType || '|' || theNum || '|' || theType || '|' || theName || '|' || theSex || '|' || "
                       "thePho FROM STemp WHERE theClient = ? ORDER BY theNum",
                       {me}),
              (QStringList{"会员|HY1|金卡|张三|女|139", "会员|HY3|金卡|张三|女|139"}));
    EXPECT_EQ(d.column("SELECT theNum FROM STemp WHERE theClient <> ?", {me}), QStringList{"THEIRS"});
}

TEST_F(SmsRecipientsTest, PersonsInNameOrderWithoutCardOrType) {
    Db& d = freshDatabase();
    for (const char* name : {"王五", "李四", "张三"})
        insertRow(d, "BCustom",
                  {{"CNum", "X"}, {"CName", name}, {"CSex", "女"}, {"CPhone", "139"}, {"CType", "金卡"},
                   {"theType", "收花人"}, {"theDel", "否"}},
                  true);
    // Here the kind label goes into CType, and the card number and card type stay empty; only 张三
    // and 李四 appear, in the order their IDs show.
    EXPECT_EQ(members::preparePersonRecipients(d, "收花人", {"theType = ? AND CName <> ?", {"收花人", "王五"}}), 2);
    EXPECT_EQ(d.column("SELECT CType || '|' || theNum || '|' || theType || '|' || theName FROM STemp ORDER BY ID"),
              (QStringList{"收花人|||张三", "收花人|||李四"}));
}
