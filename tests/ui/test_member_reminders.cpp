// The member reminder lists: 客户生日提醒 and 客户纪念日提醒 list seven days ahead when they open and
// N days on "查询", as the main window's counters count them (whose "查看" opens them);
// 未消费提醒 lists only on "查询", voided members and those who never bought included, of the
// user's stores. Each exports its list (read back by openpyxl) and prepares its rows as this
// copy's SMS recipients.
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "app/main_window.h"
#include "members/sms_recipients.h"
#include "modal_answers.h"
#include "shell_fixture.h"
#include "sheet_rows.h"
#include "ui/kit/message.h"
#include "ui/kit/spreadsheet_export.h"
#include "ui/members/member_reminders.h"

namespace {

// Work date for every test in this file: the birthdays 12-28 (today), 12-30 and 01-03 fall inside
// a 7-day window, which crosses the year end, while 01-04 only falls inside an 8-day one.
const QDate WorkDate(2026, 12, 28);

// One person row for BCustom. An empty card makes CType empty, and a non-empty anniversary adds a
// BC_JN row, so one array describes members, orderers and their anniversaries.
struct Person {
    const char* name;
    const char* type;
    const char* card;
    const char* bir;
    const char* lunarBir;
    const char* useDate;
    const char* store = "总店";
    const char* del = "否";
    const char* anniversary = "";
};

// Clicks 查询, then waits for the totals line to be filled. It returns false if the totals are not
// ready before QTest::qWaitFor times out.
bool query(fv::ui::QueryScreen& s) {
    s.findChild<QPushButton*>("btnQuery")->click();
    return QTest::qWaitFor([&] { return s.totalsReady(); });
}

// A column (by caption) of the listed rows, in order.
QStringList column(const fv::ui::QueryScreen& s, const QString& caption) {
    // Fetches every batch first, so rows past the first lazy fetch are counted too.
    auto* model = s.findChild<QTableView*>("grid")->model();
    while (model->canFetchMore({})) model->fetchMore({});
    // If no header matches, c ends at columnCount(). Every index is then invalid, and the result
    // is one empty string per row rather than a failure.
    int c = 0;
    while (c < model->columnCount() && model->headerData(c, Qt::Horizontal).toString() != caption) ++c;
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r) out << model->index(r, c).data().toString();
    return out;
}

// The export's file name, its first cell (the formatted layout's title), and the row of
// headings, read back by openpyxl.
struct Sheet {
    QString fileName, title;
    QStringList headings;
    int rows = 0;  // under the headings
};

Sheet exportSheet(fv::ui::QueryScreen& s) {
    // The opener is swapped for one that only records the path, so the export writes its file
    // without launching a spreadsheet program. It is reset straight after the click.
    QString opened;
    fv::ui::setSpreadsheetOpener([&opened](const QString& path) {
        opened = path;
        return true;
    });
    s.findChild<QPushButton*>("btnExcel")->click();
    fv::ui::setSpreadsheetOpener({});
    Sheet sheet;
    sheet.fileName = QFileInfo(opened).fileName();
    const QList<QStringList> rows = fv::test::sheetRows(opened);
    // When nothing was written or read back, only the file name (possibly empty) is filled in.
    if (rows.isEmpty()) return sheet;
    sheet.title = rows.first().first();
    // If several rows start with 序号, the last one is kept. rows counts the lines below it:
    // headings at index 0 of 5 read rows gives 5 - 0 - 1 = 4 data rows.
    for (int r = 0; r < rows.size(); ++r)
        if (rows[r].value(0) == "序号") {
            sheet.headings = rows[r];
            sheet.rows = int(rows.size()) - r - 1;
        }
    return sheet;
}

}  // namespace

class MemberRemindersTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        home = std::make_unique<fv::test::ShellHome>();
        fv::Db& db = *home->db;
        // Gives 系统管理员 the store 分店. The tests expect rows of 总店 and 分店 but never of 外店.
        fv::insertRow(db, "MDLevel", {{"UName", "系统管理员"}, {"MDName", "分店"}});
        home->logIn("系统管理员", WorkDate);
        // Lunar "today" is 11-19, so the lunar birthday 11-20 is one day ahead. It is listed at 7
        // days but not at 1.
        fv::Session().LunarToday = "11-19";
        // Fields are name, kind, card, solar birthday, lunar birthday, last purchase, then store,
        // voided flag and anniversary, which default to 总店, 否 and none.
        const Person people[] = {
            {"元旦前", "会员", "HY1", "12-28", "", "2026-12-01", "总店", "否", "12-31"},
            {"跨年", "会员", "HY2", "01-03", "", "2026-09-01"},
            {"第八天", "会员", "HY3", "01-04", "", "2026-12-27"},
            {"农历", "会员", "HY4", "", "11-20", "2026-12-20", "分店"},
            {"订花人", "订花人", "", "12-30", "", "1900-12-31", "", "否", "01-02"},
            {"已注销", "会员", "HY5", "12-28", "", "2026-01-01", "总店", "是", "12-29"},
            {"从未消费", "会员", "HY6", "", "", "1900-12-31", "分店"},
            {"外店", "会员", "HY7", "", "", "1900-12-31", "外店"},
        };
        for (const Person& p : people) {
            const qint64 cid =
                fv::insertRow(db, "BCustom",
                              {{"CName", p.name}, {"theType", p.type}, {"CNum", p.card}, {"CType", *p.card ? "金卡" : ""},
                               {"CSex", "女"}, {"CPhone", "139"}, {"CBir", p.bir}, {"NLBir", p.lunarBir},
                               {"UseDate", p.useDate}, {"MDName", p.store}, {"theDel", p.del}, {"theZK", 100},
                               {"theJFType", 1}, {"theJF", 0}, {"theCount", 0}, {"theMoney", 0}, {"AMoney", 0}},
                              true);
            if (*p.anniversary) fv::insertRow(db, "BC_JN", {{"CID", cid}, {"JNBir", p.anniversary}, {"JNMemo", "婚礼"}}, true);
        }
    }

    void birthdaysListOnOpeningAndForTheDaysAsked() {
        fv::ui::MessageRecorder rec;
        fv::TfrmC_SRTX s(*home->db);
        // The birthday list opens at 7 days and fills itself without 查询.
        QCOMPARE(s.daysBox()->value(), 7);
        QVERIFY(QTest::qWaitFor([&] { return s.totalsReady(); }));
        // By kind: members first, then the orderer with no card; never the voided one.
        QCOMPARE(column(s, "姓名"), (QStringList{"元旦前", "跨年", "农历", "订花人"}));
        QCOMPARE(column(s, "客户类别"), (QStringList{"会员", "会员", "会员", "订花人"}));
        // The orderer has no card, so its 卡号 cell is empty.
        QCOMPARE(column(s, "卡号").last(), QString());
        QCOMPARE(s.totalsText(), QString("数量：4"));

        // A count of 1 means today only: 12-28 is listed, while the lunar birthday one day ahead
        // is not. A count of 8 adds 01-04, six days past the year end.
        s.daysBox()->setValue(1);
        QVERIFY(query(s));
        QCOMPARE(column(s, "姓名"), QStringList{"元旦前"});
        s.daysBox()->setValue(8);
        QVERIFY(query(s));
        QCOMPARE(column(s, "姓名").size(), 5);  // 第八天 too
        QVERIFY(rec.messages.isEmpty());
    }

    void anniversariesOfLivePersons() {
        fv::TfrmC_JNRTX s(*home->db);
        QVERIFY(QTest::qWaitFor([&] { return s.totalsReady(); }));
        // The voided member's 12-29 anniversary is left out. 12-31 is three days ahead and 01-02
        // five, so a 4-day window keeps only 12-31.
        QCOMPARE(column(s, "姓名"), (QStringList{"元旦前", "订花人"}));
        QCOMPARE(column(s, "纪念日"), (QStringList{"12-31", "01-02"}));
        QCOMPARE(column(s, "纪念日说明"), (QStringList{"婚礼", "婚礼"}));
        s.daysBox()->setValue(4);
        QVERIFY(query(s));
        QCOMPARE(column(s, "姓名"), QStringList{"元旦前"});
    }

    void noConsumptionListsOnQueryIncludingVoidedAndNeverBought() {
        fv::TfrmC_WXFTX s(*home->db);
        // The idle list opens at 90 days, with a bound of 1000.
        QCOMPARE(s.daysBox()->value(), 90);
        QCOMPARE(s.daysBox()->maximum(), 1000);
        QCOMPARE(column(s, "姓名"), QStringList{});  // nothing until "查询"
        QVERIFY(query(s));
        // Newest first; the user's stores only.
        QCOMPARE(column(s, "姓名"), (QStringList{"从未消费", "已注销", "跨年"}));
        QCOMPARE(s.totalsText(), QString("记录数：3"));
        // At 1000 days the cut-off moves back before 2026-01-01 and 2026-09-01, leaving only the
        // member who never bought.
        s.daysBox()->setValue(1000);
        QVERIFY(query(s));
        QCOMPARE(column(s, "姓名"), QStringList{"从未消费"});
    }

    void exportsEachListUnderItsTitle() {
        fv::ui::MessageRecorder rec;
        fv::TfrmC_SRTX birthdays(*home->db);
        QVERIFY(QTest::qWaitFor([&] { return birthdays.totalsReady(); }));
        Sheet sheet = exportSheet(birthdays);
        QVERIFY(sheet.fileName.startsWith("客户生日信息报表"));  // the plain layout: no title row
        // The birthday export has no title row, so its first cell is the 序号 heading itself.
        QCOMPARE(sheet.title, QString("序号"));
        QCOMPARE(sheet.headings, (QStringList{"序号", "客户类别", "卡号", "姓名", "性别", "公历生日", "农历生日", "喜好",
                                              "电话号码", "联系地址", "工作单位", "QQ号码", "MSN号码", "电子邮箱", "备注"}));
        // Four data rows, the same as the list shown on opening.
        QCOMPARE(sheet.rows, 4);

        fv::TfrmC_JNRTX anniversaries(*home->db);
        QVERIFY(QTest::qWaitFor([&] { return anniversaries.totalsReady(); }));
        sheet = exportSheet(anniversaries);
        QVERIFY(sheet.fileName.startsWith("客户纪念日信息报表"));
        QCOMPARE(sheet.headings, (QStringList{"序号", "客户类别", "卡号", "姓名", "性别", "纪念日", "纪念日说明", "电话号码",
                                              "联系地址", "工作单位", "喜好", "QQ号码", "MSN号码", "电子邮箱", "备注"}));
        QCOMPARE(sheet.rows, 2);

        fv::TfrmC_WXFTX idle(*home->db);
        QVERIFY(query(idle));
        sheet = exportSheet(idle);
        // The idle-member export uses the formatted layout, whose first cell ends with the report
        // title.
        QVERIFY(sheet.title.endsWith("会员信息报表"));
        QCOMPARE(sheet.headings.size(), 24);  // 序号 and the 23 visible columns
        QCOMPARE(sheet.headings.value(23), QString("门店名称"));
        QVERIFY(sheet.rows >= 3);
        QVERIFY(rec.messages.isEmpty());
    }

    void smsPreparesTheListedRowsWithTheirKinds() {
        fv::Db& db = *home->db;
        const QString me = fv::members::thisClient();
        // A stale row for this copy, which every 短信 below must replace.
        fv::insertRow(db, "STemp", {{"theNum", "STALE"}, {"theClient", me}});
        // Each recipient is read as kind|card|card type|name, ordered by card. The orderer's empty
        // card sorts first.
        const auto recipients = [&] {
            return db.column("SELECT CType || '|' || theNum || '|' || theType || '|' || theName FROM STemp "
                             "WHERE theClient = ? ORDER BY theNum",
                             {me});
        };
        fv::ui::MessageRecorder rec;
        // "短信" opens the sending screen on the list it wrote; closing it empties the list.
        const auto sendingScreenList = [&](QWidget* list) {
            QStringList seen;
            int shownRows = -1;
            fv::test::ModalAnswers answers([&](QWidget* w) {
                seen = recipients();
                shownRows = w->findChild<QTableView*>("grid")->model()->rowCount();
                // Queued, so the sending screen's own event loop is running when reject arrives.
                QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection);
            });
            list->findChild<QPushButton*>("btnSms")->click();
            // A mismatch returns a marker list, so the QCOMPARE below shows what went wrong. This
            // covers the wrong screen, a row count that differs from STemp, or rows left after
            // closing.
            if (answers.shown != QStringList{"TfrmSMS3"} || shownRows != seen.size() || !recipients().isEmpty())
                return QStringList{"not shown or not emptied"};
            return seen;
        };
        fv::TfrmC_SRTX birthdays(db);
        QVERIFY(QTest::qWaitFor([&] { return birthdays.totalsReady(); }));
        QCOMPARE(sendingScreenList(&birthdays), (QStringList{"订花人|||订花人", "会员|HY1|金卡|元旦前",
                                                           "会员|HY2|金卡|跨年", "会员|HY4|金卡|农历"}));

        fv::TfrmC_JNRTX anniversaries(db);
        QVERIFY(QTest::qWaitFor([&] { return anniversaries.totalsReady(); }));
        QCOMPARE(sendingScreenList(&anniversaries), (QStringList{"订花人|||订花人", "会员|HY1|金卡|元旦前"}));

        fv::TfrmC_WXFTX idle(db);
        QVERIFY(query(idle));
        QCOMPARE(sendingScreenList(&idle),
                 (QStringList{"会员|HY2|金卡|跨年", "会员|HY5|金卡|已注销", "会员|HY6|金卡|从未消费"}));
        QVERIFY(rec.messages.isEmpty());
    }

    // The main window's birthday and anniversary counters count what their "查看" opens.
    void countersOpenTheirListsWithTheSameCount() {
        fv::TfrmMain w(*home->db);
        // Silences the reminder sound so the test plays nothing.
        w.playSound = [](const QString&) {};
        w.startSession();
        const struct {
            int counter;
            const char* screen;
        } counters[] = {{2, "TfrmC_SRTX"}, {3, "TfrmC_JNRTX"}};
        for (const auto& c : counters) {
            // Counter 2 is the birthday count and counter 3 the anniversary count. Each label is
            // read before its button opens the list, which must show the same number after 数量：.
            const QString count = w.findChild<QLabel*>("reminderCount" + QString::number(c.counter))->text();
            w.findChild<QToolButton*>("reminderButton" + QString::number(c.counter))->click();
            auto* list = w.mdiArea()->findChild<fv::ui::QueryScreen*>(c.screen);
            QVERIFY2(list, c.screen);
            QVERIFY(QTest::qWaitFor([&] { return list->totalsReady(); }));
            QCOMPARE(list->totalsText(), "数量：" + count);
        }
    }

private:
    std::unique_ptr<fv::test::ShellHome> home;
};

QTEST_MAIN(MemberRemindersTest)
#include "test_member_reminders.moc"
