// The catalogue lists: 花材查询's 全部删除 soft-deletes exactly the listed rows; 花艺管理 shows the
// bill of the current row, voids with or without the bill, and lists the recalculated costs;
// 花艺查询 exports "花艺表" without the state column; both catalogue sheets take their column
// widths; the arrangement picture list keeps to the user's store.
#include <QAction>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

#include "data/money.h"
#include "data/services.h"
#include "shell_fixture.h"
#include "sheet_rows.h"
#include "stock/arrangements.h"
#include "stock/materials.h"
#include "ui/catalogue/arrangement_list.h"
#include "ui/catalogue/arrangement_query.h"
#include "ui/catalogue/bill_view.h"
#include "ui/catalogue/material_query.h"
#include "ui/catalogue/picture_list.h"
#include "ui/kit/message.h"
#include "ui/kit/spreadsheet_export.h"
#include "source_dir.h"

namespace {

// Returns false if the totals are not ready within qWaitFor's default timeout.
bool query(fv::ui::QueryScreen& s) {
    s.findChild<QPushButton*>("btnQuery")->click();
    return QTest::qWaitFor([&] { return s.totalsReady(); });
}

// Fetches until the model has nothing left to load, so rowCount() covers every matching row and
// not only the first batch.
QAbstractItemModel* listed(fv::ui::QueryScreen& s) {
    auto* model = s.findChild<QTableView*>("grid")->model();
    while (model->canFetchMore({})) model->fetchMore({});
    return model;
}

// The first column (the code) of the listed rows, in order.
QStringList codes(fv::ui::QueryScreen& s) {
    auto* model = listed(s);
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r) out << model->index(r, 0).data().toString();
    return out;
}

// Makes the row with this code the grid's current row.
void select(fv::ui::QueryScreen& s, const QString& code) {
    auto* grid = s.findChild<QTableView*>("grid");
    // A code that is not listed gives -1; the QVERIFY then fails and returns before any row is
    // selected.
    const int row = codes(s).indexOf(code);
    QVERIFY(row >= 0);
    grid->setCurrentIndex(grid->model()->index(row, 0));
}

// The bill pane's rows as "name quantity price amount".
QStringList billShown(const fv::ui::BillView* bill) {
    QStringList out;
    for (int r = 0; r < bill->rowCount(); ++r)
        out << QStringList{bill->item(r, 2)->text(), bill->item(r, 4)->text(), bill->item(r, 5)->text(),
                           bill->item(r, 6)->text()}
                   .join(' ');
    // Columns 2, 4, 5 and 6 give name, quantity, price and amount; the other columns are left out.
    return out;
}

qint64 addMaterial(fv::Db& db, const QString& code, const QString& name, const QString& price) {
    // Every material is a 主花 counted by 枝; only code, name and purchase price change between
    // calls.
    return fv::stock::insertMaterial(db, {code, "主花", name, "枝", price, "5", ""}, fv::currentActor());
}

// theDel holds "是" for deleted and "否" for live.
QString deleted(fv::Db& db, qint64 id) { return db.scalar("SELECT theDel FROM BHC WHERE ID = ?", {id}).toString(); }

}  // namespace

class CatalogueListsTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // Each test function gets a fresh home, logged in on the same fixed date.
        home = std::make_unique<fv::test::ShellHome>();
        home->logIn("系统管理员", QDate(2024, 3, 7));
    }

    void materialDeleteAllSoftDeletesTheListedRowsOnly() {
        fv::Db& db = *home->db;
        const qint64 red = addMaterial(db, "1240300001", "红玫瑰", "2");
        const qint64 white = addMaterial(db, "1240300002", "白玫瑰", "2");
        const qint64 lily = addMaterial(db, "1240300003", "百合", "6");
        const qint64 disabled = addMaterial(db, "1240300004", "粉玫瑰", "2");
        // 粉玫瑰 matches the name filter but is set to 停用, so the query must leave it out.
        fv::myState(db, "BHC", "停用", disabled);

        fv::ui::MessageRecorder rec;
        fv::TfrmHC_Q s(db);
        // The name filter only applies because its checkbox is ticked on the next line; 玫瑰 matches
        // three materials and leaves out 百合.
        s.findChild<QLineEdit*>("edtheName")->setText("玫瑰");
        s.findChild<QCheckBox*>("chktheName")->setChecked(true);
        QVERIFY(query(s));
        QCOMPARE(codes(s), (QStringList{"1240300001", "1240300002"}));  // live and enabled only
        select(s, "1240300001");
        auto* deleteAll = s.findChild<QAction*>("actDeleteAll");

        // Answering no leaves every row live.
        rec.answer = [](const QString&) { return false; };
        deleteAll->trigger();
        QCOMPARE(rec.questions, QStringList{"确认要删除吗？该删除将不可恢复！"});
        QCOMPARE(deleted(db, red), QString("否"));

        rec.answer = [](const QString&) { return true; };
        deleteAll->trigger();
        QCOMPARE(deleted(db, red), QString("是"));
        QCOMPARE(deleted(db, white), QString("是"));
        QCOMPARE(deleted(db, lily), QString("否"));      // not listed
        QCOMPARE(deleted(db, disabled), QString("否"));  // not listed: disabled
        // Deleting only sets theDel, so the material rows are still there.
        QCOMPARE(db.rowCount("SELECT ID FROM BHC"), 4);   // rows stay for what refers to them
        QVERIFY(codes(s).isEmpty());                      // listed again

        // With the session's RightD set to 否, the next query turns 全部删除 off.
        fv::Session().RightD = "否";
        QVERIFY(query(s));
        QVERIFY(!deleteAll->isEnabled());
    }

    void arrangementListShowsTheBillAndVoidsWithOrWithoutIt() {
        fv::Db& db = *home->db;
        addArrangements();
        fv::ui::MessageRecorder rec;
        fv::TfrmSP_M s(db);
        QVERIFY(query(s));
        // The later arrangement, 2240300002, comes first.
        QCOMPARE(codes(s), (QStringList{"2240300002", "2240300001"}));  // newest first
        const fv::ui::BillView* bill = s.billView();

        select(s, "2240300001");
        // The amount is quantity times price: 3 × 2.50 = 7.50 and 1 × 4.00 = 4.00.
        QCOMPARE(billShown(bill), (QStringList{"玫瑰 3 2.50 7.50", "包装纸 1 4.00 4.00"}));
        select(s, "2240300002");
        QCOMPARE(billShown(bill), QStringList{"百合 2 6.00 12.00"});

        // No answer is set, and the void goes ahead as the checks below show; it also removes
        // 2240300002's bill.
        s.findChild<QAction*>("actVoid")->trigger();  // 注销: the bill goes with it
        QCOMPARE(rec.questions, QStringList{"确认要注销吗？该注销将不可恢复！"});
        QCOMPARE(codes(s), QStringList{"2240300001"});
        QVERIFY(billShown(bill).isEmpty());  // no current row after the list ran again
        QVERIFY(fv::stock::readBill(db, "2240300002").isEmpty());

        select(s, "2240300001");
        // This void keeps the bill: both of its lines stay and both arrangements end up marked
        // deleted.
        s.findChild<QAction*>("actVoidKeepBill")->trigger();  // the other item keeps the bill
        QVERIFY(codes(s).isEmpty());
        QCOMPARE(fv::stock::readBill(db, "2240300001").size(), 2);
        QCOMPARE(db.rowCount("SELECT ID FROM BSP WHERE theDel = '是'"), 2);
    }

    void recalculatedCostsAreListed() {
        fv::Db& db = *home->db;
        addArrangements();
        // The rose's purchase price rises from 2.5 to 3 yuan.
        db.run("UPDATE BHC SET theJJ = ? WHERE theName = '玫瑰'", {fv::Money::yuan(3).toVariant()});
        fv::TfrmSP_M s(db);
        QVERIFY(query(s));
        auto cost = [&](const QString& code) { return listed(s)->index(codes(s).indexOf(code), 4).data().toString(); };
        // The listed cost is still the stored one, 3 × 2.5 + 4 = 11.50, until a recalculation.
        QCOMPARE(cost("2240300001"), QString("11.50"));

        select(s, "2240300001");
        // After the recalculation the cost is 3 × 3 + 4 = 13.00; the lily arrangement keeps 2 × 6
        // = 12.00.
        s.findChild<QAction*>("actRecalculate")->trigger();
        QCOMPARE(cost("2240300001"), QString("13.00"));
        QCOMPARE(cost("2240300002"), QString("12.00"));
        select(s, "2240300001");
        // The bill line takes the new price as well: 3 × 3.00 = 9.00.
        QCOMPARE(billShown(s.billView()).first(), QString("玫瑰 3 3.00 9.00"));
    }

    void arrangementQueryExportsWithoutTheState() {
        addArrangements();
        fv::ui::MessageRecorder rec;
        QString opened;
        // The opener only records the file path and reports success, so no spreadsheet program
        // starts.
        fv::ui::setSpreadsheetOpener([&opened](const QString& path) {
            opened = path;
            return true;
        });
        fv::TfrmSP_Q s(*home->db);
        QVERIFY(query(s));
        s.findChild<QPushButton*>("btnExcel")->click();
        // The opener is reset so later tests do not write to this function's local variable.
        fv::ui::setSpreadsheetOpener({});
        QVERIFY(!opened.isEmpty());
        QStringList headings;
        for (const QStringList& row : sheetRows(opened))
            if (row.value(0) == "序号") headings = row;
        QCOMPARE(headings, (QStringList{"序号", "花艺编号", "花艺分类", "花艺名称", "单位", "销售单价", "进货单价", "花语",
                                        "备注"}));
        QVERIFY(rec.messages.isEmpty());
    }

    // The two catalogue sheets carry their own column widths ("序号" first), read back from the file.
    void catalogueSheetsTakeTheirWidths_data() {
        QTest::addColumn<bool>("arrangements");
        QTest::addColumn<QStringList>("widths");
        // Width keys are column letters, so the 花材表 sheet has eight columns and 花艺表 has nine.
        QTest::newRow("花材表") << false << QStringList{"A=4", "B=14", "C=10", "D=20", "E=10", "F=10", "G=10", "H=14"};
        QTest::newRow("花艺表") << true
                             << QStringList{"A=4", "B=10", "C=10", "D=20", "E=4", "F=8", "G=8", "H=20", "I=20"};
    }
    void catalogueSheetsTakeTheirWidths() {
        QFETCH(bool, arrangements);
        QFETCH(QStringList, widths);
        if (arrangements) addArrangements();
        fv::ui::MessageRecorder rec;
        QString opened;
        fv::ui::setSpreadsheetOpener([&opened](const QString& path) {
            opened = path;
            return true;
        });
        std::unique_ptr<fv::ui::QueryScreen> s;
        if (arrangements) s = std::make_unique<fv::TfrmSP_Q>(*home->db);
        else s = std::make_unique<fv::TfrmHC_Q>(*home->db);
        QVERIFY(query(*s));
        s->findChild<QPushButton*>("btnExcel")->click();
        fv::ui::setSpreadsheetOpener({});
        QVERIFY(!opened.isEmpty());
        // The stored widths carry the spreadsheet's padding of 5 pixels over 7-pixel characters.
        QStringList stored;
        const QJsonObject byColumn = fv::test::sheetDescription(opened).value("widths").toObject();
        for (const QString& key : byColumn.keys())
            stored << key + "=" + QString::number(qRound(byColumn.value(key).toDouble() - 5.0 / 7));
        QCOMPARE(stored, widths);
        QVERIFY(rec.messages.isEmpty());
    }

    void arrangementPicturesOfTheUsersStoreOnly() {
        fv::Db& db = *home->db;
        addArrangements();
        db.run("UPDATE BSP SET MDName = '分店' WHERE theNum = '2240300002'");
        fv::TfrmSP_M s(db);
        QVERIFY(query(s));
        QCOMPARE(codes(s).size(), 2);
        // The picture list takes the list screen's condition yet shows only the 总店 arrangement,
        // though the list above shows both.
        fv::TfrmP_HY tiles(db, s.listedCondition());
        auto* model = tiles.view()->model();
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->index(0, 0).data().toString(), QString("红玫瑰花束"));
        QCOMPARE(model->index(0, 0).data(Qt::UserRole).toString(), QString("2240300001"));
        // Each tile's picture is 200 by 200 pixels.
        QCOMPARE(model->index(0, 0).data(Qt::DecorationRole).value<QPixmap>().size(), QSize(200, 200));
    }

private:
    // 2240300001: 3 roses at 2.5 and 1 wrap at 4 (cost 11.5); 2240300002: 2 lilies at 6.
    void addArrangements() {
        fv::Db& db = *home->db;
        const qint64 rose = addMaterial(db, "1240300001", "玫瑰", "2.5");
        const qint64 wrap = addMaterial(db, "1240300002", "包装纸", "4");
        const qint64 lily = addMaterial(db, "1240300003", "百合", "6");
        auto add = [&](const QString& code, const QString& name, const QList<fv::stock::BillLine>& bill) {
            // Entry mode and the same actor are used for both arrangements; on failure QVERIFY2
            // prints the problem's message.
            const fv::stock::AddOutcome out =
                fv::stock::addArrangement(db, {code, "花束", name, "束", "50", "", "", "", ""}, bill, fv::currentActor(),
                                          fv::stock::AddMode::Entry);
            QVERIFY2(out.id > 0, qPrintable(out.problem.message));
        };
        add("2240300001", "红玫瑰花束", {{rose, "3", "2.5", ""}, {wrap, "1", "4", ""}});
        add("2240300002", "百合花束", {{lily, "2", "6", ""}});
    }

    // The first sheet of an .xlsx as openpyxl reads it: each row's values as text.
    static QList<QStringList> sheetRows(const QString& path) {
        // The sheet is read by a Python script. A timeout after 60 seconds or a nonzero exit gives
        // no rows, which leaves the headings empty and fails the comparison.
        QProcess reader;
        reader.start("/usr/bin/python3", {QString(FLORVANE_SOURCE_DIR) + "/tests/export/check_xlsx.py", path});
        if (!reader.waitForFinished(60000) || reader.exitCode() != 0) return {};
        QList<QStringList> rows;
        const QJsonObject sheet = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
        for (const QJsonValue& row : sheet.value("rows").toArray()) {
            QStringList cells;
            // Each cell's text comes from its "v" field; cells without one come back as empty
            // text.
            for (const QJsonValue& cell : row.toArray()) cells << cell.toObject().value("v").toString();
            rows << cells;
        }
        return rows;
    }

    // Replaced in init, so each test function gets a new database and session.
    std::unique_ptr<fv::test::ShellHome> home;
};

QTEST_MAIN(CatalogueListsTest)
#include "test_catalogue_lists.moc"
