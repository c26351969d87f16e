// The stock queries: 花材库存查询 lists, totals and deletes only within the user's stores and live
// materials; the count dialogs save on the count shown (asking again after another client's
// change), journal the change, and differ on an empty box; each query's export read back by
// openpyxl.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <memory>

#include "data/money.h"
#include "modal_answers.h"
#include "shell_fixture.h"
#include "sheet_rows.h"
#include "stock/materials.h"
#include "stock/stock_journal.h"
#include "ui/catalogue/arrangement_stock_query.h"
#include "ui/catalogue/material_stock_query.h"
#include "ui/kit/message.h"
#include "ui/kit/spreadsheet_export.h"

namespace {

using fv::stock::StockKind;

// Clicks query and waits for the totals. It returns false on timeout, so QVERIFY(query(s)) fails
// the test.
bool query(fv::ui::QueryScreen& s) {
    s.findChild<QPushButton*>("btnQuery")->click();
    // qWaitFor keeps processing events while polling, which lets the query deliver its rows.
    return QTest::qWaitFor([&] { return s.totalsReady(); });
}

// The listed rows as "warehouse code count", in order.
QStringList rows(fv::ui::QueryScreen& s) {
    // The model may fetch rows lazily, so every pending batch is fetched before counting. Columns
    // 1, 2 and 6 hold the warehouse, code and count.
    auto* model = s.findChild<QTableView*>("grid")->model();
    while (model->canFetchMore({})) model->fetchMore({});
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r)
        out << QStringList{model->index(r, 1).data().toString(), model->index(r, 2).data().toString(),
                           model->index(r, 6).data().toString()}
                   .join(' ');
    return out;
}

// Makes the row with the given "warehouse code count" text current, because the grid's actions
// work on the current row.
void select(fv::ui::QueryScreen& s, const QString& row) {
    auto* grid = s.findChild<QTableView*>("grid");
    const int r = rows(s).indexOf(row);
    // If the row is missing, the test fails with its text. QVERIFY also returns from this helper,
    // so no index is set.
    QVERIFY2(r >= 0, qPrintable(row));
    grid->setCurrentIndex(grid->model()->index(r, 0));
}

// Answers the count dialog: types `text` and saves.
std::unique_ptr<fv::test::ModalAnswers> typeCount(const QString& text, QStringList* captions = nullptr) {
    // The returned object answers the count dialog while it lives, so tests reset it right after
    // triggering. When captions is given, the dialog's title is recorded first, then each group's
    // title with its boxes' texts, marked when the group is disabled.
    return std::make_unique<fv::test::ModalAnswers>([text, captions](QWidget* w) {
        if (captions) {
            *captions << w->windowTitle();
            for (const char* name : {"infoGroup", "countGroup"})
                if (auto* g = w->findChild<QGroupBox*>(name)) {
                    QStringList shown;
                    for (auto* e : g->findChildren<QLineEdit*>()) shown << e->text();
                    *captions << g->title() + ":" + shown.join(",") + (g->isEnabled() ? "" : " (disabled)");
                }
        }
        // An empty text is allowed here, to test how each dialog treats an empty box.
        w->findChild<QLineEdit*>("edCount")->setText(text);
        fv::test::click(w, "btnSave");
        // When a save is refused, the dialog stays open and would block the modal call. After 200
        // ms it is rejected. The timer is parented to the dialog, so it does not fire once the
        // dialog is destroyed.
        QTimer::singleShot(200, w, [w] {  // a refused save leaves it open
            if (w->isVisible()) static_cast<QDialog*>(w)->reject();
        });
    });
}

}  // namespace

class StockQueriesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<fv::test::ShellHome> home;
    // Ids of the three materials added in init. The material gone is deleted right after it is
    // stocked.
    qint64 rose = 0, lily = 0, gone = 0;

    fv::Db& db() { return *home->db; }
    // Each move is journaled as opening stock, which journal() leaves out. Only the changes the
    // screens make remain in it.
    void stock(StockKind kind, qint64 item, qint64 count, const QString& warehouse) {
        fv::stock::moveStockWithJournal(db(), kind, item, count, warehouse, fv::currentActor(),
                                        fv::stock::JournalOpeningStock);
    }
    // Reads one stock count. HCKC uses HName and HCCount, while other tables use WName and
    // SPCount. A missing row gives -999, which the tests read as deleted.
    qint64 count(const QString& table, const QString& item, qint64 id, const QString& ware) {
        const QString w = table == "HCKC" ? "HName" : "WName";
        const QString c = table == "HCKC" ? "HCCount" : "SPCount";
        const QVariant v = db().scalar("SELECT " + c + " FROM " + table + " WHERE " + item + " = ? AND " + w + " = ?",
                                       {id, ware});
        return v.isValid() ? v.toLongLong() : -999;
    }
    // Journal rows other than the opening stock: "item warehouse change user reason".
    QStringList journal() {
        // Ordered by ID, so entries appear in the order they were written.
        QStringList out;
        for (const QVariantList& r : db().allRows("SELECT theKind, ItemID, WName, theCount, UName, theType FROM KC_JL "
                                                  "WHERE theType <> ? ORDER BY ID",
                                                  {fv::stock::JournalOpeningStock})) {
            QStringList cells;
            for (const QVariant& v : r) cells << v.toString();
            out << cells.join(' ');
        }
        return out;
    }

private slots:
    // Builds the stock every test starts from: three stores, of which the administrator may see 总店
    // and 分店, and materials with a purchase price of 2 and a sale price of 5.
    void init() {
        home = std::make_unique<fv::test::ShellHome>();
        // 分店 is one of the administrator's stores; 外店 is not.
        for (const char* store : {"分店", "外店"}) {
            fv::insertRow(db(), "BStore", {{"theName", store}}, true);
            fv::insertRow(db(), "BWare", {{"theName", QString(store) + "仓库"}, {"MDName", store}}, true);
        }
        // Only 分店 is granted here. 外店's stock therefore stays out of every list.
        fv::insertRow(db(), "MDLevel", {{"UName", "系统管理员"}, {"MDName", "分店"}}, true);
        // The work date is fixed so that date-based behaviour does not depend on the day the test
        // runs.
        home->logIn("系统管理员", QDate(2024, 3, 7));
        const auto add = [&](const QString& code, const QString& name) {
            return fv::stock::insertMaterial(db(), {code, "主花", name, "枝", "2", "5", ""}, fv::currentActor());
        };
        rose = add("1240300001", "红玫瑰");
        lily = add("1240300002", "百合");
        gone = add("1240300003", "旧花");
        stock(StockKind::Material, rose, -2, "总店仓库");
        stock(StockKind::Material, rose, -1, "分店仓库");
        stock(StockKind::Material, lily, 5, "总店仓库");
        stock(StockKind::Material, rose, -3, "外店仓库");
        stock(StockKind::Material, gone, -4, "总店仓库");
        fv::stock::deleteMaterials(db(), {gone});
    }

    // Lists negative stock within the user's stores and live materials, fills the warehouse
    // choices from the chosen store, and deletes every listed row only with the delete right.
    void materialQueryListsAndDeletesWithinItsScope() {
        fv::ui::MessageRecorder rec;
        fv::TfrmHC_BJD s(db());
        // Nothing is queried until asked.
        QVERIFY(rows(s).isEmpty());  // nothing is queried on opening
        s.findChild<QRadioButton*>("rbNegative")->click();  // a radio lists at once
        QVERIFY(QTest::qWaitFor([&] { return s.totalsReady(); }));
        QCOMPARE(rows(s), (QStringList{"总店仓库 1240300001 -2", "分店仓库 1240300001 -1"}));
        // The totals cover 2 rows: -2 + -1 = -3 in count, -3 × 2 = -6 at purchase price and -3 × 5
        // = -15 at sale price.
        QCOMPARE(s.totalsText(), QString("花材数：2    库存数量：-3    进货金额：-6    销售金额：-15"));

        // 门店名称 fills the warehouses of the store picked.
        auto* stores = s.findChild<QComboBox*>("edBWare.MDName");
        // Choosing 分店 limits the warehouse choices to 分店仓库.
        stores->setCurrentText("分店");
        auto* wares = s.findChild<QComboBox*>("edHCKC.HName");
        QCOMPARE(wares->count(), 1);
        QCOMPARE(wares->itemText(0), QString("分店仓库"));
        // Unticking the store filter keeps the later query from being limited to 分店.
        s.findChild<QCheckBox*>("chkBWare.MDName")->setChecked(false);

        // Without the delete right, the action does nothing, not even asking.
        fv::Session().RightD = "否";
        select(s, "总店仓库 1240300001 -2");
        s.findChild<QAction*>("actDeleteAll")->trigger();
        QVERIFY(rec.questions.isEmpty());

        // With the right, the query runs again and the action removes every listed row, not just
        // the selected one.
        fv::Session().RightD = "是";
        QVERIFY(query(s));
        select(s, "总店仓库 1240300001 -2");
        s.findChild<QAction*>("actDeleteAll")->trigger();
        QCOMPARE(rec.questions, QStringList{"确认要删除吗？该删除将不可恢复！"});
        QVERIFY(rows(s).isEmpty());
        // Both listed rose rows are gone, while the unlisted rows checked below keep their counts.
        QCOMPARE(count("HCKC", "HCID", rose, "总店仓库"), -999);
        QCOMPARE(count("HCKC", "HCID", rose, "分店仓库"), -999);
        QCOMPARE(count("HCKC", "HCID", lily, "总店仓库"), 5);   // not listed: positive
        QCOMPARE(count("HCKC", "HCID", rose, "外店仓库"), -3);  // a store the user may not see
        QCOMPARE(count("HCKC", "HCID", gone, "总店仓库"), -4);  // a deleted material
        // The journal records each removal as the opposite of the count removed: -2 becomes 2 and
        // -1 becomes 1.
        QCOMPARE(journal(), (QStringList{QString("花材 %1 总店仓库 2 系统管理员 库存删除").arg(rose),
                                         QString("花材 %1 分店仓库 1 系统管理员 库存删除").arg(rose)}));
    }

    // Saving compares the count shown with the one now stored. The user is asked when they differ,
    // the change is journaled from the stored count, and an empty box saves 0.
    void materialCountIsSavedOnTheCountShown() {
        fv::ui::MessageRecorder rec;
        fv::TfrmHC_BJD s(db());
        // Descending by count: 5, then -1, then -2.
        s.findChild<QCheckBox*>("chkSort")->setChecked(true);  // 库存数量 降序 by default
        QVERIFY(query(s));
        QCOMPARE(rows(s), (QStringList{"总店仓库 1240300002 5", "分店仓库 1240300001 -1", "总店仓库 1240300001 -2"}));
        select(s, "总店仓库 1240300002 5");

        // A till sells 2 after the list was read: the user is told 3 and saves 8 on it.
        fv::stock::HCKC_Down(db(), lily, 2, "总店仓库");
        QStringList shown;
        // Types 8 into the dialog and records what it shows.
        auto answers = typeCount("8", &shown);
        s.findChild<QAction*>("actCount")->trigger();
        // The action's dialog has closed by now, so the answers can be dropped before the next
        // dialog.
        answers.reset();
        // mid(1) skips the title. The information group is disabled and the count group shows 5,
        // the count listed rather than the 3 now stored.
        QCOMPARE(shown.mid(1), (QStringList{"花材信息:百合,枝,2.00,5.00,,1240300002,主花,总店仓库 (disabled)", "库存数量:5"}));
        // The question names the stored 3 and the new 8.
        QCOMPARE(rec.questions, QStringList{"库存数量 已被其他操作改为 3，确定要改为 8 吗？"});
        QCOMPARE(rec.messages, QStringList{"花材库存修改 保存成功！"});
        QCOMPARE(count("HCKC", "HCID", lily, "总店仓库"), 8);
        // The journaled change is 8 - 3 = 5, measured from the stored count, not from the 5 shown.
        QCOMPARE(journal(), QStringList{QString("花材 %1 总店仓库 5 系统管理员 库存修改").arg(lily)});
        QCOMPARE(rows(s).first(), QString("总店仓库 1240300002 8"));  // listed again

        // An empty box saves 0.
        select(s, "总店仓库 1240300002 8");
        // For materials, an empty box is accepted and stored as 0.
        answers = typeCount("");
        s.findChild<QAction*>("actCount")->trigger();
        answers.reset();
        QCOMPARE(count("HCKC", "HCID", lily, "总店仓库"), 0);
    }

    // An arrangement's count dialog refuses an empty box. Deleting asks again when the count
    // changed since listing, and No keeps the row.
    void arrangementCountRefusesAnEmptyBoxAndDeletesOnTheCountShown() {
        const qint64 bunch = fv::insertRow(db(), "BSP",
                                           {{"theNum", "2240300001"}, {"theName", "花束"}, {"theDel", "否"},
                                            {"theState", "停用"}, {"theJJ", fv::Money::yuan(30).toVariant()},
                                            {"theMoney", fv::Money::yuan(50).toVariant()}},
                                           true);
        // A disabled arrangement with stock in two of the user's warehouses.
        stock(StockKind::Arrangement, bunch, 4, "分店仓库");
        stock(StockKind::Arrangement, bunch, 2, "总店仓库");
        fv::ui::MessageRecorder rec;
        fv::TfrmSP_KC s(db());
        QVERIFY(query(s));
        // By store, warehouse and code; a disabled arrangement is listed.
        QCOMPARE(rows(s), (QStringList{"分店仓库 2240300001 4", "总店仓库 2240300001 2"}));
        // This screen has no delete-all action.
        QVERIFY(!s.findChild<QAction*>("actDeleteAll"));

        select(s, "分店仓库 2240300001 4");
        QStringList shown;
        // The empty save is refused. The dialog stays open until the helper's timer rejects it.
        auto answers = typeCount("", &shown);
        s.findChild<QAction*>("actCount")->trigger();
        answers.reset();
        // The title and the count group both name the warehouse and the arrangement; the group
        // shows the listed count of 4.
        QCOMPARE(shown, (QStringList{"分店仓库 花束", "分店仓库 花束:4"}));
        // The refusal message is the only message shown, and the count stays 4.
        QCOMPARE(rec.messages, QStringList{"库存数量 不能为空！"});
        QCOMPARE(count("SPKC", "SPID", bunch, "分店仓库"), 4);

        rec.messages.clear();
        // Saving 7 on the listed 4 is journaled below as a change of 3.
        answers = typeCount("7");
        s.findChild<QAction*>("actCount")->trigger();
        answers.reset();
        QCOMPARE(rec.messages, QStringList{"分店仓库 花束 库存数量 修改成功！"});
        QCOMPARE(count("SPKC", "SPID", bunch, "分店仓库"), 7);

        // 删除 after another change: asked again with the count now; No leaves the row.
        select(s, "总店仓库 2240300001 2");
        // The stored count rises from 2 to 3 while the selected row still shows 2.
        fv::stock::HYKC_Up(db(), bunch, 1, "总店仓库");
        // Only the question about the changed count is answered No.
        rec.answer = [](const QString& q) { return !q.startsWith("库存数量"); };
        s.findChild<QAction*>("actDelete")->trigger();
        QCOMPARE(rec.questions.last(), QString("库存数量 已被其他操作改为 3，确认要删除吗？该删除将不可恢复！"));
        QCOMPARE(count("SPKC", "SPID", bunch, "总店仓库"), 3);
        rec.answer = [](const QString&) { return true; };
        // The list now shows 3, and this time every question is answered yes.
        select(s, "总店仓库 2240300001 3");
        s.findChild<QAction*>("actDelete")->trigger();
        QCOMPARE(count("SPKC", "SPID", bunch, "总店仓库"), -999);
        // The delete is journaled as -3, the opposite of the 3 removed.
        QCOMPARE(journal(), (QStringList{QString("花艺 %1 分店仓库 3 系统管理员 库存修改").arg(bunch),
                                         QString("花艺 %1 总店仓库 -3 系统管理员 库存删除").arg(bunch)}));
    }

    // Each query's sheet, read back by openpyxl: the columns in the sheet's order, a row, the totals.
    void exportsReadBack() {
        // An enabled arrangement stocked 3 in 总店仓库 at prices 30 and 50.
        const qint64 bunch = fv::insertRow(db(), "BSP",
                                           {{"theNum", "2240300001"}, {"theName", "花束"}, {"theDel", "否"},
                                            {"theState", "启用"}, {"theHY", "爱"}, {"theUnit", "束"},
                                            {"theJJ", fv::Money::yuan(30).toVariant()},
                                            {"theMoney", fv::Money::yuan(50).toVariant()}},
                                           true);
        stock(StockKind::Arrangement, bunch, 3, "总店仓库");
        fv::ui::MessageRecorder rec;
        QString opened;
        // Records the path of the written file without opening it, and reports success.
        fv::ui::setSpreadsheetOpener([&opened](const QString& path) {
            opened = path;
            return true;
        });
        // Exports and reads the sheet back, keeping only the header row, the first data row and
        // the totals row. Any title rows are skipped.
        const auto exported = [&](fv::ui::QueryScreen& s) {
            opened.clear();
            s.findChild<QPushButton*>("btnExcel")->click();
            QList<QStringList> out;
            for (const QStringList& row : fv::test::sheetRows(opened))
                if (row.value(0) == "序号" || row.value(0) == "1" || row.value(0) == "合计") out << row;
            return out;
        };
        fv::TfrmHC_BJD materials(db());
        // Filtering on lily's code leaves a single row: 5 × 2 = 10 at purchase price and 5 × 5 =
        // 25 at sale price. The empty note is written as "-".
        materials.findChild<QLineEdit*>("edBHC.theNum")->setText("1240300002");
        materials.findChild<QCheckBox*>("chkBHC.theNum")->setChecked(true);
        QVERIFY(query(materials));
        const QList<QStringList> m = exported(materials);
        QCOMPARE(m.value(0), (QStringList{"序号", "门店名称", "仓库名称", "花材分类", "花材编号", "花材名称", "单位", "库存数量",
                                          "进货单价", "销售单价", "进货金额", "销售金额", "备注"}));
        QCOMPARE(m.value(1), (QStringList{"1", "总店", "总店仓库", "主花", "1240300002", "百合", "枝", "5", "2", "5", "10",
                                          "25", "-"}));
        // With one row, the totals row repeats its count and both amounts.
        QCOMPARE(m.value(2).value(7), QString("5"));
        QCOMPARE(m.value(2).value(10), QString("10"));
        QCOMPARE(m.value(2).value(11), QString("25"));

        fv::TfrmSP_KC arrangements(db());
        QVERIFY(query(arrangements));
        const QList<QStringList> a = exported(arrangements);
        // The opener is dropped before the comparisons. A failing QCOMPARE returns early and would
        // otherwise leave the opener capturing the local opened.
        fv::ui::setSpreadsheetOpener({});
        QCOMPARE(a.value(0), (QStringList{"序号", "门店名称", "仓库名称", "花艺编号", "花艺分类", "花艺名称", "单位", "库存数量",
                                          "成本单价", "销售单价", "成本金额", "销售金额", "备注"}));
        // From the code through the sale amount: 3 × 30 = 90 at cost and 3 × 50 = 150 at sale
        // price.
        QCOMPARE(a.value(1).mid(3, 9), (QStringList{"2240300001", "-", "花束", "束", "3", "30", "50", "90", "150"}));
        QCOMPARE(a.value(2).value(10), QString("90"));
        QVERIFY(rec.messages.isEmpty());
    }
};

QTEST_MAIN(StockQueriesTest)
#include "test_stock_queries.moc"
