// 会员查询: only members of the stores the user may see, by default those entered in the last
// month; 已注销 lists only voided members and its clear box only live ones; a chosen order
// replaces newest-first; the totals follow the listed rows; "Excel" writes them with a "合计"
// row (read back by openpyxl); "短信" replaces this copy's recipients in STemp; the pop-up items
// of screens still to come stay disabled.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

#include "data/money.h"
#include "data/phone_digits.h"
#include "members/sms_recipients.h"
#include "modal_answers.h"
#include "shell_fixture.h"
#include "sheet_rows.h"
#include "ui/kit/message.h"
#include "ui/kit/spreadsheet_export.h"
#include "ui/members/member_query.h"
#include "ui/orders/order_query.h"

namespace {

struct Member {
    const char* card;
    const char* store;
    const char* date;  // 录入日期
    int count;
    const char* money;
    const char* balance;
    bool voided = false;
};

qint64 addMember(fv::Db& db, const Member& m) {
    auto money = [](const char* text) { return fv::Money::parse(QString::fromUtf8(text)).value().toVariant(); };
    return fv::insertRow(db, "BCustom",
                         {{"CNum", m.card}, {"CName", QString("会员") + m.card}, {"CSex", "女"},
                          {"CPhone", "1390000"}, {"CPhoneDigits", "1390000"}, {"theType", "会员"}, {"CType", "积分卡"},
                          {"theDel", m.voided ? "是" : "否"}, {"MDName", m.store}, {"theDate", m.date},
                          {"UseDate", "1900-12-31"}, {"theCount", m.count}, {"theMoney", money(m.money)},
                          {"AMoney", money(m.balance)}, {"theZK", 100}, {"theJFType", 1}, {"theJF", 0}},
                         true);
}

QCheckBox* tick(QWidget* s, const char* column) { return s->findChild<QCheckBox*>(QString("chk") + column); }

bool query(fv::TfrmCustom_Q& s) {
    s.findChild<QPushButton*>("btnQuery")->click();
    return QTest::qWaitFor([&] { return s.totalsReady(); });
}

// The card numbers of the listed rows, in order.
QStringList cards(fv::TfrmCustom_Q& s) {
    auto* model = s.findChild<QTableView*>("grid")->model();
    while (model->canFetchMore({})) model->fetchMore({});
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r) out << model->index(r, 1).data().toString();
    return out;
}

}  // namespace

class MemberQueryTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        home = std::make_unique<fv::test::ShellHome>();
        fv::Db& db = *home->db;
        fv::insertRow(db, "MDLevel", {{"UName", "系统管理员"}, {"MDName", "分店"}});
        home->logIn("系统管理员", QDate(2024, 3, 7));
        // Entered within the month before the work date unless said otherwise.
        addMember(db, {"A1", "总店", "2024-02-10", 3, "120.5", "10"});
        addMember(db, {"A2", "分店", "2024-03-01", 1, "900", "0"});
        addMember(db, {"A3", "总店", "2024-03-07", 0, "0", "5.25"});
        addMember(db, {"V1", "总店", "2024-03-02", 9, "50", "0", true});
        addMember(db, {"OLD", "总店", "2023-12-01", 2, "30", "0"});
        addMember(db, {"X1", "外店", "2024-03-03", 5, "500", "100"});  // a store the user may not see
    }

    void listsVisibleStoresByDefaultAndVoidedOnlyWhenTicked() {
        fv::ui::MessageRecorder rec;
        fv::TfrmCustom_Q s(*home->db);
        // A plain 查询 lists every member: 录入日期 opens unticked, its dates preset to the last month.
        QVERIFY(!tick(&s, "theDate")->isChecked());
        QCOMPARE(s.findChild<QDateEdit*>("edtheDateFrom")->date(), QDate(2024, 2, 7));
        QVERIFY(query(s));
        QCOMPARE(cards(s), (QStringList{"OLD", "A3", "A2", "A1"}));  // live, newest first; never the other store
        // Members who never bought show no last-purchase date.
        auto* model = s.findChild<QTableView*>("grid")->model();
        int useDate = -1;
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == "最后消费日期") useDate = c;
        QVERIFY(useDate >= 0);
        QCOMPARE(model->index(0, useDate).data().toString(), QString());

        tick(&s, "theDate")->setChecked(true);
        QVERIFY(query(s));
        QCOMPARE(cards(s), (QStringList{"A3", "A2", "A1"}));
        QCOMPARE(s.totalsText(), QString("记录数：3    消费次数合计：4    消费金额合计：1020.5    账户余额合计：15.25"));

        tick(&s, "theDel")->setChecked(true);
        QVERIFY(query(s));
        QCOMPARE(cards(s), QStringList{"V1"});
        QVERIFY(rec.messages.isEmpty());
    }

    // 电话号码 finds a phone by its digits whatever separators either was typed with; a text that is
    // no phone is looked for in the phone as typed.
    void phoneFilterGoesByTheDigits() {
        fv::Db& db = *home->db;
        for (const char* phone : {"137-0000-0004", "(0755) 8888-1234"})
            db.run("UPDATE BCustom SET CPhone = ?, CPhoneDigits = ? WHERE CNum = ?",
                   {phone, fv::phoneDigits(phone), phone[0] == '(' ? "A2" : "A1"});
        fv::TfrmCustom_Q s(db);
        auto* phone = s.findChild<QLineEdit*>("edCPhone");
        const struct {
            const char* typed;
            QStringList cards;
        } cases[] = {
            {"13700000004", {"A1"}}, {"137 0000", {"A1"}}, {"0755-8888", {"A2"}}, {"88881234", {"A2"}},
            {"(07", {"A2"}},  // two digits: as typed
            {"555", {}},
        };
        for (const auto& c : cases) {
            phone->setText(QString::fromUtf8(c.typed));
            tick(&s, "CPhone")->setChecked(true);
            QVERIFY(query(s));
            QVERIFY2(cards(s) == c.cards, c.typed);
        }
    }

    void aChosenOrderReplacesNewestFirst_data() {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("消费金额, largest first") << "消费金额" << QStringList{"A2", "A1", "A3"};
        QTest::newRow("账户余额, smallest first") << "账户余额" << QStringList{"A2", "A3", "A1"};
        QTest::newRow("卡号") << "卡号" << QStringList{"A1", "A2", "A3"};
    }
    void aChosenOrderReplacesNewestFirst() {
        QFETCH(QString, order);
        QFETCH(QStringList, expected);
        fv::TfrmCustom_Q s(*home->db);
        auto* list = s.findChild<QComboBox*>("edSort");
        list->setCurrentIndex(list->findText(order));
        QVERIFY(s.findChild<QCheckBox*>("chkSort")->isChecked());
        tick(&s, "theDate")->setChecked(true);  // the last month's three
        QVERIFY(query(s));
        QCOMPARE(cards(s), expected);
    }

    void exportsTheListWithItsTotals() {
        fv::ui::MessageRecorder rec;
        QString opened;
        fv::ui::setSpreadsheetOpener([&opened](const QString& path) {
            opened = path;
            return true;
        });
        fv::TfrmCustom_Q s(*home->db);
        tick(&s, "theDate")->setChecked(true);  // the last month's three
        QVERIFY(query(s));
        s.findChild<QPushButton*>("btnExcel")->click();
        fv::ui::setSpreadsheetOpener({});
        QVERIFY(!opened.isEmpty());

        const QList<QStringList> rows = fv::test::sheetRows(opened);
        QVERIFY(rows.size() >= 3);
        QVERIFY(rows.first().first().endsWith("会员信息报表"));  // after the shop's name
        QStringList headings;
        for (const QStringList& r : rows)
            if (r.value(0) == "序号") headings = r;
        QCOMPARE(headings.size(), 25);  // 序号 and the 24 visible columns: CID stays out
        QCOMPARE(headings.value(1), QString("会员类别"));
        QCOMPARE(headings.last(), QString("来电次数"));
        const QStringList totals = rows.last();
        QCOMPARE(totals.first(), QString("合计"));
        QCOMPARE(totals.value(headings.indexOf("消费次数")), QString("4"));
        QCOMPARE(totals.value(headings.indexOf("消费金额")), QString("1020.5"));
        QCOMPARE(totals.value(headings.indexOf("账户余额")), QString("15.25"));
        QCOMPARE(totals.value(headings.indexOf("卡号")), QString("-"));
        QVERIFY(rec.messages.isEmpty());
    }

    void smsReplacesThisCopysRecipientsOnly() {
        fv::Db& db = *home->db;
        const QString me = fv::members::thisClient();
        fv::insertRow(db, "STemp", {{"CType", "会员"}, {"theNum", "STALE"}, {"theClient", me}});
        fv::insertRow(db, "STemp", {{"CType", "会员"}, {"theNum", "OTHER"}, {"theClient", "另一台:1"}});
        fv::ui::MessageRecorder rec;
        fv::TfrmCustom_Q s(db);
        auto* sms = s.findChild<QPushButton*>("btnSms");
        QVERIFY(!sms->isEnabled());  // until "查询"
        tick(&s, "theDate")->setChecked(false);
        QVERIFY(query(s));
        // "短信" opens the sending screen on the listed members; closing it empties this copy's list.
        QStringList listed, person;
        int shownRows = -1;
        fv::test::ModalAnswers answers([&](QWidget* w) {
            listed = db.column("SELECT theNum FROM STemp WHERE theClient = ? ORDER BY theNum", {me});
            person = db.column("SELECT CType || theType || theName || theSex || thePho FROM STemp WHERE theNum = 'A1'");
            shownRows = w->findChild<QTableView*>("grid")->model()->rowCount();
            QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection);
        });
        sms->click();

        QCOMPARE(answers.shown, QStringList{"TfrmSMS3"});
        QCOMPARE(listed, (QStringList{"A1", "A2", "A3", "OLD"}));
        QCOMPARE(person, QStringList{"会员积分卡会员A1女1390000"});
        QCOMPARE(shownRows, 4);
        QCOMPARE(db.rowCount("SELECT ID FROM STemp WHERE theClient = ?", {me}), 0);
        QCOMPARE(db.rowCount("SELECT ID FROM STemp WHERE theClient <> ?", {me}), 1);
        QVERIFY(rec.messages.isEmpty());
    }

    void popupNeedsRightsAndRows() {
        fv::TfrmCustom_Q s(*home->db);
        auto* mail = s.findChild<QAction*>("actMail");
        QVERIFY(mail && !mail->isEnabled());
        fv::Session().RightM = "否";
        QVERIFY(query(s));
        for (const char* name : {"actEdit", "actAddPoints", "actPassword"}) QVERIFY(!s.findChild<QAction*>(name)->isEnabled());
        fv::Session().RightM = "是";
        QVERIFY(query(s));
        for (const char* name : {"actEdit", "actAddPoints", "actPassword"}) QVERIFY(s.findChild<QAction*>(name)->isEnabled());
        QVERIFY(mail->isEnabled());
    }

    // "查看 订单" lists the orders of the row's card, of any date, in the order query.
    void ordersOfTheRowsCard() {
        fv::Db& db = *home->db;
        addMember(db, {"Z9", "总店", "2024-03-05", 2, "0", "0"});
        for (const auto& [number, card, date] : {std::tuple{"24010200001", "Z9", "2020-05-01"},
                                                 std::tuple{"24010200002", "Z9", "2024-03-01"},
                                                 std::tuple{"24010200003", "A1", "2024-03-01"}})
            fv::insertRow(db, "UOrder", {{"theNum", number}, {"CNum", card}, {"myDate", date}, {"theDel", "否"},
                                         {"MDName", "总店"}}, true);
        fv::TfrmCustom_Q s(db);
        QVERIFY(query(s));
        QStringList listed;
        fv::test::ModalAnswers answers([&](QWidget* w) {
            auto* orders = w->findChild<fv::TfrmDD_Q*>();
            auto* model = orders ? orders->findChild<QTableView*>("grid")->model() : nullptr;
            if (model && QTest::qWaitFor([&] { return model->rowCount() > 0; })) {
                for (int r = 0; r < model->rowCount(); ++r)
                    listed << model->index(r, 3).data().toString();  // 订单编号
            }
            static_cast<QDialog*>(w)->reject();
        });
        s.findChild<QTableView*>("grid")->selectRow(int(cards(s).indexOf("Z9")));
        s.findChild<QAction*>("actOrders")->trigger();
        QCOMPARE(answers.shown, QStringList{"memberOrders"});
        QCOMPARE(listed, (QStringList{"24010200002", "24010200001"}));
    }

private:
    std::unique_ptr<fv::test::ShellHome> home;
};

QTEST_MAIN(MemberQueryTest)
#include "test_member_query.moc"
