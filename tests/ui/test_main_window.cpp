// The main window: menus follow the user's grants and the tool bar and counters follow the menus,
// the status bar and the reminder counters after log-in, the reminder sound (or the built-in
// chime), screens opened from menu, tool bar and counters (one child screen at a time), the
// window title, the incoming-number field, the exit question; Qt's buttons in Chinese and the
// program's icon.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <tuple>

#include "app/main_window.h"
#include "app/program_look.h"
#include "app/screen_registry.h"
#include "data/lunar/lunar.h"
#include "data/menu_catalogue.h"
#include "data/money.h"
#include "shell_fixture.h"
#include "sheet_rows.h"
#include "ui/kit/message.h"
#include "ui/kit/sound.h"
#include "ui/kit/spreadsheet_export.h"

using fv::TfrmMain;

namespace {

// Only the visible entries of the menu bar are returned. Each caption goes through menuCaption so
// that it can be compared with the plain names the cases use.
QStringList visibleTopMenus(const TfrmMain& w) {
    QStringList out;
    for (QAction* a : w.menuBar()->actions())
        if (a->isVisible()) out << fv::menuCaption(a->text());
    return out;
}

QStringList visibleItems(const TfrmMain& w, const QString& top) {
    QStringList out;
    // topMenu must know the name; a null menu here would crash. Separators are skipped because
    // they carry no caption.
    for (QAction* a : w.topMenu(top)->actions())
        if (!a->isSeparator() && a->isVisible()) out << fv::menuCaption(a->text());
    return out;
}

QString panel(const TfrmMain& w, int i) {
    // The status bar's labels are named statusPanel0, statusPanel1 and so on; an index with no
    // label crashes the case.
    return w.findChild<QLabel*>("statusPanel" + QString::number(i))->text();
}

void addOrder(fv::test::ShellHome& home, const QString& state, const QString& vase = "否") {
    // The counter is static, so order numbers go T1, T2, … across the whole run and never repeat,
    // whichever case adds them.
    static int n = 0;
    fv::insertRow(*home.db, "UOrder",
                  {{"theNum", QString("T%1").arg(++n)}, {"MDName", "总店"}, {"theState", state}, {"theDel", "否"},
                   {"MYE", fv::Money().toVariant()}, {"theHQ", vase}},
                  true);
}

// A child screen that the registry can create in tests.
QWidget* testScreen(const QString& name) {
    // The widget has no parent; it is handed to the main window when a screen is opened.
    auto* w = new QWidget;
    w->setObjectName(name);
    w->setWindowTitle(name);
    return w;
}

// The tool bar's buttons as "caption" when enabled, "(caption)" when greyed; hidden ones left out.
QStringList toolBar(const TfrmMain& w) {
    QStringList out;
    // An enabled button appears as its text, a disabled one in brackets, and hidden buttons are
    // left out.
    for (QAction* a : w.findChild<QToolBar*>("toolBar")->actions())
        if (a->isVisible()) out << (a->isEnabled() ? a->text() : "(" + a->text() + ")");
    return out;
}

// The counters' "查看" buttons that can be clicked, by position.
QList<int> clickableCounters(const TfrmMain& w) {
    QList<int> out;
    // The eight counters are numbered 0 to 7, matching reminderButton0 to reminderButton7.
    for (int i = 0; i < 8; ++i)
        if (w.findChild<QToolButton*>("reminderButton" + QString::number(i))->isEnabled()) out << i;
    return out;
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before every case. It applies the program's look and registers factories for two
    // 订单 items, so menus, counters and the tool bar can open test screens.
    void initTestCase() {
        fv::applyProgramLook(*qApp);  // as the program does at start
        QVERIFY(fv::setScreenFactory("订单", "未送订单提醒", [](fv::Db&, QWidget*) { return testScreen("undelivered"); }));
        QVERIFY(fv::setScreenFactory("订单", "订单管理", [](fv::Db&, QWidget*) { return testScreen("orders"); }));
        // setScreenFactory refuses an item that is not in the menu catalogue.
        QVERIFY(!fv::setScreenFactory("订单", "没有这一项", nullptr));
    }

    void userWithoutGrantsSeesOnlyExitAndHelp() {
        fv::test::ShellHome home;
        // A user with no grants at all.
        home.logInWithGrants("张三", {});
        TfrmMain w(*home.db);
        w.startSession();
        QCOMPARE(visibleTopMenus(w), (QStringList{"花店", "帮助"}));
        QCOMPARE(visibleItems(w, "花店"), QStringList{"退出"});
        QCOMPARE(visibleItems(w, "帮助"), (QStringList{"帮助", "关于"}));
        // 退出 stays enabled even for a user with no grants.
        QVERIFY(w.itemAction("花店", "退出")->isEnabled());
    }

    // Each row: the grants, the menus that must then be visible, and some items of them.
    void grantsRevealTheirItems_data() {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("top");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("one item") << QStringList{"202"} << "会员" << QStringList{"会员管理"};
        // Codes 100 and 113 show exactly these two items; every item in between stays hidden.
        QTest::newRow("first and last") << QStringList{"100", "113"} << "订单"
                                        << QStringList{"订单录入", "订单收款查询"};
        QTest::newRow("shop menu") << QStringList{"003"} << "花店" << QStringList{"用户管理", "退出"};
        QTest::newRow("monthly report") << QStringList{"700"} << "报表" << QStringList{"订单月报表"};
        QTest::newRow("last menu") << QStringList{"902"} << "短信" << QStringList{"短信查询"};
        // With codes 103 and 101 only 订单管理 shows, so 103 on its own adds no visible item.
        QTest::newRow("separator code") << QStringList{"103", "101"} << "订单" << QStringList{"订单管理"};
    }
    void grantsRevealTheirItems() {
        QFETCH(QStringList, codes);
        QFETCH(QString, top);
        QFETCH(QStringList, items);
        fv::test::ShellHome home;
        home.logInWithGrants("张三", codes);
        TfrmMain w(*home.db);
        w.startSession();
        QVERIFY(visibleTopMenus(w).contains(top));
        // Compared exactly, so any item that was not granted has to stay hidden.
        QCOMPARE(visibleItems(w, top), items);
    }

    void monthlyReportGrantShowsWholeSubMenu() {
        fv::test::ShellHome home;
        // Code 700 alone reveals the 订单月报表 submenu.
        home.logInWithGrants("张三", {"700"});
        TfrmMain w(*home.db);
        w.startSession();
        QAction* report = w.itemAction("报表", "订单月报表");
        QVERIFY(report && report->menu());
        QVERIFY(w.itemVisible("报表", "订单月报表"));
        QVERIFY(report->menu()->actions().size() >= 2);
        // Every entry of the submenu is visible, but sibling report items stay hidden. The submenu
        // has 11 entries and begins with 按门店统计.
        for (QAction* leaf : report->menu()->actions()) QVERIFY2(leaf->isVisible(), qPrintable(leaf->text()));
        QVERIFY(!w.itemVisible("报表", "花材进货月报表"));
        QVERIFY(!w.itemVisible("报表", "综合统计"));
        QVERIFY(report->isEnabled());
        QCOMPARE(report->menu()->actions().size(), 11);
        QCOMPARE(report->menu()->actions().first()->text(), QString("按门店统计"));
        QVERIFY(w.topMenu("报表")->menuAction()->isEnabled());
    }

    // The tool bar shows what the menus show, greyed while the screen is not built; a counter's
    // "查看" is greyed without the right or the screen. Built here: 订单录入, 会员管理, the four order
    // reminder lists, the birthday and anniversary lists, 资金流动记录, 花艺录入, 进货录入, 销售录入, 支出录入,
    // 花材库存查询, 花艺库存查询 and 营业报表.
    void toolBarAndCountersFollowTheMenus_data() {
        QTest::addColumn<QStringList>("codes");  // {"*"}: the administrator
        QTest::addColumn<QStringList>("toolBar");
        QTest::addColumn<QList<int>>("counters");
        QTest::newRow("no grants") << QStringList{} << QStringList{"帮助"} << QList<int>{};
        QTest::newRow("undelivered orders") << QStringList{"104"} << QStringList{"未送订单", "帮助"} << QList<int>{0};
        QTest::newRow("receivables") << QStringList{"106"} << QStringList{"应收订单", "帮助"} << QList<int>{1};
        QTest::newRow("administrator")
            << QStringList{"*"}
            << QStringList{"订单录入", "会员管理", "未送订单", "未取订单", "应收订单", "花器回收",
                           "生日提醒", "纪念提醒", "进货录入", "销售录入", "库存查询", "花艺录入",
                           "支出录入", "资金记录", "营业报表", "帮助"}
            << QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
    }
    void toolBarAndCountersFollowTheMenus() {
        QFETCH(QStringList, codes);
        QFETCH(QStringList, toolBar);
        QFETCH(QList<int>, counters);
        fv::test::ShellHome home;
        // "*" logs in the administrator instead of granting codes to 张三.
        if (codes == QStringList{"*"}) home.logIn("系统管理员");
        else home.logInWithGrants("张三", codes);
        TfrmMain w(*home.db);
        // A no-op player, so starting the session makes no sound.
        w.playSound = [](const QString&) {};
        // The leading :: calls the helper function rather than the QStringList named toolBar in
        // this scope. Before the session starts only 帮助 shows.
        QCOMPARE(::toolBar(w), QStringList{"帮助"});  // before the log-in
        w.startSession();
        QCOMPARE(::toolBar(w), toolBar);
        // Counter 0 follows grant 104 and counter 1 follows grant 106, as the data rows pair them.
        QCOMPARE(clickableCounters(w), counters);
    }

    void administratorSeesEverything() {
        fv::test::ShellHome home;
        home.logIn("系统管理员");
        TfrmMain w(*home.db);
        w.startSession();
        // The administrator sees all eleven top menus, in this order.
        QCOMPARE(visibleTopMenus(w), (QStringList{"花店", "订单", "会员", "花材", "花艺", "资金", "往来单位", "报表",
                                                  "基础设置", "短信", "帮助"}));
        // Every top-level action is expected to carry a menu; each item that is not a separator
        // must be visible.
        for (QAction* top : w.menuBar()->actions())
            for (QAction* item : top->menu()->actions())
                QVERIFY2(item->isSeparator() || item->isVisible(), qPrintable(top->text() + "/" + item->text()));
    }

    void statusBarAfterLogIn() {
        fv::test::ShellHome home;
        home.addUser("张三");
        home.logIn("张三", QDate(2024, 3, 10));  // a Sunday
        TfrmMain w(*home.db);
        w.startSession();
        QCOMPARE(panel(w, 0), QString("Florvane 我的花店"));
        QCOMPARE(panel(w, 1), QString("当前登录用户："));
        QCOMPARE(panel(w, 2), QString("总店  张三"));
        QCOMPARE(panel(w, 3), QString("当前营业日期："));
        QCOMPARE(panel(w, 4), QString("2024-03-10"));
        // The sixth panel joins the lunar date text and the weekday with two spaces.
        QCOMPARE(panel(w, 5), fv::lunar::lunarText(QDate(2024, 3, 10)) + "  星期日");
    }

    // The sound plays once when a counter that asks for it is above zero: the home folder's file,
    // or the built-in chime when there is none.
    void reminderSound_data() {
        QTest::addColumn<QString>("orderState");
        QTest::addColumn<QString>("vase");
        QTest::addColumn<bool>("file");
        QTest::addColumn<QStringList>("played");
        // The path is relative to the home folder, because the player below strips the home
        // prefix.
        const QString own = "Music/1.mp3";
        QTest::newRow("undelivered order") << "未送" << "否" << true << QStringList{own};
        QTest::newRow("no sound file") << "未送" << "否" << false << QStringList{fv::ui::kBuiltInChime};
        // An order that was delivered but whose vase is still out counts only for vase recovery,
        // and that counter asks for no sound.
        QTest::newRow("vase recovery only") << "已送" << "是" << true << QStringList{};
        // An empty order state means no order is added at all.
        QTest::newRow("nothing to remind") << "" << "否" << false << QStringList{};
    }
    void reminderSound() {
        QFETCH(QString, orderState);
        QFETCH(QString, vase);
        QFETCH(bool, file);
        QFETCH(QStringList, played);
        fv::test::ShellHome home;
        if (!orderState.isEmpty()) addOrder(home, orderState, vase);
        if (file) {
            // The file is created empty; the case checks only which path is handed to playSound.
            QVERIFY(QDir(home.home).mkpath("Music"));
            QFile f(home.home + "Music/1.mp3");
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        home.logIn("系统管理员");
        TfrmMain w(*home.db);
        QStringList plays;
        // Removing the home prefix leaves a relative path to compare with the data row.
        w.playSound = [&](const QString& f) { plays << QString(f).remove(home.home); };
        w.startSession();
        // Exactly one play per session, even when more than one counter is above zero.
        QCOMPARE(plays, played);
    }

    void countersShowTheCounts() {
        fv::test::ShellHome home;
        addOrder(home, "未送");
        addOrder(home, "未送");
        // One undelivered order with a vase, which counts under both vase recovery (counter 4) and
        // not picked up (counter 6).
        addOrder(home, "未取", "是");
        home.logIn("系统管理员");
        TfrmMain w(*home.db);
        w.playSound = [](const QString&) {};
        const auto count = [&](int i) { return w.findChild<QLabel*>("reminderCount" + QString::number(i))->text(); };
        // Before the session starts, the counters still show 0.
        QCOMPARE(count(0), QString("0"));
        w.startSession();
        QCOMPARE(count(0), QString("2"));  // 未送订单提醒
        QCOMPARE(count(4), QString("1"));  // 花器回收提醒
        QCOMPARE(count(6), QString("1"));  // 未取订单提醒
        QCOMPARE(count(7), QString("0"));
    }

    // Counters and tool bar open a screen only for a user who may see its menu item.
    void counterOpensScreenOnlyWithTheRight_data() {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<int>("opened");
        QTest::newRow("granted") << QStringList{"104"} << 1;
        // Code 105 is another item of the same 订单 menu and does not grant the undelivered list.
        QTest::newRow("other item of the menu") << QStringList{"105"} << 0;
        QTest::newRow("no grants") << QStringList{} << 0;
    }
    void counterOpensScreenOnlyWithTheRight() {
        QFETCH(QStringList, codes);
        QFETCH(int, opened);
        fv::test::ShellHome home;
        home.logInWithGrants("张三", codes);
        TfrmMain w(*home.db);
        w.startSession();
        // Counter 0 opens the undelivered screen registered in initTestCase, but only when the
        // right is granted.
        w.findChild<QToolButton*>("reminderButton0")->click();
        QCOMPARE(int(w.mdiArea()->subWindowList().size()), opened);
        // Closes the open screen, so the tool bar's attempt is counted from zero.
        w.myfrmClose();
        // The actions are copied into a list before any of them is triggered.
        const auto toolBarActions = w.findChild<QToolBar*>("toolBar")->actions();
        for (QAction* a : toolBarActions)
            if (a->text() == "未送订单") a->trigger();
        QCOMPARE(int(w.mdiArea()->subWindowList().size()), opened);
    }

    // A monthly statistic writes its workbook over all history and opens it; no window opens.
    void monthlyReportItemOpensItsWorkbook() {
        fv::test::ShellHome home;
        home.logIn("系统管理员");
        // Two expenses of 50 each, in different months and of different types.
        for (const auto& [number, date, type] : {std::tuple{"E1", "2023-12-30", "房租"}, {"E2", "2024-03-01", "水电"}})
            fv::insertRow(*home.db, "UOut",
                          {{"theNum", number}, {"theDate", date}, {"myDate", date}, {"OutType", type},
                           {"theSum", fv::Money::yuan(50).toVariant()}, {"theDel", "否"}},
                          true);
        QStringList opened;
        // The opener records the path instead of opening the file and reports success by returning
        // true.
        fv::ui::setSpreadsheetOpener([&](const QString& path) {
            opened << path;
            return true;
        });
        TfrmMain w(*home.db);
        w.playSound = [](const QString&) {};
        w.startSession();
        QAction* expenses = w.itemAction("报表", "支出月报表");
        QVERIFY(expenses && expenses->menu() && expenses->isEnabled());
        // The statistic is a report of its own, not a screen's "Excel": it needs no export right.
        fv::Session().RightE = "否";
        expenses->menu()->actions().value(0)->trigger();
        // The opener is restored before the checks, so a failing comparison cannot leave the stub
        // installed.
        fv::ui::setSpreadsheetOpener({});
        QCOMPARE(opened.size(), 1);
        QVERIFY(w.mdiArea()->subWindowList().isEmpty());
        // The first row holds the title; then come the header, one row per month that has
        // expenses, and a total row. The first row stands only for the months with entries, with 0
        // for each other type. Worked example: 房租 50 + 水电 0 = 50 for the first month, and 50 + 50
        // = 100 in the total.
        const QList<QStringList> sheet = fv::test::sheetRows(opened[0]);
        QVERIFY(sheet.value(0).value(0).endsWith("-支出月报表-按支出类别（金额）"));
        QCOMPARE(sheet.mid(1), (QList<QStringList>{{"序号", "月份", "房租", "水电", "合计"},
                                                   {"1", "2023-12", "50", "0", "50"},
                                                   {"2", "2024-03", "0", "50", "50"},
                                                   {"-", "合计", "50", "50", "100"}}));
    }

    void openingAScreenClosesTheOpenOnes() {
        fv::test::ShellHome home;
        home.logIn("系统管理员");
        // A screen without a factory (not built) is present but disabled.
        const fv::ScreenFactory statistics = fv::findScreen("报表", "综合统计")->factory;
        fv::setScreenFactory("报表", "综合统计", nullptr);
        struct Restore {
            fv::ScreenFactory factory;
            ~Restore() { fv::setScreenFactory("报表", "综合统计", factory); }
        } restore{statistics};
        TfrmMain w(*home.db);
        w.playSound = [](const QString&) {};
        w.startSession();
        QVERIFY(w.itemAction("订单", "订单管理")->isEnabled());
        QVERIFY(!w.itemAction("报表", "综合统计")->isEnabled());
        w.itemAction("订单", "未送订单提醒")->trigger();
        QCOMPARE(int(w.mdiArea()->subWindowList().size()), 1);
        // Opening 订单管理 closes the undelivered screen, so only one child window remains, and it is
        // maximised.
        w.itemAction("订单", "订单管理")->trigger();
        const auto subs = w.mdiArea()->subWindowList();
        QCOMPARE(int(subs.size()), 1);
        QCOMPARE(subs.front()->widget()->objectName(), QString("orders"));
        QVERIFY(subs.front()->isMaximized());
    }

    // A maximised screen adds its title to the window's once; the program's name is not repeated.
    void titleNamesTheProgramOnce() {
        fv::test::ShellHome home;
        home.logIn("系统管理员");
        TfrmMain w(*home.db);
        w.playSound = [](const QString&) {};
        w.startSession();
        w.show();
        // With no screen open the title is the bare name. Opening a maximised screen adds " -
        // [orders]" once.
        QCOMPARE(w.windowTitle(), QString("Florvane"));
        w.itemAction("订单", "订单管理")->trigger();
        QCOMPARE(w.windowTitle(), QString("Florvane - [orders]"));
        // The display name is kept equal to the application name, which the test checks alongside
        // the single name in the title.
        QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    }

    // Qt's own buttons read in Chinese, and every window carries the program's icon.
    void qtButtonsInChineseAndTheProgramIcon() {
        // These texts depend on the translations installed by applyProgramLook in initTestCase.
        QMessageBox box(QMessageBox::Question, "标题", "正文",
                        QMessageBox::Ok | QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Ok)->text(), QString("确定"));
        QCOMPARE(box.button(QMessageBox::Yes)->text(), QString("是(&Y)"));
        QCOMPARE(box.button(QMessageBox::No)->text(), QString("否(&N)"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QString("取消"));

        QVERIFY(!fv::programIcon().pixmap(32, 32).isNull());
        fv::test::ShellHome home;
        TfrmMain w(*home.db);
        // Equal cache keys mean the window uses the very icon set for the application.
        QCOMPARE(w.windowIcon().cacheKey(), QGuiApplication::windowIcon().cacheKey());
    }

    void incomingNumberOpensCallerPopup_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("popups");
        // The row names give the number of digits: 7, 8, 11 and 12 digits open the popup; 6, 9, 10
        // and 13 do not.
        QTest::newRow("6") << "123456" << 0;
        QTest::newRow("7") << "8123456" << 1;
        QTest::newRow("8") << "81234567" << 1;
        QTest::newRow("9") << "812345678" << 0;
        QTest::newRow("10") << "0108123456" << 0;
        QTest::newRow("11") << "13812345678" << 1;
        QTest::newRow("12") << "010812345678" << 1;
        QTest::newRow("13") << "0108123456789" << 0;
    }
    void incomingNumberOpensCallerPopup() {
        QFETCH(QString, number);
        QFETCH(int, popups);
        fv::test::ShellHome home;
        TfrmMain w(*home.db);
        QStringList opened;
        w.openCallerPopup = [&](const QString& n) { opened << n; };
        auto* field = w.findChild<QLineEdit*>("incomingNumber");
        // The field is hidden, yet setting its text still reaches the check.
        QVERIFY(field && field->isHidden());
        field->setText(number);
        QCOMPARE(w.callerPopupCount(), popups);
        QCOMPARE(opened, popups ? QStringList{number} : QStringList{});
        // An accepted number empties the field; a rejected one stays in it.
        QCOMPARE(field->text(), popups ? QString() : number);
    }

    void closingAsksFirst_data() {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("viaMenu");
        QTest::newRow("no, close box") << false << false;
        QTest::newRow("yes, close box") << true << false;
        QTest::newRow("no, menu") << false << true;
        QTest::newRow("yes, menu") << true << true;
    }
    void closingAsksFirst() {
        QFETCH(bool, answer);
        QFETCH(bool, viaMenu);
        fv::test::ShellHome home;
        fv::ui::MessageRecorder recorder;
        // Answers the exit question with the row's value in place of a real dialog.
        recorder.answer = [&](const QString&) { return answer; };
        TfrmMain w(*home.db);
        w.show();
        QSignalSpy exited(&w, &TfrmMain::exitConfirmed);
        // Both ways of leaving ask the same question, exactly once.
        if (viaMenu) w.itemAction("花店", "退出")->trigger();
        else w.close();
        QCOMPARE(recorder.questions, QStringList{"您确认要退出 Florvane 吗？ ^_^ "});
        QCOMPARE(exited.count(), answer ? 1 : 0);
        // On "no" the window stays open and exitConfirmed is not emitted.
        QCOMPARE(w.isVisible(), !answer);
    }

    void materialStockNeedsStockKeeping() {
        fv::test::ShellHome home;
        home.logIn("系统管理员");
        // Stock keeping is switched off for the session, after log-in and before the main window
        // reads it.
        fv::Session().DKC = "False";
        fv::ui::MessageRecorder recorder;
        TfrmMain w(*home.db);
        w.playSound = [](const QString&) {};
        w.startSession();
        // With stock keeping off, the material stock item shows the message instead of opening its
        // screen.
        w.runMenuItem("花材", "花材库存查询", true);
        QCOMPARE(recorder.messages, QStringList{"请在 花店 菜单 里 本店信息 里 启用 花材和花艺库存！"});
    }
};

// As in the log-in test, QTEST_MAIN provides main and the moc include provides the Q_OBJECT code.
QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
