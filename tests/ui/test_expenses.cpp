// Expenses on screen: an expense typed from the keyboard alone (type, then its details, amounts
// with the total following them, Enter from field to field to 保存), a "." refused before anything
// is written, the form cleared for the next one; the types' and details' dictionaries (a detail's
// name refused when another type has it); the manage list voiding with the delete right and
// listing live expenses only; the query exporting the user's stores' expenses, read back by an
// independent reader.
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

#include "data/rows.h"
#include "data/services.h"
#include "funds/expenses.h"
#include "session/session.h"
#include "sheet_rows.h"
#include "shell_fixture.h"
#include "ui/funds/expense_entry.h"
#include "ui/funds/expense_kinds.h"
#include "ui/funds/expense_lists.h"
#include "ui/kit/message.h"
#include "ui/kit/spreadsheet_export.h"

namespace {

// These return null for a missing name, so a wrong name shows up as a crash at first use.
QLineEdit* edit(QWidget* s, const char* name) { return s->findChild<QLineEdit*>(name); }
QComboBox* combo(QWidget* s, const char* name) { return s->findChild<QComboBox*>(name); }

bool query(fv::ui::QueryScreen& s) {
    s.findChild<QPushButton*>("btnQuery")->click();
    // Waits, processing events, until the screen reports its totals ready; false on timeout, which
    // makes QVERIFY(query(s)) fail.
    return QTest::qWaitFor([&] { return s.totalsReady(); });
}

// An expense of type 管理费用 with the given detail, amount and fee, paid in 现金 by 小王 on 2024-03-07.
fv::funds::ExpenseEntry expense(const char* detail, const char* amount, const char* fee) {
    return {"管理费用", QString::fromUtf8(detail), amount, fee, "现金", "小王", "", "2024-03-07"};
}

}  // namespace

class ExpensesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<fv::test::ShellHome> home;

private slots:
    void init() {
        home = std::make_unique<fv::test::ShellHome>();
        // An enabled worker 小王 of 总店, the same name the session gives below as handler.
        fv::insertRow(*home->db, "BArtificer", {{"AName", "小王"}, {"MDName", "总店"}, {"theState", "启用"}}, true);
        home->logIn("系统管理员");
        // The session's payment method and handler, which the empty form shows preselected.
        fv::Session().theSK = "现金";
        fv::Session().theJSR = "小王";
    }

    void anExpenseTypedFromTheKeyboard() {
        fv::Db& db = *home->db;
        fv::ui::MessageRecorder rec;
        fv::TfrmBOut_In s(db);
        s.show();
        QVERIFY(QTest::qWaitForWindowActive(&s));
        QComboBox* type = combo(&s, "edOutType");
        // Focus starts on the type, and no type is chosen yet.
        QVERIFY(type->hasFocus());
        QCOMPARE(type->currentIndex(), -1);
        QCOMPARE(edit(&s, "edMoney")->text(), QString("0"));
        QCOMPARE(edit(&s, "edSum")->text(), QString("0"));
        QCOMPARE(combo(&s, "edACName")->currentText(), QString("现金"));
        QCOMPARE(combo(&s, "edUName")->currentText(), QString("小王"));

        // The first type, and the first of its details, which came with it.
        QTest::keyClick(type, Qt::Key_Down);
        QCOMPARE(type->currentText(), QString("管理费用"));
        // Enter after the type moves focus to the detail box, which has been filled with that
        // type's four details.
        QTest::keyClick(type, Qt::Key_Return);
        QComboBox* detail = combo(&s, "edMX");
        QCOMPARE(s.focusWidget(), static_cast<QWidget*>(detail));
        QCOMPARE(detail->count(), 4);
        QTest::keyClick(detail, Qt::Key_Down);
        // The detail already sits on its first entry, so two Downs reach the third, 房租.
        QTest::keyClick(detail, Qt::Key_Down);
        QCOMPARE(detail->currentText(), QString("房租"));
        QTest::keyClick(detail, Qt::Key_Return);

        // A lone "." is refused with a message; nothing is written.
        QLineEdit* amount = edit(&s, "edMoney");
        QCOMPARE(s.focusWidget(), static_cast<QWidget*>(amount));
        // Ctrl+A selects the "0" so the typed text replaces it rather than being appended.
        QTest::keyClick(amount, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(amount, ".");
        // A lone "." is no number, so the total goes blank instead of showing a sum.
        QCOMPARE(edit(&s, "edSum")->text(), QString());
        s.findChild<QPushButton*>("btnSave")->click();
        QCOMPARE(rec.messages, QStringList{"金额 不是有效的数字！请重新录入！"});
        // The refusal puts focus back on the amount, ready for a new value.
        QCOMPARE(s.focusWidget(), static_cast<QWidget*>(amount));
        QCOMPARE(db.rowCount("SELECT ID FROM UOut"), 0);
        QCOMPARE(db.rowCount("SELECT ID FROM UAList"), 0);

        // Amount and fee: the total follows; Enter moves on through method, handler, date and
        // summary to 保存, which saves.
        QTest::keyClick(amount, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(amount, "1200");
        QTest::keyClick(amount, Qt::Key_Return);
        QLineEdit* fee = edit(&s, "edSXF");
        QCOMPARE(s.focusWidget(), static_cast<QWidget*>(fee));
        QTest::keyClick(fee, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(fee, "2.5");
        // The total follows the fee as it is typed: 1200 + 2.5 gives 1202.5, with no trailing
        // zeros.
        QCOMPARE(edit(&s, "edSum")->text(), QString("1202.5"));
        // From the fee, four Enters pass through the method, the handler and the date and land on
        // the summary.
        for (int i = 0; i < 4; ++i) QTest::keyClick(s.focusWidget(), Qt::Key_Return);
        QCOMPARE(s.focusWidget()->objectName(), QString("edRemark"));
        QTest::keyClicks(s.focusWidget(), "march");
        QTest::keyClick(s.focusWidget(), Qt::Key_Return);
        QCOMPARE(s.focusWidget()->objectName(), QString("btnSave"));
        // Enter on the focused 保存 button saves, just as a click would.
        QTest::keyClick(s.focusWidget(), Qt::Key_Return);

        QCOMPARE(rec.messages.last(), QString("支出保存 成功！"));
        // The number is the date as yymmdd with a running sequence, 240307-001; money is stored
        // scaled by ten thousand (1200 becomes 12000000, 2.5 becomes 25000); the store and the
        // entering user are recorded with it.
        QCOMPARE(db.column("SELECT theNum || '|' || OutType || '|' || theMX || '|' || theMoney || '|' || theSXF || '|' "
                           "|| theSum || '|' || ACName || '|' || UName || '|' || Remark || '|' || myDate || '|' || "
                           "MDName || '|' || InName FROM UOut"),
                 QStringList{"240307-001|管理费用|房租|12000000|25000|12025000|现金|小王|march|2024-03-07|总店|系统管理员"});
        // One ledger row for the expense, carrying the whole total (amount plus fee) and a remark
        // built from the type, detail and number.
        QCOMPARE(db.column("SELECT theT || '|' || theNum || '|' || OutMoney || '|' || Remark FROM UAList"),
                 QStringList{"UOut|240307-001|12025000|支出录入，管理费用 房租 单号：240307-001"});

        // The form is ready for the next expense; the window stays open.
        QVERIFY(s.isVisible());
        // After saving, the type is cleared, the details are emptied and the amounts are back to
        // "0", but the handler keeps its preselection.
        QCOMPARE(type->currentIndex(), -1);
        QCOMPARE(detail->count(), 0);
        QCOMPARE(amount->text(), QString("0"));
        QCOMPARE(fee->text(), QString("0"));
        QCOMPARE(edit(&s, "edSum")->text(), QString("0"));
        QCOMPARE(edit(&s, "edRemark")->text(), QString());
        QCOMPARE(combo(&s, "edUName")->currentText(), QString("小王"));
    }

    void theTwoDictionaries() {
        fv::Db& db = *home->db;
        fv::ui::MessageRecorder rec;
        // Types: the dictionary family with its state pop-up and without "全部删除".
        fv::TfrmBOutType types(db);
        // The type screen offers the enable action but not 全部删除.
        QVERIFY(types.findChild<QAction*>("actEnable"));
        QVERIFY(!types.findChild<QAction*>("actDeleteAll"));
        types.findChild<QPushButton*>("btnNew")->click();
        // A name made only of blanks is refused as empty; 管理费用 is refused next because that type
        // already exists.
        edit(&types, "edtheName")->setText(" ");
        types.findChild<QPushButton*>("btnSave")->click();
        edit(&types, "edtheName")->setText("管理费用");
        types.findChild<QPushButton*>("btnSave")->click();
        QCOMPARE(rec.messages, (QStringList{"支出类型 不能为空！请重新录入！", "支出类型 添加重复！"}));
        rec.messages.clear();

        // Details: a type is required, and the name is unique across all types; no state pop-up.
        fv::TfrmBOutMX s(db);
        QVERIFY(!s.findChild<QAction*>("actEnable"));
        QVERIFY(!s.findChild<QAction*>("actDisable"));
        s.findChild<QPushButton*>("btnNew")->click();
        edit(&s, "edtheMX")->setText("水电");
        // A detail with no type chosen is refused before its name is checked.
        s.findChild<QPushButton*>("btnSave")->click();
        QCOMPARE(rec.messages, QStringList{"请选择 支出类型！"});
        combo(&s, "edtheType")->setCurrentText("销售费用");
        edit(&s, "edtheMX")->setText("房租");  // a detail of 管理费用
        // 房租 belongs to 管理费用, yet it is refused under 销售费用, because detail names must be unique
        // across every type.
        s.findChild<QPushButton*>("btnSave")->click();
        QCOMPARE(rec.messages.last(), QString("支出明细 添加重复！"));
        edit(&s, "edtheMX")->setText("展会费");
        s.findChild<QPushButton*>("btnSave")->click();
        // The new detail is saved enabled under the chosen type.
        QCOMPARE(db.column("SELECT theType || '|' || theState FROM BOutMX WHERE theMX = '展会费'"),
                 QStringList{"销售费用|启用"});
        // The lookup for 销售费用 now gives its existing 广告费 followed by the new detail.
        QCOMPARE(fv::lookup::DBComBOutMX(db, "销售费用"), (QStringList{"广告费", "展会费"}));
    }

    void manageVoidsWithTheDeleteRightAndListsLiveExpenses() {
        fv::Db& db = *home->db;
        const fv::Actor here{"2024-03-07", "系统管理员", "总店"};
        fv::funds::saveExpense(db, expense("房租", "100", "1"), here);
        const qint64 voidable = fv::funds::saveExpense(db, expense("工资", "30", "0"), here).id;
        // Entered by another user in 分店; the list below leaves it out, so only the first two
        // count.
        fv::funds::saveExpense(db, expense("工资", "7", "0"), {"2024-03-07", "他人", "分店"});
        fv::ui::MessageRecorder rec;
        fv::TfrmBOut_GL s(db);
        auto* grid = s.findChild<QTableView*>("grid");
        // The list shows nothing until it is queried.
        QCOMPARE(grid->model()->rowCount(), 0);  // opens empty
        auto* voidAction = s.findChild<QAction*>("actVoid");

        fv::Session().RightD = "否";
        QVERIFY(query(s));
        // Totals of the two listed expenses: amounts 100 + 30 = 130, fees 1 + 0 = 1, and 131 in
        // all.
        QCOMPARE(s.totalsText(), QString("当前支出数：2    金额合计：130    手续费合计：1    合计：131"));
        grid->setCurrentIndex(grid->model()->index(0, 1));
        // Newest first, so row 0 is the 工资 expense of 30 saved second.
        QCOMPARE(s.selectedValue("ID").toLongLong(), voidable);  // newest first
        // Without the delete right, void stays disabled even with a row selected.
        QVERIFY(!voidAction->isEnabled());

        fv::Session().RightD = "是";
        QVERIFY(query(s));
        grid->setCurrentIndex(grid->model()->index(0, 1));
        // Answers yes to the confirmation, so the void goes ahead.
        rec.answer = [](const QString&) { return true; };
        voidAction->trigger();
        QCOMPARE(rec.questions, QStringList{"确认要注销吗？该注销将不可恢复！"});
        QCOMPARE(rec.messages, QStringList{"注销支出成功！"});
        QCOMPARE(db.scalar("SELECT theDel FROM UOut WHERE ID = ?", {voidable}).toString(), QString("是"));
        QCOMPARE(db.rowCount("SELECT ID FROM UAList WHERE theT = 'UOut'"), 2);
        // The list refreshes after the void, so the check waits; only the 房租 expense remains: 100,
        // fee 1, 101.
        QTRY_COMPARE(s.totalsText(), QString("当前支出数：1    金额合计：100    手续费合计：1    合计：101"));
    }

    void queryExportsTheUsersStoresExpenses() {
        fv::Db& db = *home->db;
        fv::funds::saveExpense(db, expense("房租", "100", "1"), {"2024-03-07", "系统管理员", "总店"});
        fv::funds::saveExpense(db, expense("工资", "30", "0.5"), {"2024-03-07", "他人", "分店"});
        fv::funds::saveExpense(db, expense("水费", "9", "0"), {"2024-03-07", "他人", "三店"});
        // The allowed store names joined with "','" between them; 三店 is not among them, so its
        // expense must not appear.
        fv::Session().UserStores = "总店','分店";  // the stores' joined list
        fv::Session().RightE = "是";
        fv::ui::MessageRecorder rec;
        QString opened;
        fv::ui::setSpreadsheetOpener([&opened](const QString& path) {
            opened = path;
            return true;
        });
        fv::TfrmBOut_Q s(db);
        QVERIFY(query(s));
        // Only the 总店 and 分店 expenses: 100 + 30 = 130, fees 1 + 0.5 = 1.5, 131.5 in all.
        QCOMPARE(s.totalsText(), QString("当前支出数：2    金额合计：130    手续费合计：1.5    合计：131.5"));
        s.findChild<QPushButton*>("btnExcel")->click();
        // This class has no cleanup slot, so the default opener is put back here, right after the
        // export.
        fv::ui::setSpreadsheetOpener({});
        QStringList cells;
        for (const QStringList& row : fv::test::sheetRows(opened)) cells << row.join("|");
        QVERIFY2(cells.value(0).contains("支出信息报表"), qPrintable(cells.join("\n")));
        // Newest first (240307-002 before -001); the 合计 row sums the amount and fee columns and
        // leaves the total column as "-".
        QCOMPARE(cells.mid(1),
                 (QStringList{"序号|门店名称|支出日期|单号|支出类型|支出明细|金额|手续费|合计|付款方式|经手人|摘要",
                              "1|分店|2024-03-07|240307-002|管理费用|工资|30|0.5|30.5|现金|小王|-",
                              "2|总店|2024-03-07|240307-001|管理费用|房租|100|1|101|现金|小王|-",
                              "合计|-|-|-|-|-|130|1.5|-|-|-|-"}));
        QVERIFY(rec.messages.isEmpty());
    }
};

QTEST_MAIN(ExpensesTest)
#include "test_expenses.moc"
