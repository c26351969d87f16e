// The master-data screens: the dictionaries run through the whole family (add, checks, modify,
// enable/disable, delete, delete all, rights), then what stores, warehouses, staff and users
// add to it.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <functional>
#include <memory>

#include "data/text/pinyin.h"
#include "shell_fixture.h"
#include "ui/dictionaries/dictionaries.h"
#include "ui/kit/message.h"
#include "ui/shop/staff.h"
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

        // An empty name is refused and the new record stays open.
        click(s.get(), "btnNew");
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
    }

    void rightsGateModifyAndDelete() {
        fv::Db& db = *home->db;
        fv::Session().RightM = "否";
        fv::Session().RightD = "否";
        fv::ui::MessageRecorder rec;
        fv::TfrmYT s(db);
        const int before = db.rowCount("SELECT ID FROM BYT");
        QVERIFY(before > 0);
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

    void userScreen() {
        fv::Db& db = *home->db;
        fv::ui::MessageRecorder rec;
        fv::TfrmUser s(db);

        // The last user cannot be deleted.
        click(&s, "btnDelete");
        QCOMPARE(rec.messages.value(0), QString("用户只有一个了，不能删除！"));

        // A new user: the store is checked first, then the name.
        click(&s, "btnNew");
        click(&s, "btnSave");
        QCOMPARE(rec.messages.value(1), QString("请选择 门店名称！"));
        choose(&s, "MDName", "总店");
        click(&s, "btnSave");
        QCOMPARE(rec.messages.value(2), QString("用户名 不能为空！请重新录入！"));
        type(&s, "UName", "小李");
        click(&s, "btnSave");
        QCOMPARE(db.scalar("SELECT theM || theD || theE || theState || UPass FROM SUser WHERE UName = ?", {"小李"})
                     .toString(),
                 QString("否否否启用"));

        // Rights: tick two items and the modify box, grant.
        select(&s, "小李", "UName");
        popup(&s, "actRights");
        auto* list = s.findChild<QListWidget*>("menuList");
        QCOMPARE(list->count(), db.rowCount("SELECT ID FROM theMenu"));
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

private:
    std::unique_ptr<fv::test::ShellHome> home;
};

QTEST_MAIN(MasterDataTest)
#include "test_master_data.moc"
