// 订单 收款: the amounts on showing and while typing, the 添加 refusals that need the dialog (the
// card for a walk-in, the balance read from the member, an unconfirmed password), two receipts
// and 删除 of one, 保存 refusing a short sum, 退出 leaving the order as it was. After every test
// nothing at all has been written: no receipt, no ledger row, no change of the balance.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <memory>

#include "members/stored_value.h"
#include "orders/order.h"
#include "shell_fixture.h"
#include "ui/kit/message.h"
#include "ui/orders/payment_dialog.h"

using fv::orders::PaymentOrigin;

namespace {

// Turns a literal amount into Money, so each expectation uses the same unit as the stored balance
// and the order's receipts; only well-formed literals are passed.
fv::Money yuan(const char* text) { return *fv::Money::parse(QString::fromLatin1(text)); }

}  // namespace

// Each test builds a fresh home in init, then drives one TfrmDD_SK against the member order built
// there. cleanup then proves the dialog wrote nothing to the database.
class PaymentDialogTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // A new ShellHome for every test, so the row counts in cleanup see only what the current
        // test did.
        home = std::make_unique<fv::test::ShellHome>();
        // Registers the card method as an enabled AType row; the tests select it by text in the
        // method box and expect it in the receipt grid.
        fv::insertRow(*home->db, "AType", {{"theName", fv::members::CardMethod}, {"theState", "启用"}}, true);
        home->logIn("系统管理员");
        // The session's default method, which amountsFollowTheReceivedBox expects the method box
        // to start on.
        fv::Session().theSK = "现金";
        // The member holds a balance of 50. cardRefusedForWalkInAndBeyondTheBalance is built on
        // that figure: 50.01 is one cent too many, and a second 30 beyond a listed 30 needs 60.
        cid = fv::insertRow(*home->db, "BCustom",
                            {{"CNum", "HY1"}, {"CName", "李四"}, {"theType", "会员"}, {"theDel", "否"},
                             {"AMoney", qlonglong(yuan("50").raw())}},
                            true);
        order = fv::orders::Order{};
        order.memberId = cid;
        // One line of 4 × 25, so every amount below is checked against a total of 100.
        order.lines = {fv::orders::OrderLine{.kind = fv::orders::MaterialLine, .itemId = 1, .count = 4,
                                             .price = yuan("25")}};  // total 100
    }

    // The dialog only ever changes the order value.
    void cleanup() {
        fv::Db& db = *home->db;
        // No receipt row and no ledger row may exist, whatever the test clicked, and the member's
        // balance must still be the 50 written in init.
        QCOMPARE(db.rowCount("SELECT ID FROM UO_SK"), 0);
        QCOMPARE(db.rowCount("SELECT ID FROM UAList"), 0);
        QCOMPARE(db.scalar("SELECT AMoney FROM BCustom WHERE CID = ?", {cid}).toLongLong(), yuan("50").raw());
    }

    void amountsFollowTheReceivedBox() {
        // With payOnDelivery the amount box starts at 0, whereas
        // twoReceiptsDeleteOneAndSaveNeedsTheFullSum, without it, starts at the owed 100.
        order.payOnDelivery = true;
        fv::TfrmDD_SK dialog(*home->db, order, PaymentOrigin::Entry, nullptr);
        QCOMPARE(dialog.windowTitle(), QString("订单 收款"));
        QCOMPARE(text(dialog, "total"), QString("100"));
        QCOMPARE(text(dialog, "received"), QString("0"));
        QCOMPARE(text(dialog, "owed"), QString("100"));
        QCOMPARE(text(dialog, "amount"), QString("0"));
        QCOMPARE(dialog.findChild<QComboBox*>("method")->currentText(), QString("现金"));
        // setText emits the change signal at once, so owed and amount are recomputed before the
        // next check: 100 − 27.5 gives 72.5 owed, and the amount follows the received 27.5.
        dialog.findChild<QLineEdit*>("received")->setText("27.5");
        QCOMPARE(text(dialog, "owed"), QString("72.5"));
        QCOMPARE(text(dialog, "amount"), QString("27.5"));
        auto* card = dialog.findChild<QCheckBox*>("card");
        auto* password = dialog.findChild<QCheckBox*>("password");
        // The password box tracks the card box both ways: checking card checks it, and unchecking
        // card clears it.
        card->setChecked(true);
        QVERIFY(password->isChecked());
        card->setChecked(false);
        QVERIFY(!password->isChecked());
    }

    void cardRefusedForWalkInAndBeyondTheBalance() {
        fv::ui::MessageRecorder rec;
        // A copy of the order with walkIn set and no member id; the outer order stays a member
        // order for the second half of the test.
        fv::orders::Order walkIn = order;
        walkIn.walkIn = true;
        walkIn.memberId = 0;
        {
            fv::TfrmDD_SK dialog(*home->db, walkIn, PaymentOrigin::Entry, nullptr);
            auto* card = dialog.findChild<QCheckBox*>("card");
            // Both boxes are disabled for a walk-in, but the method box can still be set to the
            // card method. The refusal below therefore comes from 添加 checking the chosen method.
            QVERIFY(!card->isEnabled());
            QVERIFY(!dialog.findChild<QCheckBox*>("password")->isEnabled());
            dialog.findChild<QComboBox*>("method")->setCurrentText(fv::members::CardMethod);
            click(dialog, "add");
            QCOMPARE(rec.messages.takeFirst(), QString("散客 不能选择会员卡收款，请选择其他收款方式！"));
            QCOMPARE(rows(dialog), 0);
        }
        fv::TfrmDD_SK dialog(*home->db, order, PaymentOrigin::Entry, nullptr);
        dialog.findChild<QCheckBox*>("card")->setChecked(true);
        auto* amount = dialog.findChild<QLineEdit*>("amount");
        amount->setText("30");
        // The password dialog closed without confirming: no receipt.
        QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
        click(dialog, "add");
        QCOMPARE(rows(dialog), 0);
        // With the password box cleared, the later adds go straight to the balance check.
        dialog.findChild<QCheckBox*>("password")->setChecked(false);
        // 50.01 exceeds the 50 balance by one cent, which gives the first InsufficientBalance.
        amount->setText("50.01");
        click(dialog, "add");
        // The first 30 fits the balance and is listed. The next add of 30 would need 60 in all and
        // is refused with the second message.
        amount->setText("30");
        click(dialog, "add");
        click(dialog, "add");  // 70 left to receive, but only 20 on the card besides the 30 listed
        // Exactly two messages: the walk-in refusal was already removed by takeFirst.
        QCOMPARE(rec.messages, QStringList({fv::members::InsufficientBalance, fv::members::InsufficientBalance}));
        QCOMPARE(rows(dialog), 1);
        QCOMPARE(cell(dialog, 0, 1), fv::members::CardMethod);
        QCOMPARE(cell(dialog, 0, 2), QString("30"));
    }

    void twoReceiptsDeleteOneAndSaveNeedsTheFullSum() {
        fv::ui::MessageRecorder rec;
        fv::TfrmDD_SK dialog(*home->db, order, PaymentOrigin::Entry, nullptr);
        // The dialog is shown and waited on until active, so that focusWidget and the Return key
        // below act on real focus.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* amount = dialog.findChild<QLineEdit*>("amount");
        auto* received = dialog.findChild<QLineEdit*>("received");
        // Without payOnDelivery the amount box starts at the full 100 owed.
        QCOMPARE(amount->text(), QString("100"));
        amount->setText("60");
        dialog.findChild<QLineEdit*>("remark")->setText("定金");
        click(dialog, "add");
        // After a 60 receipt, the amount box drops to the 40 still owed.
        QCOMPARE(amount->text(), QString("40"));
        QVERIFY(received->isReadOnly());
        dialog.findChild<QComboBox*>("method")->setCurrentText("银联卡");
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);  // 添加 has the focus
        // The 银联卡 receipt is appended as row 1 and takes the whole 40. Row 0 keeps the first
        // receipt with its date and the remark 定金, and the amount box ends at 0.
        QCOMPARE(rows(dialog), 2);
        QCOMPARE(cell(dialog, 1, 1), QString("银联卡"));
        QCOMPARE(cell(dialog, 0, 0), QString("2024-03-07"));
        QCOMPARE(cell(dialog, 0, 3), QString("定金"));
        QCOMPARE(amount->text(), QString("0"));

        auto* grid = dialog.findChild<QTableView*>("receipts");
        // Selects row 0, the 60 receipt. Answering no to the question must keep both rows.
        grid->setCurrentIndex(grid->model()->index(0, 0));
        rec.answer = [](const QString&) { return false; };
        dialog.findChild<QAction*>("actDelete")->trigger();
        QCOMPARE(rows(dialog), 2);
        rec.answer = [](const QString&) { return true; };
        dialog.findChild<QAction*>("actDelete")->trigger();
        // Both triggers asked the same question; only the second, answered yes, removed the row.
        QCOMPARE(rec.questions, QStringList(2, "确认要删除吗？该删除将不可恢复！"));
        QCOMPARE(rows(dialog), 1);
        QCOMPARE(cell(dialog, 0, 1), QString("银联卡"));
        // Only the 40 card receipt remains, so the amount box goes back to 100 − 40 = 60.
        QCOMPARE(amount->text(), QString("60"));

        // 保存 with 40 of 100 is refused. Focus moves to 添加, the dialog stays open and the order
        // receives no receipts.
        click(dialog, "saveButton");
        QCOMPARE(rec.messages, QStringList{"已收金额 小于 应收金额，请添加 收款！"});
        QCOMPARE(dialog.focusWidget(), dialog.findChild<QWidget*>("add"));
        QVERIFY(dialog.isVisible());
        QVERIFY(order.receipts.isEmpty());

        dialog.findChild<QComboBox*>("method")->setCurrentText("现金");
        // A 60 cash receipt completes the 100, so this 保存 accepts and copies the receipts into the
        // order in grid order: the card 40 first, then the cash 60.
        click(dialog, "add");
        click(dialog, "saveButton");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(order.received, QString("100"));
        QCOMPARE(order.receipts.size(), 2);
        QCOMPARE(order.receipts[0].method, QString("银联卡"));
        QCOMPARE(order.receipts[0].amount, yuan("40"));
        QCOMPARE(order.receipts[1].method, QString("现金"));
        QCOMPARE(order.receipts[1].amount, yuan("60"));
        QVERIFY(!order.gift);
    }

    // The edit screen lists the stored receipts; 退出 after changes hands nothing back.
    void editListsStoredReceiptsAndExitLeavesTheOrder() {
        fv::ui::MessageRecorder rec;
        // A stored order that has already received 80 through two stored receipts with ids 11 and
        // 12. before keeps a copy for the checks after 退出.
        order.received = "80";
        order.receipts = {{11, "现金", yuan("50"), "", "2024-03-01"}, {12, "银联卡", yuan("30"), "", "2024-03-02"}};
        const fv::orders::Order before = order;
        fv::TfrmDD_SK dialog(*home->db, order, PaymentOrigin::Edit, nullptr);
        QCOMPARE(text(dialog, "received"), QString("80"));
        // Owed is derived from the stored received value: 100 − 80 = 20.
        QCOMPARE(text(dialog, "owed"), QString("20"));
        QCOMPARE(rows(dialog), 2);
        QCOMPARE(cell(dialog, 1, 0), QString("2024-03-02"));
        auto* grid = dialog.findChild<QTableView*>("receipts");
        // Selects the second stored receipt and triggers delete, then marks the order as a gift.
        // None of these changes may reach the order once 退出 is used.
        grid->setCurrentIndex(grid->model()->index(1, 0));
        dialog.findChild<QAction*>("actDelete")->trigger();
        dialog.findChild<QCheckBox*>("gift")->setChecked(true);
        click(dialog, "saveButton");
        // A gift order cannot be saved while receipts are listed.
        QCOMPARE(rec.messages, QStringList{"赠送订单不能收款，请先删除收款！"});
        dialog.findChild<QCheckBox*>("gift")->setChecked(false);
        click(dialog, "saveButton");
        // With gift cleared, the sum is still short. The edit screen words the refusal with 实收,
        // where the entry screen used 应收.
        QCOMPARE(rec.messages.last(), QString("已收金额 小于 实收金额，请添加 收款！"));

        click(dialog, "exitButton");
        // 退出 rejects the dialog, and the order keeps its received value, its gift flag and both
        // stored receipts, including id 12.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(order.received, before.received);
        QCOMPARE(order.gift, before.gift);
        QCOMPARE(order.receipts.size(), 2);
        QCOMPARE(order.receipts[1].id, qint64(12));
    }

private:
    // The helpers look widgets up by objectName, so these names are what the tests rely on in the
    // dialog.
    static QString text(QWidget& w, const char* name) { return w.findChild<QLineEdit*>(name)->text(); }
    static void click(QWidget& w, const char* name) { w.findChild<QPushButton*>(name)->click(); }
    static int rows(QWidget& w) { return w.findChild<QTableView*>("receipts")->model()->rowCount(); }
    // Reads one cell of the receipt grid. The tests use column 0 for the date, 1 for the method, 2
    // for the amount and 3 for the remark.
    static QString cell(QWidget& w, int row, int column) {
        const QAbstractItemModel* m = w.findChild<QTableView*>("receipts")->model();
        return m->index(row, column).data().toString();
    }

    std::unique_ptr<fv::test::ShellHome> home;
    // The member inserted in init, whose balance cleanup reads.
    qint64 cid = 0;
    // The order handed to the dialog by reference; the tests inspect it after 保存 or 退出.
    fv::orders::Order order;
};

// Creates the application and runs each private slot, with init before and cleanup after every
// test.
QTEST_MAIN(PaymentDialogTest)
#include "test_payment_dialog.moc"
