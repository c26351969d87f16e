// Takes the user guide's pictures from the real program on a demo shop (run by
// tools/guide_screenshots.sh under Xvfb):
//   guide_shots HOME OUTDIR
// HOME holds a demo shop (florvane --demo); each picture is one window of the program as the shop
// sees it, logged in as the demo administrator, saved as OUTDIR/<name>.png.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTextStream>

#include "app/login_dialog.h"
#include "app/main_window.h"
#include "app/screen_registry.h"
#include "data/home.h"
#include "session/check_gate.h"
#include "session/session.h"
#include "ui/kit/message.h"

namespace {

QString outDir;
int failures = 0;

void save(QWidget* window, const QString& name) {
    QTest::qWait(300);  // let the lists fill and the window settle
    if (!window->grab().save(QDir(outDir).filePath(name + ".png"))) {
        QTextStream(stderr) << "guide_shots: cannot save " << name << "\n";
        ++failures;
    }
}

// A child window opened from the menu, its default query (查询 or 统计) run, the main window
// photographed.
void childScreen(fv::TfrmMain& main, const QString& menu, const QString& item, const QString& name) {
    main.runMenuItem(menu, item);
    auto* mdi = main.findChild<QMdiArea*>("mdiArea");
    QMdiSubWindow* sub = mdi ? mdi->currentSubWindow() : nullptr;
    if (!sub) {
        QTextStream(stderr) << "guide_shots: " << menu << "/" << item << " did not open\n";
        ++failures;
        return;
    }
    for (const char* button : {"btnQuery", "btnStat"})
        if (auto* query = sub->widget()->findChild<QPushButton*>(button)) {
            query->click();
            break;
        }
    save(&main, name);
    mdi->closeAllSubWindows();
}

// A modal screen shown on its own window.
void modalScreen(fv::Db& db, fv::TfrmMain& main, const QString& menu, const QString& item, const QString& name) {
    const fv::ScreenEntry* entry = fv::findScreen(menu, item);
    if (!entry || !entry->factory) {
        QTextStream(stderr) << "guide_shots: " << menu << "/" << item << " is not built\n";
        ++failures;
        return;
    }
    QWidget* screen = entry->factory(db, &main);
    screen->setWindowFlag(Qt::Window);
    screen->show();
    QTest::qWaitForWindowExposed(screen);
    save(screen, name);
    delete screen;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        QTextStream(stderr) << "usage: guide_shots HOME OUTDIR\n";
        return 2;
    }
    const QString home = fv::resolveHome(argv[1]);
    outDir = argv[2];
    QDir().mkpath(outDir);
    fv::ui::MessageRecorder messages;  // a box that would wait for a click is only recorded
    fv::Db db = fv::openHomeDatabase(home);
    fv::session::markDatabaseChecked();

    {
        fv::TfrmLogin login(db, home);
        login.show();
        QTest::qWaitForWindowExposed(&login);
        save(&login, "login");
    }
    fv::Session() = fv::loadSession(db, "系统管理员", "demo", QDate::currentDate(), home);
    fv::TfrmMain main(db);
    main.resize(1280, 720);
    main.startSession();
    main.show();
    QTest::qWaitForWindowExposed(&main);
    save(&main, "main");

    modalScreen(db, main, "订单", "订单录入", "order_entry");
    childScreen(main, "订单", "订单管理", "order_management");
    childScreen(main, "订单", "未送订单提醒", "undelivered");
    childScreen(main, "订单", "应收订单提醒", "receivable");
    modalScreen(db, main, "基础设置", "默认打印设置", "print_switches");
    modalScreen(db, main, "花材", "报损录入", "loss_entry");
    childScreen(main, "花材", "花材库存查询", "material_stock");
    modalScreen(db, main, "报表", "营业报表", "business_report");
    childScreen(main, "报表", "收款日报表", "day_receipts");
    childScreen(main, "资金", "资金流动记录", "money_ledger");
    modalScreen(db, main, "花店", "数据备份", "backup");
    childScreen(main, "会员", "生日提醒", "birthdays");
    return failures == 0 ? 0 : 1;
}
