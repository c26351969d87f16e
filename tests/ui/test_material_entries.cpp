// 花材销售录入 and 花材调拨录入 driven from the keyboard. The sale: the customer by its initials, a
// material the stock rule leaves as the only match, quantity and price typed, more received than
// the total (asked first), 保存 by Enter; then the stored sale with its cost, the sale price, the
// stock, the customer's receivable and the ledger. The transfer: the lookup asks for the source
// warehouse first and finds no quick add, another source empties the grid, the destination chosen
// with the arrow keys; then the stock of both warehouses.
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "data/money.h"
#include "data/rows.h"
#include "funds/partners.h"
#include "grid_keys.h"
#include "shell_fixture.h"
#include "stock/materials.h"
#include "stock/stock_ledger.h"
#include "ui/documents/document_entry.h"
#include "ui/kit/line_grid.h"
#include "ui/kit/message.h"

using fv::Money;

namespace {

const QString Warehouse = "总店仓库";
const QString Branch = "分店仓库";

Money yuan(const char* text) { return *Money::parse(QString::fromUtf8(text)); }

using fv::test::typeInGrid;
void enterInGrid(fv::ui::LineGrid* grid) { fv::test::pressInGrid(grid, Qt::Key_Return); }

QLineEdit* edit(QWidget* screen, const char* name) { return screen->findChild<QLineEdit*>(name); }
QComboBox* box(QWidget* screen, const char* name) { return screen->findChild<QComboBox*>(name); }
QString focused(QWidget* screen) { return screen->focusWidget() ? screen->focusWidget()->objectName() : QString(); }

// Enter through the boxes to 保存, and once more to press it.
void enterToSave(QWidget* s) {
    for (int i = 0; i < 12 && focused(s) != "btnSave"; ++i) QTest::keyClick(s->focusWidget(), Qt::Key_Return);
    QCOMPARE(focused(s), QString("btnSave"));
    QTest::keyClick(s->focusWidget(), Qt::Key_Return);
}

}  // namespace

class MaterialEntriesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<fv::test::ShellHome> home;
    qint64 customer = 0, redRose = 0, whiteRose = 0;

    fv::Db& db() { return *home->db; }
    Money money(const QString& sql, const QVariantList& values) { return Money::fromVariant(db().scalar(sql, values)); }
    qint64 onHand(qint64 material, const QString& warehouse = Warehouse) {
        return fv::stock::onHand(db(), fv::stock::StockKind::Material, material, warehouse);
    }
    std::unique_ptr<fv::ui::DocumentEntry> openScreen(const fv::ui::DocumentScreens& screens) {
        auto s = std::make_unique<fv::ui::DocumentEntry>(db(), screens);
        s->show();
        if (!QTest::qWaitForWindowActive(s.get())) qFatal("screen not active");
        return s;
    }

private slots:
    void init() {
        home = std::make_unique<fv::test::ShellHome>();
        fv::insertRow(db(), "BArtificer", {{"AName", "小李"}, {"MDName", "总店"}, {"theState", "启用"}}, true);
        fv::insertRow(db(), "BStore", {{"theName", "分店"}}, true);
        fv::insertRow(db(), "BWare", {{"theName", Branch}, {"MDName", "分店"}}, true);
        QCOMPARE(db().run("UPDATE BPrint SET HC_XS = 0, HC_DB = 0 WHERE ID = 1"), 1);
        home->logIn("系统管理员");
        fv::SessionData& s = fv::Session();
        s.theCK = Warehouse;
        s.theJSR = "小李";
        s.theSK = "现金";
        s.DKC = "True";
        s.FKC = "False";  // the lookups offer only what is in stock
        const fv::Actor actor = fv::currentActor();
        customer = fv::funds::addUnit(db(), actor,
                                      {.UName = "喜来酒店", .F_Name = "王经理", .F_Phone = "0571-1", .SName = "浙江",
                                       .SCity = "杭州", .U_Add = "湖滨路", .theMemo = "客户"})
                       .id;
        redRose = fv::stock::insertMaterial(db(), {"H1", "主花", "红玫瑰", "支", "1.8", "5", ""}, actor);
        whiteRose = fv::stock::insertMaterial(db(), {"H2", "主花", "白玫瑰", "支", "1", "4", ""}, actor);
        fv::stock::HCKC_Up(db(), redRose, 50, Warehouse);
    }

    void saleTypedFromTheKeyboard() {
        fv::ui::MessageRecorder rec;
        rec.answer = [](const QString&) { return true; };
        auto s = openScreen(fv::ui::materialSaleScreens());
        QCOMPARE(s->objectName(), QString("TfrmHC_XS_In"));
        QCOMPARE(s->windowTitle(), QString("花材销售录入"));
        QCOMPARE(edit(s.get(), "UName")->placeholderText(), QString("录入客户名称拼音首字母，按回车..."));
        QCOMPARE(focused(s.get()), QString("UName"));
        QTest::keyClicks(edit(s.get(), "UName"), "xljd");
        QTest::keyClick(edit(s.get(), "UName"), Qt::Key_Return);
        QCOMPARE(edit(s.get(), "F_Name")->text(), QString("王经理"));
        QCOMPARE(focused(s.get()), QString("lines"));

        // "玫瑰": only the red rose has stock, so it is taken at once, at its sale price.
        fv::ui::LineGrid* grid = s->grid();
        typeInGrid(grid, "玫瑰");
        enterInGrid(grid);
        QCOMPARE(grid->lineModel()->lines().size(), 1);
        QCOMPARE(grid->lineModel()->lines()[0].value("price"), yuan("5").toVariant());
        typeInGrid(grid, "10");
        enterInGrid(grid);
        typeInGrid(grid, "3");
        enterInGrid(grid);
        QCOMPARE(rec.messages, QStringList());
        QCOMPARE(edit(s.get(), "theHJ")->text(), QString("30"));

        QTest::keyClick(grid, Qt::Key_Tab);
        QCOMPARE(focused(s.get()), QString("theMoney"));
        QTest::keyClick(edit(s.get(), "theMoney"), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit(s.get(), "theMoney"), "40");
        QCOMPARE(edit(s.get(), "theYE")->text(), QString("-10"));
        enterToSave(s.get());
        QCOMPARE(rec.questions, QStringList{"实收金额 大于 合计金额，多收部分将冲减客户应收，确定要继续吗？"});
        QCOMPARE(rec.messages, QStringList{"花材销售 240307-001 保存成功！"});
        QVERIFY(!s->isVisible());  // a sale's entry closes after its save

        QSqlQuery h = db().exec("SELECT theNum, CID, theHJ, theMoney, theYE, theJJ, HName, theKC FROM HC_XS");
        QVERIFY(h.next());
        QCOMPARE(h.value(0).toString(), QString("240307-001"));
        QCOMPARE(h.value(1).toLongLong(), customer);
        QCOMPARE(Money::fromVariant(h.value(2)), yuan("30"));
        QCOMPARE(Money::fromVariant(h.value(3)), yuan("40"));
        QCOMPARE(Money::fromVariant(h.value(4)), yuan("-10"));
        QCOMPARE(Money::fromVariant(h.value(5)), yuan("18"));
        QCOMPARE(h.value(6).toString() + h.value(7).toString(), Warehouse + "是");
        QCOMPARE(money("SELECT theJJ FROM HC_XS_List WHERE HCID = ?", {redRose}), yuan("1.8"));
        QCOMPARE(money("SELECT theFJ FROM BHC WHERE ID = ?", {redRose}), yuan("3"));
        QCOMPARE(onHand(redRose), 40);
        QCOMPARE(money("SELECT theYS FROM Units WHERE ID = ?", {customer}), yuan("-10"));
        QCOMPARE(money("SELECT InMoney FROM UAList WHERE theT = 'HC_XS' AND theNum = '240307-001'", {}), yuan("40"));
    }

    void transferTypedFromTheKeyboard() {
        fv::ui::MessageRecorder rec;
        auto s = openScreen(fv::ui::materialTransferScreens());
        QCOMPARE(s->objectName(), QString("TfrmHC_DB_In"));
        QCOMPARE(s->windowTitle(), QString("花材调拨录入"));
        QComboBox* source = box(s.get(), "sourceWarehouse");
        QComboBox* destination = box(s.get(), "warehouse");
        QCOMPARE(source->currentText(), Warehouse);
        QCOMPARE(destination->currentText(), QString());
        QCOMPARE(focused(s.get()), QString("lines"));
        fv::ui::LineGrid* grid = s->grid();

        // Without a source nothing is looked up; a material that does not exist offers no quick add.
        source->setCurrentIndex(-1);
        typeInGrid(grid, "玫瑰");
        enterInGrid(grid);
        QCOMPARE(rec.messages, QStringList{"请选择 调拨仓库！"});
        source->setCurrentIndex(source->findText(Warehouse));
        grid->setFocus();
        typeInGrid(grid, "尤加利");
        enterInGrid(grid);
        QCOMPARE(rec.messages.value(1), QString("花材不存在，请重新录入花材名称！"));
        QCOMPARE(grid->lineModel()->lines().size(), 0);

        // Another source empties the grid.
        typeInGrid(grid, "玫瑰");
        enterInGrid(grid);
        QCOMPARE(grid->lineModel()->lines().size(), 1);
        source->setCurrentIndex(source->findText(Branch));
        QCOMPARE(grid->lineModel()->lines().size(), 0);
        source->setCurrentIndex(source->findText(Warehouse));

        grid->setFocus();
        typeInGrid(grid, "玫瑰");
        enterInGrid(grid);
        QCOMPARE(grid->lineModel()->lines()[0].value("price"), yuan("1.8").toVariant());  // the purchase price
        typeInGrid(grid, "5");
        enterInGrid(grid);
        enterInGrid(grid);
        QCOMPARE(rec.messages.size(), 2);

        // Tab leaves the grid for the source, then the destination, chosen with the arrow keys.
        QTest::keyClick(grid, Qt::Key_Tab);
        QCOMPARE(focused(s.get()), QString("sourceWarehouse"));
        QTest::keyClick(source, Qt::Key_Tab);
        QCOMPARE(focused(s.get()), QString("warehouse"));
        for (int i = 0; i < 5 && destination->currentText() != Branch; ++i) QTest::keyClick(destination, Qt::Key_Down);
        QCOMPARE(destination->currentText(), Branch);
        enterToSave(s.get());
        QCOMPARE(rec.messages.value(2), QString("花材调拨 240307-001 保存成功！"));
        QVERIFY(!s->isVisible());

        QSqlQuery h = db().exec("SELECT OName, HName, theJSR, theKC FROM HC_DB");
        QVERIFY(h.next());
        QCOMPARE(QStringList({h.value(0).toString(), h.value(1).toString(), h.value(2).toString(), h.value(3).toString()}),
                 (QStringList{Warehouse, Branch, "小李", "是"}));
        QCOMPARE(onHand(redRose), 45);
        QCOMPARE(onHand(redRose, Branch), 5);
        QCOMPARE(money("SELECT HCPrice FROM HC_DB_List", {}), yuan("1.8"));
    }
};

QTEST_MAIN(MaterialEntriesTest)
#include "test_material_entries.moc"
