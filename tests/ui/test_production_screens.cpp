// 花艺制作录入 driven from the keyboard (an arrangement taken at once by its code, another chosen in
// the arrangement finder, quantity and price typed, 保存 by Enter; the screen stays for the next
// production), 花艺制作管理's void with and without the delete right, and 花艺录入 with 保存制作信息
// ticked saving the arrangement and its production together.
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "data/money.h"
#include "data/rows.h"
#include "documents/documents.h"
#include "grid_keys.h"
#include "modal_answers.h"
#include "shell_fixture.h"
#include "stock/materials.h"
#include "stock/stock_ledger.h"
#include "ui/catalogue/arrangement_entry.h"
#include "ui/catalogue/arrangement_form.h"
#include "ui/documents/document_entry.h"
#include "ui/documents/document_lists.h"
#include "ui/kit/line_grid.h"
#include "ui/kit/message.h"
#include "ui/kit/picker_dialog.h"

using namespace fv;

namespace {

const QString Warehouse = "总店仓库";

// The result of Money::parse is dereferenced unchecked, so pass only literal amounts that parse,
// such as "10" or "12".
Money yuan(const char* text) { return *Money::parse(QString::fromUtf8(text)); }

using fv::test::typeInGrid;
void enterInGrid(ui::LineGrid* grid) { fv::test::pressInGrid(grid, Qt::Key_Return); }

QComboBox* box(QWidget* screen, const char* name) { return screen->findChild<QComboBox*>(name); }
// Returns an empty name when nothing in the screen has focus, so comparisons with it fail rather
// than dereference null.
QString focused(QWidget* screen) { return screen->focusWidget() ? screen->focusWidget()->objectName() : QString(); }

// Presses Enter on whatever holds focus until 保存 has it, at most 12 times, then presses Enter once
// more on 保存 to save. If 12 presses never reach 保存, the QCOMPARE fails the test instead of looping
// forever.
void enterToSave(QWidget* s) {
    for (int i = 0; i < 12 && focused(s) != "btnSave"; ++i) QTest::keyClick(s->focusWidget(), Qt::Key_Return);
    QCOMPARE(focused(s), QString("btnSave"));
    QTest::keyClick(s->focusWidget(), Qt::Key_Return);
}

}  // namespace

class ProductionScreensTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellHome> home;
    // Ids of the seeded rose and of two of the three arrangements; init sets them again for every
    // test function.
    qint64 rose = 0, basket = 0, bouquet = 0;

    Db& db() { return *home->db; }
    qint64 roses() { return stock::onHand(db(), stock::StockKind::Material, rose, Warehouse); }
    qint64 made(qint64 arrangement) { return stock::onHand(db(), stock::StockKind::Arrangement, arrangement, Warehouse); }
    qint64 arrangement(const char* code, const char* name, const char* initials, int roses) {
        const qint64 id = db().insert(
            "INSERT INTO BSP (theNum, theName, thePY, theUnit, theType, theJJ, theMoney, theDel, theState) "
            "VALUES (?, ?, ?, '个', '花篮', ?, 0, '否', '启用')",
            {code, QString::fromUtf8(name), initials, yuan("10").toVariant()});
        db().run("INSERT INTO SPList (theNum, HCID, HCCount, HCPrice, theBH) VALUES (?, ?, ?, 0, 1)", {code, rose, roses});
        return id;
    }

private slots:
    // QtTest calls init before each test function, so each one starts from a fresh shell and
    // database: florist 小李, 100 roses in Warehouse, and arrangements 3001, 3002 and 3003.
    void init() {
        home = std::make_unique<test::ShellHome>();
        insertRow(db(), "BArtificer", {{"AName", "小李"}, {"MDName", "总店"}, {"theState", "启用"}}, true);
        // The comparison with 1 checks that exactly one settings row (ID 1) was updated.
        QCOMPARE(db().run("UPDATE BPrint SET SP_ZZ = 0 WHERE ID = 1"), 1);
        home->logIn("系统管理员");  // work date 2024-03-07
        SessionData& s = Session();
        s.theCK = Warehouse;
        s.theHYJS = "小李";
        s.DKC = "True";
        s.FKC = "True";
        // Only the id is kept: every stock check below reads the rose by this id in Warehouse.
        rose = stock::insertMaterial(db(), {"H1", "主花", "红玫瑰", "支", "2", "5", ""}, currentActor());
        // Puts 100 roses in Warehouse, the base of every later rose count.
        stock::HCKC_Up(db(), rose, 100, Warehouse);
        basket = arrangement("3001", "玫瑰花篮", "MGHL", 5);
        bouquet = arrangement("3002", "玫瑰花束", "MGHS", 3);
        // Its initials MGHH also match "mgh". With 3001 already on the grid, that search still
        // finds two arrangements, so the finder opens instead of taking a single match.
        arrangement("3003", "玫瑰花环", "MGHH", 8);
    }

    void productionTypedFromTheKeyboard() {
        ui::MessageRecorder rec;
        auto s = std::make_unique<ui::DocumentEntry>(db(), ui::arrangementProductionScreens());
        s->show();
        QVERIFY(QTest::qWaitForWindowActive(s.get()));
        QCOMPARE(s->objectName(), QString("TfrmSP_ZZ"));
        QCOMPARE(s->windowTitle(), QString("花艺制作录入"));
        // The florist, source and target warehouse boxes start from the session values set in
        // init.
        QCOMPARE(box(s.get(), "theHYJS")->currentText(), QString("小李"));
        QCOMPARE(box(s.get(), "sourceWarehouse")->currentText(), Warehouse);
        QCOMPARE(box(s.get(), "warehouse")->currentText(), Warehouse);
        QCOMPARE(focused(s.get()), QString("lines"));

        // A code finds one arrangement, taken at once at its cost; nothing found says so.
        ui::LineGrid* grid = s->grid();
        // An unknown code only adds a message; no line is added.
        typeInGrid(grid, "不存在");
        enterInGrid(grid);
        QCOMPARE(rec.messages, QStringList{"花艺不存在，请重新录入！"});
        typeInGrid(grid, "3001");
        enterInGrid(grid);
        QCOMPARE(grid->lineModel()->lines().size(), 1);
        // The price comes from the arrangement's theJJ, 10 as inserted by the arrangement helper.
        QCOMPARE(grid->lineModel()->lines()[0].value("price"), yuan("10").toVariant());
        typeInGrid(grid, "2");
        enterInGrid(grid);
        typeInGrid(grid, "12");
        enterInGrid(grid);

        // "mgh" finds the two not on the grid yet: the finder offers them, the first taken with Enter.
        test::ModalAnswers finder([](QWidget* w) {
            // The handler runs for each modal shown. Enter on the picker's grid takes its current
            // row, which here is 3002.
            auto* picker = qobject_cast<ui::PickerDialog*>(w);
            QVERIFY(picker);
            QTest::keyClick(picker->grid(), Qt::Key_Return);
        });
        typeInGrid(grid, "mgh");
        enterInGrid(grid);
        // ModalAnswers records the object name of each modal shown, so this proves the finder
        // opened exactly once.
        QCOMPARE(finder.shown, QStringList{"TfrmFindHY"});
        QCOMPARE(grid->lineModel()->lines().size(), 2);
        QCOMPARE(grid->lineModel()->lines()[1].value("SPID").toLongLong(), bouquet);
        typeInGrid(grid, "3");
        enterInGrid(grid);
        // The second Enter leaves the price at the cost it was filled with.
        enterInGrid(grid);

        QTest::keyClick(grid, Qt::Key_Tab);
        QCOMPARE(focused(s.get()), QString("theHYJS"));
        enterToSave(s.get());
        // messages[0] is the earlier not-found message. The number 240307-001 is built from the
        // work date and a sequence starting at 001.
        QCOMPARE(rec.messages.value(1), QString("花艺制作 240307-001 保存成功！"));
        QVERIFY(s->isVisible());  // cleared for the next production
        QCOMPARE(s->grid()->lineModel()->lines().size(), 0);

        // Each piece made consumes its bill's roses: 2 baskets × 5 + 3 bouquets × 3 = 19, leaving
        // 81.
        QCOMPARE(roses(), 100 - 2 * 5 - 3 * 3);
        QCOMPARE(made(basket), 2);
        QCOMPARE(made(bouquet), 3);
        QCOMPARE(Money::fromVariant(db().scalar("SELECT theJJ FROM BSP WHERE ID = ?", {basket})), yuan("12"));
        // One production row, with source and target warehouse, florist and the work date.
        QCOMPARE(db().column("SELECT HCName || '|' || HYName || '|' || theHYJS || '|' || myDate FROM SP_ZZ"),
                 QStringList{Warehouse + "|" + Warehouse + "|小李|2024-03-07"});
    }

    void manageVoidsWithTheRightOnly() {
        // The production is saved through the document library, not the screen: 4 baskets at 10
        // take 4 × 5 = 20 roses, leaving 80.
        documents::Document d{.date = "2024-03-07", .handler = "小李", .warehouse = Warehouse};
        d.lines = {{basket, 4, yuan("10"), yuan("40"), ""}};
        d.sourceWarehouse = Warehouse;
        QVERIFY(!documents::saveDocument(db(), documents::arrangementProduction(), d, true, currentActor()).problem);
        QCOMPARE(roses(), 80);

        ui::MessageRecorder rec;
        // Answering yes to every question means only the disabled action can stop the void in the
        // first block.
        rec.answer = [](const QString&) { return true; };
        // The current right is kept so it can be restored after the screen built without it.
        const QString right = Session().RightD;
        Session().RightD = "否";
        {
            TfrmSP_ZZ_M s(db());
            QCOMPARE(s.windowTitle(), QString("花艺制作管理"));
            s.findChild<QPushButton*>("btnQuery")->click();
            QTRY_VERIFY(s.totalsReady());
            QCOMPARE(s.rowCount(), 1);
            auto* voiding = s.findChild<QAction*>("actVoid");
            QVERIFY(!voiding->isEnabled());
            // Triggering a disabled QAction does nothing, so no confirmation is asked.
            voiding->trigger();
            QVERIFY(rec.questions.isEmpty());
            QVERIFY(s.findChild<QAction*>("actPrint")->isEnabled());
        }
        Session().RightD = right;
        // A screen built after the restore picks up the delete right again.
        TfrmSP_ZZ_M s(db());
        s.findChild<QPushButton*>("btnQuery")->click();
        QTRY_VERIFY(s.totalsReady());
        s.findChild<QAction*>("actVoid")->trigger();
        QCOMPARE(rec.questions, QStringList{"确认要注销吗？该注销将不可恢复！"});
        QCOMPARE(rec.messages, QStringList{"花艺制作 注销成功！"});
        // The void returns the 20 roses and removes the 4 baskets.
        QCOMPARE(roses(), 100);
        QCOMPARE(made(basket), 0);
        // The list reloads after the void and no longer shows the voided production.
        QTRY_VERIFY(s.totalsReady());
        QCOMPARE(s.rowCount(), 0);
    }

    // 花艺录入 with 保存制作信息: a florist missing refuses before anything is written; then the
    // arrangement and 2 of it are saved together.
    void arrangementEntryRecordsItsProduction() {
        ui::MessageRecorder rec;
        TfrmSP_In dialog(db(), nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Selects a combo item by text. The combo's name is "ed" followed by the column, and the
        // test fails with the column's name if the combo or the item is missing.
        const auto choose = [&](const char* column, const QString& item) {
            auto* b = dialog.findChild<QComboBox*>(QString("ed") + column);
            QVERIFY2(b && b->findText(item) >= 0, column);
            b->setCurrentIndex(b->findText(item));
        };
        choose("theType", "花束");
        dialog.findChild<QLineEdit*>("edtheName")->setText("春日花篮");
        choose("theUnit", "束");
        dialog.findChild<QLineEdit*>("edtheMoney")->setText("88");
        ui::LineGrid* grid = dialog.form()->billGrid();
        // Takes 红玫瑰 at 4 per piece into the new arrangement's bill; 3 made later use 12 roses.
        typeInGrid(grid, "hmg");
        enterInGrid(grid);
        typeInGrid(grid, "4");
        enterInGrid(grid);
        enterInGrid(grid);

        auto* production = dialog.findChild<QGroupBox*>("chkProduction");
        production->setChecked(true);
        auto* quantity = dialog.findChild<QLineEdit*>("productionCount");
        quantity->setText("3");
        auto* florist = dialog.findChild<QComboBox*>("edtheHYS");
        // Index -1 leaves no florist, which provokes the refusal.
        florist->setCurrentIndex(-1);
        dialog.findChild<QPushButton*>("btnSave")->click();
        QCOMPARE(rec.messages, QStringList{"请选择 花艺师！"});
        // Still only the three arrangements from init, so the refusal wrote nothing.
        QCOMPARE(db().rowCount("SELECT ID FROM BSP"), 3);

        florist->setCurrentIndex(florist->findText("小李"));
        dialog.findChild<QPushButton*>("btnSave")->click();
        // messages[0] is the refusal; the dialog closes once the save succeeds.
        QCOMPARE(rec.messages.value(1), QString("花艺 保存成功！"));
        QVERIFY(!dialog.isVisible());
        const qint64 id = db().scalar("SELECT ID FROM BSP WHERE theName = '春日花篮'").toLongLong();
        // One production line, for the new arrangement, with the typed count 3.
        QCOMPARE(db().column("SELECT SPID || '|' || SPCount FROM SP_ZZ_List"), QStringList{QString("%1|3").arg(id)});
        QCOMPARE(made(id), 3);
        QCOMPARE(roses(), 100 - 12);
    }
};

QTEST_MAIN(ProductionScreensTest)
#include "test_production_screens.moc"
