// Receipts and payments on screen: the entry worked from the keyboard alone (a name matching units
// of two stores opens the picker, no match is refused and cleared), the over-balance question
// (No saves nothing), the entry opened from the balances list, which lists again after the save;
// the manage list voids with the delete right only; the query exports its rows, checked by an
// independent reader.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

#include "data/rows.h"
#include "funds/partner_money.h"
#include "funds/partners.h"
#include "modal_answers.h"
#include "preview_catcher.h"
#include "session/session.h"
#include "sheet_rows.h"
#include "shell_fixture.h"
#include "ui/funds/partner_money_entry.h"
#include "ui/funds/partner_money_lists.h"
#include "ui/funds/partner_query.h"
#include "ui/kit/message.h"
#include "ui/kit/spreadsheet_export.h"

namespace {

using fv::Money;

// Precondition: the literal must parse, because the optional result is dereferenced without a
// check.
Money yuan(const char16_t* text) { return *Money::parse(QStringView(text)); }

// Designated initializers leave the fields not named here at their defaults. F_Name "李" is what
// the entry test expects in edF_Name after a pick.
fv::funds::UnitFields unit(const QString& name) {
    return {.UName = name, .F_Name = "李", .F_Phone = "1", .SName = "浙江", .SCity = "杭州", .U_Add = "路",
            .theMemo = "花"};
}

// Finds a line edit by object name and returns nullptr if there is none, which callers do not
// check.
QLineEdit* edit(QWidget* s, const char* name) { return s->findChild<QLineEdit*>(name); }

// Receivable and payable of a unit, "100|80".
QString balances(fv::Db& db, qint64 id) {
    // The unit must exist, since the optional is dereferenced directly. For example, 100
    // receivable and 80 payable give "100|80".
    const std::optional<fv::funds::Unit> u = fv::funds::readUnit(db, id);
    return u->theYS.toString() + "|" + u->theYF.toString();
}

bool query(fv::ui::QueryScreen& s) {
    s.findChild<QPushButton*>("btnQuery")->click();
    // This returns false if totalsReady stays false for QTest::qWaitFor's default five seconds.
    // Callers wrap it in QVERIFY.
    return QTest::qWaitFor([&] { return s.totalsReady(); });
}

}  // namespace

class PartnerMoneyTest : public QObject {
    Q_OBJECT

    std::unique_ptr<fv::test::ShellHome> home;
    // Ids of the two units that share the name 花源: ours in 总店, theirs in 分店.
    qint64 ours = 0, theirs = 0;

    fv::funds::PartnerMoneyEntry entry(qint64 partner, const char16_t* amount) {
        // The handler 小王 matches the staff row init inserts. The amount is passed as text.
        return {partner, QString::fromUtf16(amount), "现金", "小王", "货款", "2024-03-07"};
    }

private slots:
    void init() {
        home = std::make_unique<fv::test::ShellHome>();
        fv::Db& db = *home->db;
        fv::insertRow(db, "BArtificer", {{"AName", "小王"}, {"MDName", "总店"}, {"theState", "启用"}}, true);
        // Saves print no document unless a test switches it on: its preview waits to be closed.
        QCOMPARE(db.run("UPDATE BPrint SET SKD = 0, FKD = 0 WHERE ID = 1"), 1);
        home->logIn("系统管理员");
        fv::Session().theSK = "现金";
        fv::Session().theJSR = "小王";
        // Units of the same name in two stores, each owing 100 and owed 80.
        ours = fv::funds::addUnit(db, {"2024-03-07", "系统管理员", "总店"}, unit("花源")).id;
        theirs = fv::funds::addUnit(db, {"2024-03-07", "他人", "分店"}, unit("花源")).id;
        // Both units start at "100|80", the baseline the tests subtract from.
        for (qint64 id : {ours, theirs}) {
            fv::funds::moveReceivable(db, id, yuan(u"100"));
            fv::funds::movePayable(db, id, yuan(u"80"));
        }
    }

    void entryWorksFromTheKeyboard() {
        fv::Db& db = *home->db;
        fv::ui::MessageRecorder rec;
        fv::TfrmA_In s(db);
        s.show();
        // hasFocus is only true in an active window, so the focus checks below need this wait
        // first.
        QVERIFY(QTest::qWaitForWindowActive(&s));
        QLineEdit* name = edit(&s, "edUName");
        QVERIFY(name->hasFocus());

        // No match: refused, the name cleared and typed again.
        QTest::keyClicks(name, "zzz");
        // Enter on the name starts the lookup.
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(rec.messages, QStringList{"客户名称 不存在，请重新选择"});
        QCOMPARE(name->text(), QString());
        QVERIFY(name->hasFocus());

        // The name matches a unit of each store: the picker opens, the second row is taken with
        // Enter, and its receivable is proposed.
        QString caption;
        fv::test::ModalAnswers pick([&](QWidget* w) {
            caption = w->windowTitle();
            auto* grid = w->findChild<QTableView*>();
            // Row 1, the picker's second row, is made current before Enter takes it.
            grid->setCurrentIndex(grid->model()->index(1, 0));
            QTest::keyClick(grid, Qt::Key_Return);
        });
        QTest::keyClicks(name, "hy");
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(caption, QString("客户名称 查找"));
        QCOMPARE(name->text(), QString("花源"));
        QCOMPARE(edit(&s, "edF_Name")->text(), QString("李"));
        QLineEdit* amount = edit(&s, "edMoney");
        // The proposal is the chosen unit's receivable, 100.
        QCOMPARE(amount->text(), QString("100"));
        QCOMPARE(s.focusWidget(), static_cast<QWidget*>(amount));  // the window's focus

        // Enter moves through amount, method, handler, date and note to 保存, which saves.
        QTest::keyClick(amount, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(amount, "30.5");
        // Four Enters move amount → method → handler → date → note, which lands on edRemark.
        for (int i = 0; i < 4; ++i) QTest::keyClick(s.focusWidget(), Qt::Key_Return);
        QCOMPARE(s.focusWidget()->objectName(), QString("edRemark"));
        QTest::keyClicks(edit(&s, "edRemark"), "march");
        QTest::keyClick(edit(&s, "edRemark"), Qt::Key_Return);
        QCOMPARE(s.focusWidget()->objectName(), QString("btnSave"));
        QTest::keyClick(s.focusWidget(), Qt::Key_Return);

        QCOMPARE(rec.messages.last(), QString("收款 240307-001 保存成功！"));
        QCOMPARE(s.result(), int(QDialog::Accepted));
        QVERIFY(rec.questions.isEmpty());
        // Each row becomes one joined string, and the rows are joined by newlines, so a second
        // stored receipt would fail the compare.
        const QString stored = db.column("SELECT theMoney || '|' || ACName || '|' || theJSR || '|' || Remark || '|' || "
                                         "CID || '|' || myDate || '|' || MDName FROM UA_In")
                                   .join("\n");
        // theMoney holds 305000 for the typed 30.5, which is the amount times 10000.
        QCOMPARE(stored, QString("305000|现金|小王|march|%1|2024-03-07|总店").arg(theirs));
        // 100 − 30.5 = 69.5 on the picked unit, while the other same-named unit keeps its 100.
        QCOMPARE(balances(db, theirs), QString("69.5|80"));
        QCOMPARE(balances(db, ours), QString("100|80"));
    }

    void anAmountAboveThePayableAsksAndNoSavesNothing() {
        fv::Db& db = *home->db;
        fv::ui::MessageRecorder rec;
        fv::TfrmA_Out s(db);
        fv::funds::Unit u = *fv::funds::readUnit(db, ours);
        // takeUnit loads the unit without a lookup and proposes its payable, 80.
        s.takeUnit(u);
        QLineEdit* amount = edit(&s, "edMoney");
        QCOMPARE(amount->text(), QString("80"));
        edit(&s, "edRemark")->setText("预付");

        // "0." counts as empty and is cleared.
        amount->setText("0.");
        // The amount check runs before the over-balance question, so no question is recorded here.
        s.save();
        QCOMPARE(rec.messages, QStringList{"付款金额 不能为空，请重新录入！"});
        QCOMPARE(amount->text(), QString());

        amount->setText("100");
        // A false answer plays the role of No.
        rec.answer = [](const QString&) { return false; };
        s.save();
        QCOMPARE(rec.questions, QStringList{"付款金额大于应付金额，确定要继续吗？"});
        QCOMPARE(db.rowCount("SELECT ID FROM UA_Out"), 0);
        QCOMPARE(db.rowCount("SELECT ID FROM UAList"), 0);
        QCOMPARE(balances(db, ours), QString("100|80"));
        // The dialog stays open and unaccepted after a No.
        QCOMPARE(s.result(), int(QDialog::Rejected));

        // Yes saves; with 付款单 (FKD) switched on, the saved payment's voucher opens.
        QCOMPARE(db.run("UPDATE BPrint SET FKD = 1 WHERE ID = 1"), 1);
        fv::test::PreviewCatcher previews;
        rec.answer = [](const QString&) { return true; };
        s.save();
        QCOMPARE(rec.messages.last(), QString("付款 240307-001 保存成功！"));
        // One preview with one page.
        QCOMPARE(previews.pages, QList<int>{1});
        // 80 − 100 = −20: the payment is allowed to push the payable below zero.
        QCOMPARE(balances(db, ours), QString("100|-20"));
    }

    void balancesListEntersForTheSelectedUnitAndListsAgain() {
        fv::Db& db = *home->db;
        fv::ui::MessageRecorder rec;
        fv::TfrmYSYF_Q s(db);
        QVERIFY(query(s));
        QCOMPARE(s.rowCount(), 1);  // the user's store only
        // Column 1 of row 0 makes the only listed unit current for the action.
        s.findChild<QTableView*>("grid")->setCurrentIndex(s.findChild<QTableView*>("grid")->model()->index(0, 1));
        QString proposed;
        // Answers the payment dialog: it records the proposed amount, fills in a remark and saves.
        fv::test::ModalAnswers answers([&](QWidget* w) {
            proposed = edit(w, "edMoney")->text();
            edit(w, "edRemark")->setText("结清");
            fv::test::click(w, "btnSave");
        });
        s.findChild<QAction*>("actPayment")->trigger();
        QCOMPARE(answers.shown, QStringList{"TfrmA_Out"});
        QCOMPARE(proposed, QString("80"));
        QCOMPARE(rec.messages, QStringList{"付款 240307-001 保存成功！"});
        // 80 − 80 = 0 once the proposed amount is paid.
        QCOMPARE(balances(db, ours), QString("100|0"));
        // QTRY_COMPARE is used because the list is read again asynchronously after the save.
        QTRY_COMPARE(s.totalsText(), QString("记录数：1    应收金额：100    应付金额：0"));
    }

    void manageVoidsWithTheDeleteRightOnly() {
        fv::Db& db = *home->db;
        const fv::Actor here{"2024-03-07", "系统管理员", "总店"};
        // One receipt of 30 in 总店, which gives 100 − 30 = 70, and one of 5 in 分店 by another user.
        const auto saved = fv::funds::savePartnerMoney(db, fv::funds::receiptKind(), entry(ours, u"30"), here);
        fv::funds::savePartnerMoney(db, fv::funds::receiptKind(), entry(theirs, u"5"), {"2024-03-07", "他人", "分店"});
        fv::ui::MessageRecorder rec;
        fv::TfrmA_In_GL s(db);
        QCOMPARE(s.findChild<QTableView*>("grid")->model()->rowCount(), 0);  // opens empty
        auto* voidAction = s.findChild<QAction*>("actVoid");

        // The right is set before the query, and the void action is expected to stay disabled even
        // with a row selected.
        fv::Session().RightD = "否";
        QVERIFY(query(s));
        QCOMPARE(s.totalsText(), QString("记录：1    收款金额：30"));  // the user's store only
        auto* grid = s.findChild<QTableView*>("grid");
        grid->setCurrentIndex(grid->model()->index(0, 2));
        QVERIFY(!voidAction->isEnabled());
        voidAction->trigger();
        // The trigger on the disabled action does nothing, so no confirmation is asked.
        QVERIFY(rec.questions.isEmpty());

        fv::Session().RightD = "是";
        QVERIFY(query(s));
        grid->setCurrentIndex(grid->model()->index(0, 2));
        // The selected row is the receipt saved above in this store.
        QCOMPARE(s.selectedValue("ID").toLongLong(), saved.id);
        {
            fv::test::PreviewCatcher previews;  // 打印收款单: the selected receipt's voucher
            s.findChild<QAction*>("actPrint")->trigger();
            QCOMPARE(previews.pages, QList<int>{1});
            QVERIFY(rec.messages.isEmpty());
        }
        rec.answer = [](const QString&) { return false; };
        voidAction->trigger();
        QCOMPARE(rec.questions, QStringList{"确认要注销吗？该注销将不可恢复！"});
        // After No the receivable stays at 70.
        QCOMPARE(balances(db, ours), QString("70|80"));

        rec.answer = [](const QString&) { return true; };
        voidAction->trigger();
        QCOMPARE(rec.messages, QStringList{"收款注销 成功！"});
        // Voiding restores the receivable to 100.
        QCOMPARE(balances(db, ours), QString("100|80"));
        QCOMPARE(db.rowCount("SELECT ID FROM UAList WHERE theT = 'UA_In'"), 1);  // the other store's
        QTRY_COMPARE(s.rowCount(), 0);  // the kept query ran again
    }

    void queryExportsTheListedDocumentsOfTheUsersStores() {
        fv::Db& db = *home->db;
        fv::funds::savePartnerMoney(db, fv::funds::paymentKind(), entry(ours, u"20"), {"2024-03-07", "系统管理员", "总店"});
        // This 1-yuan payment is voided, so it is expected in neither the totals nor the export.
        const auto voided =
            fv::funds::savePartnerMoney(db, fv::funds::paymentKind(), entry(ours, u"1"), {"2024-03-07", "系统管理员", "总店"});
        fv::funds::voidPartnerMoney(db, fv::funds::paymentKind(), voided.id);
        // The 分店 payment is dated a day earlier with its own remark, so its exported row can be
        // told apart.
        auto later = entry(theirs, u"12.5");
        later.date = "2024-03-06";
        later.remark = "分店付款";
        fv::funds::savePartnerMoney(db, fv::funds::paymentKind(), later, {"2024-03-07", "他人", "分店"});
        fv::Session().UserStores = "总店','分店";  // the stores' joined list
        fv::Session().RightE = "是";

        fv::ui::MessageRecorder rec;
        QString opened;
        // The opener is replaced so that the exported path is captured instead of launched, and
        // returning true reports success.
        fv::ui::setSpreadsheetOpener([&opened](const QString& path) {
            opened = path;
            return true;
        });
        fv::TfrmA_Out_Q s(db);
        QVERIFY(query(s));
        // 20 + 12.5 = 32.5 over the two listed payments. The voided 1 is left out.
        QCOMPARE(s.totalsText(), QString("记录：2    付款金额：32.5"));
        s.findChild<QPushButton*>("btnExcel")->click();
        // The opener is reset at once, so later code does not write into this test's local
        // variable.
        fv::ui::setSpreadsheetOpener({});
        QStringList cells;
        // sheetRows reads the written file back on its own, separate from the export code.
        for (const QStringList& row : fv::test::sheetRows(opened)) cells << row.join("|");
        QVERIFY2(cells.value(0).contains("付款明细报表"), qPrintable(cells.join("\n")));
        // Unset cells are exported as "-", and the last row is the total line.
        QCOMPARE(cells.mid(1), (QStringList{"序号|门店名称|日期|单号|供货商|付款金额|付款方式|经手人|备注",
                                            "1|总店|2024-03-07|240307-001|花源|20|现金|小王|货款",
                                            "2|分店|2024-03-06|240307-003|花源|12.5|现金|小王|分店付款",
                                            "合计|-|-|-|-|32.5|-|-|-"}));
        QVERIFY(rec.messages.isEmpty());
    }
};

QTEST_MAIN(PartnerMoneyTest)
#include "test_partner_money.moc"
