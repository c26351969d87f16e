// The master-data screens: the dictionaries run through the whole family (add, checks, modify,
// enable/disable, delete, delete all, rights, the commands' enabled state, Esc), then what
// stores, warehouses, staff and users add to it (among it the rows that cannot be deleted).
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <functional>
#include <memory>

#include "data/text/pinyin.h"
#include "session/login.h"
#include "shell_fixture.h"
#include "ui/dictionaries/dictionaries.h"
#include "ui/kit/message.h"
#include "ui/shop/staff.h"
#include "ui/shop/stores.h"
#include "ui/shop/users.h"
#include "ui/shop/warehouses.h"

using fv::ui::MasterDataScreen;
using Make = std::function<MasterDataScreen*(fv::Db&)>;
Q_DECLARE_METATYPE(Make)

namespace {

template <class T>
Make make() {
    return [](fv::Db& db) { return new T(db); };
}

void click(QWidget* screen, const char* button) {
    auto* b = screen->findChild<QPushButton*>(button);
    QVERIFY2(b, button);
    b->click();
}
void type(QWidget* screen, const QString& column, const QString& text) {
    auto* edit = screen->findChild<QLineEdit*>("ed" + column);
    QVERIFY2(edit, qPrintable(column));
    edit->setText(text);
}
void choose(QWidget* screen, const QString& column, const QString& text) {
    auto* combo = screen->findChild<QComboBox*>("ed" + column);
    QVERIFY2(combo, qPrintable(column));
    combo->setCurrentIndex(combo->findText(text));
}
void popup(QWidget* screen, const char* action) {
    auto* a = screen->findChild<QAction*>(action);
    QVERIFY2(a, action);
    a->trigger();
}
int gridRows(QWidget* screen) { return screen->findChild<QTableView*>("grid")->model()->rowCount(); }
bool enabled(QWidget* screen, const char* name) {
    if (auto* b = screen->findChild<QPushButton*>(name)) return b->isEnabled();
    if (auto* a = screen->findChild<QAction*>(name)) return a->isEnabled();
    if (auto* w = screen->findChild<QWidget*>(name)) return w->isEnabled();
    qFatal("no %s", name);
}
void escape(QWidget* screen, const QString& column) {
    QTest::keyClick(screen->findChild<QWidget*>("ed" + column), Qt::Key_Escape);
}
// Shows the grid row whose name column holds this text.
void select(MasterDataScreen* screen, const QString& name, const QString& column = "theName") {
    for (int i = 0; i < gridRows(screen); ++i) {
        screen->findChild<QPushButton*>(i == 0 ? "navFirst" : "navNext")->click();
        if (screen->currentValue(column) == name) return;
    }
    QFAIL(qPrintable("no row " + name));
}

}  // namespace

class MasterDataTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        home = std::make_unique<fv::test::ShellHome>();
        home->logIn("系统管理员");
    }

    void dictionaryLifecycle_data() {
        QTest::addColumn<Make>("make");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("emptyName");
        QTest::addColumn<QString>("duplicate");
        QTest::addColumn<QString>("deleteAll");
        QTest::addColumn<bool>("pinyin");
        QTest::newRow("订花用途") << make<fv::TfrmYT>() << "BYT" << "订花用途 不能为空！请重新录入！"
                              << "订花用途 添加重复！" << "确认要删除全部订花用途吗？该删除将不可恢复！" << true;
        QTest::newRow("订花对象") << make<fv::TfrmWP>() << "BWP" << "订花对象 不能为空！请重新录入！"
                              << "订花对象 添加重复！" << "确认要删除全部订花对象吗？该删除将不可恢复！" << true;
        QTest::newRow("订单类型") << make<fv::TfrmBType>() << "BType" << "订单类型 不能为空！请重新录入！"
                              << "订单类型 添加重复！" << "确认要删除全部订单类型吗？该删除将不可恢复！" << false;
        QTest::newRow("区域") << make<fv::TfrmtheArea>() << "theArea" << "区域名称 不能为空！请重新录入！"
                            << "区域 添加重复！" << "确认要删除全部区域吗？该删除将不可恢复！" << true;
        QTest::newRow("收付款方式") << make<fv::TfrmAType>() << "AType" << "收付款方式 不能为空！请重新录入！"
                               << "收付款方式 添加重复！" << "确认要删除全部收付款方式吗？该删除将不可恢复！" << false;
    }

    void dictionaryLifecycle() {
        QFETCH(Make, make);
        QFETCH(QString, table);
        QFETCH(QString, emptyName);
        QFETCH(QString, duplicate);
        QFETCH(QString, deleteAll);
        QFETCH(bool, pinyin);
        fv::Db& db = *home->db;
        fv::ui::MessageRecorder rec;
        std::unique_ptr<MasterDataScreen> s(make(db));
        const int before = db.rowCount("SELECT ID FROM " + table);
        QCOMPARE(gridRows(s.get()), before);

        // Browsing: the fields are locked and look it; adding unlocks them.
        QVERIFY(!enabled(s.get(), "edtheName"));
        // An empty name is refused and the new record stays open.
        click(s.get(), "btnNew");
        QVERIFY(enabled(s.get(), "edtheName"));
        QVERIFY(!enabled(s.get(), "btnEdit") && !enabled(s.get(), "btnDelete"));
        type(s.get(), "theName", "   ");
        click(s.get(), "btnSave");
        QCOMPARE(rec.messages.value(0), emptyName);
        QCOMPARE(s->mode(), MasterDataScreen::Mode::Adding);

        // A name with quotes and SQL text is stored as typed, enabled, with its initials; the
        // field takes no more GBK bytes than the column holds.
        QCOMPARE(s->findChild<QLineEdit*>("edtheName")->maxLength(), table == "AType" ? 10 : 20);
        const QString name = "玫'瑰\";--";
        type(s.get(), "theName", name);
        type(s.get(), "Remark", "备注一");
        click(s.get(), "btnSave");
        QCOMPARE(s->mode(), MasterDataScreen::Mode::Browsing);
        QCOMPARE(db.rowCount("SELECT ID FROM " + table), before + 1);
        QCOMPARE(s->currentValue("theName"), name);
        QCOMPARE(s->currentValue("theState"), QString("启用"));
        if (pinyin) QCOMPARE(s->currentValue("thePY"), fv::text::GetPY(name, fv::text::kPinyinDefault, 20).left(20));

        // The same name again: the duplicate message, nothing written, the record still open.
        click(s.get(), "btnNew");
        type(s.get(), "theName", name);
        click(s.get(), "btnSave");
        QCOMPARE(rec.messages.value(1), duplicate);
        QCOMPARE(db.rowCount("SELECT ID FROM " + table), before + 1);
        click(s.get(), "btnCancel");
        QCOMPARE(s->mode(), MasterDataScreen::Mode::Browsing);

        // Modify renames the shown row; disable and enable set its state.
        select(s.get(), name);
        click(s.get(), "btnEdit");
        type(s.get(), "theName", "白百合");
        click(s.get(), "btnSave");
        QCOMPARE(db.scalar("SELECT theName FROM " + table + " WHERE Remark = ?", {"备注一"}).toString(), QString("白百合"));

        // A rename onto another row's name is refused as the same name is on add; Esc then
        // cancels, as "取消" does, and the row shows its own name again.
        click(s.get(), "btnNew");
        type(s.get(), "theName", "红掌");
        click(s.get(), "btnSave");
        click(s.get(), "btnEdit");
        type(s.get(), "theName", "白百合");
        click(s.get(), "btnSave");
        QCOMPARE(rec.messages.last(), duplicate);
        QCOMPARE(s->mode(), MasterDataScreen::Mode::Modifying);
        escape(s.get(), "theName");
        QCOMPARE(s->mode(), MasterDataScreen::Mode::Browsing);
        QCOMPARE(s->findChild<QLineEdit*>("edtheName")->text(), QString("红掌"));
        QCOMPARE(db.rowCount("SELECT ID FROM " + table + " WHERE theName = ?", {"白百合"}), 1);
        // Keeping one's own name is no duplicate.
        click(s.get(), "btnEdit");
        type(s.get(), "Remark", "新备注");
        click(s.get(), "btnSave");
        QCOMPARE(s->mode(), MasterDataScreen::Mode::Browsing);
        QCOMPARE(db.scalar("SELECT Remark FROM " + table + " WHERE theName = ?", {"红掌"}).toString(), QString("新备注"));
        // Esc while adding discards the new row.
        click(s.get(), "btnNew");
        type(s.get(), "theName", "不要的");
        escape(s.get(), "theName");
        QCOMPARE(s->mode(), MasterDataScreen::Mode::Browsing);
        QCOMPARE(db.rowCount("SELECT ID FROM " + table + " WHERE theName = ?", {"不要的"}), 0);
        select(s.get(), "白百合");
        popup(s.get(), "actDisable");
        QCOMPARE(db.scalar("SELECT theState FROM " + table + " WHERE theName = ?", {"白百合"}).toString(), QString("停用"));
        popup(s.get(), "actEnable");
        QCOMPARE(db.scalar("SELECT theState FROM " + table + " WHERE theName = ?", {"白百合"}).toString(), QString("启用"));

        // Delete asks first; No keeps the row.
        rec.answer = [](const QString&) { return false; };
        click(s.get(), "btnDelete");
        QCOMPARE(rec.questions.value(0), QString("确认要删除吗？该删除将不可恢复！"));
        QCOMPARE(db.rowCount("SELECT ID FROM " + table + " WHERE theName = ?", {"白百合"}), 1);
        rec.answer = [](const QString&) { return true; };
        click(s.get(), "btnDelete");
        QCOMPARE(db.rowCount("SELECT ID FROM " + table + " WHERE theName = ?", {"白百合"}), 0);

        // Delete all empties the table and the list.
        popup(s.get(), "actDeleteAll");
        QCOMPARE(rec.questions.last(), deleteAll);
        QCOMPARE(db.rowCount("SELECT ID FROM " + table), 0);
        QCOMPARE(gridRows(s.get()), 0);

        // On an empty list only adding is possible; a row enables the rest again.
        for (const char* command : {"btnEdit", "btnDelete", "actEnable", "actDisable", "actDeleteAll"})
            QVERIFY2(!enabled(s.get(), command), command);
        QVERIFY(enabled(s.get(), "btnNew"));
        click(s.get(), "btnNew");
        type(s.get(), "theName", "新的");
        click(s.get(), "btnSave");
        for (const char* command : {"btnEdit", "btnDelete", "actEnable", "actDisable", "actDeleteAll"})
            QVERIFY2(enabled(s.get(), command), command);
    }

    void rightsGateModifyAndDelete() {
        fv::Db& db = *home->db;
        fv::Session().RightM = "否";
        fv::Session().RightD = "否";
        fv::ui::MessageRecorder rec;
        fv::TfrmYT s(db);
        const int before = db.rowCount("SELECT ID FROM BYT");
        QVERIFY(before > 0);
        // Shown disabled, and nothing happens.
        for (const char* command : {"btnEdit", "btnDelete", "actDeleteAll"}) QVERIFY2(!enabled(&s, command), command);
        QVERIFY(enabled(&s, "actDisable"));  // needs no right
        s.modifyRecord();
        s.deleteRecord();
        s.deleteAllRecords();
        click(&s, "btnEdit");
        QCOMPARE(s.mode(), MasterDataScreen::Mode::Browsing);
        click(&s, "btnDelete");
        popup(&s, "actDeleteAll");
        QCOMPARE(db.rowCount("SELECT ID FROM BYT"), before);
        QVERIFY(rec.messages.isEmpty());
        QVERIFY(rec.questions.isEmpty());
        // Adding needs no right.
        click(&s, "btnNew");
        type(&s, "theName", "新的用途");
        click(&s, "btnSave");
        QCOMPARE(db.rowCount("SELECT ID FROM BYT"), before + 1);
    }

    void warehouseNamesAreUniqueOverAllStores() {
        fv::Db& db = *home->db;
        fv::insertRow(db, "BWare", {{"theName", "分店仓库"}, {"MDName", "分店"}}, true);
        fv::ui::MessageRecorder rec;
        fv::TfrmBWare s(db);
        // Only the user's store is listed.
        QCOMPARE(gridRows(&s), db.rowCount("SELECT ID FROM BWare WHERE MDName = ?", {"总店"}));
        click(&s, "btnNew");
        type(&s, "theName", "分店仓库");
        click(&s, "btnSave");
        QCOMPARE(rec.messages, QStringList{"仓库名称 添加重复！"});
        type(&s, "theName", "二号库");
        click(&s, "btnSave");
        QCOMPARE(db.scalar("SELECT MDName FROM BWare WHERE theName = ?", {"二号库"}).toString(), QString("总店"));
        // A rename onto another warehouse's name gets the warning, then the same refusal.
        click(&s, "btnEdit");
        QCOMPARE(rec.messages.last(), QString("如果您已经录入该仓库信息，请不要修改，修改将导致该仓库的信息丢失！"));
        type(&s, "theName", "分店仓库");
        click(&s, "btnSave");
        QCOMPARE(rec.messages.last(), QString("仓库名称 添加重复！"));
        QCOMPARE(db.rowCount("SELECT ID FROM BWare WHERE theName = ?", {"分店仓库"}), 1);
    }

    void staffBelongToTheirStore() {
        fv::Db& db = *home->db;
        db.exec("DELETE FROM BArtificer");
        fv::insertRow(db, "BArtificer", {{"MDName", "分店"}, {"AName", "小王"}, {"theState", "启用"}}, true);
        fv::ui::MessageRecorder rec;
        fv::TfrmArtificer s(db);
        QCOMPARE(gridRows(&s), 0);  // another store's person is not shown
        // The same name as in another store is fine; a second one in this store is not.
        for (int i = 0; i < 2; ++i) {
            click(&s, "btnNew");
            type(&s, "AName", "小王");
            click(&s, "btnSave");
        }
        QCOMPARE(rec.messages, QStringList{"员工姓名 添加重复！"});
        click(&s, "btnCancel");
        QCOMPARE(db.rowCount("SELECT ID FROM BArtificer WHERE AName = ?", {"小王"}), 2);
        // With other stores' staff left, the only person of this store can go; the table's
        // last row cannot.
        click(&s, "btnDelete");
        QCOMPARE(db.rowCount("SELECT ID FROM BArtificer"), 1);
        db.exec("UPDATE BArtificer SET MDName = ?", {"总店"});
        s.relist();
        click(&s, "btnDelete");
        QCOMPARE(rec.messages.last(), QString("员工只有一个了，不能删除！"));
        QCOMPARE(db.rowCount("SELECT ID FROM BArtificer"), 1);
    }

    // A field whose empty value is refused carries a red star after its caption; the others none.
    void requiredFieldsCarryARedStar() {
        fv::TfrmStore s(*home->db);
        QStringList starred, plain;
        for (QLabel* label : s.findChildren<QLabel*>(QRegularExpression("^label")))
            (label->text().contains("color:red") ? starred : plain) << label->objectName();
        starred.sort();
        plain.sort();
        QCOMPARE(starred, (QStringList{"labeltheAdd", "labeltheName", "labelthePhone"}));
        QCOMPARE(plain, QStringList{"labelRemark"});
        QVERIFY(s.findChild<QLabel*>("labeltheAdd")->text().contains("地        址："));
    }

    void userScreen() {
        fv::Db& db = *home->db;
        fv::ui::MessageRecorder rec;
        fv::TfrmUser s(db);

        // The last user cannot be deleted.
        click(&s, "btnDelete");
        QCOMPARE(rec.messages.value(0), QString("用户只有一个了，不能删除！"));

        // A new user: the store is checked first, then the name, then the initial password typed
        // twice, which only a new user takes; it is stored hashed, to be replaced at the first log-in.
        QVERIFY(!enabled(&s, "edInitialPass"));
        click(&s, "btnNew");
        click(&s, "btnSave");
        QCOMPARE(rec.messages.value(1), QString("请选择 门店名称！"));
        choose(&s, "MDName", "总店");
        click(&s, "btnSave");
        QCOMPARE(rec.messages.value(2), QString("用户名 不能为空！请重新录入！"));
        type(&s, "UName", "小李");
        click(&s, "btnSave");
        QCOMPARE(rec.messages.value(3), QString("初始密码 不能为空！请重新录入！"));
        type(&s, "InitialPass", "first1");
        type(&s, "ConfirmPass", "first2");
        click(&s, "btnSave");
        QCOMPARE(rec.messages.value(4), QString("初始密码 与 确认密码 不一致，请重新录入！"));
        QCOMPARE(db.rowCount("SELECT ID FROM SUser WHERE UName = ?", {"小李"}), 0);
        type(&s, "ConfirmPass", "first1");
        click(&s, "btnSave");
        QCOMPARE(rec.messages.size(), 5);
        QCOMPARE(db.scalar("SELECT theM || theD || theE || theState || theFirst FROM SUser WHERE UName = ?", {"小李"})
                     .toString(),
                 QString("否否否启用是"));
        QVERIFY(!db.scalar("SELECT UPass FROM SUser WHERE UName = ?", {"小李"}).toString().contains("first1"));
        QCOMPARE(fv::login::check(db, "小李", "first1").result, fv::login::Result::MustChangePassword);
        QVERIFY(!enabled(&s, "edInitialPass"));
        QCOMPARE(s.findChild<QLineEdit*>("edInitialPass")->text(), QString());

        // Rights: tick two items and the modify box, grant.
        select(&s, "小李", "UName");
        popup(&s, "actRights");
        auto* list = s.findChild<QListWidget*>("menuList");
        QCOMPARE(s.findChild<QLabel*>("rightsUser")->text(), QString("正在编辑 小李 的权限"));
        // Every menu item can be ticked; the top menus and their separators are headings that cannot.
        QStringList tickable, headings;
        for (int i = 0; i < list->count(); ++i)
            (list->item(i)->flags() & Qt::ItemIsUserCheckable ? tickable : headings) << list->item(i)->text();
        QCOMPARE(tickable.size(), db.rowCount("SELECT ID FROM theMenu WHERE MenuName NOT LIKE ?", {"%--"}));
        QCOMPARE(headings.mid(0, 2), QStringList({"花店", "────────"}));
        QVERIFY(headings.contains("短信"));
        s.findChild<QCheckBox*>("chkAll")->click();
        QVERIFY(std::all_of(headings.cbegin(), headings.cend(), [&](const QString& h) {
            return list->findItems(h, Qt::MatchExactly).first()->checkState() == Qt::Unchecked;
        }));
        s.findChild<QCheckBox*>("chkAll")->click();
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().startsWith("000") || list->item(i)->text().startsWith("700"))
                list->item(i)->setCheckState(Qt::Checked);
        s.findChild<QCheckBox*>("chkModify")->setChecked(true);
        click(&s, "btnGrant");
        QCOMPARE(rec.messages.last(), QString("[小李]的权限赋予成功！"));
        QCOMPARE(db.column("SELECT Menu FROM theLevel WHERE User_Name = ? ORDER BY Menu", {"小李"}),
                 QStringList({"000", "700"}));
        QCOMPARE(db.scalar("SELECT theM || theD || theE FROM SUser WHERE UName = ?", {"小李"}).toString(),
                 QString("是否否"));
        QVERIFY(!s.findChild<QPushButton*>("btnGrant")->isEnabled());

        // The administrator's boxes are ticked; the next user's show clear.
        select(&s, "系统管理员", "UName");
        popup(&s, "actRights");
        QVERIFY(s.findChild<QCheckBox*>("chkDelete")->isChecked());
        select(&s, "小李", "UName");
        popup(&s, "actRights");
        QVERIFY(!s.findChild<QCheckBox*>("chkDelete")->isChecked());
        QVERIFY(!s.findChild<QCheckBox*>("chkExport")->isChecked());

        // A rename carries the grants; a rename onto another user's name is refused.
        click(&s, "btnEdit");
        QVERIFY(!enabled(&s, "edInitialPass"));
        type(&s, "UName", "系统管理员");
        click(&s, "btnSave");
        QCOMPARE(rec.messages.last(), QString("用户名 添加重复！"));
        type(&s, "UName", "小张");
        click(&s, "btnSave");
        QCOMPARE(db.column("SELECT Menu FROM theLevel WHERE User_Name = ? ORDER BY Menu", {"小张"}),
                 QStringList({"000", "700"}));
        QCOMPARE(db.rowCount("SELECT ID FROM theLevel WHERE User_Name = ?", {"小李"}), 0);

        // Deleting a user removes the grants too.
        select(&s, "小张", "UName");
        click(&s, "btnDelete");
        QCOMPARE(db.rowCount("SELECT ID FROM SUser WHERE UName = ?", {"小张"}), 0);
        QCOMPARE(db.rowCount("SELECT ID FROM theLevel WHERE User_Name = ?", {"小张"}), 0);
    }

    // A store or warehouse other rows still use is kept, naming what uses it; the refusal comes
    // before the question, and again when the use appears while the question is open.
    void storesAndWarehousesInUseAreKept() {
        fv::Db& db = *home->db;
        fv::ui::MessageRecorder rec;
        fv::TfrmStore stores(db);
        select(&stores, "总店");
        click(&stores, "btnDelete");
        QCOMPARE(rec.messages.last(), QString("门店 总店 仍有 用户 1 个、仓库 1 个，不能删除。"));
        QVERIFY(rec.questions.isEmpty());
        click(&stores, "btnNew");
        for (const auto& [column, text] : {std::pair{"theName", "新店"}, {"thePhone", "1"}, {"theAdd", "路"}})
            type(&stores, column, text);
        click(&stores, "btnSave");
        rec.answer = [&](const QString&) {
            fv::insertRow(db, "BArtificer", {{"MDName", "新店"}, {"AName", "小王"}}, true);
            return true;
        };
        click(&stores, "btnDelete");
        QCOMPARE(rec.messages.last(), QString("门店 新店 仍有 员工 1 个，不能删除。"));
        QCOMPARE(db.rowCount("SELECT ID FROM BStore WHERE theName = ?", {"新店"}), 1);
        QCOMPARE(stores.currentValue("theName"), QString("新店"));
        db.exec("DELETE FROM BArtificer WHERE MDName = ?", {"新店"});
        rec.answer = [](const QString&) { return true; };
        click(&stores, "btnDelete");
        QCOMPARE(db.rowCount("SELECT ID FROM BStore WHERE theName = ?", {"新店"}), 0);

        fv::insertRow(db, "HCKC", {{"HCID", 1}, {"HCCount", 5}, {"HName", "总店仓库"}});
        db.exec("UPDATE BStore SET theCK = ? WHERE theName = ?", {"总店仓库", "总店"});
        fv::TfrmBWare wares(db);
        select(&wares, "总店仓库");
        click(&wares, "btnDelete");
        QCOMPARE(rec.messages.last(), QString("仓库 总店仓库 仍有 花材库存 1 条，是门店 总店 的默认仓库，不能删除。"));
        QCOMPARE(db.rowCount("SELECT ID FROM BWare WHERE theName = ?", {"总店仓库"}), 1);
    }

    // Nobody deletes or disables himself, and the last enabled user who may open 用户管理 keeps
    // his row, his state and that grant.
    void userScreenKeepsSomeoneWhoManagesUsers() {
        fv::Db& db = *home->db;
        home->addUser("小李");
        fv::ui::MessageRecorder rec;
        fv::TfrmUser s(db);
        select(&s, "系统管理员", "UName");
        click(&s, "btnDelete");
        QCOMPARE(rec.messages.last(), QString("不能删除当前登录的用户！"));
        QVERIFY(rec.questions.isEmpty());
        popup(&s, "actDisable");
        QCOMPARE(rec.messages.last(), QString("不能停用当前登录的用户！"));
        QCOMPARE(db.scalar("SELECT theState FROM SUser WHERE UName = ?", {"系统管理员"}).toString(), QString("启用"));

        // Renamed, he is still the logged-in user.
        click(&s, "btnEdit");
        type(&s, "UName", "管理员");
        click(&s, "btnSave");
        QCOMPARE(fv::Session().UserName, QString("管理员"));
        click(&s, "btnDelete");
        QCOMPARE(rec.messages.last(), QString("不能删除当前登录的用户！"));
        click(&s, "btnEdit");
        type(&s, "UName", "系统管理员");
        click(&s, "btnSave");
        QCOMPARE(fv::Session().UserName, QString("系统管理员"));

        // 小李 logged in, without the grant: the administrator is the last who has it.
        fv::Session().UserName = "小李";
        for (const char* action : {"btnDelete", "actDisable"}) {
            rec.messages.clear();
            if (QByteArray(action).startsWith("btn")) click(&s, action);
            else popup(&s, action);
            QCOMPARE(rec.messages, QStringList{"至少要保留一个可以管理用户的用户！"});
        }
        popup(&s, "actRights");
        auto* list = s.findChild<QListWidget*>("menuList");
        list->findItems("003&花店-用户管理", Qt::MatchExactly).first()->setCheckState(Qt::Unchecked);
        click(&s, "btnGrant");
        QCOMPARE(rec.messages.last(), QString("至少要保留一个可以管理用户的用户！"));
        QCOMPARE(db.rowCount("SELECT ID FROM theLevel WHERE User_Name = ? AND Menu = ?", {"系统管理员", "003"}), 1);
        QCOMPARE(db.rowCount("SELECT ID FROM SUser WHERE theState = ?", {"启用"}), 2);

        // Once 小李 may manage users too, the administrator may go.
        home->grant("小李", {"003"});
        click(&s, "btnDelete");
        QCOMPARE(db.rowCount("SELECT ID FROM SUser WHERE UName = ?", {"系统管理员"}), 0);
    }

private:
    std::unique_ptr<fv::test::ShellHome> home;
};

QTEST_MAIN(MasterDataTest)
#include "test_master_data.moc"
