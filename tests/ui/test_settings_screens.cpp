// The settings dialogs: shop information, store defaults, the small lists, print switches,
// reminder sound, change password and the visible stores of a user, driven through their widgets
// with the message facade recording, and checked in the database afterwards.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <tuple>

#include "data/passwords.h"
#include "print/printer_settings.h"
#include "session/login.h"
#include "app/screen_registry.h"
#include "settings/reminder_sound.h"
#include "shell_fixture.h"
#include "ui/kit/message.h"
#include "ui/settings/change_password_dialog.h"
#include "ui/settings/print_switches_dialog.h"
#include "ui/settings/shop_info_dialog.h"
#include "ui/settings/small_lists_dialog.h"
#include "ui/settings/sound_dialog.h"
#include "ui/settings/store_defaults_dialog.h"
#include "ui/settings/visible_stores_dialog.h"

using fv::Session;
using fv::test::ShellHome;

namespace {

// The user name most tests log in as; the password tests log in as a user they add themselves.
const QString Admin = "系统管理员";

// Finds a descendant widget of type T by object name anywhere below w; a missing one stops the
// whole run with qFatal, so a renamed widget shows up as its name instead of a null dereference
// later.
template <class T>
T* child(QWidget& w, const QString& name) {
    T* c = w.findChild<T*>(name);
    if (!c) qFatal("no child %s", qPrintable(name));
    return c;
}

// A real left mouse click on the named push button, so the button's clicked signal fires as it
// would for the user.
void click(QWidget& w, const QString& button) { QTest::mouseClick(child<QPushButton>(w, button), Qt::LeftButton); }

// Types into a field key by key, as the user would, so that its limits apply (QTest::keyClicks
// sends Latin-1 only).
void type(QWidget& w, const QString& field, const QString& text) {
    // The field is cleared first, so the typed text replaces whatever the dialog loaded (such as
    // the shop name); an empty text leaves it empty. Each character goes as a press and a release
    // with key code 0 and the character as the event text, sent straight to the edit, so it needs
    // no focus and Chinese text arrives whole.
    auto* edit = child<QLineEdit>(w, field);
    edit->clear();
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &release);
    }
}

// Reads one column of the shop row (ID 1 of BDept) as text, so numbers compare as strings such as
// "95"; the column name is pasted into the statement, so only the tests' own column names are
// passed.
QString shopValue(ShellHome& home, const QString& column) {
    return home.db->scalar("SELECT " + column + " FROM BDept WHERE ID = 1").toString();
}

// The first-column text of every row of the dialog's name table, top to bottom; each row must have
// an item in column 0.
QStringList tableNames(QWidget& dialog) {
    auto* table = child<QTableWidget>(dialog, "nameTable");
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r) out << table->item(r, 0)->text();
    return out;
}

// Tests that compare QApplication::focusWidget show the dialog first, because the focus widget is
// reported for the active window; a failed wait only warns, leaving the focus comparison to fail.
void showActive(QWidget& w) {
    w.show();
    if (!QTest::qWaitForWindowActive(&w)) qWarning("window not active");
}

}  // namespace

// Each test builds its own ShellHome and logs in, so no database state carries from one test to
// the next; a MessageRecorder created before the dialog collects its messages, questions and
// program ends for comparison.
class SettingsScreensTest : public QObject {
    Q_OBJECT
private slots:
    void settingsMenuItemsOpenTheirScreens() {
        // Each of the six settings items must be registered with a factory and open modally; the
        // item name is the failure text.
        for (const auto& [menu, item] : {std::pair{"花店", "花店信息"}, std::pair{"花店", "修改密码"},
                                         std::pair{"基础设置", "提醒声音设置"}, std::pair{"基础设置", "性别或单位设置"},
                                         std::pair{"基础设置", "默认打印设置"}, std::pair{"基础设置", "默认项设置"}}) {
            const fv::ScreenEntry* e = fv::findScreen(menu, item);
            QVERIFY2(e && e->factory && e->mode == fv::OpenMode::Modal, item);
        }
        ShellHome home;
        home.logIn(Admin);
        // Opened with no parent and owned by the unique_ptr; the title is expected to start with
        // the operator's store, 总店.
        std::unique_ptr<QWidget> screen(fv::findScreen("基础设置", "默认项设置")->factory(*home.db, nullptr));
        QCOMPARE(screen->windowTitle(), QString("总店 默认项设置"));
    }

    // Unticking stock keeping unticks and disables negative stock; ticking enables it again.
    void shopInfoSwitchCoupling() {
        ShellHome home;
        home.logIn(Admin);
        fv::ui::MessageRecorder recorder;
        fv::TfrmDept dialog(*home.db, nullptr);
        QCOMPARE(dialog.windowTitle(), QString("花店信息"));
        auto* stock = child<QCheckBox>(dialog, "DKC");
        auto* negative = child<QCheckBox>(dialog, "FKC");
        QVERIFY(stock->isChecked() && negative->isChecked() && negative->isEnabled());
        // Unticking stock keeping both unticks and disables negative stock.
        stock->click();
        QVERIFY(!negative->isChecked());
        QVERIFY(!negative->isEnabled());
        // Ticking again only enables the box: it stays unticked, so the earlier tick is not
        // restored.
        stock->click();
        QVERIFY(negative->isEnabled());
        QVERIFY(!negative->isChecked());

        // A shop saved without stock keeping opens with the box already off and disabled.
        home.db->exec("UPDATE BDept SET DKC = 0, FKC = 1 WHERE ID = 1");
        // The stored FKC = 1 is not shown, because DKC = 0 governs the box on opening.
        fv::TfrmDept reopened(*home.db, nullptr);
        QVERIFY(!child<QCheckBox>(reopened, "FKC")->isEnabled());
        QVERIFY(!child<QCheckBox>(reopened, "FKC")->isChecked());
    }

    // An empty required field is named, gets the focus, and nothing is written.
    void shopInfoEmptyRequiredFieldWritesNothing_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        // Each row names the field to empty and the message the save must show; the field name
        // doubles as the row name.
        QTest::newRow("DName") << "DName" << "花店名称 不能为空！请重新录入！";
        QTest::newRow("DPhone") << "DPhone" << "联系电话 不能为空！请重新录入！";
        QTest::newRow("theZK") << "theZK" << "新会员或散客默认折扣 不能为空！请重新录入！";
        QTest::newRow("theJF") << "theJF" << "每消费 元积1分 不能为空！请重新录入！";
        QTest::newRow("theDJF") << "theDJF" << "积分翻倍 不能为空！请重新录入！";
    }
    void shopInfoEmptyRequiredFieldWritesNothing() {
        QFETCH(QString, field);
        QFETCH(QString, message);
        ShellHome home;
        home.logIn(Admin);
        fv::ui::MessageRecorder recorder;
        fv::TfrmDept dialog(*home.db, nullptr);
        // Name and phone are filled so that, apart from the field cleared below, the only required
        // fields are those the dialog loaded with values; one message is expected, so exactly one
        // field is empty.
        type(dialog, "DName", "新名字");
        type(dialog, "DPhone", "123");
        type(dialog, "DAdd", "新地址");
        child<QLineEdit>(dialog, field)->clear();
        showActive(dialog);
        click(dialog, "saveButton");
        QCOMPARE(recorder.messages, QStringList{message});
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(dialog, field));
        QCOMPARE(recorder.programEnds, 0);
        // Nothing typed reached the database: the name is still the fixture's 我的花店 and the address
        // still empty.
        QCOMPARE(shopValue(home, "DName"), QString("我的花店"));
        QCOMPARE(shopValue(home, "DAdd"), QString(""));
    }

    // The defaults for new members and walk-in orders keep the rules of every discount and ratio:
    // the box keeps what was typed, the save names it and writes nothing.
    void shopInfoTermsOutsideTheRulesWriteNothing_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString discount = "新会员或散客默认折扣 只能录入 1 到 100 的整数（100 表示不折扣）！";
        const QString ratio = "每消费 元积1分 只能录入大于 0、不大于 1000 的数字（如 1 或 0.9）！";
        QTest::newRow("discount above 100") << "theZK" << "150" << discount;
        QTest::newRow("discount 0") << "theZK" << "0" << discount;
        QTest::newRow("discount with letters") << "theZK" << "9a5" << discount;
        // A zero ratio gets its own message rather than the range message used for 1000.5 and
        // 0.5x.
        QTest::newRow("ratio 0") << "theJF" << "0" << "每消费 元积1分 不能为 0！";
        QTest::newRow("ratio above 1,000") << "theJF" << "1000.5" << ratio;
        QTest::newRow("ratio with letters") << "theJF" << "0.5x" << ratio;
    }
    void shopInfoTermsOutsideTheRulesWriteNothing() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        ShellHome home;
        home.logIn(Admin);
        fv::ui::MessageRecorder recorder;
        fv::TfrmDept dialog(*home.db, nullptr);
        type(dialog, "DName", "新名字");
        type(dialog, "DPhone", "123");
        type(dialog, field, typed);
        // These boxes accept anything typed, letters included; the rules are applied only at save.
        QCOMPARE(child<QLineEdit>(dialog, field)->text(), typed);
        showActive(dialog);
        click(dialog, "saveButton");
        QCOMPARE(recorder.messages, QStringList{message});
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(dialog, field));
        QCOMPARE(recorder.programEnds, 0);
        QCOMPARE(shopValue(home, "DName"), QString("我的花店"));
    }

    void shopInfoSaveWritesAndEndsTheProgram() {
        ShellHome home;
        home.logIn(Admin);
        fv::ui::MessageRecorder recorder;
        fv::TfrmDept dialog(*home.db, nullptr);
        QCOMPARE(child<QLineEdit>(dialog, "DName")->text(), QString("我的花店"));
        type(dialog, "DName", "玫瑰花坊玫瑰花坊玫瑰花坊");  // 24 bytes typed; the field keeps 20
        type(dialog, "DPhone", "010-12ab34 56");         // letters are not taken
        type(dialog, "DAdd", "花园路1号");
        type(dialog, "DMemo", "满百送花瓶");
        type(dialog, "theZK", "95");
        type(dialog, "theJF", "0.5");
        type(dialog, "theDJF", "2");
        type(dialog, "DMob", "138 0000");
        child<QCheckBox>(dialog, "DKC")->click();  // stock keeping off takes negative stock with it
        child<QCheckBox>(dialog, "LDXS")->click();
        type(dialog, "CPass", "246810");
        click(dialog, "saveButton");

        QCOMPARE(recorder.messages, QStringList{"花店信息修改成功！请重新登陆系统！"});
        // The card password column holds a form that verifyPassword accepts for 246810, and the
        // typed digits do not appear in it.
        const QString cardPassword = shopValue(home, "CPass");
        QVERIFY(fv::passwords::verifyPassword("246810", cardPassword));
        QVERIFY(!cardPassword.contains("246810"));
        // Exactly one program end, the restart that the success message asks for.
        QCOMPARE(recorder.programEnds, 1);
        // The stored name is the first 10 characters: 玫瑰花坊 twice, then 玫瑰.
        QCOMPARE(shopValue(home, "DName"), QString("玫瑰花坊玫瑰花坊玫瑰"));
        // The letters a and b were refused while digits, the dash and the space were kept:
        // 010-12ab34 56 becomes 010-1234 56.
        QCOMPARE(shopValue(home, "DPhone"), QString("010-1234 56"));
        QCOMPARE(shopValue(home, "DAdd"), QString("花园路1号"));
        QCOMPARE(shopValue(home, "DMemo"), QString("满百送花瓶"));
        QCOMPARE(shopValue(home, "theZK"), QString("95"));
        QCOMPARE(home.db->scalar("SELECT theJF FROM BDept WHERE ID = 1").toDouble(), 0.5);
        // The typed 2 is stored as the integer 20000.
        QCOMPARE(home.db->scalar("SELECT theDJF FROM BDept WHERE ID = 1").toLongLong(), 20000LL);
        QCOMPARE(shopValue(home, "DMob"), QString("138 0000"));
        // The four flags read in order: DKC 0 (clicked off), FKC 0 (taken with it), LDXS 1
        // (clicked, so it was off), DSJ 1 (not touched).
        QCOMPARE(shopValue(home, "DKC") + shopValue(home, "FKC") + shopValue(home, "LDXS") + shopValue(home, "DSJ"),
                 QString("0011"));
    }

    void changePasswordChecks_data() {
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // Typing wrong as the old password fails even though the session holds wrong, so the check
        // compares against the stored password.
        QTest::newRow("wrong old") << "wrong" << "new1" << "new1" << "原密码 错误，请重新录入！" << "oldEdit";
        QTest::newRow("same as old") << "old1" << "old1" << "old1" << "新密码 与 原密码 一样，请重新录入！" << "newEdit";
        QTest::newRow("confirmation differs") << "old1" << "new1" << "new2" << "新密码 与 确认密码 不一致，请重新录入！"
                                              << "confirmEdit";
        // New and confirmation agree and differ from old1, so emptiness is the only rule broken.
        QTest::newRow("empty new") << "old1" << "" << "" << "新密码 不能为空！请重新录入！" << "newEdit";
    }
    void changePasswordChecks() {
        QFETCH(QString, oldPassword);
        QFETCH(QString, newPassword);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        ShellHome home;
        home.addUser("张三");
        fv::login::setPassword(*home.db, "张三", "old1");
        home.logIn("张三");
        Session().UserPass = "wrong";  // what was typed at log-in is not what is checked
        fv::ui::MessageRecorder recorder;
        fv::TfrmChangePass dialog(*home.db, nullptr);
        showActive(dialog);
        type(dialog, "oldEdit", oldPassword);
        type(dialog, "newEdit", newPassword);
        type(dialog, "confirmEdit", confirmation);
        click(dialog, "okButton");
        QCOMPARE(recorder.messages, QStringList{message});
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(dialog, focus));
        QCOMPARE(recorder.programEnds, 0);
        const QString stored = home.db->scalar("SELECT UPass FROM SUser WHERE UName = ?", {"张三"}).toString();
        // A refused change leaves the stored password matching old1.
        QVERIFY(fv::login::verifyPassword("old1", stored));
    }

    void changePasswordSuccess() {
        ShellHome home;
        home.addUser("张三");
        home.addUser("李四");
        fv::login::setPassword(*home.db, "张三", "old1");
        fv::login::setPassword(*home.db, "李四", "other");
        home.logIn("张三");
        fv::ui::MessageRecorder recorder;
        fv::TfrmChangePass dialog(*home.db, nullptr);
        QCOMPARE(dialog.windowTitle(), QString("修改密码"));
        auto* oldEdit = child<QLineEdit>(dialog, "oldEdit");
        QCOMPARE(oldEdit->echoMode(), QLineEdit::Password);
        // The limit of 10 is what cuts the new password typed below.
        QCOMPARE(oldEdit->maxLength(), 10);
        type(dialog, "oldEdit", "old1");
        type(dialog, "newEdit", "new-secret-long");  // cut to 10
        // The confirmation is typed as the 10 characters the new field keeps, so the two agree
        // after the cut.
        type(dialog, "confirmEdit", "new-secret");
        click(dialog, "okButton");
        QCOMPARE(recorder.messages, QStringList{"密码修改成功！请重新登录！"});
        QCOMPARE(recorder.programEnds, 1);
        // The session's password follows the change.
        QCOMPARE(Session().UserPass, QString("new-secret"));
        QCOMPARE(fv::login::check(*home.db, "张三", "new-secret").result, fv::login::Result::Ok);
        QCOMPARE(fv::login::check(*home.db, "张三", "old1").result, fv::login::Result::WrongPassword);
        // The other user's password still works, so only the logged-in user's row was rewritten.
        QCOMPARE(fv::login::check(*home.db, "李四", "other").result, fv::login::Result::Ok);
    }

    // Each kind: the captions follow, a new name is saved, a listed one and an empty one are refused.
    void smallListsAddPerKind_data() {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("listed");
        // Each row: the radio button for the kind, its caption, its table, and a name the fixture
        // already lists.
        QTest::newRow("性别") << "sexRadio" << "性别" << "BSex" << "女士";
        QTest::newRow("花材单位") << "materialUnitRadio" << "花材单位" << "SHCUnit" << "扎";
        QTest::newRow("花艺单位") << "arrangementUnitRadio" << "花艺单位" << "SSPUnit" << "盆";
        QTest::newRow("时间") << "timeRadio" << "时间" << "STime" << "晚上";
    }
    void smallListsAddPerKind() {
        QFETCH(QString, radio);
        QFETCH(QString, kind);
        QFETCH(QString, table);
        QFETCH(QString, listed);
        ShellHome home;
        home.logIn(Admin);
        fv::ui::MessageRecorder recorder;
        fv::TfrmBSex dialog(*home.db, nullptr);
        // The dialog opens on the sex list.
        QVERIFY(child<QRadioButton>(dialog, "sexRadio")->isChecked());
        child<QRadioButton>(dialog, radio)->click();
        QCOMPARE(child<QGroupBox>(dialog, "nameGroup")->title(), kind + "信息");
        QCOMPARE(child<QTableWidget>(dialog, "nameTable")->horizontalHeaderItem(0)->text(), kind);
        QVERIFY(tableNames(dialog).contains(listed));
        // Counted before the three saves, so exactly one new row is expected.
        const int before = home.db->rowCount("SELECT ID FROM " + table);

        // Three saves in turn: empty edit, a listed name, then a new name, giving the three
        // messages in that order.
        click(dialog, "saveButton");
        type(dialog, "nameEdit", listed);
        click(dialog, "saveButton");
        type(dialog, "nameEdit", "新名称");  // two characters fit the 4-byte column
        click(dialog, "saveButton");
        QCOMPARE(recorder.messages,
                 (QStringList{kind + " 不能为空！", kind + " 已经存在！", kind + " 保存成功！"}));
        QCOMPARE(home.db->rowCount("SELECT ID FROM " + table), before + 1);
        // The newest row holds only 新名, two of the three characters typed.
        QCOMPARE(home.db->scalar("SELECT theName FROM " + table + " ORDER BY ID DESC").toString(), QString("新名"));
        QCOMPARE(tableNames(dialog).last(), QString("新名"));
        // A successful save empties the name edit for the next entry.
        QCOMPARE(child<QLineEdit>(dialog, "nameEdit")->text(), QString());
    }

    void smallListsDeleteNeedsTheDeleteRight() {
        ShellHome home;
        home.logIn(Admin);
        fv::ui::MessageRecorder recorder;
        fv::TfrmBSex dialog(*home.db, nullptr);
        auto* table = child<QTableWidget>(dialog, "nameTable");
        // The delete command is a QAction found by object name, triggered directly rather than
        // through a menu.
        auto* remove = dialog.findChild<QAction*>("deleteAction");
        QVERIFY(remove);
        QCOMPARE(remove->text(), QString("删除 &D"));
        // The first row, 先生, is the one the later delete removes.
        table->selectRow(0);
        QCOMPARE(table->item(0, 0)->text(), QString("先生"));

        // Without the delete right the action neither asks nor deletes.
        Session().RightD = "否";
        remove->trigger();
        QCOMPARE(recorder.questions, QStringList());
        QCOMPARE(home.db->rowCount("SELECT ID FROM BSex"), 3);

        Session().RightD = "是";
        // Answering no records the question and deletes nothing; the questions list holds one
        // entry, confirming the first trigger asked nothing.
        recorder.answer = [](const QString&) { return false; };
        remove->trigger();
        QCOMPARE(recorder.questions, QStringList{"确认要删除吗？该删除将不可恢复！"});
        QCOMPARE(home.db->rowCount("SELECT ID FROM BSex"), 3);

        recorder.answer = [](const QString&) { return true; };
        remove->trigger();
        // Answering yes removes the selected 先生 from both the table in the database and the
        // dialog's list, leaving the other two in ID order.
        QCOMPARE(home.db->column("SELECT theName FROM BSex ORDER BY ID"), (QStringList{"女士", "未知"}));
        QCOMPARE(tableNames(dialog), (QStringList{"女士", "未知"}));
    }

    void printSwitchesRoundTrip() {
        ShellHome home;
        home.logIn(Admin);
        fv::ui::MessageRecorder recorder;
        // With no BPrint row the dialog must write the default one; the count of 1 after saving
        // shows no second row was added.
        home.db->exec("DELETE FROM BPrint");  // opening writes the default row again
        QStringList flipped;
        {
            // The dialog lives in this block so it is destroyed before the settings are read back
            // and the dialog is reopened.
            fv::TfrmBPrint dialog(*home.db, nullptr);
            QCOMPARE(dialog.findChildren<QCheckBox*>().size(), 21 + 1);  // the switches and the paper cut
            QVERIFY(!child<QCheckBox>(dialog, "D_QSD")->isChecked());
            QVERIFY(child<QCheckBox>(dialog, "SKD")->isChecked());
            // D_QSD goes from off to on and SKD from on to off; HC_BZ and C_CZ are flipped too.
            for (const char* name : {"D_QSD", "SKD", "HC_BZ", "C_CZ"}) {
                child<QCheckBox>(dialog, name)->click();
                flipped << name;
            }
            // This computer's receipts go to a raw print queue.
            auto* target = child<QComboBox>(dialog, "cmbReceiptTarget");
            // The combo stores the target as int item data, so it is chosen by data rather than by
            // visible text.
            target->setCurrentIndex(target->findData(int(fv::print::ReceiptTarget::RawQueue)));
            child<QLineEdit>(dialog, "edtReceiptQueue")->setText("POS58");
            child<QCheckBox>(dialog, "chkReceiptCut")->setChecked(false);
            click(dialog, "saveButton");
        }
        // Receipt settings are read back from the home folder, not from the BPrint table.
        const fv::print::PrinterSettings local = fv::print::readPrinterSettings(home.home);
        QCOMPARE(local.receiptTarget, fv::print::ReceiptTarget::RawQueue);
        QCOMPARE(local.receiptQueue, QString("POS58"));
        QVERIFY(!local.receiptCut);
        QCOMPARE(recorder.messages, QStringList{"打印设置 修改成功！请重新登陆系统！"});
        QCOMPARE(recorder.programEnds, 1);
        QCOMPARE(home.db->rowCount("SELECT ID FROM BPrint"), 1);
        // Reopening shows D_QSD 1, SKD 0 and HC_JH 1, so the sum of 2 means HC_BZ and C_CZ are
        // both 0: 1 + 0 + 0 + 0 + 1.
        QCOMPARE(home.db->scalar("SELECT D_QSD + SKD + HC_BZ + C_CZ + HC_JH FROM BPrint WHERE ID = 1").toInt(), 2);
        fv::TfrmBPrint reopened(*home.db, nullptr);
        QVERIFY(child<QCheckBox>(reopened, "D_QSD")->isChecked());
        QVERIFY(!child<QCheckBox>(reopened, "SKD")->isChecked());
        QVERIFY(child<QCheckBox>(reopened, "HC_JH")->isChecked());
        QCOMPARE(child<QLineEdit>(reopened, "edtReceiptQueue")->text(), QString("POS58"));
    }

    void storeDefaultsSave() {
        ShellHome home;
        // Three technicians of 总店, one of them stopped, and one of another store, so the taker
        // list can be checked against store and state.
        for (const auto& [store, name, state] : {std::tuple{"总店", "小王", "启用"}, std::tuple{"总店", "小李", "启用"},
                                                 std::tuple{"总店", "老张", "停用"}, std::tuple{"分店", "小赵", "启用"}})
            fv::insertRow(*home.db, "BArtificer", {{"MDName", store}, {"AName", name}, {"theState", state}}, true);
        // A purpose value that is not among the dialog's choices.
        home.db->exec("UPDATE BStore SET theYT = ? WHERE theName = ?", {"旧用途", "总店"});
        home.logIn(Admin);
        fv::ui::MessageRecorder recorder;
        fv::TfrmStore_S dialog(*home.db, nullptr);
        auto* taker = child<QComboBox>(dialog, "theJDR");
        QStringList offered;
        for (int i = 0; i < taker->count(); ++i) offered << taker->itemText(i);
        // An empty first entry, then only the enabled technicians of 总店 in insertion order; 老张
        // (stopped) and 小赵 (分店) are left out.
        QCOMPARE(offered, (QStringList{"", "小王", "小李"}));
        // A stored value no longer offered is kept rather than lost.
        QCOMPARE(child<QComboBox>(dialog, "theYT")->currentText(), QString("旧用途"));

        // Picks an offered entry by its text; a missing text fails the test, and the QVERIFY2
        // returns only from the lambda, so later choices still run.
        auto choose = [&](const char* box, const QString& text) {
            auto* b = child<QComboBox>(dialog, box);
            const int i = b->findText(text);
            QVERIFY2(i >= 0, qPrintable(text));
            b->setCurrentIndex(i);
        };
        choose("theJDR", "小李");
        choose("theHYJS", "小王");
        choose("theQY", "郊区");
        choose("theSK", "支付宝");
        choose("theCK", "总店仓库");
        choose("theBZ", "已摆");
        click(dialog, "saveButton");
        QCOMPARE(recorder.messages, QStringList{"选项默认值 修改成功！请重新登陆系统！"});
        QCOMPARE(recorder.programEnds, 1);
        // Reads the eight default columns of 总店's row in one query into a list for a single
        // comparison.
        const QStringList row = [&] {
            QSqlQuery q = home.db->exec(
                "SELECT theJDR, theHYJS, thePSR, theQY, theSK, theCK, theBZ, theYT FROM BStore WHERE theName = ?",
                {"总店"});
            q.next();
            QStringList out;
            for (int i = 0; i < 8; ++i) out << q.value(i).toString();
            return out;
        }();
        // thePSR, never chosen, is saved empty, and the old purpose survives the save.
        QCOMPARE(row, (QStringList{"小李", "小王", "", "郊区", "支付宝", "总店仓库", "已摆", "旧用途"}));
    }

    void visibleStoresLeaveOutTheOperatorsStore() {
        ShellHome home;
        // Two more stores besides the fixture's 总店.
        for (const char* store : {"东店", "西店"}) fv::insertRow(*home.db, "BStore", {{"theName", store}}, true);
        home.addUser("张三");
        // 张三 starts out seeing 西店 only.
        fv::insertRow(*home.db, "MDLevel", {{"UName", "张三"}, {"MDName", "西店"}});
        home.logIn(Admin);  // operator of 总店
        fv::ui::MessageRecorder recorder;
        fv::TfrmMDLevel dialog(*home.db, "张三", nullptr);
        QCOMPARE(dialog.windowTitle(), QString("张三 选择门店"));
        auto* list = child<QListWidget>(dialog, "storeList");
        // Only the two other stores are listed; 总店, the operator's own, is not offered.
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), QString("东店"));
        QCOMPARE(list->item(0)->checkState(), Qt::Unchecked);
        QCOMPARE(list->item(1)->text(), QString("西店"));
        QCOMPARE(list->item(1)->checkState(), Qt::Checked);

        // The ticks are swapped: 东店 on, 西店 off.
        list->item(0)->setCheckState(Qt::Checked);
        list->item(1)->setCheckState(Qt::Unchecked);
        click(dialog, "saveButton");
        QCOMPARE(recorder.messages, QStringList{"张三 选择门店 保存成功！ 重新登录软件后生效。"});
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Saving replaces 张三's rows, so 西店 is gone and only 东店 remains.
        QCOMPARE(home.db->column("SELECT MDName FROM MDLevel WHERE UName = ?", {"张三"}), QStringList{"东店"});
    }

    void soundReplace() {
        ShellHome home;
        home.logIn(Admin);
        const QString chosen = home.home + "chosen.mp3";
        {
            QFile f(chosen);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Known bytes, compared with the reminder file after the replace to show it was
            // copied.
            f.write("ID3 chosen");
        }
        fv::ui::MessageRecorder recorder;
        fv::TfrmSound dialog(*home.db, nullptr);
        QCOMPARE(dialog.windowTitle(), QString("提醒声音设置"));
        QVERIFY(child<QLineEdit>(dialog, "currentEdit")->text().endsWith("1.mp3"));
        showActive(dialog);
        // Replacing before a file is opened asks for one and moves the focus to the open button.
        click(dialog, "replaceButton");
        QCOMPARE(recorder.messages, QStringList{"请打开声音文件！"});
        QCOMPARE(QApplication::focusWidget(), child<QPushButton>(dialog, "openButton"));

        // The file chooser is replaced so no file dialog appears; the open button then takes this
        // path.
        dialog.chooseFile = [&] { return chosen; };
        click(dialog, "openButton");
        click(dialog, "listenButton");  // silent without an audio device
        click(dialog, "replaceButton");
        QCOMPARE(recorder.messages.last(), QString("替换成功！"));
        // After a replace the chosen-file box is emptied.
        QCOMPARE(child<QLineEdit>(dialog, "chosenEdit")->text(), QString());
        // The reminder file in the home folder now holds the chosen file's bytes.
        QFile sound(fv::settings::reminderSoundFile(home.home));
        QVERIFY(sound.open(QIODevice::ReadOnly));
        QCOMPARE(sound.readAll(), QByteArray("ID3 chosen"));
    }
};

// QTEST_MAIN creates the QApplication these widget tests need and runs every private slot.
QTEST_MAIN(SettingsScreensTest)
#include "test_settings_screens.moc"
