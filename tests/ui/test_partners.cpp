// 往来单位管理 and the partner lookup of the entry screens: units added, renamed and deleted on
// the record panel of the user's store, with the form checks and the duplicate-name refusal, and
// narrowed by the query dialog; 往来单位查询 lists the live units of every store and exports them;
// 应收应付查询 totals the balances of the store's listed units; a
// lookup takes one match at once, opens the picker (captioned by caller) on several, and on none
// refuses (receipt, payment) or opens the quick add, whose unit gets the key of its insert.
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>
#include <tuple>

#include "funds/partners.h"
#include "modal_answers.h"
#include "shell_fixture.h"
#include "ui/funds/partner_lookup.h"
#include "ui/funds/partner_management.h"
#include "ui/funds/partner_query.h"
#include "ui/kit/spreadsheet_export.h"
#include "session/session.h"
#include "sheet_rows.h"
#include "ui/kit/message.h"

using fv::ui::PartnerCaller;

namespace {

// Form fields are named "ed" followed by the column name.
QLineEdit* edit(QWidget* s, const QString& column) { return s->findChild<QLineEdit*>("ed" + column); }
// There is no null check, so the button must exist under that object name.
void click(QWidget* s, const char* button) { s->findChild<QPushButton*>(button)->click(); }
int gridRows(QWidget* s) { return s->findChild<QTableView*>("grid")->model()->rowCount(); }

// Types a unit's required fields into a form (the screen's panel or the quick add).
void fillUnit(QWidget* form, const QString& name) {
    edit(form, "UName")->setText(name);
    edit(form, "F_Name")->setText("王经理");
    // Typing key by key makes the field's input filtering apply. The trailing x is dropped, which
    // leaves 0571-8888.
    QTest::keyClicks(edit(form, "F_Phone"), "0571-8888x");  // letters are not taken
    auto* province = form->findChild<QComboBox*>("edSName");
    // findText returns −1 if the province is missing, which would leave nothing selected.
    province->setCurrentIndex(province->findText("浙江"));
    edit(form, "SCity")->setText("杭州");
    edit(form, "U_Add")->setText("花卉市场 12 号");
    edit(form, "theMemo")->setText("鲜切花批发");
}

fv::funds::UnitFields unit(const QString& name) {
    return {.UName = name, .F_Name = "李", .F_Phone = "1", .SName = "浙江", .SCity = "杭州", .U_Add = "路",
            .theMemo = "花"};
}

}  // namespace

class PartnersTest : public QObject {
    Q_OBJECT

private slots:
    // Only login happens here, and each test adds its own units.
    void init() {
        home = std::make_unique<fv::test::ShellHome>();
        home->logIn("系统管理员");
    }

    void manageAddsRenamesAndDeletesTheStoresUnits() {
        fv::Db& db = *home->db;
        // A 分店 unit named 花源. The list opens empty, and adding 花源 in 总店 below still succeeds.
        fv::funds::addUnit(db, {"2024-03-07", "他人", "分店"}, unit("花源"));  // another store's
        fv::ui::MessageRecorder rec;
        fv::TfrmUnits s(db);
        QCOMPARE(gridRows(&s), 0);

        click(&s, "btnNew");
        fillUnit(&s, "花源");
        edit(&s, "SCity")->clear();
        click(&s, "btnSave");
        QCOMPARE(rec.messages.value(0), QString("城市 不能为空！请重新录入！"));
        edit(&s, "SCity")->setText("杭州");
        click(&s, "btnSave");
        // Still one message: the second save passes without a complaint.
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(gridRows(&s), 1);
        const qint64 id = s.currentId();
        const std::optional<fv::funds::Unit> saved = fv::funds::readUnit(db, id);
        QCOMPARE(saved->MDName, QString("总店"));
        // The x typed in fillUnit was never taken.
        QCOMPARE(saved->fields.F_Phone, QString("0571-8888"));
        QCOMPARE(saved->theDate, QString("2024-03-07"));

        // A second unit may not take the name, on add or on rename.
        click(&s, "btnNew");
        fillUnit(&s, "花源");
        click(&s, "btnSave");
        // The same name in the same store is refused on add.
        QCOMPARE(rec.messages.value(1), QString("往来单位信息 添加重复！"));
        edit(&s, "UName")->setText("绿叶");
        click(&s, "btnSave");
        QCOMPARE(gridRows(&s), 2);
        // Editing the current row (绿叶) and renaming it to 花源 is also refused, and Cancel drops the
        // change.
        click(&s, "btnEdit");
        edit(&s, "UName")->setText("花源");
        click(&s, "btnSave");
        QCOMPARE(rec.messages.value(2), QString("往来单位信息 添加重复！"));
        click(&s, "btnCancel");

        // Delete asks, then keeps the row (and its balances) as deleted.
        fv::funds::movePayable(db, id, *fv::Money::parse(u"50"));
        while (s.currentId() != id) click(&s, "navNext");
        rec.answer = [](const QString&) { return false; };
        click(&s, "btnDelete");
        QCOMPARE(gridRows(&s), 2);
        rec.answer = [](const QString&) { return true; };
        click(&s, "btnDelete");
        // Both deletes asked the question, so this checks the second one.
        QCOMPARE(rec.questions.value(1), QString("确认要删除吗？该删除将不可恢复！"));
        QCOMPARE(gridRows(&s), 1);
        QCOMPARE(fv::funds::readUnit(db, id)->live, false);
        // The deleted row keeps its payable of 50.
        QCOMPARE(fv::funds::readUnit(db, id)->theYF, *fv::Money::parse(u"50"));
    }

    void queryNarrowsTheListAndAllListsEveryUnitAgain() {
        fv::Db& db = *home->db;
        const fv::Actor here{"2024-03-07", "系统管理员", "总店"};
        fv::funds::UnitFields contactPhone = unit("花源");
        // Only 花源 gets a contact phone, so the criterion below matches it alone.
        contactPhone.L_Phone = "139-0001";
        fv::funds::addUnit(db, here, contactPhone);
        fv::funds::addUnit(db, here, unit("绿叶"));
        fv::TfrmUnits s(db);
        QCOMPARE(gridRows(&s), 2);

        // The phone criterion looks at the contact's phone too; typing ticks the row.
        fv::test::ModalAnswers answers([](QWidget* w) {
            // "0001" matches the contact phone 139-0001 and not F_Phone "1".
            QTest::keyClicks(w->findChild<QLineEdit*>("edF_Phone"), "0001");
            fv::test::click(w, "queryButton");
        });
        s.findChild<QAction*>("actQuery")->trigger();
        QCOMPARE(answers.shown, QStringList{"TfrmUnits_Q"});
        QCOMPARE(gridRows(&s), 1);
        QCOMPARE(s.currentValue("UName"), QString("花源"));
        // actAll drops the criterion and lists both units again.
        s.findChild<QAction*>("actAll")->trigger();
        QCOMPARE(gridRows(&s), 2);
    }

    void queryListsLiveUnitsOfEveryStoreAndExportsThem() {
        fv::Db& db = *home->db;
        fv::funds::addUnit(db, {"2024-03-07", "系统管理员", "总店"}, unit("花源"));
        fv::funds::addUnit(db, {"2024-03-06", "他人", "分店"}, unit("花海"));
        // 花园 is added and then deleted, so it is not live and must not appear.
        fv::funds::deleteUnit(db, fv::funds::addUnit(db, {"2024-03-07", "他人", "分店"}, unit("花园")).id);
        fv::funds::addUnit(db, {"2024-03-07", "系统管理员", "总店"}, unit("绿叶"));
        fv::ui::MessageRecorder rec;
        QString opened;
        fv::ui::setSpreadsheetOpener([&opened](const QString& path) {
            opened = path;
            return true;
        });
        fv::TfrmUnits_Q1 s(db);
        QTest::keyClicks(s.findChild<QLineEdit*>("edUName"), "h");  // initials tick the row
        s.findChild<QPushButton*>("btnQuery")->click();
        QTRY_VERIFY(s.totalsReady());
        // 花源 and 花海 from both stores are listed. The deleted 花园 and 绿叶 are not.
        QCOMPARE(s.rowCount(), 2);
        QVERIFY(s.totalsText().startsWith("记录数：2"));

        fv::Session().RightE = "是";
        s.findChild<QPushButton*>("btnExcel")->click();
        fv::ui::setSpreadsheetOpener({});
        const QList<QStringList> rows = fv::test::sheetRows(opened);
        QStringList cells;
        for (const QStringList& row : rows) cells << row.join("|");
        const QString sheet = cells.join("\n");
        QVERIFY2(sheet.contains("往来单位信息报表"), qPrintable(sheet));
        // The row shows the unit's store and the Actor's date 2024-03-06, with "-" in empty cells.
        QVERIFY2(sheet.contains("花海|李|1|-|-|浙江|杭州|路|-|-|-|-|花|-|分店|2024-03-06"), qPrintable(sheet));
        QVERIFY(sheet.contains("花源|"));
        QVERIFY(!sheet.contains("花园") && !sheet.contains("绿叶"));
        QVERIFY(rec.messages.isEmpty());
    }

    void balancesListTheStoresUnitsWithTotalsOfTheListedRows() {
        fv::Db& db = *home->db;
        const fv::Actor here{"2024-03-07", "系统管理员", "总店"};
        const qint64 a = fv::funds::addUnit(db, here, unit("花源")).id;
        const qint64 b = fv::funds::addUnit(db, here, unit("花海")).id;
        const qint64 c = fv::funds::addUnit(db, here, unit("绿叶")).id;
        const qint64 other = fv::funds::addUnit(db, {"2024-03-07", "他人", "分店"}, unit("花田")).id;
        // Receivable and payable for each unit. The 分店 unit's 1000s must not reach the totals.
        for (const auto& [id, ys, yf] : {std::tuple{a, u"100.5", u"20"}, {b, u"-30", u"0"}, {c, u"7", u"9"},
                                         {other, u"1000", u"1000"}}) {
            fv::funds::moveReceivable(db, id, *fv::Money::parse(ys));
            fv::funds::movePayable(db, id, *fv::Money::parse(yf));
        }
        fv::ui::MessageRecorder rec;
        QString opened;
        fv::ui::setSpreadsheetOpener([&opened](const QString& path) {
            opened = path;
            return true;
        });
        fv::TfrmYSYF_Q s(db);
        QTest::keyClicks(s.findChild<QLineEdit*>("edUName"), "h");
        s.findChild<QPushButton*>("btnQuery")->click();
        QTRY_VERIFY(s.totalsReady());
        QCOMPARE(s.rowCount(), 2);
        // 100.5 + (−30) = 70.5 and 20 + 0 = 20: only 花源 and 花海 are listed, and only they are
        // summed.
        QCOMPARE(s.totalsText(), QString("记录数：2    应收金额：70.5    应付金额：20"));

        fv::Session().RightE = "是";
        s.findChild<QPushButton*>("btnExcel")->click();
        fv::ui::setSpreadsheetOpener({});
        QStringList cells;
        for (const QStringList& row : fv::test::sheetRows(opened)) cells << row.join("|");
        // The sheet holds a title row, then the header, the two units and a totals line.
        QVERIFY2(cells.mid(1) == QStringList({"序号|单位名称|应收金额|应付金额", "1|花海|-30|0", "2|花源|100.5|20", "合计|-|70.5|20"}), qPrintable(cells.join("\n")));
        QVERIFY(rec.messages.isEmpty());
    }

    void lookupTakesOneMatchOrPicksAmongSeveral() {
        fv::Db& db = *home->db;
        const fv::Actor here{"2024-03-07", "系统管理员", "总店"};
        const qint64 ours = fv::funds::addUnit(db, here, unit("花源")).id;
        const qint64 theirs = fv::funds::addUnit(db, {"2024-03-07", "他人", "分店"}, unit("花源")).id;
        // Only theirs has a receivable, 88, which the receipt later proposes.
        fv::funds::moveReceivable(db, theirs, *fv::Money::parse(u"88"));
        QWidget caller;

        // The store's purchase finds only its own unit and takes it without asking.
        {
            // Any modal window fails the test, naming that window.
            fv::test::ModalAnswers none([](QWidget* w) { QFAIL(qPrintable(w->objectName())); });
            // The purchase lookup sees only this store's unit and returns it directly.
            QCOMPARE(fv::ui::lookUpPartner(db, PartnerCaller::MaterialPurchase, "hy", &caller)->id, ours);
            QVERIFY(none.shown.isEmpty());
        }

        // A receipt looks in every store: the picker, captioned for the caller, takes the row chosen.
        QString caption;
        fv::test::ModalAnswers pick([&](QWidget* w) {
            caption = w->windowTitle();
            auto* grid = w->findChild<QTableView*>();
            grid->setCurrentIndex(grid->model()->index(1, 0));
            QTest::keyClick(grid, Qt::Key_Return);
        });
        // The receipt lookup sees both 花源 units, and the answer takes row 1.
        const std::optional<fv::funds::Unit> taken = fv::ui::lookUpPartner(db, PartnerCaller::Receipt, "花源", &caller);
        QCOMPARE(caption, QString("客户名称 查找"));
        QCOMPARE(taken->id, theirs);
        QCOMPARE(fv::ui::proposedAmount(PartnerCaller::Receipt, *taken), *fv::Money::parse(u"88"));
        // Nothing was moved to theirs' payable, so a payment proposes a default Money.
        QCOMPARE(fv::ui::proposedAmount(PartnerCaller::Payment, *taken), fv::Money());
        QCOMPARE(fv::ui::partnerWording(PartnerCaller::Payment).pickerCaption, QString("供货商 查找"));
        QCOMPARE(fv::ui::partnerWording(PartnerCaller::MaterialSale).pickerCaption, QString("客户 查找"));
    }

    void noMatchRefusesMoneyCallersAndQuickAddsForTheOthers() {
        fv::Db& db = *home->db;
        QWidget caller;
        fv::ui::MessageRecorder rec;
        // The payment caller returns no unit and only shows the message.
        QVERIFY(!fv::ui::lookUpPartner(db, PartnerCaller::Payment, "无此单位", &caller));
        QCOMPARE(rec.messages, QStringList{"供货商 不存在，请重新选择"});

        // An existing unit takes the first key, so that the new one's key must come from its insert.
        fv::funds::addUnit(db, {"2024-03-07", "他人", "分店"}, unit("旧单位"));
        QStringList titles;
        fv::test::ModalAnswers quickAdd([&](QWidget* w) {
            // Records the window title, the group box title and the name field as the quick add
            // opens.
            titles << w->windowTitle() << w->findChild<QGroupBox*>()->title() << edit(w, "UName")->text();
            fillUnit(w, "新花源");
            fv::test::click(w, "btnSave");
        });
        const std::optional<fv::funds::Unit> added =
            fv::ui::lookUpPartner(db, PartnerCaller::MaterialPurchase, "新花源", &caller);
        // The name field comes prefilled with the lookup text.
        QCOMPARE(titles, (QStringList{"新增 供货商", "供货商信息", "新花源"}));
        QVERIFY(added);
        QCOMPARE(added->fields.UName, QString("新花源"));
        QCOMPARE(added->MDName, QString("总店"));
        // The id stored for 新花源 must equal the returned id. A key not taken from the insert would
        // collide with 旧单位's.
        QCOMPARE(db.scalar("SELECT ID FROM Units WHERE UName = ?", {"新花源"}).toLongLong(), added->id);
    }

private:
    std::unique_ptr<fv::test::ShellHome> home;
};

// Builds the application and runs the private slots, with init before each one.
QTEST_MAIN(PartnersTest)
#include "test_partners.moc"
