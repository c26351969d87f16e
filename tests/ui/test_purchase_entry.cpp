// 花材进货录入 driven from the keyboard: the supplier by its initials, materials through the
// finder, the quick add and a single match, quantities, prices and the paid amount typed, 保存
// by Enter; then the stored purchase, the purchase prices, the stock, the supplier's payable and
// the money ledger. And the refused saves: each message, the field it focuses, nothing written;
// and an amount paid above the total, saved only after the question.
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

#include "data/money.h"
#include "funds/partners.h"
#include "modal_answers.h"
#include "preview_catcher.h"
#include "shell_fixture.h"
#include "stock/materials.h"
#include "stock/stock_ledger.h"
#include "ui/catalogue/find_material.h"
#include "ui/documents/document_entry.h"
#include "grid_keys.h"
#include "ui/kit/line_grid.h"
#include "ui/kit/message.h"

using fv::Money;

namespace {

// The warehouse used for the session default and for every on-hand check.
const QString Warehouse = "总店仓库";

// Dereferences Money::parse unchecked; only amounts that parse are passed.
Money yuan(const char* text) { return *Money::parse(QString::fromUtf8(text)); }

using fv::test::typeInGrid;
void enterInGrid(fv::ui::LineGrid* grid) { fv::test::pressInGrid(grid, Qt::Key_Return); }

QLineEdit* edit(QWidget* screen, const char* name) { return screen->findChild<QLineEdit*>(name); }
// Empty when no widget has focus, so comparisons fail instead of dereferencing null.
QString focused(QWidget* screen) { return screen->focusWidget() ? screen->focusWidget()->objectName() : QString(); }

// The quick add of a material: 尤加利 at 6.5.
void addEucalyptus(QWidget* dialog) {
    auto* category = dialog->findChild<QComboBox*>("theType");
    category->setCurrentIndex(category->findText("辅花"));
    dialog->findChild<QLineEdit*>("theName")->setText("尤加利");
    auto* unit = dialog->findChild<QComboBox*>("theUnit");
    unit->setCurrentIndex(unit->findText("扎"));
    dialog->findChild<QLineEdit*>("theJJ")->setText("6.5");
    dialog->findChild<QLineEdit*>("theFJ")->setText("12");
    fv::test::click(dialog, "btnSave");
}

}  // namespace

class PurchaseEntryTest : public QObject {
    Q_OBJECT

    std::unique_ptr<fv::test::ShellHome> home;
    // Ids set again by init for each test function.
    qint64 supplier = 0, redRose = 0, whiteRose = 0;

    fv::Db& db() { return *home->db; }
    Money money(const QString& sql, const QVariantList& values) { return Money::fromVariant(db().scalar(sql, values)); }
    qint64 onHand(qint64 material) {
        return fv::stock::onHand(db(), fv::stock::StockKind::Material, material, Warehouse);
    }
    qint64 materialId(const QString& name) {
        return db().scalar("SELECT ID FROM BHC WHERE theName = ?", {name}).toLongLong();
    }

    // Uses qFatal rather than QVERIFY because QVERIFY can only return from a function returning
    // void.
    std::unique_ptr<fv::ui::DocumentEntry> openScreen() {
        auto s = std::make_unique<fv::ui::DocumentEntry>(db(), fv::ui::materialPurchaseScreens());
        s->show();
        if (!QTest::qWaitForWindowActive(s.get())) qFatal("screen not active");
        return s;
    }
    // The supplier by its initials and Enter.
    void takeSupplier(fv::ui::DocumentEntry* s) {
        // "hhpf" is typed as the initials of 花卉批发; Enter runs the lookup.
        QTest::keyClicks(edit(s, "UName"), "hhpf");
        QTest::keyClick(edit(s, "UName"), Qt::Key_Return);
    }

private slots:
    void init() {
        home = std::make_unique<fv::test::ShellHome>();
        fv::insertRow(db(), "BArtificer", {{"AName", "小李"}, {"MDName", "总店"}, {"theState", "启用"}}, true);
        // Saves print no document unless a test switches it on: its preview waits to be closed.
        QCOMPARE(db().run("UPDATE BPrint SET HC_JH = 0 WHERE ID = 1"), 1);
        home->logIn("系统管理员");
        fv::SessionData& s = fv::Session();
        s.theCK = Warehouse;
        s.theJSR = "小李";
        s.theSK = "现金";
        s.DKC = "True";
        const fv::Actor actor = fv::currentActor();
        // addUnit returns a result whose id identifies the new supplier; its contact and city are
        // checked after the lookup.
        supplier = fv::funds::addUnit(db(), actor,
                                      {.UName = "花卉批发", .F_Name = "王经理", .F_Phone = "0571-1", .SName = "浙江",
                                       .SCity = "杭州", .U_Add = "花卉市场", .theMemo = "鲜切花"})
                       .id;
        // 红玫瑰 costs 1.8, which the overpaid test takes as its line total; 白玫瑰 costs 1.
        redRose = fv::stock::insertMaterial(db(), {"H1", "主花", "红玫瑰", "支", "1.8", "5", ""}, actor);
        whiteRose = fv::stock::insertMaterial(db(), {"H2", "主花", "白玫瑰", "支", "1", "4", ""}, actor);
    }

    void purchaseTypedFromTheKeyboard() {
        fv::ui::MessageRecorder rec;
        auto s = openScreen();
        QCOMPARE(s->objectName(), QString("TfrmHC_In"));
        QCOMPARE(s->windowTitle(), QString("花材进货录入"));
        QCOMPARE(edit(s.get(), "UName")->placeholderText(), QString("录入单位名称拼音首字母，按回车..."));
        // The session's defaults; the purchase is dated three days before the work date.
        QCOMPARE(s->findChild<QComboBox*>("warehouse")->currentText(), Warehouse);
        QCOMPARE(s->findChild<QComboBox*>("theJSR")->currentText(), QString("小李"));
        QCOMPARE(s->findChild<QComboBox*>("ACName")->currentText(), QString("现金"));
        auto* date = s->findChild<QDateEdit*>("myDate");
        QCOMPARE(date->date(), QDate(2024, 3, 7));
        // A purchase date other than the work date shows, in the stored row, that myDate keeps the
        // chosen date while theDate keeps the work date.
        date->setDate(QDate(2024, 3, 4));

        QCOMPARE(focused(s.get()), QString("UName"));
        // The lookup fills contact and city and moves focus into the grid.
        takeSupplier(s.get());
        QCOMPARE(edit(s.get(), "F_Name")->text(), QString("王经理"));
        QCOMPARE(edit(s.get(), "SCity")->text(), QString("杭州"));
        QCOMPARE(focused(s.get()), QString("lines"));

        // "玫瑰" finds both roses: the finder, where 红玫瑰 is taken. Typed again it finds only the
        // rose not on the grid yet, taken at once. "尤加利" finds nothing: the quick add.
        QStringList listed;
        // A finder records the names in its 花材名称 column, puts the current row on 红玫瑰 and takes it
        // with Enter. Any other modal is treated as the quick add.
        fv::test::ModalAnswers answers([&](QWidget* w) {
            if (auto* finder = qobject_cast<fv::TfrmFindHC*>(w)) {
                QTableView* grid = finder->grid();
                // The column is found by header text, not by position; if no header matches,
                // nameColumn ends at columnCount.
                int nameColumn = 0;
                while (nameColumn < grid->model()->columnCount() &&
                       grid->model()->headerData(nameColumn, Qt::Horizontal).toString() != "花材名称")
                    ++nameColumn;
                for (int r = 0; r < grid->model()->rowCount(); ++r) {
                    const QModelIndex name = grid->model()->index(r, nameColumn);
                    listed << name.data().toString();
                    if (name.data().toString() == "红玫瑰") grid->setCurrentIndex(name);
                }
                QTest::keyClick(grid, Qt::Key_Return);
            } else {
                addEucalyptus(w);
            }
        });
        fv::ui::LineGrid* grid = s->grid();
        const struct {
            const char *typed, *quantity, *price;
        } lines[] = {{"玫瑰", "10", "2"}, {"玫瑰", "3", "2.5"}, {"尤加利", "5", "1.5"}};
        for (const auto& l : lines) {
            typeInGrid(grid, l.typed);
            enterInGrid(grid);
            typeInGrid(grid, l.quantity);
            enterInGrid(grid);
            typeInGrid(grid, l.price);
            enterInGrid(grid);
        }
        // One finder and one quick add, in that order.
        QCOMPARE(answers.shown, (QStringList{"TfrmFindHC", "TfrmNewHC"}));
        QCOMPARE(listed, (QStringList{"白玫瑰", "红玫瑰"}));
        QCOMPARE(rec.messages, QStringList());
        // 20 + 7.5 + 7.5: everything paid until another amount is typed.
        QCOMPARE(edit(s.get(), "theHJ")->text(), QString("35"));
        QCOMPARE(edit(s.get(), "theMoney")->text(), QString("35"));
        QCOMPARE(edit(s.get(), "theYE")->text(), QString("0"));

        // Tab leaves the grid for 实付金额; Enter goes on through the boxes to 保存 and presses it.
        QTest::keyClick(grid, Qt::Key_Tab);
        QCOMPARE(focused(s.get()), QString("theMoney"));
        // Ctrl+A selects the 35 so the typed 20 replaces it.
        QTest::keyClick(edit(s.get(), "theMoney"), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit(s.get(), "theMoney"), "20");
        // The balance follows the paid amount: 35 − 20 = 15.
        QCOMPARE(edit(s.get(), "theYE")->text(), QString("15"));
        for (int i = 0; i < 10 && focused(s.get()) != "btnSave"; ++i)
            QTest::keyClick(s->focusWidget(), Qt::Key_Return);
        QCOMPARE(focused(s.get()), QString("btnSave"));
        QTest::keyClick(s->focusWidget(), Qt::Key_Return);
        // The number comes from the work date 03-07, not from the purchase date 03-04.
        QCOMPARE(rec.messages, QStringList{"花材进货 240307-001 保存成功！"});

        // Cleared for the next purchase; warehouse, handler, method and date stay.
        QVERIFY(s->isVisible());
        QCOMPARE(edit(s.get(), "UName")->text(), QString());
        QCOMPARE(grid->lineModel()->lines().size(), 0);
        QCOMPARE(edit(s.get(), "theHJ")->text() + edit(s.get(), "theMoney")->text() + edit(s.get(), "theYE")->text(),
                 QString("000"));
        QCOMPARE(s->findChild<QComboBox*>("warehouse")->currentText(), Warehouse);
        QCOMPARE(s->findChild<QComboBox*>("theJSR")->currentText(), QString("小李"));
        QCOMPARE(s->findChild<QComboBox*>("ACName")->currentText(), QString("现金"));
        QCOMPARE(date->date(), QDate(2024, 3, 4));

        // Columns 0–4 are read as number, supplier id and amounts, and 5–13 as text below.
        QSqlQuery h = db().exec(
            "SELECT theNum, CID, theHJ, theMoney, theYE, ACName, HName, theJSR, myDate, theDate, UName, MDName, "
            "theDel, theKC FROM HC_In");
        QVERIFY(h.next());
        const QString number = h.value(0).toString();
        QCOMPARE(number, QString("240307-001"));
        QCOMPARE(h.value(1).toLongLong(), supplier);
        QCOMPARE(Money::fromVariant(h.value(2)), yuan("35"));
        QCOMPARE(Money::fromVariant(h.value(3)), yuan("20"));
        QCOMPARE(Money::fromVariant(h.value(4)), yuan("15"));
        QStringList texts;
        for (int i = 5; i < 14; ++i) texts << h.value(i).toString();
        // myDate holds the chosen 03-04, theDate the work date, and the user and store come from
        // the login.
        QCOMPARE(texts, (QStringList{"现金", Warehouse, "小李", "2024-03-04", "2024-03-07", "系统管理员", "总店", "否",
                                     "是"}));
        QVERIFY(!h.next());
        // Releases the query before the later statements run on the same database.
        h.finish();

        const qint64 eucalyptus = materialId("尤加利");
        QCOMPARE(db().column("SELECT HCID || ':' || HCCount || ':' || theBH FROM HC_In_List WHERE theNum = ? "
                             "ORDER BY ID",
                             {number}),
                 (QStringList{QString("%1:10:1").arg(redRose), QString("%1:3:2").arg(whiteRose),
                              QString("%1:5:3").arg(eucalyptus)}));
        const struct {
            qint64 material;
            const char *price, *sum;
            qint64 stock;
        } expected[] = {{redRose, "2", "20", 10}, {whiteRose, "2.5", "7.5", 3}, {eucalyptus, "1.5", "7.5", 5}};
        for (const auto& e : expected) {
            QCOMPARE(money("SELECT HCPrice FROM HC_In_List WHERE HCID = ?", {e.material}), yuan(e.price));
            QCOMPARE(money("SELECT HCSum FROM HC_In_List WHERE HCID = ?", {e.material}), yuan(e.sum));
            // The line's price is the material's purchase price now.
            QCOMPARE(money("SELECT theJJ FROM BHC WHERE ID = ?", {e.material}), yuan(e.price));
            // Stock starts at 0 for each material, so on-hand equals the quantity bought.
            QCOMPARE(onHand(e.material), e.stock);
        }
        // The supplier started with nothing payable, so its payable is the unpaid 15.
        QCOMPARE(money("SELECT theYF FROM Units WHERE ID = ?", {supplier}), yuan("15"));
        // Exactly one ledger row, and its OutMoney is the 20 paid, not the 35 total.
        QSqlQuery a = db().exec("SELECT theT, theName, OutMoney, Remark FROM UAList WHERE theNum = ?", {number});
        QVERIFY(a.next());
        QCOMPARE(a.value(0).toString() + "|" + a.value(1).toString() + "|" + a.value(3).toString(),
                 "HC_In|现金|花材进货录入，单号：" + number);
        QCOMPARE(Money::fromVariant(a.value(2)), yuan("20"));
        QVERIFY(!a.next());
    }

    void refusedSave_data() {
        QTest::addColumn<bool>("withSupplier");
        QTest::addColumn<bool>("withLine");
        QTest::addColumn<QString>("paid");  // typed over the total; empty: left as it follows the total
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no supplier") << false << true << "" << "供货商 不能为空！请重新选择" << "UName";
        QTest::newRow("no lines") << true << false << "" << "花材明细 不能为空！请重新选择" << "lines";
        // "0." is refused as though no amount had been typed, and focus returns to 实付金额.
        QTest::newRow("paid 0.") << true << true << "0." << "实付金额 不能为空，请重新录入！" << "theMoney";
    }

    void refusedSave() {
        QFETCH(bool, withSupplier);
        QFETCH(bool, withLine);
        QFETCH(QString, paid);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        fv::ui::MessageRecorder rec;
        auto s = openScreen();
        if (withSupplier) takeSupplier(s.get());
        if (withLine) {
            typeInGrid(s->grid(), "hmg");
            enterInGrid(s->grid());
        }
        // An empty paid value leaves 实付金额 following the total.
        if (!paid.isEmpty()) {
            edit(s.get(), "theMoney")->clear();
            QTest::keyClicks(edit(s.get(), "theMoney"), paid);
        }
        s->findChild<QPushButton*>("btnSave")->click();
        QCOMPARE(rec.messages, QStringList{message});
        QCOMPARE(focused(s.get()), focus);
        // The stock table is checked as well: a refused save adds no stock.
        for (const char* table : {"HC_In", "HC_In_List", "UAList", "HCKC"})
            QCOMPARE(db().scalar(QString("SELECT COUNT(*) FROM %1").arg(table)).toInt(), 0);
    }

    // Paying more than the total asks first: No returns to the paid amount with nothing written;
    // Yes saves, and the excess comes off the supplier's payable; with 花材进货单 (HC_JH) switched on,
    // the saved purchase's sheet opens.
    void overpaidPurchaseAsksFirst() {
        fv::ui::MessageRecorder rec;
        // The first save is answered No.
        rec.answer = [](const QString&) { return false; };
        // The supplier starts owing 50, so the later deduction is visible.
        fv::funds::movePayable(db(), supplier, yuan("50"));
        auto s = openScreen();
        takeSupplier(s.get());
        typeInGrid(s->grid(), "hmg");
        enterInGrid(s->grid());  // 红玫瑰: 1 at 1.8
        edit(s.get(), "theMoney")->clear();
        QTest::keyClicks(edit(s.get(), "theMoney"), "10");
        // 1.8 − 10 = −8.2.
        QCOMPARE(edit(s.get(), "theYE")->text(), QString("-8.2"));
        auto* save = s->findChild<QPushButton*>("btnSave");
        save->click();
        const QString question = "实付金额 大于 合计金额，多付部分将冲减应付金额，确定要继续吗？";
        QCOMPARE(rec.questions, QStringList{question});
        QVERIFY(rec.messages.isEmpty());
        QCOMPARE(focused(s.get()), QString("theMoney"));
        // The stock table is not checked here.
        for (const char* table : {"HC_In", "HC_In_List", "UAList"})
            QCOMPARE(db().scalar(QString("SELECT COUNT(*) FROM %1").arg(table)).toInt(), 0);
        QCOMPARE(money("SELECT theYF FROM Units WHERE ID = ?", {supplier}), yuan("50"));

        // Printing is switched on for the second save; PreviewCatcher takes the preview so the
        // save does not wait for it to close.
        QCOMPARE(db().run("UPDATE BPrint SET HC_JH = 1 WHERE ID = 1"), 1);
        fv::test::PreviewCatcher previews;
        rec.answer = [](const QString&) { return true; };
        save->click();
        // The question is asked again on the second save, this time answered Yes.
        QCOMPARE(rec.questions, (QStringList{question, question}));
        QCOMPARE(rec.messages, QStringList{"花材进货 240307-001 保存成功！"});
        QCOMPARE(previews.pages, QList<int>{1});
        QCOMPARE(money("SELECT theYE FROM HC_In WHERE theNum = ?", {"240307-001"}), yuan("-8.2"));
        // The negative balance comes off the payable: 50 + (−8.2) = 41.8.
        QCOMPARE(money("SELECT theYF FROM Units WHERE ID = ?", {supplier}), yuan("41.8"));
        // The ledger records the 10 actually paid.
        QCOMPARE(money("SELECT OutMoney FROM UAList WHERE theNum = ?", {"240307-001"}), yuan("10"));
    }

    // A name typed after the lookup is not the supplier taken: only a lookup chooses one.
    void retypedSupplierNameIsForgotten() {
        fv::ui::MessageRecorder rec;
        auto s = openScreen();
        takeSupplier(s.get());
        // One extra character is enough to drop the supplier taken and clear its contact.
        QTest::keyClicks(edit(s.get(), "UName"), "x");
        QCOMPARE(edit(s.get(), "F_Name")->text(), QString());
        typeInGrid(s->grid(), "hmg");
        enterInGrid(s->grid());
        s->findChild<QPushButton*>("btnSave")->click();
        QCOMPARE(rec.messages, QStringList{"供货商 不能为空！请重新选择"});
    }
};

QTEST_MAIN(PurchaseEntryTest)
#include "test_purchase_entry.moc"
