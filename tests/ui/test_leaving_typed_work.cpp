// Closing an entry screen or a master-data screen in 新增 / 修改 with something typed asks
// "放弃录入的内容吗？": No keeps the screen open with the typing, Yes closes it. Nothing typed closes
// without a word.
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "app/screen_registry.h"
#include "shell_fixture.h"
#include "ui/kit/message.h"

namespace {

using Typing = std::function<void(QWidget*)>;

}  // namespace

// Registers the std::function type with Qt's meta-type system so it can serve as a QTest data
// column and be read back with QFETCH.
Q_DECLARE_METATYPE(Typing)

namespace {

// On a missing box QVERIFY2 records the failure and returns from this helper only.
void typeInto(QWidget* screen, const char* box, const char* text) {
    auto* edit = screen->findChild<QLineEdit*>(box);
    QVERIFY2(edit, box);
    edit->setFocus();
    QTest::keyClicks(edit, text);
}

void click(QWidget* screen, const char* button) {
    auto* b = screen->findChild<QPushButton*>(button);
    QVERIFY2(b, button);
    b->click();
}

}  // namespace

class LeavingTypedWorkTest : public QObject {
    Q_OBJECT

private slots:
    void asksBeforeTypingIsDropped_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("item");
        QTest::addColumn<Typing>("typing");
        QTest::addColumn<bool>("asks");
        QTest::newRow("订单录入, a recipient typed")
            << "订单" << "订单录入" << Typing([](QWidget* s) { typeInto(s, "SName", "li"); }) << true;
        QTest::newRow("订单录入, a line typed")
            << "订单" << "订单录入" << Typing([](QWidget* s) {
                   auto* grid = s->findChild<QWidget*>("lines");
                   grid->setFocus();
                   QTest::keyClicks(grid, "mg");
               }) << true;
        QTest::newRow("订单录入, nothing typed") << "订单" << "订单录入" << Typing([](QWidget*) {}) << false;
        QTest::newRow("进货录入, a remark typed")
            << "花材" << "进货录入" << Typing([](QWidget* s) { typeInto(s, "Remark", "x"); }) << true;
        QTest::newRow("区域管理 新增 with a name")
            << "基础设置" << "区域管理" << Typing([](QWidget* s) {
                   click(s, "btnNew");
                   typeInto(s, "edtheName", "dong");
               }) << true;
        QTest::newRow("区域管理 新增, nothing typed")
            << "基础设置" << "区域管理" << Typing([](QWidget* s) { click(s, "btnNew"); }) << false;
        // Selecting all and typing the stored name "dongcheng" again leaves the field's value as
        // it was, so closing asks nothing.
        QTest::newRow("区域管理 修改, the name typed back as it was")
            << "基础设置" << "区域管理" << Typing([](QWidget* s) {
                   click(s, "btnEdit");
                   auto* name = s->findChild<QLineEdit*>("edtheName");
                   name->setFocus();
                   name->selectAll();
                   QTest::keyClicks(name, "dongcheng");
               }) << false;
    }
    void asksBeforeTypingIsDropped() {
        QFETCH(QString, menu);
        QFETCH(QString, item);
        QFETCH(Typing, typing);
        QFETCH(bool, asks);
        fv::test::ShellHome home;
        home.logIn("系统管理员");
        fv::insertRow(*home.db, "theArea", {{"theName", "dongcheng"}, {"theState", "启用"}}, true);
        fv::Session().theCK = "总店仓库";

        const fv::ScreenEntry* entry = fv::findScreen(menu, item);
        QVERIFY(entry && entry->factory);
        QMdiArea area;  // the child screens live in the main window's frame
        QWidget* screen = entry->factory(*home.db, nullptr);
        // Modal screens are owned here; child screens go into the QMdiArea with WA_DeleteOnClose,
        // so closing deletes them and the QPointer turns null, which is why the checks accept a
        // null window.
        std::unique_ptr<QWidget> modal(entry->mode == fv::OpenMode::Modal ? screen : nullptr);
        QPointer<QWidget> window = screen;
        if (entry->mode == fv::OpenMode::Child) {
            screen->setAttribute(Qt::WA_DeleteOnClose);
            window = area.addSubWindow(screen);
            area.show();
        }
        window->show();
        // For a child screen window() is the area itself, the top-level that must become active.
        QVERIFY(QTest::qWaitForWindowActive(window->window()));
        typing(screen);

        // The recorder starts after the typing, so only questions raised by closing are recorded;
        // answering false stands for No.
        fv::ui::MessageRecorder rec;
        rec.answer = [](const QString&) { return false; };
        window->close();
        if (!asks) {
            QCOMPARE(rec.questions, QStringList());
            QVERIFY(!window || !window->isVisible());
            return;
        }
        QCOMPARE(rec.questions, QStringList{"放弃录入的内容吗？"});
        QVERIFY2(window->isVisible(), "No keeps the screen open");
        rec.answer = [](const QString&) { return true; };
        window->close();
        // Closing again asks the question a second time; this time Yes lets the screen close.
        QCOMPARE(rec.questions.size(), 2);
        QVERIFY(!window || !window->isVisible());
    }
};

QTEST_MAIN(LeavingTypedWorkTest)
#include "test_leaving_typed_work.moc"
