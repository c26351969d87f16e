// Orderers and recipients: order posting finds an existing person again instead of adding a
// duplicate, counts move relatively on exactly the person's rows, and order entry's lookups find
// persons of one kind and earlier delivery addresses each once.
#include <QSqlQuery>
#include <thread>

#include "data/phone_digits.h"
#include "data/rows.h"
#include "data/text/pinyin.h"
#include "data/transaction.h"
#include "members/orderers_recipients.h"
#include "support/test_db.h"

using namespace fv;
using namespace fv::members;
using fv::test::DbTest;

// Every test starts from freshDatabase(), so CIDs and rows from an earlier test never carry over.
// The helpers seed and read BCustom directly, so setup does not go through the code under test.
class OrderersRecipientsTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        freshDatabase();
    }

    // SaveCustom_All stamps new rows from this actor: the first test reads back theDate 2026-03-08
    // and MDName 总店 from it.
    const Actor actor{"2026-03-08", "管理员", "总店"};
    // These terms become a new person's theZK and theJFType; the first test reads them back as 95
    // and 1.5.
    const NewPersonTerms shop{"95", "1.5"};

    // Sex and address are fixed here, and area defaults to 市区. The result is SaveCustom_All's own,
    // which the tests treat as true only when a row was added.
    bool save(const QString& name, const QString& phone, const QString& kind, const QString& area = "市区") {
        return SaveCustom_All(*db, {name, "女士", phone, area, "东街 1 号"}, kind, actor, shop);
    }
    // Gives one "kind|name|phone" string per row in CID order, so a test sees both which persons
    // exist and that padding was trimmed before storing.
    QStringList persons() {
        return db->column("SELECT theType || '|' || CName || '|' || CPhone FROM BCustom ORDER BY CID");
    }
    // Joins count, money with two decimals, and last-use date into one string. It assumes the CID
    // exists, because the result of q.next() is not checked.
    QString counts(qint64 cid) {
        QSqlQuery q = db->exec("SELECT theCount, theMoney, UseDate FROM BCustom WHERE CID = ?", {cid});
        q.next();
        return q.value(0).toString() + "|" + Money::fromVariant(q.value(1)).toString2() + "|" + q.value(2).toString();
    }
    // Seeds a row with count 2, money 100 and date 2026-01-01, so a row the code under test leaves
    // alone always reads "2|100.00|2026-01-01". CPhoneDigits and thePY are filled in the form the
    // lookups search, and del defaults to 否.
    qint64 person(const QString& name, const QString& phone, const QString& kind, const QString& del = "否") {
        return insertRow(*db, "BCustom",
                         {{"CName", name}, {"thePY", text::pinyinInitials(name)}, {"CSex", "先生"}, {"CPhone", phone},
                          {"CPhoneDigits", phoneDigits(phone)}, {"CArea", "郊区"}, {"CAddress", "西路"}, {"theType", kind}, {"theDel", del},
                          {"theCount", 2}, {"theMoney", Money::yuan(100).toVariant()}, {"UseDate", "2026-01-01"}},
                         true);
    }
};

TEST_F(OrderersRecipientsTest, SaveAddsEachPersonOnceByNamePhoneAndKind) {
    EXPECT_TRUE(save("王芳", "13900001111", OrdererKind));
    // Found again: the same triple, blanks around it, or a voided row of it.
    EXPECT_FALSE(save(" 王芳 ", "13900001111 ", OrdererKind));
    // Voids every row, so the identical save that follows must match the voided row rather than
    // add another.
    db->run("UPDATE BCustom SET theDel = '是'");
    EXPECT_FALSE(save("王芳", "13900001111", OrdererKind));
    // Another kind or phone is another person; nobody without both name and phone.
    EXPECT_TRUE(save("王芳", "13900001111", RecipientKind));
    EXPECT_TRUE(save("王芳", "13900002222", OrdererKind));
    EXPECT_FALSE(save("", "13900003333", OrdererKind));
    EXPECT_FALSE(save("李雷", "  ", RecipientKind));
    // Seven saves, three rows: the padded repeat, the voided repeat and the two without name or
    // phone added nothing.
    EXPECT_EQ(persons(), (QStringList{"订花人|王芳|13900001111", "收花人|王芳|13900001111", "订花人|王芳|13900002222"}));

    // Reads every column of the one recipient row. This checks what SaveCustom_All fills from the
    // fields, the actor and the shop terms, and what it leaves zero or empty.
    QSqlQuery q = db->exec(
        "SELECT CSex, CArea, CAddress, thePY, theDate, MDName, theZK, theJFType, theCount, theMoney, AMoney, theJF, "
        "UseDate, CNum, thePass, theDel FROM BCustom WHERE theType = ?",
        {RecipientKind});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "女士");
    EXPECT_EQ(q.value(1).toString(), "市区");
    EXPECT_EQ(q.value(2).toString(), "东街 1 号");
    EXPECT_EQ(q.value(3).toString(), "WF");
    EXPECT_EQ(q.value(4).toString(), "2026-03-08");
    EXPECT_EQ(q.value(5).toString(), "总店");
    EXPECT_DOUBLE_EQ(q.value(6).toDouble(), 95);
    EXPECT_DOUBLE_EQ(q.value(7).toDouble(), 1.5);
    // Columns 8 to 11 are theCount, theMoney, AMoney and theJF; columns 12 to 14 are UseDate, CNum
    // and thePass.
    for (int zero : {8, 9, 10, 11}) EXPECT_EQ(q.value(zero).toLongLong(), 0) << zero;
    for (int empty : {12, 13, 14}) EXPECT_EQ(q.value(empty).toString(), "") << empty;
    EXPECT_EQ(q.value(15).toString(), "否");
}

TEST_F(OrderersRecipientsTest, CountsMoveRelativelyOnThePersonsRowsOnly) {
    // These four rows share a name and differ only in kind or phone, so only a match on name,
    // phone and kind together leaves the other three untouched.
    const qint64 orderer = person("王芳", "139", OrdererKind);
    const qint64 recipient = person("王芳", "139", RecipientKind);
    const qint64 member = person("王芳", "139", "会员");
    const qint64 otherPhone = person("王芳", "138", OrdererKind);

    SDhr_Up(*db, "王芳", "139", Money::yuan(50), OrdererKind, "2026-03-08");
    SDhr_Up(*db, " 王芳", "139 ", Money::yuan(30), OrdererKind, "2026-03-09");
    // Worked: count 2+1+1 = 4, money 100+50+30 = 180, and UseDate takes the later day. The padded
    // name and phone in the second call still matched.
    EXPECT_EQ(counts(orderer), "4|180.00|2026-03-09");
    // A voided order takes its count back and leaves the last day.
    SDhr_Down(*db, "王芳", "139", Money::yuan(50), OrdererKind);
    // Worked: 4−1 = 3 and 180−50 = 130, while UseDate stays 2026-03-09.
    EXPECT_EQ(counts(orderer), "3|130.00|2026-03-09");
    // Nobody named: nothing moves.
    SDhr_Up(*db, "王芳", "", Money::yuan(10), OrdererKind, "2026-03-10");
    SDhr_Down(*db, "", "139", Money::yuan(10), OrdererKind);
    EXPECT_EQ(counts(orderer), "3|130.00|2026-03-09");
    for (qint64 untouched : {recipient, member, otherPhone}) EXPECT_EQ(counts(untouched), "2|100.00|2026-01-01");
}

TEST_F(OrderersRecipientsTest, TwoWorkstationsPostingForTheSamePeopleAddEachOnceAndCountBoth) {
    constexpr int People = 15;
    // Each thread writes only its own slot. An empty string means that client ran every
    // transaction without an exception.
    std::string failures[2];
    auto client = [&](int which) {
        try {
            // Each thread opens its own connection, standing in for a separate workstation against
            // the same database.
            Db c = connect();
            for (int i = 0; i < People; ++i)
                inTransaction(c, [&] {
                    const QString name = QString("客人%1").arg(i), phone = QString::number(1000 + i);
                    SaveCustom_All(c, {name, "女士", phone, "市区", "东街"}, RecipientKind, actor, shop);
                    SDhr_Up(c, name, phone, Money::yuan(10), RecipientKind, "2026-03-08");
                });
        } catch (const std::exception& e) {
            failures[which] = e.what();
        }
    };
    std::thread a(client, 0), b(client, 1);
    a.join();
    b.join();
    EXPECT_EQ(failures[0], "");
    EXPECT_EQ(failures[1], "");
    // Fifteen rows means no person was added twice. Count 2 and 20 yuan on every row means both
    // clients' 10-yuan postings landed.
    EXPECT_EQ(db->rowCount("SELECT CID FROM BCustom"), People);
    EXPECT_EQ(db->rowCount("SELECT CID FROM BCustom WHERE theCount = 2 AND theMoney = ?", {Money::yuan(20).toVariant()}),
              People);
}

TEST_F(OrderersRecipientsTest, PersonLookupFindsOneKindByNameInitialsOrPhone) {
    person("张三", "13912345678", OrdererKind);
    // A voided orderer with a non-mobile phone; the first case shows that a name lookup still
    // lists it.
    person("张三丰", "0571-8888", OrdererKind, "是");
    person("李四", "13812345678", RecipientKind);
    // Same name as the first orderer but of kind 会员, so the kind filter must keep it out of every
    // case.
    person("张三", "13700000000", "会员");
    struct Case {
        LookupBy by;
        const char* text;
        const char* kind;
        QStringList names;
    };
    const Case cases[] = {
        {LookupBy::Name, "张三", "订花人", {"张三|13912345678", "张三丰|0571-8888"}},  // voided too
        {LookupBy::Name, "zsf", "订花人", {"张三丰|0571-8888"}},
        {LookupBy::Phone, "12345678", "订花人", {"张三|13912345678"}},
        {LookupBy::Phone, "12345678", "收花人", {"李四|13812345678"}},
        {LookupBy::Name, "王", "订花人", {}},
    };
    for (const Case& c : cases) {
        // The statement is checked by running it and reading the columns named 姓名 and 电话号码.
        const SqlFragment s = personLookupStatement(*db, c.kind, c.by, c.text);
        QSqlQuery q = db->exec(s.sql, s.values);
        QStringList got;
        while (q.next()) got << q.value("姓名").toString() + "|" + q.value("电话号码").toString();
        EXPECT_EQ(got, c.names) << c.text;
        const PersonLookup found = lookupPersons(*db, c.kind, c.by, c.text);
        // found follows min(rows, 2): the cases give 0, 1 and 2 rows, and a count of 2 stands for
        // more than one.
        EXPECT_EQ(found.found, std::min<int>(c.names.size(), 2)) << c.text;
        // The person's fields are filled only when exactly one row matches; with zero or several
        // matches CName stays empty.
        EXPECT_EQ(found.person.CName.isEmpty(), c.names.size() != 1) << c.text;
    }
    // Among recipients, 李 matches only the seeded 李四, so the single match brings back that row's
    // sex, area and address.
    const PersonLookup li = lookupPersons(*db, RecipientKind, LookupBy::Name, "李");
    EXPECT_EQ(li.person.CSex, "先生");
    EXPECT_EQ(li.person.CArea, "郊区");
    EXPECT_EQ(li.person.CAddress, "西路");
}

TEST_F(OrderersRecipientsTest, AddressLookupListsEachAddressOfTheAreaOnce) {
    int n = 0;
    auto order = [&](const QString& area, const QString& address) {
        // Each order gets its own theNum (DD1, DD2, …); only the area and address columns are set.
        insertRow(*db, "UOrder", {{"theNum", QString("DD%1").arg(++n)}, {"SArea", area}, {"SAdd", address}}, true);
    };
    order("市区", "东街 9 号");
    order("市区", "东街 1 号");
    order("市区", "东街 1 号");
    order("郊区", "东街 5 号");
    // Holds a literal %, which lets the lookup on "0%" below show that % is matched as a
    // character.
    order("市区", "100%东街");
    const SqlFragment s = addressLookupStatement("市区", "东街");
    // The first column is the area: three rows from four 市区 orders, because the repeated 东街 1 号 is
    // listed once and the 郊区 order is left out.
    EXPECT_EQ(db->column(s.sql, s.values), (QStringList{"市区", "市区", "市区"}));
    QSqlQuery q = db->exec(s.sql, s.values);
    QStringList addresses;
    while (q.next()) addresses << q.value("地址").toString();
    // The addresses come back sorted by address, not in the order they were inserted.
    EXPECT_EQ(addresses, (QStringList{"100%东街", "东街 1 号", "东街 9 号"}));

    EXPECT_EQ(lookupAddresses(*db, "市区", "1 号").address, "东街 1 号");
    EXPECT_EQ(lookupAddresses(*db, "市区", "0%").address, "100%东街");
    // 东街 matches three distinct addresses, yet found is 2, the same cap on found as in the person
    // lookups.
    EXPECT_EQ(lookupAddresses(*db, "市区", "东街").found, 2);
    EXPECT_EQ(lookupAddresses(*db, "郊区", "9 号").found, 0);
}
