// The demo shop: made once in a fresh home folder, it passes the integrity check, its log-in names
// the demo users, and every list of the menu shows rows after its default query (the refusal of a
// used home folder is a command-line test).
#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/login_dialog.h"
#include "app/main_window.h"
#include "app/screen_registry.h"
#include "app/startup/demo_shop.h"
#include "app/startup/maintenance.h"
#include "data/home.h"
#include "session/check_gate.h"
#include "session/login.h"
#include "session/session.h"
#include "ui/kit/message.h"

namespace {

// Lists this test skips, with the reason. Every other list of the menu (a list added later too)
// must show rows on the demo shop: the demo writes its kind of data through its service.
const QHash<QString, QString> Skipped = {
    {"报表/订单提成报表", "统计 first asks for a store (请选择 门店名称！); there is no default to run"},
    {"报表/综合统计", "统计 first asks for the table and the item (请选择 统计的表！); there is no default to run"},
};

// The button that runs a list's default query: 查询, or 统计 on the reports.
const char* const DefaultQueryButtons[] = {"btnQuery", "btnStat"};

QString home;
std::unique_ptr<fv::Db> db;

}  // namespace

class DemoShopTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        static QTemporaryDir dir;
        home = fv::resolveHome(dir.filePath("shop"));
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        QCOMPARE(fv::demo::makeDemoShop(home, QDate::currentDate(), outStream, errStream), 0);
        QVERIFY2(err.isEmpty(), qPrintable(err));
        db = std::make_unique<fv::Db>(fv::openHomeDatabase(home, "demo_test"));
        fv::session::markDatabaseChecked();
    }

    void passesTheCheck() {
        QString findings;
        QTextStream out(&findings);
        QCOMPARE(fv::checkDatabase(*db, out), 0);
        QVERIFY(fv::demo::isDemoHome(home));
    }

    // The log-in dialog says it is a demo and names the users with their passwords, which log in
    // without asking for a new one.
    void logInShowsTheDemoUsers() {
        fv::TfrmLogin login(*db, home);
        const auto* note = login.findChild<QLabel*>("demoNote");
        QVERIFY(note);
        for (const fv::demo::DemoUser& u : fv::demo::demoUsers()) {
            QVERIFY2(note->text().contains(u.name) && note->text().contains(u.password), qPrintable(note->text()));
            QCOMPARE(int(fv::login::check(*db, u.name, u.password).result), int(fv::login::Result::Ok));
        }
    }

    void everyListHasRows_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("item");
        for (const fv::ScreenEntry& e : fv::screenRegistry())
            if (e.factory && e.mode == fv::OpenMode::Child && !Skipped.contains(e.menu + "/" + e.item))
                QTest::newRow(qPrintable(e.menu + "/" + e.item)) << e.menu << e.item;
    }

    void everyListHasRows() {
        QFETCH(QString, menu);
        QFETCH(QString, item);
        fv::Session() = fv::loadSession(*db, "系统管理员", "demo", QDate::currentDate(), home);
        fv::ui::MessageRecorder messages;
        fv::TfrmMain main(*db);
        main.show();
        main.runMenuItem(menu, item);
        QMdiSubWindow* sub = main.findChild<QMdiArea*>("mdiArea")->currentSubWindow();
        QVERIFY2(sub, qPrintable(messages.messages.join(" / ")));
        for (const char* button : DefaultQueryButtons)
            if (auto* query = sub->widget()->findChild<QPushButton*>(button)) {
                query->click();
                break;
            }
        const auto rows = [&] {
            int most = 0;
            for (const QAbstractItemView* view : sub->widget()->findChildren<QAbstractItemView*>())
                if (view->isVisibleTo(sub) && view->model()) most = std::max(most, view->model()->rowCount());
            return most;
        };
        QTRY_VERIFY2(rows() > 0, qPrintable(messages.messages.join(" / ")));
    }

    void cleanupTestCase() { db.reset(); }
};

QTEST_MAIN(DemoShopTest)
#include "test_demo_shop.moc"
