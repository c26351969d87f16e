// The manage, query and line-query screens of the material sale, transfer, loss and overflow over
// documents saved by the document library: each manage screen's void with and without the delete
// right (the stock returns once), and each query's export read back by an independent reader
// (the sale's 进货 and 利润, the transfer's two warehouses, the loss and overflow lines' own 金额).
#include <QAction>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "data/rows.h"
#include "documents/documents.h"
#include "shell_fixture.h"
#include "sheet_rows.h"
#include "stock/stock_ledger.h"
#include "ui/documents/material_document_lists.h"
#include "ui/kit/message.h"
#include "ui/kit/spreadsheet_export.h"

using namespace fv;
using documents::DocumentKind;

namespace {

// Turns a literal amount into Money; the parse result is used without a check, so only well-formed
// amounts written in this test are passed in.
Money yuan(const char* text) { return *Money::parse(QString::fromUtf8(text)); }

// Clicks the query button, then polls with the event loop running until the screen reports its
// totals, because the totals can finish after the click returns.
void query(ui::QueryScreen& s) {
    s.findChild<QPushButton*>("btnQuery")->click();
    QTRY_VERIFY(s.totalsReady());
}

// The sheet's rows with their cells joined by "|".
QStringList joinedRows(const QJsonObject& sheet) {
    // Reads each row's cells by their "v" value. An explicit null becomes "-", a number is printed
    // with up to 15 significant digits so that 30.0 reads "30", and anything else is taken as
    // text. For example, cells with v 1, "总店" and null join to "1|总店|-".
    QStringList rows;
    for (const QJsonValue& row : sheet.value("rows").toArray()) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray()) {
            const QJsonValue v = cell.toObject().value("v");
            cells << (v.isNull() ? "-" : v.isDouble() ? QString::number(v.toDouble(), 'g', 15) : v.toString());
        }
        rows << cells.join("|");
    }
    return rows;
}

// The declared column widths (the stored ones carry the spreadsheet's padding).
QStringList widths(const QJsonObject& sheet) {
    QStringList w;
    // Takes 5/7 off each stored width and rounds the result. A stored 8 + 5/7 (about 8.714) comes
    // back as 8, and qRound absorbs any floating-point remainder.
    for (const QJsonValue& v : sheet.value("widths").toObject()) w << QString::number(qRound(v.toDouble() - 5.0 / 7));
    return w;
}

}  // namespace

// Each test slot gets a fresh ShellHome from init, so documents saved in one slot are never seen
// by another.
class MaterialListsTest : public QObject {
    Q_OBJECT

private slots:
    // Seeds a branch store 分店 with its warehouse 分店仓库, the artificer 小王, the customer 喜来酒店 and the
    // material 红玫瑰 at cost 2, and logs in as the administrator.
    void init() {
        home = std::make_unique<test::ShellHome>();
        Db& db = *home->db;
        insertRow(db, "BStore", {{"theName", "分店"}}, true);
        insertRow(db, "BWare", {{"theName", "分店仓库"}, {"MDName", "分店"}}, true);
        insertRow(db, "BArtificer", {{"AName", "小王"}, {"MDName", "总店"}, {"theState", "启用"}}, true);
        home->logIn("系统管理员");  // work date 2024-03-07
        customer = db.insert("INSERT INTO Units (UName, thePY, MDName, theDel, theYS, theYF) VALUES ('喜来酒店', 'XLJD', "
                             "'总店', '否', 0, 0)",
                             {});
        rose = db.insert("INSERT INTO BHC (theNum, theName, thePY, theType, theUnit, theJJ, theFJ, theDel, theState) "
                         "VALUES ('1001', '红玫瑰', 'HMG', '主花', '支', ?, 0, '否', '启用')",
                         {yuan("2").toVariant()});
        // Starting from 100 on hand makes each save's effect easy to check: a sale of 10 leaves
        // 90, a transfer of 5 leaves 95, a loss of 3 leaves 97 and an overflow of 2 gives 102.
        stock::HCKC_Up(db, rose, 100, "总店仓库");
    }

    // Clears the opener installed by the export test, whose lambda holds a reference to a local of
    // that test.
    void cleanup() { ui::setSpreadsheetOpener({}); }

    // Each case saves one document of its kind, then opens that kind's manage screen twice: first
    // without the delete right, then with it.
    void eachManageScreenVoidsWithTheRightOnly() {
        const struct Case {
            const DocumentKind* kind;
            std::function<ui::DocumentManage*(Db&)> open;
            int stockAfterSave;
            const char* voided;
        } cases[] = {
            {&documents::materialSale(), [](Db& db) { return new TfrmHC_XS_M(db); }, 90,
             "花材销售 注销成功！花材的销售价格保持不变。"},
            {&documents::materialTransfer(), [](Db& db) { return new TfrmHC_DB_M(db); }, 95, "花材调拨 注销成功！"},
            {&documents::materialLoss(), [](Db& db) { return new TfrmHC_Out_Gl(db); }, 97, "花材报损 注销成功！"},
            {&documents::materialOverflow(), [](Db& db) { return new TfrmHC_BY_M(db); }, 102, "花材报溢 注销成功！"},
        };
        // Every case starts at 100 on hand, because the case before it voided its own document
        // back to 100 (checked further down).
        for (const Case& c : cases) {
            const QString number = save(*c.kind);
            QCOMPARE(onHand(), c.stockAfterSave);

            // The delete right is saved here and restored after the first screen. While it is "否",
            // the void action is disabled, and triggering it anyway must ask nothing and leave the
            // stock alone.
            const QString right = Session().RightD;
            Session().RightD = "否";
            // Answers yes to every question, so the second screen's void goes ahead once it is
            // confirmed.
            ui::MessageRecorder rec;
            rec.answer = [](const QString&) { return true; };
            {
                // This screen lives in an inner block, so it is destroyed before the second screen
                // is opened on the same database.
                std::unique_ptr<ui::DocumentManage> s(c.open(*home->db));
                QCOMPARE(s->windowTitle(), c.kind->caption + "管理");
                query(*s);
                QCOMPARE(s->rowCount(), 1);
                auto* voiding = s->findChild<QAction*>("actVoid");
                QVERIFY(!voiding->isEnabled());
                voiding->trigger();
                QVERIFY(rec.questions.isEmpty());
                QCOMPARE(onHand(), c.stockAfterSave);
            }
            Session().RightD = right;
            std::unique_ptr<ui::DocumentManage> s(c.open(*home->db));
            query(*s);
            s->findChild<QAction*>("actVoid")->trigger();
            QCOMPARE(rec.questions, QStringList{"确认要注销吗？该注销将不可恢复！"});
            QCOMPARE(rec.messages, QStringList{QString::fromUtf8(c.voided)});
            // Stock returns to exactly 100, so voiding gives back the document's count once and
            // not twice.
            QCOMPARE(onHand(), 100);
            // The screen lists again after the void, so the test waits for fresh totals before
            // counting rows.
            QTRY_VERIFY(s->totalsReady());
            QCOMPARE(s->rowCount(), 0);
            // After the void, no UAList row carries the document's number.
            QCOMPARE(home->db->scalar("SELECT COUNT(*) FROM UAList WHERE theNum = ?", {number}).toInt(), 0);
        }
    }

    // All four documents are saved before any query runs, so each query must pick out only its own
    // kind. Expected sale figures: 10 at 3 gives 30, with 20 received and 10 receivable; 进货 is 10
    // at cost 2, which is 20, so 利润 is 30 - 20 = 10. The line amounts are 5×2 = 10 for the
    // transfer, 3×2 = 6 for the loss and 2×2 = 4 for the overflow.
    void eachQueryExportsItsList() {
        const QString sale = save(documents::materialSale()), transfer = save(documents::materialTransfer()),
                      loss = save(documents::materialLoss()), overflow = save(documents::materialOverflow());
        const struct Case {
            std::function<ui::QueryScreen*(Db&)> open;
            QString title;
            QStringList rows;  // after the title row
            QStringList widths;
        } cases[] = {
            {[](Db& db) { return new TfrmHC_XS_Q(db); }, "花材销售报表",
             {"序号|门店名称|销售日期|单号|客户名称|合计金额|实收金额|应收金额|收款方式|经手人|仓库名称|备注|进货|利润",
              "1|总店|2024-03-05|" + sale + "|喜来酒店|30|20|10|现金|小王|总店仓库|-|20|10",
              "合计|-|-|-|-|30|20|10|-|-|-|-|20|10"},
             {"4", "8", "8", "8", "16", "8", "8", "8", "8", "8", "8", "8", "6", "6"}},
            {[](Db& db) { return new TfrmHC_XS_List(db); }, "花材销售明细报表",
             {"序号|门店名称|销售日期|单号|客户名称|花材编号|花材分类|花材名称|单位|单价|数量|金额|收款方式|经手人|仓库名称|备注|"
              "进货|利润",
              "1|总店|2024-03-05|" + sale + "|喜来酒店|1001|主花|红玫瑰|支|3|10|30|现金|小王|总店仓库|-|20|10",
              "合计|-|-|-|-|-|-|-|-|-|10|30|-|-|-|-|20|10"},
             {"4", "8", "8", "8", "16", "8", "8", "12", "4", "6", "4", "6", "8", "8", "8", "8", "6", "6"}},
            {[](Db& db) { return new TfrmHC_DB_Q(db); }, "花材调拨表",
             {"序号|调拨日期|单号|调拨仓库|入库仓库|经手人|备注", "1|2024-03-05|" + transfer + "|总店仓库|分店仓库|小王|-"},
             {"4", "10", "10", "10", "10", "10", "20"}},
            {[](Db& db) { return new TfrmHC_DB_List(db); }, "花材调拨明细表",
             {"序号|门店名称|调拨日期|单号|调拨仓库|入库仓库|花材编号|花材分类|花材名称|单位|单价|数量|金额|经手人|备注",
              "1|总店|2024-03-05|" + transfer + "|总店仓库|分店仓库|1001|主花|红玫瑰|支|2|5|10|小王|-",
              "合计|-|-|-|-|-|-|-|-|-|-|5|10|-|-"},
             {"4", "8", "8", "8", "8", "8", "8", "8", "12", "4", "5", "6", "8", "8", "8"}},
            {[](Db& db) { return new TfrmHC_Out_Q(db); }, "花材报损表",
             {"序号|报损日期|单号|经手人|仓库名称|备注", "1|2024-03-05|" + loss + "|小王|总店仓库|-"},
             {"4", "10", "10", "10", "10", "30"}},
            {[](Db& db) { return new TfrmHC_BS_List(db); }, "花材报损明细表",
             {"序号|报损日期|单号|花材编号|花材分类|花材名称|单位|单价|数量|金额|经手人|仓库名称|备注",
              "1|2024-03-05|" + loss + "|1001|主花|红玫瑰|支|2|3|6|小王|总店仓库|-", "合计|-|-|-|-|-|-|-|3|6|-|-|-"},
             {"4", "10", "10", "10", "10", "10", "20", "6", "6", "6", "8", "10", "10"}},
            {[](Db& db) { return new TfrmHC_BY_Q(db); }, "花材报溢表",
             {"序号|报溢日期|单号|经手人|仓库名称|备注", "1|2024-03-05|" + overflow + "|小王|总店仓库|-"},
             {"4", "10", "10", "10", "10", "30"}},
            {[](Db& db) { return new TfrmHC_BY_List(db); }, "花材报溢明细表",
             {"序号|报溢日期|单号|花材编号|花材分类|花材名称|单位|单价|数量|金额|经手人|仓库名称|备注",
              "1|2024-03-05|" + overflow + "|1001|主花|红玫瑰|支|2|2|4|小王|总店仓库|-", "合计|-|-|-|-|-|-|-|2|4|-|-|-"},
             {"4", "10", "10", "10", "10", "10", "20", "6", "6", "6", "8", "10", "10"}},
        };
        for (const Case& c : cases) {
            QString opened;
            // Captures the exported file's path instead of opening a spreadsheet program.
            // Returning true reports the open as done.
            ui::setSpreadsheetOpener([&opened](const QString& path) {
                opened = path;
                return true;
            });
            ui::MessageRecorder rec;
            std::unique_ptr<ui::QueryScreen> s(c.open(*home->db));
            query(*s);
            s->findChild<QPushButton*>("btnExcel")->click();
            // An empty message log shows that the export raised no error. The case's title labels
            // the failure.
            QVERIFY2(rec.messages.isEmpty(), qPrintable(c.title));
            // The saved file is read back by the test's own reader, not by the screen.
            const QJsonObject sheet = test::sheetDescription(opened);
            QStringList rows = joinedRows(sheet);
            // The first row is the title row, whose first cell is the store name followed by the
            // report title.
            QVERIFY2(rows.value(0).startsWith(Session().DName + c.title + "|"), qPrintable(rows.value(0)));
            rows.removeFirst();
            // The expected rows of the header-level lists have no total. If the export has one row
            // more than expected, that extra last row must be a 合计 row, and it is dropped before
            // the comparison.
            if (rows.size() > c.rows.size()) QCOMPARE(rows.takeLast().section('|', 0, 0), QString("合计"));
            QCOMPARE(rows, c.rows);
            QCOMPARE(widths(sheet), c.widths);
        }
    }

private:
    // A document of the kind at 总店 dated 2024-03-05: a sale of 10 roses at 3 (cost 2, 20
    // received), a transfer of 5 to 分店仓库, a loss of 3, an overflow of 2, each at the cost.
    QString save(const DocumentKind& kind) {
        // A sale uses 10 at price 3, and every other kind uses its count at the cost of 2. The
        // line amount is price × count, for example 3 × 10 = 30. Only a sale carries the customer,
        // the 20 received and 现金.
        const bool sale = &kind == &documents::materialSale();
        const int count = sale ? 10 : &kind == &documents::materialTransfer() ? 5 : &kind == &documents::materialLoss() ? 3 : 2;
        const Money price = yuan(sale ? "3" : "2");
        documents::Document d{"2024-03-05", sale ? customer : 0, sale ? "20" : "", sale ? "现金" : "", "小王", "总店仓库",
                              "", {{rose, count, price, price * count, ""}}};
        // A transfer moves stock out of 总店仓库 into 分店仓库; every other kind keeps 总店仓库.
        if (&kind == &documents::materialTransfer()) d.warehouse = "分店仓库", d.sourceWarehouse = "总店仓库";
        const documents::SaveResult r = documents::saveDocument(*home->db, kind, d, true, here);
        // A refused save stops the whole run, because the cases below depend on the returned
        // number.
        if (r.problem) qFatal("refused: %s", qPrintable(r.problem.message));
        return r.number;
    }
    // Counts the rose only in 总店仓库. The transfer's receiving side in 分店仓库 is not read here.
    qint64 onHand() { return stock::onHand(*home->db, stock::StockKind::Material, rose, "总店仓库"); }

    std::unique_ptr<test::ShellHome> home;
    // The acting user works on 2024-03-07, while the saved documents are dated 2024-03-05.
    const Actor here{"2024-03-07", "系统管理员", "总店"};
    qint64 customer = 0, rose = 0;
};

QTEST_MAIN(MaterialListsTest)
#include "test_material_lists.moc"
