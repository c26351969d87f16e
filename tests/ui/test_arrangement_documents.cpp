// The arrangement documents' screens. 花艺进货录入 and 花艺销售录入 driven from the keyboard: the
// partner by its initials, the arrangement found by name (at its purchase or sale price), quantity
// and price typed, the paid amount, 保存 by Enter; the screen stays open, emptied, and the stored
// document, the catalogue price, the stock, the partner's balance and the ledger follow. 花艺报损录入
// with 增加花材库存 puts the bill's materials back. Each manage screen voids with the delete right
// only; each query's export is read back by an independent reader.
#include <QAction>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "data/money.h"
#include "data/rows.h"
#include "documents/documents.h"
#include "funds/partners.h"
#include "grid_keys.h"
#include "shell_fixture.h"
#include "sheet_rows.h"
#include "stock/stock_ledger.h"
#include "ui/documents/arrangement_document_lists.h"
#include "ui/documents/document_entry.h"
#include "ui/kit/line_grid.h"
#include "ui/kit/message.h"
#include "ui/kit/spreadsheet_export.h"

using namespace fv;
using documents::DocumentKind;

namespace {

// Warehouse becomes the session's warehouse in init and holds the 100 bouquets. Branch belongs to
// the second store and receives transfers.
const QString Warehouse = "总店仓库";
const QString Branch = "分店仓库";

Money yuan(const char* text) { return *Money::parse(QString::fromUtf8(text)); }

QLineEdit* edit(QWidget* screen, const char* name) { return screen->findChild<QLineEdit*>(name); }
// Gives the object name of the focused widget, or empty when nothing has focus. The keyboard tests
// follow focus through the screen by these names.
QString focused(QWidget* screen) { return screen->focusWidget() ? screen->focusWidget()->objectName() : QString(); }

// Return goes to the visible cell editor when there is one, otherwise to the grid.
void enterInGrid(ui::LineGrid* grid) { test::pressInGrid(grid, Qt::Key_Return); }

// Enter through the boxes to 保存, and once more to press it.
void enterToSave(QWidget* s) {
    // Twelve presses at most, so a focus chain that never reaches 保存 fails the comparison below
    // instead of looping forever.
    for (int i = 0; i < 12 && focused(s) != "btnSave"; ++i) QTest::keyClick(s->focusWidget(), Qt::Key_Return);
    QCOMPARE(focused(s), QString("btnSave"));
    QTest::keyClick(s->focusWidget(), Qt::Key_Return);
}

// QTRY_VERIFY keeps processing events until totalsReady holds or its timeout passes. Row counts
// are read only after that.
void query(ui::QueryScreen& s) {
    s.findChild<QPushButton*>("btnQuery")->click();
    QTRY_VERIFY(s.totalsReady());
}

// The sheet's rows with their cells joined by "|".
QStringList joinedRows(const QJsonObject& sheet) {
    QStringList rows;
    for (const QJsonValue& row : sheet.value("rows").toArray()) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray()) {
            const QJsonValue v = cell.toObject().value("v");
            // Numbers print with up to 15 significant digits and no trailing zeros, so 120.0 reads
            // "120". Empty cells read "-".
            cells << (v.isNull() ? "-" : v.isDouble() ? QString::number(v.toDouble(), 'g', 15) : v.toString());
        }
        rows << cells.join("|");
    }
    return rows;
}

// The declared column widths (the stored ones carry the spreadsheet's padding).
QStringList widths(const QJsonObject& sheet) {
    QStringList w;
    // 5/7 of a character of padding is taken off before rounding, so a stored 8.714 reads back as
    // 8.
    for (const QJsonValue& v : sheet.value("widths").toObject()) w << QString::number(qRound(v.toDouble() - 5.0 / 7));
    return w;
}

}  // namespace

class ArrangementDocumentsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellHome> home;
    // The actor for documents saved directly by save(). Its date 2024-03-05 is the one the export
    // rows show.
    const Actor here{"2024-03-05", "系统管理员", "总店"};
    qint64 supplier = 0, customer = 0, bouquet = 0, rose = 0;

    Db& db() { return *home->db; }
    Money money(const QString& sql, const QVariantList& values = {}) {
        return Money::fromVariant(db().scalar(sql, values));
    }
    // Stock on hand of the one arrangement in a warehouse. init puts 100 into Warehouse, and every
    // case is measured against that.
    qint64 bouquets(const QString& warehouse = Warehouse) {
        return stock::onHand(db(), stock::StockKind::Arrangement, bouquet, warehouse);
    }
    qint64 roses() { return stock::onHand(db(), stock::StockKind::Material, rose, Warehouse); }
    // The screen must be the active window before key clicks can move focus as a user's would. If
    // it never becomes active, the whole run stops.
    std::unique_ptr<ui::DocumentEntry> openEntry(const ui::DocumentScreens& screens) {
        auto s = std::make_unique<ui::DocumentEntry>(db(), screens);
        s->show();
        if (!QTest::qWaitForWindowActive(s.get())) qFatal("screen not active");
        return s;
    }
    // The partner by its initials, then "花束" in the grid (the one arrangement by that name) with
    // the quantity and price typed.
    void typeDocument(ui::DocumentEntry* s, const char* initials, const char* count, const char* price) {
        QCOMPARE(focused(s), QString("UName"));
        QTest::keyClicks(edit(s, "UName"), initials);
        QTest::keyClick(edit(s, "UName"), Qt::Key_Return);
        QCOMPARE(focused(s), QString("lines"));
        ui::LineGrid* grid = s->grid();
        // "花束" is the type of the only arrangement, 浪漫花束, so the search yields exactly one line.
        test::typeInGrid(grid, "花束");
        enterInGrid(grid);
        QCOMPARE(grid->lineModel()->lines().size(), 1);
        test::typeInGrid(grid, count);
        enterInGrid(grid);
        test::typeInGrid(grid, price);
        enterInGrid(grid);
        // Tab leaves the grid for the paid-amount box.
        QTest::keyClick(grid, Qt::Key_Tab);
        QCOMPARE(focused(s), QString("theMoney"));
    }
    void typePaid(ui::DocumentEntry* s, const char* paid) {
        // Ctrl+A selects the box's text so the typed amount replaces it rather than being
        // appended.
        QTest::keyClick(edit(s, "theMoney"), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit(s, "theMoney"), paid);
    }
    // A document of the kind at 总店 dated 2024-03-05: a purchase of 4 bouquets at 30 (100 paid), a
    // sale of 2 at 88 (cost 30, 150 received), a transfer of 5 to 分店仓库, a loss of 3, an overflow
    // of 2, each at 30.
    QString save(const DocumentKind& kind) {
        // Kinds are told apart by address, so each documents:: accessor must return the same
        // object on every call.
        const bool sale = &kind == &documents::arrangementSale(), purchase = &kind == &documents::arrangementPurchase();
        // The counts are purchase 4, sale 2, transfer 5, loss 3, overflow 2. From 100 these give
        // the stock-after-save figures 104, 98, 95, 97 and 102.
        const int count = purchase ? 4 : sale ? 2 : &kind == &documents::arrangementTransfer() ? 5
                                                  : &kind == &documents::arrangementLoss() ? 3 : 2;
        // Each line amount is price times count. A sale of 2 at 88 is 176 with 150 received,
        // leaving 26 owed. A purchase of 4 at 30 is 120 with 100 paid, leaving 20. These are the
        // figures in the export rows.
        const Money price = yuan(sale ? "88" : "30");
        // The stock-only kinds have partner 0 and an empty paid amount and payment method.
        documents::Document d{"2024-03-05", sale ? customer : purchase ? supplier : 0, sale ? "150" : purchase ? "100" : "",
                              sale || purchase ? "现金" : "", "小王", Warehouse, "", {{bouquet, count, price, price * count, ""}}};
        // For a transfer, warehouse is the receiving side and sourceWarehouse the sending side.
        // The export shows 调拨仓库 总店仓库 and 入库仓库 分店仓库.
        if (&kind == &documents::arrangementTransfer()) d.warehouse = Branch, d.sourceWarehouse = Warehouse;
        const documents::SaveResult r = documents::saveDocument(db(), kind, d, true, here);
        // qFatal is used because QCOMPARE returns from its function, and this one has to return
        // the document number.
        if (r.problem) qFatal("refused: %s", qPrintable(r.problem.message));
        return r.number;
    }

private slots:
    void init() {
        home = std::make_unique<test::ShellHome>();
        // 小王 is the handler the session picks and the exports show as 经手人.
        insertRow(db(), "BArtificer", {{"AName", "小王"}, {"MDName", "总店"}, {"theState", "启用"}}, true);
        // A second store and its warehouse give the transfer somewhere to go.
        insertRow(db(), "BStore", {{"theName", "分店"}}, true);
        insertRow(db(), "BWare", {{"theName", Branch}, {"MDName", "分店"}}, true);
        // Comparing the result with 1 checks that default row 1 of BPrint exists and was changed.
        QCOMPARE(db().run("UPDATE BPrint SET SP_JH = 0, SP_XS = 0, SP_BS = 0 WHERE ID = 1"), 1);
        home->logIn("系统管理员");  // work date 2024-03-07
        SessionData& s = Session();
        s.theCK = Warehouse;
        s.theJSR = "小王";
        s.theSK = "现金";
        // DKC "True" with FKC "False" is the switch pair for which positiveStockCondition filters
        // look-ups to items in stock. The bouquet has stock, so it stays findable.
        s.DKC = "True";
        s.FKC = "False";
        const Actor actor = currentActor();
        // Both partners share the same contact details and differ only in name and memo. Only the
        // new id is kept.
        const auto unit = [&](const char* name, const char* memo) {
            return funds::addUnit(db(), actor,
                                  {.UName = name, .F_Name = "王经理", .F_Phone = "0571-1", .SName = "浙江",
                                   .SCity = "杭州", .U_Add = "湖滨路", .theMemo = memo})
                .id;
        };
        supplier = unit("花卉批发", "供货商");
        customer = unit("喜来酒店", "客户");
        // The bouquet's purchase price theJJ is 30 and its sale price theMoney is 88. The saves
        // below may overwrite these.
        bouquet = db().insert("INSERT INTO BSP (theNum, theName, thePY, theType, theUnit, theJJ, theMoney, theDel, "
                              "theState) VALUES ('2001', '浪漫花束', 'LMHS', '花束', '束', ?, ?, '否', '启用')",
                              {yuan("30").toVariant(), yuan("88").toVariant()});
        rose = db().insert("INSERT INTO BHC (theNum, theName, thePY, theType, theUnit, theJJ, theFJ, theDel, theState) "
                           "VALUES ('1001', '红玫瑰', 'HMG', '主花', '支', 0, 0, '否', '启用')",
                           {});
        // Bill '2001' uses 5 red roses per bouquet. Losing 3 bouquets with materials returned
        // therefore puts 15 roses back.
        db().run("INSERT INTO SPList (theNum, HCID, HCCount, theBH) VALUES ('2001', ?, 5, 1)", {rose});
        stock::HYKC_Up(db(), bouquet, 100, Warehouse);
    }

    // The opener installed by the export test is removed after each test.
    void cleanup() { ui::setSpreadsheetOpener({}); }

    void purchaseTypedFromTheKeyboard() {
        ui::MessageRecorder rec;
        auto s = openEntry(ui::arrangementPurchaseScreens());
        QCOMPARE(s->objectName(), QString("TfrmSP_JH"));
        QCOMPARE(s->windowTitle(), QString("花艺进货录入"));
        typeDocument(s.get(), "hhpf", "4", "35");
        // 4 at 35 make 140. Paying 100 then leaves a balance of 40.
        QCOMPARE(edit(s.get(), "theHJ")->text(), QString("140"));
        typePaid(s.get(), "100");
        QCOMPARE(edit(s.get(), "theYE")->text(), QString("40"));
        enterToSave(s.get());
        // The number carries the work date 2024-03-07 and a running count from 001.
        QCOMPARE(rec.messages, QStringList{"花艺进货 240307-001 保存成功！"});
        QVERIFY(s->isVisible());  // the entry stays open for the next document, emptied
        QCOMPARE(s->grid()->lineModel()->lines().size(), 0);
        QCOMPARE(edit(s.get(), "UName")->text(), QString());

        QSqlQuery h = db().exec("SELECT CID, theHJ, theMoney, theYE, WName, theKC FROM SP_JH WHERE theNum = '240307-001'");
        QVERIFY(h.next());
        QCOMPARE(h.value(0).toLongLong(), supplier);
        QCOMPARE(Money::fromVariant(h.value(1)), yuan("140"));
        QCOMPARE(Money::fromVariant(h.value(2)), yuan("100"));
        QCOMPARE(Money::fromVariant(h.value(3)), yuan("40"));
        QCOMPARE(h.value(4).toString() + h.value(5).toString(), Warehouse + "是");
        // The typed price 35 replaces the catalogue purchase price. Stock becomes 100 + 4. The
        // supplier's payable becomes 40, and the ledger records 100 paid out.
        QCOMPARE(money("SELECT theJJ FROM BSP WHERE ID = ?", {bouquet}), yuan("35"));
        QCOMPARE(bouquets(), 104);
        QCOMPARE(money("SELECT theYF FROM Units WHERE ID = ?", {supplier}), yuan("40"));
        QCOMPARE(money("SELECT OutMoney FROM UAList WHERE theT = 'SP_JH' AND theNum = '240307-001'"), yuan("100"));
    }

    void saleTypedFromTheKeyboard() {
        ui::MessageRecorder rec;
        // Confirms the question about receiving more than the total.
        rec.answer = [](const QString&) { return true; };
        auto s = openEntry(ui::arrangementSaleScreens());
        QCOMPARE(s->objectName(), QString("TfrmSP_XS"));
        QCOMPARE(s->windowTitle(), QString("花艺销售录入"));
        typeDocument(s.get(), "xljd", "2", "90");
        // The line's cost comes from the catalogue purchase price, 30.
        QCOMPARE(s->grid()->lineModel()->lines().value(0).value("cost"), yuan("30").toVariant());
        typePaid(s.get(), "200");
        enterToSave(s.get());
        QCOMPARE(rec.questions, QStringList{"实收金额 大于 合计金额，多收部分将冲减客户应收，确定要继续吗？"});
        QCOMPARE(rec.messages, QStringList{"花艺销售 240307-001 保存成功！"});
        QVERIFY(s->isVisible());

        QSqlQuery h = db().exec("SELECT theHJ, theMoney, theYE, theJJ FROM SP_XS");
        QVERIFY(h.next());
        // 2 at 90 make 180, 200 was received, so the balance is -20. theJJ 60 is the cost, 2 × 30.
        // The sale price 90 goes back to the catalogue and stock drops to 98.
        QCOMPARE(Money::fromVariant(h.value(0)), yuan("180"));
        QCOMPARE(Money::fromVariant(h.value(1)), yuan("200"));
        QCOMPARE(Money::fromVariant(h.value(2)), yuan("-20"));
        QCOMPARE(Money::fromVariant(h.value(3)), yuan("60"));
        QCOMPARE(money("SELECT theMoney FROM BSP WHERE ID = ?", {bouquet}), yuan("90"));
        QCOMPARE(bouquets(), 98);
        QCOMPARE(money("SELECT theYS FROM Units WHERE ID = ?", {customer}), yuan("-20"));
        QCOMPARE(money("SELECT InMoney FROM UAList WHERE theT = 'SP_XS' AND theNum = '240307-001'"), yuan("200"));
    }

    void lossPutsTheMaterialsBackWhenTicked() {
        ui::MessageRecorder rec;
        auto s = openEntry(ui::arrangementLossScreens());
        QCOMPARE(s->windowTitle(), QString("花艺报损录入"));
        // A loss has no partner, so focus starts in the grid.
        QCOMPARE(focused(s.get()), QString("lines"));
        test::typeInGrid(s->grid(), "花束");
        enterInGrid(s->grid());
        test::typeInGrid(s->grid(), "3");
        enterInGrid(s->grid());
        s->findChild<QCheckBox*>("returnMaterials")->setChecked(true);
        s->findChild<QPushButton*>("btnSave")->click();
        QCOMPARE(rec.messages, QStringList{"花艺报损 240307-001 保存成功！"});
        // Losing 3 takes the bouquets to 97. With the box ticked, 3 × 5 = 15 roses return to a
        // material that had none. SP_BS_HC records those 15.
        QCOMPARE(bouquets(), 97);
        QCOMPARE(roses(), 15);
        QCOMPARE(db().scalar("SELECT HCCount FROM SP_BS_HC WHERE theNum = '240307-001'").toInt(), 15);
    }

    // The cases run in turn on one database. Each document is voided before the next is saved, so
    // stock is back at 100 each time and stockAfterSave holds.
    void eachManageScreenVoidsWithTheRightOnly() {
        const struct Case {
            const DocumentKind* kind;
            std::function<ui::DocumentManage*(Db&)> open;
            int stockAfterSave;
            const char* voided;
        } cases[] = {
            {&documents::arrangementPurchase(), [](Db& db) { return new TfrmSP_JH_M(db); }, 104,
             "花艺进货 注销成功！花艺的进货价格保持不变。"},
            {&documents::arrangementSale(), [](Db& db) { return new TfrmSP_XS_M(db); }, 98,
             "花艺销售 注销成功！花艺的销售价格保持不变。"},
            {&documents::arrangementTransfer(), [](Db& db) { return new TfrmSP_DB_M(db); }, 95, "花艺调拨 注销成功！"},
            {&documents::arrangementLoss(), [](Db& db) { return new TfrmSP_BS_M(db); }, 97, "花艺报损 注销成功！"},
            {&documents::arrangementOverflow(), [](Db& db) { return new TfrmSP_BY_M(db); }, 102, "花艺报溢 注销成功！"},
        };
        for (const Case& c : cases) {
            const QString number = save(*c.kind);
            QCOMPARE(bouquets(), c.stockAfterSave);

            // RightD is saved and restored so the enabled run sees the administrator's own grant
            // again.
            const QString right = Session().RightD;
            Session().RightD = "否";
            ui::MessageRecorder rec;
            rec.answer = [](const QString&) { return true; };
            {
                std::unique_ptr<ui::DocumentManage> s(c.open(db()));
                QCOMPARE(s->windowTitle(), c.kind->caption + "管理");
                query(*s);
                QCOMPARE(s->rowCount(), 1);
                auto* voiding = s->findChild<QAction*>("actVoid");
                QVERIFY(!voiding->isEnabled());
                voiding->trigger();
                // The disabled action, even when triggered, asks nothing and leaves stock as
                // saved.
                QVERIFY(rec.questions.isEmpty());
                QCOMPARE(bouquets(), c.stockAfterSave);
            }
            Session().RightD = right;
            std::unique_ptr<ui::DocumentManage> s(c.open(db()));
            query(*s);
            s->findChild<QAction*>("actVoid")->trigger();
            QCOMPARE(rec.questions, QStringList{"确认要注销吗？该注销将不可恢复！"});
            QCOMPARE(rec.messages, QStringList{QString::fromUtf8(c.voided)});
            // Voiding undoes the document's stock movement, back to the 100 from init.
            QCOMPARE(bouquets(), 100);
            QTRY_VERIFY(s->totalsReady());
            QCOMPARE(s->rowCount(), 0);
            // No ledger row of the voided number remains. For the stock-only kinds there was none
            // to begin with.
            QCOMPARE(db().scalar("SELECT COUNT(*) FROM UAList WHERE theNum = ?", {number}).toInt(), 0);
        }
    }

    void eachQueryExportsItsList() {
        // All five documents exist together, yet each query lists only its own kind, so each
        // expects exactly one row.
        const QString purchase = save(documents::arrangementPurchase()), sale = save(documents::arrangementSale()),
                      transfer = save(documents::arrangementTransfer()), loss = save(documents::arrangementLoss()),
                      overflow = save(documents::arrangementOverflow());
        const QString item = "2001|花束|浪漫花束|束|";
        const QStringList tradeWidths{"4", "8", "8", "8", "24", "8", "8", "8", "8", "8", "8", "14"};
        const QStringList wideLines{"4", "8", "8", "8", "8", "8", "8", "10", "8", "16", "4", "4", "4", "6", "8"};
        const QStringList stockWidths{"4", "10", "10", "10", "10", "10", "50", "10"};
        const QStringList stockLines{"4", "8", "8", "8", "8", "8", "10", "8", "16", "4", "4", "4", "6", "16"};
        const struct Case {
            std::function<ui::QueryScreen*(Db&)> open;
            QString title;
            QStringList rows;  // after the title row, before a totals row
            QStringList widths;
        } cases[] = {
            {[](Db& db) { return new TfrmSP_JH_Q(db); }, "花艺进货报表",
             {"序号|门店名称|进货日期|单号|供货商|合计金额|实付金额|应付金额|付款方式|经手人|仓库名称|备注",
              "1|总店|2024-03-05|" + purchase + "|花卉批发|120|100|20|现金|小王|总店仓库|-"},
             tradeWidths},
            {[](Db& db) { return new TfrmSP_JH_MX(db); }, "花艺进货明细报表",
             {"序号|门店名称|进货日期|单号|供货商|经手人|仓库名称|花艺编号|花艺分类|花艺名称|单位|数量|单价|金额|备注",
              "1|总店|2024-03-05|" + purchase + "|花卉批发|小王|总店仓库|" + item + "4|30|120|-"},
             wideLines},
            {[](Db& db) { return new TfrmSP_XS_Q(db); }, "花艺销售报表",
             {"序号|门店名称|销售日期|单号|客户名称|合计金额|实收金额|应收金额|收款方式|经手人|仓库名称|备注",
              "1|总店|2024-03-05|" + sale + "|喜来酒店|176|150|26|现金|小王|总店仓库|-"},
             tradeWidths},
            {[](Db& db) { return new TfrmSP_XS_MX(db); }, "花艺销售明细报表",
             {"序号|门店名称|销售日期|单号|客户名称|经手人|仓库名称|花艺编号|花艺分类|花艺名称|单位|数量|单价|金额|备注",
              "1|总店|2024-03-05|" + sale + "|喜来酒店|小王|总店仓库|" + item + "2|88|176|-"},
             wideLines},
            {[](Db& db) { return new TfrmSP_DB_Q(db); }, "花艺调拨报表",
             {"序号|门店名称|调拨日期|单号|调拨仓库|入库仓库|经手人|备注|录入人",
              "1|总店|2024-03-05|" + transfer + "|总店仓库|分店仓库|小王|-|系统管理员"},
             {"4", "10", "10", "10", "10", "10", "10", "40", "10"}},
            {[](Db& db) { return new TfrmSP_DB_MX(db); }, "花艺调拨明细报表",
             {"序号|门店名称|调拨日期|单号|调拨仓库|入库仓库|经手人|花艺编号|花艺分类|花艺名称|单位|数量|单价|金额|备注",
              "1|总店|2024-03-05|" + transfer + "|总店仓库|分店仓库|小王|" + item + "5|30|150|-"},
             wideLines},
            {[](Db& db) { return new TfrmSP_BS_Q(db); }, "花艺报损报表",
             {"序号|门店名称|报损日期|单号|经手人|仓库名称|备注|录入人", "1|总店|2024-03-05|" + loss + "|小王|总店仓库|-|系统管理员"},
             stockWidths},
            {[](Db& db) { return new TfrmSP_BS_MX(db); }, "花艺报损明细报表",
             {"序号|门店名称|报损日期|单号|经手人|仓库名称|花艺编号|花艺分类|花艺名称|单位|数量|单价|金额|备注",
              "1|总店|2024-03-05|" + loss + "|小王|总店仓库|" + item + "3|30|90|-"},
             stockLines},
            {[](Db& db) { return new TfrmSP_BY_Q(db); }, "花艺报溢报表",
             {"序号|门店名称|报溢日期|单号|经手人|仓库名称|备注|录入人",
              "1|总店|2024-03-05|" + overflow + "|小王|总店仓库|-|系统管理员"},
             stockWidths},
            {[](Db& db) { return new TfrmSP_BY_MX(db); }, "花艺报溢明细报表",
             {"序号|门店名称|报溢日期|单号|经手人|仓库名称|花艺编号|花艺分类|花艺名称|单位|数量|单价|金额|备注",
              "1|总店|2024-03-05|" + overflow + "|小王|总店仓库|" + item + "2|30|60|-"},
             stockLines},
        };
        for (const Case& c : cases) {
            QString opened;
            // Instead of opening a spreadsheet, the opener only records the path and reports
            // success. The independent reader then reads that file.
            ui::setSpreadsheetOpener([&opened](const QString& path) {
                opened = path;
                return true;
            });
            ui::MessageRecorder rec;
            std::unique_ptr<ui::QueryScreen> s(c.open(db()));
            // The window title is the report title without its last two characters plus 查询, so
            // 花艺进货报表 becomes 花艺进货查询.
            QCOMPARE(s->windowTitle(), c.title.chopped(2) + "查询");
            query(*s);
            s->findChild<QPushButton*>("btnExcel")->click();
            QVERIFY2(rec.messages.isEmpty(), qPrintable(c.title));
            const QJsonObject sheet = test::sheetDescription(opened);
            QStringList rows = joinedRows(sheet);
            // The first row starts with the store name from the session followed by the report
            // title.
            QVERIFY2(rows.value(0).startsWith(Session().DName + c.title + "|"), qPrintable(rows.value(0)));
            rows.removeFirst();
            // A totals row is optional. When present, its first cell must be 合计, and it is dropped
            // before the rows are compared.
            if (rows.size() > c.rows.size()) QCOMPARE(rows.takeLast().section('|', 0, 0), QString("合计"));
            QCOMPARE(rows, c.rows);
            // The widths are compared after the padding is removed, one per column.
            QCOMPARE(widths(sheet), c.widths);
        }
    }
};

QTEST_MAIN(ArrangementDocumentsTest)
#include "test_arrangement_documents.moc"
