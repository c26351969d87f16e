// The keyboard reaches everything: every menu and pop-up menu of the program has its own letters,
// F10 and Alt with a menu's letter open the menus, Tab leaves the 收款 dialog's receipt list for
// the tick boxes below it, and Alt with a greyed button's letter types nothing into a field.
#include <QAction>
#include <QCheckBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

#include "app/main_window.h"
#include "app/program_look.h"
#include "app/screen_registry.h"
#include "data/menu_catalogue.h"
#include "members/stored_value.h"
#include "orders/order.h"
#include "shell_fixture.h"
#include "ui/kit/message.h"
#include "ui/orders/payment_dialog.h"

namespace {

// The items of one menu (or one pop-up: a widget's actions) that share a letter with an earlier
// item, as "letter: first / second".
QStringList sharedLetters(const QList<QAction*>& actions) {
    QStringList out;
    QHash<QString, QString> taken;
    for (const QAction* a : actions) {
        if (a->isSeparator()) continue;
        const QString letter = QKeySequence::mnemonic(a->text()).toString();
        if (letter.isEmpty()) continue;
        if (taken.contains(letter)) out << letter + ": " + taken[letter] + " / " + a->text();
        else taken.insert(letter, a->text());
    }
    return out;
}

}  // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { fv::applyProgramLook(*qApp); }

    void menusCarryTheirLetters() {
        fv::test::ShellHome home;
        home.logIn("系统管理员");
        fv::TfrmMain w(*home.db);
        QCOMPARE(w.topMenu("花店")->title(), QString("花店【&F】"));
        QCOMPARE(w.itemAction("花店", "数据备份")->text(), QString("数据备份 &B"));
        QCOMPARE(w.itemAction("订单", "订单录入")->text(), QString("订单录入 &A"));
        QCOMPARE(w.itemAction("花艺", "报损明细查询")->text(), QString("报损明细查询 &Z"));
        QCOMPARE(w.itemAction("报表", "收款日报表")->text(), QString("收款日报表 &S"));
        // Grants keep their plain names.
        QCOMPARE(fv::menuCodes().first().name, QString("花店-花店信息"));
        for (const QString& text : {"花店【&F】", "订单录入 &A", "报溢录入"})
            QVERIFY(!fv::menuCaption(text).contains(u'&'));

        QStringList shared = sharedLetters(w.menuBar()->actions());
        for (QMenu* menu : w.findChildren<QMenu*>()) shared += sharedLetters(menu->actions());
        QCOMPARE(shared, QStringList());
        for (QAction* top : w.menuBar()->actions())
            QVERIFY2(!QKeySequence::mnemonic(top->text()).isEmpty(), qPrintable(top->text()));
    }

    // The pop-up menus of every screen the menus open.
    void popUpsOfEveryScreenCarryTheirOwnLetters() {
        fv::test::ShellHome home;
        home.logIn("系统管理员");
        fv::Session().theCK = "总店仓库";
        fv::ui::MessageRecorder rec;
        QStringList shared;
        int screens = 0;
        for (const fv::ScreenEntry& e : fv::screenRegistry()) {
            if (!e.factory) continue;
            std::unique_ptr<QWidget> screen(e.factory(*home.db, nullptr));
            ++screens;
            QList<QWidget*> widgets = screen->findChildren<QWidget*>();
            widgets << screen.get();
            for (QWidget* w : widgets)
                for (const QString& s : sharedLetters(w->actions())) shared << e.screenClass + " " + s;
        }
        QVERIFY(screens > 40);
        QVERIFY2(shared.isEmpty(), qPrintable(shared.join("; ")));
    }

    void f10AndAltLetterOpenTheMenus() {
        fv::test::ShellHome home;
        home.logIn("系统管理员");
        fv::TfrmMain w(*home.db);
        w.startSession();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        struct Case {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            QString opened;
        };
        for (const Case& c : {Case{Qt::Key_F10, Qt::NoModifier, "花店"}, Case{Qt::Key_D, Qt::AltModifier, "订单"},
                              Case{Qt::Key_S, Qt::AltModifier, "花艺"}}) {
            QTest::keyClick(&w, c.key, c.modifiers);
            QAction* active = w.menuBar()->activeAction();
            QVERIFY2(active, qPrintable(c.opened));
            QCOMPARE(active->data().toString(), c.opened);
            active->menu()->hide();
        }
    }

    // Tab moves from the receipt list on to 赠送, 会员卡 and 密码验证; Shift+Tab comes back.
    void tabLeavesTheReceiptList() {
        fv::test::ShellHome home;
        home.logIn("系统管理员");
        fv::orders::Order order;
        order.memberId = fv::insertRow(*home.db, "BCustom",
                                       {{"CNum", "HY1"}, {"CName", "李四"}, {"theType", "会员"}, {"theDel", "否"}}, true);
        fv::TfrmDD_SK dialog(*home.db, order, fv::orders::PaymentOrigin::Entry, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* receipts = dialog.findChild<QTableView*>("receipts");
        receipts->setFocus();
        QStringList reached;
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(reached, (QStringList{"gift", "card", "password"}));
        for (int i = 0; i < 3; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), receipts);
    }

    // While 新增 and 删除 are greyed (a record being added) their letters type nothing into the
    // field; plain letters still type.
    void altLetterOfAGreyedButtonTypesNothing() {
        fv::test::ShellHome home;
        home.logIn("系统管理员");
        std::unique_ptr<QWidget> screen(fv::findScreen("基础设置", "区域管理")->factory(*home.db, nullptr));
        screen->show();
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
        auto* name = screen->findChild<QLineEdit*>("edtheName");
        screen->findChild<QPushButton*>("btnNew")->click();
        QVERIFY(name->isEnabled());
        name->setFocus();
        QVERIFY(!screen->findChild<QPushButton*>("btnNew")->isEnabled());
        QTest::keyClick(name, Qt::Key_N, Qt::AltModifier);
        QTest::keyClick(name, Qt::Key_D, Qt::AltModifier);
        QCOMPARE(name->text(), QString());
        QTest::keyClicks(name, "nd");
        QCOMPARE(name->text(), QString("nd"));
    }
};

QTEST_MAIN(KeyboardTest)
#include "test_keyboard.moc"
