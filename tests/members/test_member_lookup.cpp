// The member lookup: none, one or many live members by card, name or initials, and phone; the
// characters of a LIKE pattern typed into a box match themselves; voided members, orderers and
// recipients are never found; an empty text finds everyone or, for the caller-ID pop-up, nobody.
#include <QSqlQuery>
#include <QSqlRecord>

#include "data/phone_digits.h"
#include "data/rows.h"
#include "data/text/pinyin.h"
#include "members/member_lookup.h"
#include "support/test_db.h"

using namespace fv;
using namespace fv::members;
using fv::test::DbTest;

class MemberLookupTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        freshDatabase();
        zhangSan = add("张三", "HY250100001", "13912345678");
        zhangSanFeng = add("张三丰", "HY250100002", "13800001111");
        liSi = add("李四", "HY250100003", "0571-8888");
        percent = add("a%b", "HY250100004", "100");
        underscore = add("a_b", "HY250100005", "101");
        add("axb", "HY250100006", "102");
        quote = add("O'Brien", "HY250100007", "103");
        add("王五", "HY250100008", "13700000000", "会员", "是");
        add("赵六", "HY250100009", "13600000000", "订花人");
        add("赵六", "HY250100010", "13600000000", "收花人");
    }

    qint64 add(const QString& name, const QString& card, const QString& phone, const QString& kind = "会员",
               const QString& voided = "否") {
        return insertRow(*db, "BCustom",
                         {{"CName", name}, {"thePY", text::pinyinInitials(name)}, {"CNum", card}, {"CPhone", phone},
                          {"CPhoneDigits", phoneDigits(phone)}, {"theType", kind}, {"theDel", voided}},
                         true);
    }

public:  // the cases below name the members
    qint64 zhangSan = 0, zhangSanFeng = 0, liSi = 0, percent = 0, underscore = 0, quote = 0;
};

TEST_F(MemberLookupTest, NoneOneOrMany) {
    struct Case {
        LookupBy by;
        QString text;
        int found;
        qint64 MemberLookupTest::*cid = nullptr;  // the member when one is found
    };
    const Case cases[] = {
        {LookupBy::Name, "张三", 2},
        {LookupBy::Name, "张三丰", 1, &MemberLookupTest::zhangSanFeng},
        {LookupBy::Name, "四", 1, &MemberLookupTest::liSi},
        {LookupBy::Name, "ZSF", 1, &MemberLookupTest::zhangSanFeng},
        {LookupBy::Name, "ZS", 2},
        {LookupBy::Name, "zsf", 1, &MemberLookupTest::zhangSanFeng},  // initials typed in small letters
        {LookupBy::Name, "zs", 2},
        {LookupBy::Name, "%", 1, &MemberLookupTest::percent},
        {LookupBy::Name, "a%b", 1, &MemberLookupTest::percent},
        {LookupBy::Name, "_", 1, &MemberLookupTest::underscore},
        {LookupBy::Name, "a_b", 1, &MemberLookupTest::underscore},
        {LookupBy::Name, "'", 1, &MemberLookupTest::quote},
        {LookupBy::Name, "O'B", 1, &MemberLookupTest::quote},
        {LookupBy::Name, "王五", 0},  // voided
        {LookupBy::Name, "赵六", 0},  // an orderer and a recipient
        {LookupBy::Name, "钱七", 0},
        {LookupBy::Card, "HY2501", 2},
        {LookupBy::Card, "00003", 1, &MemberLookupTest::liSi},
        {LookupBy::Card, "HY250100008", 0},
        {LookupBy::Card, "HY99", 0},
        {LookupBy::Phone, "1391234", 1, &MemberLookupTest::zhangSan},
        {LookupBy::Phone, "-8888", 1, &MemberLookupTest::liSi},
        {LookupBy::Phone, "10", 2},
        {LookupBy::Phone, "136", 0},
    };
    for (const Case& c : cases) {
        const LookupResult r = lookupMembers(*db, c.by, c.text);
        EXPECT_EQ(r.found, c.found) << c.text.toStdString();
        EXPECT_EQ(r.cid, c.cid ? this->*c.cid : 0) << c.text.toStdString();
    }
}

TEST_F(MemberLookupTest, EmptyTextFindsEveryLiveMemberOrNobody) {
    for (LookupBy by : {LookupBy::Card, LookupBy::Name, LookupBy::Phone}) {
        EXPECT_EQ(lookupMembers(*db, by, "").found, 2);
        EXPECT_EQ(lookupMembers(*db, by, "", true).found, 0);
    }
    const SqlFragment all = lookupStatement(*db, LookupBy::Name, "");
    EXPECT_EQ(db->rowCount(all.sql, all.values), 7);
}

// The picker shows the statement's rows as they come: its columns and the order by name, then id.
TEST_F(MemberLookupTest, StatementColumnsAndOrder) {
    const qint64 secondZhangSan = add("张三", "HY250100011", "13900000000");
    const SqlFragment s = lookupStatement(*db, LookupBy::Name, "张");
    QSqlQuery q = db->exec(s.sql, s.values);
    QStringList columns;
    for (int i = 0; i < q.record().count(); ++i) columns << q.record().fieldName(i);
    EXPECT_EQ(columns, QStringList({"FindID", "会员类别", "卡号", "姓名", "性别", "电话号码", "区域", "联系地址", "消费次数",
                                    "消费额", "最近消费日期", "账户余额", "折扣", "积分比例", "积分"}));
    QList<qint64> order;
    while (q.next()) order << q.value(0).toLongLong();
    EXPECT_EQ(order, QList<qint64>({zhangSan, secondZhangSan, zhangSanFeng}));
}
