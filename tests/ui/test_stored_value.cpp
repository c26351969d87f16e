// Stored-value screens: 会员储值录入 checks in order and saves through the member lookup, its
// amount box keeping what was typed and taking yuan and fen up to the amount bound; a
// negative top-up that would leave a negative balance asks first; 储值管理 voids a top-up only
// with the delete right, asking once, and twice when the money has been spent; the card password
// dialogs check in order, keep the limit on wrong tries and store the new password hashed;
// 储值消费记录 lists the card receipts of live orders only.
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>
#include <tuple>

#include "data/password_tries.h"
#include "members/card_password.h"
#include "members/stored_value.h"
#include "session/session.h"
#include "preview_catcher.h"
#include "shell_fixture.h"
#include "ui/kit/message.h"
#include "ui/members/add_money.h"
#include "ui/members/card_password_dialogs.h"
#include "ui/members/card_payments.h"
#include "ui/members/top_up_list.h"

namespace {

// Dereferences what fv::Money::parse returns, so it is only given texts that parse. The tests
// compare raw() with the integer kept in money columns such as AMoney and InMoney.
fv::Money yuan(const char* text) { return *fv::Money::parse(QString::fromLatin1(text)); }

}  // namespace

class StoredValueScreensTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every data row. Each test therefore starts
    // from a new ShellHome with one handler, stored-value document printing off, a login, and one
    // member holding 20 yuan.
    void init() {
        home = std::make_unique<fv::test::ShellHome>();
        // 小李 is the name the tests later pick in the 经手人 box, edUName.
        fv::insertRow(*home->db, "BArtificer", {{"AName", "小李"}, {"MDName", "总店"}, {"theState", "启用"}}, true);
        // Saves print no document unless a test switches it on: its preview waits to be closed.
        QCOMPARE(home->db->run("UPDATE BPrint SET C_CZ = 0 WHERE ID = 1"), 1);
        // The login date gives the saved top-up's number its leading 240307, as in 240307-001
        // below.
        home->logIn("系统管理员", QDate(2024, 3, 7));
        // This is the only member, so the lookups by "2403" in the card box and by "李" in the name
        // box both find it. Its balance is stored as the raw integer of 20 yuan.
        cid = fv::insertRow(*home->db, "BCustom",
                            {{"CNum", "HY240300001"}, {"CName", "李四"}, {"theType", "会员"}, {"theDel", "否"},
                             {"MDName", "总店"}, {"AMoney", qlonglong(yuan("20").raw())}},
                            true);
    }

    // Each click of 保存 fixes one more field, so the recorded messages show the checks in their
    // order: member, payment method, amount, bonus, zero total, handler.
    void topUpChecksInOrderThenSaves() {
        fv::Db& db = *home->db;
        fv::ui::MessageRecorder rec;
        fv::TfrmAddMoney dialog(db);
        auto* amount = dialog.findChild<QLineEdit*>("edAMoney");
        auto* bonus = dialog.findChild<QLineEdit*>("edZMoney");
        auto* method = dialog.findChild<QComboBox*>("edZType");
        auto* handler = dialog.findChild<QComboBox*>("edUName");
        auto* save = dialog.findChild<QPushButton*>("btnSave");
        QCOMPARE(bonus->text(), QString("0"));

        save->click();
        dialog.show();  // shown, Enter would also reach the default button 保存
        auto* card = dialog.findChild<QLineEdit*>("edCNum");
        card->setText("2403");
        // The Return runs the card lookup only. No message is recorded between this and the next
        // click, so it did not also save.
        QTest::keyClick(card, Qt::Key_Return);
        QCOMPARE(dialog.memberId(), cid);
        QCOMPARE(dialog.findChild<QLineEdit*>("edCName")->text(), QString("李四"));
        QVERIFY(dialog.findChild<QLabel*>("lblSummary")->text().contains("账户余额 20 元"));

        // Both boxes are emptied so that each check can be met on its own.
        method->setCurrentIndex(-1);
        handler->setCurrentIndex(-1);
        save->click();
        method->setCurrentText("现金");
        // The amount box starts empty, so with the method set, the amount check is the one that
        // speaks next.
        save->click();
        // "0." passes the empty check on the amount, so the emptied bonus fails its own check
        // next.
        amount->setText("0.");
        bonus->clear();
        save->click();
        // "0." plus 0 is zero, which is refused even though both boxes are filled.
        bonus->setText("0");
        save->click();
        // 500 and 50 pass every money check, leaving only the handler, which is still unset.
        amount->setText("500");
        bonus->setText("50");
        save->click();
        QCOMPARE(rec.messages, QStringList({"会员 不能为空！请选择会员！", "请选择 收款方式！", "储值金额 不能为空！",
                                            "赠送金额 不能为空！", "储值金额 加 赠送金额 为 零，请重新录入！",
                                            "请选择 经手人！"}));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(db.rowCount("SELECT ID FROM UAddMeony"), 0);

        // The stored-value document (C_CZ) opens in the preview; the receipt (D_XP) cannot reach its
        // printer: the top-up stays saved, and the message says so.
        QCOMPARE(db.run("UPDATE BPrint SET D_XP = 1, C_CZ = 1 WHERE ID = 1"), 1);
        // The receipt file's folder does not exist, so the receipt cannot be written while the
        // save itself goes ahead.
        home->receiptsToFile(home->home + "no-such-folder/lp0");
        handler->setCurrentText("小李");
        fv::test::PreviewCatcher previews;
        save->click();
        // One preview with one page: the stored-value document switched on above.
        QCOMPARE(previews.pages, QList<int>{1});
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The new balance is positive, so no question is asked.
        QVERIFY(rec.questions.isEmpty());
        QCOMPARE(db.column("SELECT theNum FROM UAddMeony"), QStringList{"240307-001"});
        // The success message is second to last; the last one reports the receipt that could not
        // print.
        QCOMPARE(rec.messages.at(rec.messages.size() - 2), QString("储值 240307-001 保存成功！"));
        QVERIFY2(rec.messages.last().startsWith("储值 240307-001 已保存，但小票没有打印：\n小票打印机 "),
                 qPrintable(rec.messages.last()));
        // 20 + 500 + 50 = 570: the bonus is added to the balance along with the amount.
        QCOMPARE(db.scalar("SELECT AMoney FROM BCustom WHERE CID = ?", {cid}).toLongLong(), yuan("570").raw());
        // The UAList row holds the 500 paid in, without the 50 given.
        QCOMPARE(db.column("SELECT InMoney FROM UAList"), QStringList{QString::number(yuan("500").raw())});
    }

    // 储值金额 keeps what is typed, key by key, and the save takes it as yuan and fen up to the
    // amount bound or refuses it by name, the text left for correcting.
    void typedTopUpIsKeptAndReadOrRefused_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");  // empty: saved
        QTest::newRow("a million") << "1000000" << "";
        QTest::newRow("yuan and fen") << "1234.50" << "";
        // 20 + 999999979.99 = 999999999.99, which the balance may reach.
        QTest::newRow("the bound less the balance") << "999999979.99" << "";
        // The text is refused as a whole; the balance below stays at 20.
        QTest::newRow("letters") << "-5abc1e12" << "储值金额 不是有效的数字！请重新录入！";
        QTest::newRow("three decimals") << "1234.505" << "储值金额 最多 2 位小数！请重新录入！";
        QTest::newRow("past the bound") << "1000000000" << "储值金额 超出范围";
        // 20 + 999999980 = 1000000000 is more than the balance may hold, so the refusal names the
        // balance rather than the amount.
        QTest::newRow("balance past the bound") << "999999980" << "会员卡余额 超出范围";
    }
    void typedTopUpIsKeptAndReadOrRefused() {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        fv::Db& db = *home->db;
        fv::ui::MessageRecorder rec;
        fv::TfrmAddMoney dialog(db);
        auto* name = dialog.findChild<QLineEdit*>("edCName");
        // 李 matches the only member, and the Return runs the lookup.
        name->setText("李");
        QTest::keyClick(name, Qt::Key_Return);
        auto* amount = dialog.findChild<QLineEdit*>("edAMoney");
        // Typed key by key, so a key dropped by the box would show in the next comparison.
        QTest::keyClicks(amount, typed);
        QCOMPARE(amount->text(), typed);
        dialog.findChild<QComboBox*>("edZType")->setCurrentText("现金");
        dialog.findChild<QComboBox*>("edUName")->setCurrentText("小李");
        dialog.findChild<QPushButton*>("btnSave")->click();
        if (refusal.isEmpty()) {
            QCOMPARE(rec.messages.size(), 1);
            QVERIFY2(rec.messages[0].startsWith("储值 ") && rec.messages[0].endsWith(" 保存成功！"),
                     qPrintable(rec.messages[0]));
        } else {
            QCOMPARE(rec.messages, QStringList{refusal});
        }
        // Both a save and a refusal leave the typed text in the box.
        QCOMPARE(amount->text(), typed);
        // A saved amount is added to the 20 yuan; for example, "1234.50" gives 1254.50. The bonus
        // box keeps its "0", so nothing more is added, and a refusal leaves the balance at 20.
        const fv::Money expected = refusal.isEmpty() ? yuan("20") + yuan(typed.toLatin1().constData()) : yuan("20");
        QCOMPARE(db.scalar("SELECT AMoney FROM BCustom WHERE CID = ?", {cid}).toLongLong(), expected.raw());
        QCOMPARE(db.rowCount("SELECT ID FROM UAddMeony"), refusal.isEmpty() ? 1 : 0);
    }

    // 20 - 30 = -10 yuan. The save asks before leaving that balance, and a No keeps it unsaved.
    void negativeTopUpBelowZeroAsksFirst() {
        fv::Db& db = *home->db;
        fv::ui::MessageRecorder rec;
        rec.answer = [](const QString&) { return false; };
        fv::TfrmAddMoney dialog(db);
        auto* name = dialog.findChild<QLineEdit*>("edCName");
        name->setText("李");
        QTest::keyClick(name, Qt::Key_Return);
        dialog.findChild<QLineEdit*>("edAMoney")->setText("-30");
        dialog.findChild<QComboBox*>("edZType")->setCurrentText("现金");
        dialog.findChild<QComboBox*>("edUName")->setCurrentText("小李");
        auto* save = dialog.findChild<QPushButton*>("btnSave");
        save->click();
        // The coming balance is shown with two decimals.
        QCOMPARE(rec.questions, QStringList{"保存后该会员账户余额将为 -10.00 元，确定要保存吗？"});
        QCOMPARE(db.rowCount("SELECT ID FROM UAddMeony"), 0);
        rec.answer = [](const QString&) { return true; };
        // The same click, answered Yes, saves and closes the dialog.
        save->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(db.scalar("SELECT AMoney FROM BCustom WHERE CID = ?", {cid}).toLongLong(), yuan("-10").raw());
    }

    void voidNeedsTheRightAndAsksAgainWhenSpent() {
        fv::Db& db = *home->db;
        const fv::Actor clerk{"2024-03-07", "系统管理员", "总店"};
        // 500 paid in plus 50 given make the balance 570.
        const auto saved = fv::members::topUp(db, {cid, "2024-03-07", "500", "50", "现金", "小李", ""}, clerk);
        QVERIFY(fv::members::payByCard(db, cid, yuan("500")));  // 70 left
        fv::ui::MessageRecorder rec;
        fv::TfrmAddMoney_G s(db);
        auto* grid = s.findChild<QTableView*>("grid");
        auto* act = s.findChild<QAction*>("actVoid");

        // Without the delete right, the void action stays disabled, and triggering it asks
        // nothing.
        fv::Session().RightD = "否";
        s.findChild<QPushButton*>("btnQuery")->click();
        // The totals fill after the click, so the test waits for them before choosing a row.
        QTRY_VERIFY(s.totalsReady());
        grid->setCurrentIndex(grid->model()->index(0, 1));
        QVERIFY(!act->isEnabled());
        act->trigger();
        QVERIFY(rec.questions.isEmpty());

        fv::Session().RightD = "是";
        s.findChild<QPushButton*>("btnQuery")->click();
        QTRY_VERIFY(s.totalsReady());
        grid->setCurrentIndex(grid->model()->index(0, 1));
        // Row 0 is the top-up saved above.
        QCOMPARE(s.selectedValue("ID").toLongLong(), saved.id);
        {
            fv::test::PreviewCatcher previews;  // 打印储值单: the selected top-up's document
            s.findChild<QAction*>("actPrintDocument")->trigger();
            QCOMPARE(previews.pages, QList<int>{1});
            QVERIFY(rec.messages.isEmpty());
        }
        home->receiptsToFile();
        s.findChild<QAction*>("actPrintReceipt")->trigger();
        // The receipt written to file names the top-up by its number, on a line of its own.
        QVERIFY2(home->printedReceipts().contains("储值单号：" + saved.number + "\n"), qPrintable(home->printedReceipts()));
        // Yes to the first question, No to the one about the balance.
        rec.answer = [](const QString& q) { return !q.startsWith("注销后"); };
        act->trigger();
        // Voiding takes back 500 + 50 = 550 from the 70 left, so the balance would be -480. That
        // is why a second question is asked.
        QCOMPARE(rec.questions, QStringList({"确认要注销储值记录吗？该注销将不可恢复！",
                                             "注销后该会员账户余额将为 -480.00 元，确定要注销吗？"}));
        // Declining the second question leaves the top-up live.
        QCOMPARE(db.scalar("SELECT theDel FROM UAddMeony").toString(), QString("否"));

        rec.answer = [](const QString&) { return true; };
        act->trigger();
        QCOMPARE(rec.messages, QStringList{"会员储值记录删除成功！"});
        // 70 - 550 = -480 once the void goes through.
        QCOMPARE(db.scalar("SELECT AMoney FROM BCustom WHERE CID = ?", {cid}).toLongLong(), yuan("-480").raw());
        // The voided top-up's UAList row is removed with it.
        QCOMPARE(db.rowCount("SELECT ID FROM UAList"), 0);
        QTRY_COMPARE(s.rowCount(), 0);
    }

    void passwordVerificationReportsOnlyTheRightPassword() {
        fv::Db& db = *home->db;
        fv::ui::MessageRecorder rec;
        {
            fv::TfrmCheckPass dialog(db, cid);
            auto* box = dialog.findChild<QLineEdit*>("edPass");
            // The box hides what is typed.
            QCOMPARE(box->echoMode(), QLineEdit::Password);
            // An empty box is refused before any password check.
            dialog.findChild<QPushButton*>("btnOk")->click();
            box->setText("111111");
            dialog.findChild<QPushButton*>("btnOk")->click();
            // A wrong password empties the box for the next try.
            QCOMPARE(box->text(), QString());
            QCOMPARE(rec.messages, QStringList({"会员密码 不能为空！", "密码错误，请重新输入！"}));
            dialog.reject();  // the window's close button
            // Closing without the right password leaves passed() false.
            QVERIFY(!dialog.passed());
        }
        fv::TfrmCheckPass right(db, cid);
        right.findChild<QLineEdit*>("edPass")->setText("774205");
        right.findChild<QPushButton*>("btnOk")->click();
        QVERIFY(right.passed());
        QCOMPARE(right.result(), int(QDialog::Accepted));

        // Five wrong tries in a row: even the right password waits.
        fv::TfrmCheckPass limited(db, cid);
        auto* box = limited.findChild<QLineEdit*>("edPass");
        // MaxWrongTries wrong passwords in a row reach the limit.
        for (int i = 0; i < fv::tries::MaxWrongTries; ++i) {
            box->setText("000000");
            limited.findChild<QPushButton*>("btnOk")->click();
        }
        box->setText("774205");
        limited.findChild<QPushButton*>("btnOk")->click();
        // Once the limit is reached, even the right password is refused, and the message gives the
        // seconds to wait.
        QVERIFY(!limited.passed());
        QVERIFY(rec.messages.last().contains("秒后再试"));
    }

    void passwordChangeChecksInOrderAndStoresTheHash() {
        fv::Db& db = *home->db;
        fv::Session().RightD = "否";  // the old password is required of a user without the delete right
        fv::ui::MessageRecorder rec;
        fv::TfrmC_Pass dialog(db, cid);
        // The title carries the member's card number.
        QCOMPARE(dialog.windowTitle(), QString("HY240300001 修改密码"));
        auto* oldBox = dialog.findChild<QLineEdit*>("edOldPass");
        auto* newBox = dialog.findChild<QLineEdit*>("edNewPass");
        auto* confirmBox = dialog.findChild<QLineEdit*>("edConfirmPass");
        auto* ok = dialog.findChild<QPushButton*>("btnOk");
        // One row per click, each one fixing the problem the previous click reported.
        struct Step {
            const char *old, *fresh, *confirm;
        };
        // The steps pair with the messages in order: nothing, the wrong old 123456, no new
        // password, new equal to old, no confirmation, then confirmation 13579 unlike 135790.
        const Step steps[] = {{"", "", ""},           {"123456", "", ""},         {"774205", "", ""},
                              {"774205", "774205", ""}, {"774205", "135790", ""}, {"774205", "135790", "13579"}};
        for (const Step& step : steps) {
            oldBox->setText(step.old);
            newBox->setText(step.fresh);
            confirmBox->setText(step.confirm);
            ok->click();
        }
        QCOMPARE(rec.messages, QStringList({"原密码 不能为空！", "原密码 错误，请重新录入！", "新密码 不能为空！",
                                            "新密码 和 原密码 一样，请重新录入！", "确认密码 不能为空！",
                                            "新密码 和 确认密码 不一样，请重新录入！"}));
        // A mismatch empties both the new and the confirmation box.
        QCOMPARE(newBox->text() + confirmBox->text(), QString());
        oldBox->setText("774205");
        newBox->setText("135790");
        confirmBox->setText("135790");
        ok->click();
        QCOMPARE(rec.messages.last(), QString("HY240300001 修改密码 成功！"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The stored thePass does not hold the new password as typed, yet checkCardPassword still
        // accepts it.
        QVERIFY(!db.scalar("SELECT thePass FROM BCustom WHERE CID = ?", {cid}).toString().contains("135790"));
        QCOMPARE(fv::members::checkCardPassword(db, cid, "135790").verdict, fv::members::PasswordVerdict::Right);
    }

    // The dialog says what 原密码 is for a member without a password; a user with the delete right
    // leaves it out and sets the new one.
    void theDeleteRightSetsAPasswordWithoutTheOldOne() {
        fv::Db& db = *home->db;
        fv::Session().RightD = "是";
        fv::ui::MessageRecorder rec;
        fv::TfrmC_Pass dialog(db, cid);
        QVERIFY(dialog.findChild<QLabel*>("lbDefaultNote")->text().startsWith("未设置密码的会员，原密码为花店的默认密码"));
        dialog.findChild<QLineEdit*>("edNewPass")->setText("135790");
        dialog.findChild<QLineEdit*>("edConfirmPass")->setText("135790");
        // 原密码 is left empty, and with the delete right no old-password message comes before the
        // success.
        dialog.findChild<QPushButton*>("btnOk")->click();
        QCOMPARE(rec.messages, QStringList{"HY240300001 修改密码 成功！"});
        QCOMPARE(fv::members::checkCardPassword(db, cid, "135790").verdict, fv::members::PasswordVerdict::Right);
    }

    void cardPaymentsListOnlyCardReceiptsOfLiveOrders() {
        fv::Db& db = *home->db;
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        // One order per case: a live card receipt, a card receipt of a voided order, and a cash
        // receipt of a live order. Only the first is expected in the list.
        for (const auto& [number, method, voided] : {std::tuple{"24030700001", "会员卡", "否"},
                                                     std::tuple{"24030700002", "会员卡", "是"},
                                                     std::tuple{"24030700003", "现金", "否"}}) {
            // The orders carry today's system date, not the login date 2024-03-07.
            db.run("INSERT INTO UOrder (theDate, theNum, CID, theDel) VALUES (?, ?, ?, ?)", {today, number, cid, voided});
            db.run("INSERT INTO UO_SK (theNum, theType, theMoney) VALUES (?, ?, ?)",
                   {number, method, qlonglong(yuan("70").raw())});
        }
        fv::TfrmC_CZXFJL s(db);
        s.findChild<QPushButton*>("btnQuery")->click();
        QTRY_VERIFY(s.totalsReady());
        QCOMPARE(s.rowCount(), 1);
        auto* grid = s.findChild<QTableView*>("grid");
        // Column 1 holds the order number and column 2 the member's card number.
        QCOMPARE(grid->model()->index(0, 1).data().toString(), QString("24030700001"));
        QCOMPARE(grid->model()->index(0, 2).data().toString(), QString("HY240300001"));
        // One row of 70 yuan: the 70 of the voided order and of the cash receipt are left out of
        // the total.
        QCOMPARE(s.totalsText(), QString("记录数：1    消费金额合计：70"));
    }

private:
    std::unique_ptr<fv::test::ShellHome> home;
    qint64 cid = 0;
};

QTEST_MAIN(StoredValueScreensTest)
#include "test_stored_value.moc"
