// 花材进货管理, 花材进货查询 and 花材进货明细查询 over purchases saved by the document library:
// the manage screen's void with and without the delete right (stock, payable and ledger return; a
// purchase voided meanwhile on another screen is refused), the query's export of every store the
// user may see, read back by an independent reader, and the line query's criteria.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>
#include <memory>

#include "data/rows.h"
#include "documents/documents.h"
#include "preview_catcher.h"
#include "shell_fixture.h"
#include "sheet_rows.h"
#include "stock/stock_ledger.h"
#include "ui/documents/document_lists.h"
#include "ui/kit/message.h"
#include "ui/kit/spreadsheet_export.h"

using namespace fv;

namespace {

Money yuan(const char* text) { return *Money::parse(QString::fromUtf8(text)); }

// Without a name it finds the document grid "grid"; the line grid is "lineGrid".
QTableView* grid(QWidget* s, const char* name = "grid") { return s->findChild<QTableView*>(name); }

// One column of every listed row (the grid fetches as asked).
QStringList column(QTableView* view, int col) {
    QAbstractItemModel* m = view->model();
    while (m->canFetchMore({})) m->fetchMore({});
    QStringList values;
    for (int r = 0; r < m->rowCount(); ++r) values << m->index(r, col).data().toString();
    return values;
}

void query(ui::QueryScreen& s) {
    // QTRY_VERIFY keeps processing events until totalsReady holds, so rows and totals read
    // afterwards belong to this query.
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
            // A null becomes "-", numbers use 15 significant digits so 27.5 reads "27.5" and 10
            // reads "10", and text is taken as it is.
            cells << (v.isNull() ? "-" : v.isDouble() ? QString::number(v.toDouble(), 'g', 15) : v.toString());
        }
        rows << cells.join("|");
    }
    return rows;
}

// The declared column widths: the stored ones carry the spreadsheet's padding of 5 pixels over
// 7-pixel characters.
QStringList widths(const QJsonObject& sheet) {
    QStringList w;
    const QJsonObject byColumn = sheet.value("widths").toObject();
    // QJsonObject returns its keys sorted, so single-letter columns come out A, B, C and so on.
    for (const QString& key : byColumn.keys())
        w << key + "=" + QString::number(qRound(byColumn.value(key).toDouble() - 5.0 / 7));
    return w;
}

}  // namespace

class PurchaseListsTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        home = std::make_unique<test::ShellHome>();
        Db& db = *home->db;
        // Two more stores, each with its own warehouse, and a florist in 总店 and one in 分店.
        for (const char* store : {"分店", "北店"}) insertRow(db, "BStore", {{"theName", store}}, true);
        insertRow(db, "BWare", {{"theName", "分店仓库"}, {"MDName", "分店"}}, true);
        insertRow(db, "BWare", {{"theName", "北店仓库"}, {"MDName", "北店"}}, true);
        for (const auto& [name, store] : {std::pair{"小王", "总店"}, {"小李", "分店"}})
            insertRow(db, "BArtificer", {{"AName", name}, {"MDName", store}, {"theState", "启用"}}, true);
        // Lets the administrator also see 分店. 北店 has no such row, so its purchases stay hidden.
        insertRow(db, "MDLevel", {{"UName", "系统管理员"}, {"MDName", "分店"}}, true);
        home->logIn("系统管理员");  // work date 2024-03-07; sees 总店 and 分店, not 北店
        // The wholesaler starts owing 100, the greenery supplier nothing.
        wholesaler = unit("花卉批发", "HHPF", 100);
        greenery = unit("绿叶园艺", "LYYY", 0);
        rose = material("1001", "红玫瑰", "HMG", "主花");
        wrap = material("1002", "包装纸", "BZZ", "包装材料");
        lily = material("2001", "百合", "BH", "辅花");
    }

    // Clears the spreadsheet opener so no later test calls a lambda that captured a local of a
    // finished test.
    void cleanup() { ui::setSpreadsheetOpener({}); }

    void manageVoidReturnsStockPayableAndLedgerOnceWithTheRight() {
        Db& db = *home->db;
        // Total 27.5 with 20 paid, so the payable rises by 7.5 to 107.5.
        const QString number = buy(here, "2024-03-05", wholesaler, "20", "小王", "总店仓库",
                                   {{rose, 10, yuan("2"), yuan("20"), "玫瑰"}, {wrap, 5, yuan("1.5"), yuan("7.5"), ""}});
        // This purchase goes into 分店仓库, so it does not count toward the 总店仓库 stock read by onHand.
        buy(branch, "2024-03-06", greenery, "3", "小李", "分店仓库", {{lily, 1, yuan("3"), yuan("3"), ""}});
        QCOMPARE(onHand(rose), 10);
        QCOMPARE(payable(wholesaler), yuan("107.5"));

        ui::MessageRecorder rec;
        // Both screens are queried before the void, so other still lists the purchase afterwards.
        TfrmHC_In_Gl s(db), other(db);
        QCOMPARE(grid(&s)->model()->rowCount(), 0);  // opens empty
        query(s);
        query(other);
        // Only the own store's purchase, with its lines under it.
        QCOMPARE(s.totalsText(), QString("记录：1    合计：27.5    实付：20    应付：7.5"));
        QCOMPARE(column(grid(&s), 2), QStringList{number});
        QCOMPARE(column(grid(&s, "lineGrid"), 2), (QStringList{"红玫瑰", "包装纸"}));
        {
            fv::test::PreviewCatcher previews;  // 打印进货单: the current purchase's sheet
            s.findChild<QAction*>("actPrint")->trigger();
            QCOMPARE(previews.pages, QList<int>{1});
            QVERIFY(rec.messages.isEmpty());
        }

        // No keeps everything.
        rec.answer = [](const QString&) { return false; };
        s.findChild<QAction*>("actVoid")->trigger();
        QCOMPARE(rec.questions, QStringList{"确认要注销吗？该注销将不可恢复！"});
        QCOMPARE(onHand(rose), 10);

        rec.answer = [](const QString&) { return true; };
        s.findChild<QAction*>("actVoid")->trigger();
        QCOMPARE(rec.messages, QStringList{"花材进货 注销成功！花材的进货价格保持不变。"});
        QCOMPARE(onHand(rose), 0);
        QCOMPARE(onHand(wrap), 0);
        // Voiding takes the 7.5 back off, leaving 100.
        QCOMPARE(payable(wholesaler), yuan("100"));
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM UAList WHERE theNum = ?", {number}).toInt(), 0);
        QCOMPARE(db.scalar("SELECT theJJ FROM BHC WHERE ID = ?", {rose}).toLongLong(), yuan("2").raw());
        QTRY_VERIFY(s.totalsReady());
        QCOMPARE(s.rowCount(), 0);

        // The other screen still lists it: its void is refused and changes nothing.
        other.findChild<QAction*>("actVoid")->trigger();
        // messages[0] is the first void's success.
        QCOMPARE(rec.messages.value(1), QString("花材进货 已注销！"));
        QCOMPARE(onHand(rose), 0);
        QCOMPARE(payable(wholesaler), yuan("100"));
    }

    void manageVoidIsDisabledWithoutTheRight() {
        buy(here, "2024-03-05", wholesaler, "20", "小王", "总店仓库", {{rose, 10, yuan("2"), yuan("20"), ""}});
        // The right is removed before the screen is built, so the screen starts with 注销 disabled.
        Session().RightD = "否";
        ui::MessageRecorder rec;
        TfrmHC_In_Gl s(*home->db);
        query(s);
        QCOMPARE(s.rowCount(), 1);
        auto* voiding = s.findChild<QAction*>("actVoid");
        QVERIFY(!voiding->isEnabled());
        // A disabled QAction ignores trigger, so no question is asked and the stock stays.
        voiding->trigger();
        QVERIFY(rec.questions.isEmpty());
        QCOMPARE(onHand(rose), 10);
    }

    void queryListsTheVisibleStoresAndExportsThem() {
        Db& db = *home->db;
        const QString a = buy(here, "2024-03-05", wholesaler, "20", "小王", "总店仓库",
                              {{rose, 10, yuan("2"), yuan("20"), ""}, {wrap, 5, yuan("1.5"), yuan("7.5"), ""}});
        const QString b = buy(branch, "2024-03-06", greenery, "0", "小李", "分店仓库",
                              {{lily, 4, yuan("2.5"), yuan("10"), "整箱"}}, "月结");
        // Saved by another user in 北店, so the query does not list it.
        buy({"2024-03-07", "他人", "北店"}, "2024-03-06", greenery, "1", "小李", "北店仓库",
            {{lily, 1, yuan("1"), yuan("1"), ""}});
        const documents::SaveResult voided = save(here, "2024-03-06", wholesaler, "9", "小王", "总店仓库",
                                       {{rose, 1, yuan("9"), yuan("9"), ""}});
        // A false result from voidDocument is expected; the voided purchase must not appear in the
        // query.
        QVERIFY(!documents::voidDocument(db, documents::materialPurchase(), voided.id));
        // Dated January, outside the month the query shows by default.
        buy(here, "2024-01-10", wholesaler, "5", "小王", "总店仓库", {{rose, 1, yuan("5"), yuan("5"), ""}});

        QString opened;
        // Records the exported file's path instead of opening it; returning true reports success.
        ui::setSpreadsheetOpener([&opened](const QString& path) {
            opened = path;
            return true;
        });
        ui::MessageRecorder rec;
        TfrmHC_In_Q s(db);
        query(s);
        // 27.5 + 10 = 37.5 in total, 20 + 0 paid and 7.5 + 10 payable.
        QCOMPARE(s.totalsText(), QString("记录：2    合计：37.5    实付：20    应付：17.5"));
        QCOMPARE(column(grid(&s), 2), (QStringList{b, a}));  // newest first
        s.findChild<QPushButton*>("btnExcel")->click();
        QVERIFY(rec.messages.isEmpty());

        // The exported file is read back by the test's own reader, not by the screen's code.
        const QJsonObject sheet = test::sheetDescription(opened);
        QCOMPARE(joinedRows(sheet), (QStringList{
            Session().DName + "花材进货报表|-|-|-|-|-|-|-|-|-|-|-",
            "序号|门店名称|进货日期|单号|供货商|合计金额|实付金额|应付金额|付款方式|经手人|仓库名称|备注",
            "1|分店|2024-03-06|" + b + "|绿叶园艺|10|0|10|现金|小李|分店仓库|月结",
            "2|总店|2024-03-05|" + a + "|花卉批发|27.5|20|7.5|现金|小王|总店仓库|-",
            "合计|-|-|-|-|37.5|20|17.5|-|-|-|-"}));
        // The title row spans all twelve columns.
        QCOMPARE(sheet.value("merged").toArray().first().toString(), QString("A1:L1"));
        QCOMPARE(widths(sheet), (QStringList{"A=4", "B=8", "C=8", "D=8", "E=16", "F=8", "G=8", "H=8", "I=10", "J=10",
                                             "K=10", "L=12"}));
    }

    void lineQueryCriteriaNarrowTheLines() {
        Db& db = *home->db;
        // The 整箱 remark on the rose line is what the "line remark" case finds.
        buy(here, "2024-03-05", wholesaler, "20", "小王", "总店仓库",
            {{rose, 10, yuan("2"), yuan("20"), "整箱"}, {wrap, 5, yuan("1.5"), yuan("7.5"), ""}});
        const QString b = buy(branch, "2024-03-06", greenery, "3", "小李", "分店仓库",
                              {{lily, 4, yuan("2.5"), yuan("10"), ""}}, "", "支付宝");
        const documents::SaveResult voided = save(here, "2024-03-06", wholesaler, "9", "小王", "总店仓库",
                                       {{rose, 1, yuan("9"), yuan("9"), ""}});
        documents::voidDocument(db, documents::materialPurchase(), voided.id);
        buy(here, "2024-01-10", wholesaler, "5", "小王", "总店仓库", {{wrap, 1, yuan("5"), yuan("5"), ""}});

        using Set = std::function<void(QWidget*)>;
        // Returns a step that types text into the named line edit of the screen it is given.
        auto type = [](const char* input, const QString& text) {
            return Set([=](QWidget* s) { QTest::keyClicks(s->findChild<QLineEdit*>(input), text); });
        };
        // Returns a step that selects an item by text and fails with that text if the item is
        // missing.
        auto choose = [](const char* input, const char* text) {
            return Set([=](QWidget* s) {
                auto* box = s->findChild<QComboBox*>(input);
                box->setCurrentIndex(box->findText(QString::fromUtf8(text)));
                QVERIFY2(box->currentIndex() >= 0, text);
            });
        };
        const struct Case {
            const char* name;
            Set set;
            QStringList lines;  // 花材名称 of the listed lines, in order
        } cases[] = {
            {"the month", [](QWidget*) {}, {"百合", "包装纸", "红玫瑰"}},
            {"any date", [](QWidget* s) { s->findChild<QCheckBox*>("chkH.myDate")->setChecked(false); },
             {"百合", "包装纸", "红玫瑰", "包装纸"}},
            {"supplier initials", type("edU.UName", "lyy"), {"百合"}},
            {"material initials", type("edM.theName", "hmg"), {"红玫瑰"}},
            {"store", choose("edH.MDName", "分店"), {"百合"}},
            {"number", type("edH.theNum", b), {"百合"}},
            {"warehouse", choose("edH.HName", "总店仓库"), {"包装纸", "红玫瑰"}},
            {"handler", choose("edH.theJSR", "小王"), {"包装纸", "红玫瑰"}},
            {"method", choose("edH.ACName", "支付宝"), {"百合"}},
            {"line remark", [](QWidget* s) { s->findChild<QLineEdit*>("edL.Remark")->insert("整箱"); }, {"红玫瑰"}},
            {"category", choose("edM.theType", "辅花"), {"百合"}},
            {"code", type("edM.theNum", "100"), {"包装纸", "红玫瑰"}},
        };
        // Each case gets a fresh screen, so criteria set by one case never carry into the next.
        for (const Case& c : cases) {
            TfrmHC_In_Bill_Q s(db);
            c.set(&s);
            query(s);
            // Column 6 is 花材名称.
            QVERIFY2(column(grid(&s), 6) == c.lines, c.name);
        }

        // Choosing a store offers its warehouses and staff; the sums follow the listed lines.
        TfrmHC_In_Bill_Q s(db);
        // Choosing 分店 refills the warehouse and handler boxes with that store's items.
        choose("edH.MDName", "分店")(&s);
        QCOMPARE(s.findChild<QComboBox*>("edH.HName")->itemText(0), QString("分店仓库"));
        QCOMPARE(s.findChild<QComboBox*>("edH.theJSR")->itemText(0), QString("小李"));
        // Unchecking the store criterion lists all visible lines of the month: quantities 10 + 5 +
        // 4 = 19, amounts 20 + 7.5 + 10 = 37.5.
        s.findChild<QCheckBox*>("chkH.MDName")->setChecked(false);
        query(s);
        QCOMPARE(s.totalsText(), QString("记录：3    数量：19    金额：37.5"));

        QString opened;
        ui::setSpreadsheetOpener([&opened](const QString& path) {
            opened = path;
            return true;
        });
        s.findChild<QPushButton*>("btnExcel")->click();
        const QJsonObject sheet = test::sheetDescription(opened);
        const QStringList rows = joinedRows(sheet);
        QCOMPARE(rows.value(1), QString("序号|门店名称|进货日期|单号|供货商|花材编号|花材分类|花材名称|单位|单价|数量|金额|"
                                        "付款方式|经手人|仓库名称|备注"));
        QCOMPARE(rows.value(2), "1|分店|2024-03-06|" + b + "|绿叶园艺|2001|辅花|百合|支|2.5|4|10|支付宝|小李|分店仓库|-");
        // Row 0 is the title, row 1 the header, rows 2–4 the three lines, and row 5 the totals.
        QCOMPARE(rows.value(5), QString("合计|-|-|-|-|-|-|-|-|-|19|37.5|-|-|-|-"));
        QCOMPARE(sheet.value("merged").toArray().first().toString(), QString("A1:P1"));
        QCOMPARE(widths(sheet), (QStringList{"A=4", "B=8", "C=8", "D=8", "E=16", "F=8", "G=8", "H=12", "I=4", "J=6",
                                             "K=4", "L=6", "M=8", "N=8", "O=8", "P=8"}));
    }

private:
    using Lines = QList<documents::DocumentLine>;

    qint64 unit(const char* name, const char* initials, int payable) {
        // Writes the supplier straight into Units with its opening payable in whole yuan.
        return home->db->insert("INSERT INTO Units (UName, thePY, MDName, theDel, theYS, theYF) VALUES (?, ?, '总店', '否', 0, ?)",
                                {QString::fromUtf8(name), initials, Money::yuan(payable).toVariant()});
    }
    qint64 material(const char* code, const char* name, const char* initials, const char* category) {
        // Materials start with both prices 0, so a price found later was set by a purchase.
        return home->db->insert(
            "INSERT INTO BHC (theNum, theName, thePY, theType, theUnit, theJJ, theFJ, theDel, theState) "
            "VALUES (?, ?, ?, ?, '支', 0, 0, '否', '启用')",
            {code, QString::fromUtf8(name), initials, QString::fromUtf8(category)});
    }
    // Returns the result unchecked, so a test can use the id of a save, for example to void it.
    documents::SaveResult save(const Actor& at, const QString& date, qint64 partner, const QString& paid,
                               const QString& handler, const QString& warehouse, const Lines& lines,
                               const QString& remark = {}, const QString& method = "现金") {
        documents::Document d{date, partner, paid, method, handler, warehouse, remark, lines};
        return documents::saveDocument(*home->db, documents::materialPurchase(), d, true, at);
    }
    QString buy(const Actor& at, const QString& date, qint64 partner, const QString& paid, const QString& handler,
                const QString& warehouse, const Lines& lines, const QString& remark = {},
                const QString& method = "现金") {
        // A refused purchase stops the whole run with its message instead of letting the test go
        // on without it.
        const documents::SaveResult r = save(at, date, partner, paid, handler, warehouse, lines, remark, method);
        if (r.problem) qFatal("purchase refused: %s", qPrintable(r.problem.message));
        return r.number;
    }
    qint64 onHand(qint64 item) {
        // Counts stock in 总店仓库 only.
        return stock::onHand(*home->db, stock::StockKind::Material, item, "总店仓库");
    }
    Money payable(qint64 partner) {
        return Money::fromVariant(home->db->scalar("SELECT theYF FROM Units WHERE ID = ?", {partner}));
    }

    std::unique_ptr<test::ShellHome> home;
    // Each actor gives a work date, a user and a store; branch saves 分店 purchases as 小李.
    const Actor here{"2024-03-07", "系统管理员", "总店"};
    const Actor branch{"2024-03-07", "小李", "分店"};
    qint64 wholesaler = 0, greenery = 0, rose = 0, wrap = 0, lily = 0;
};

QTEST_MAIN(PurchaseListsTest)
#include "test_purchase_lists.moc"
