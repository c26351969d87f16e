// 花材管理 and the dialogs around it: a new material gets the proposed code and prices, is saved
// with its chosen picture, and a code another live material has is refused on add and on edit; an
// edited code takes the picture along; "全部删除" deletes the listed materials softly, leaving them
// readable. The category screens work on their own list with their own wording; the batch price
// change takes the box typed in; the import asks for a warehouse when its box is ticked and hides
// the choice without separate warehouse stock.
#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QHeaderView>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>
#include <xlsxwriter.h>

#include "data/money.h"
#include "data/rows.h"
#include "pictures/pictures.h"
#include "shell_fixture.h"
#include "stock/material_import.h"
#include "stock/materials.h"
#include "ui/catalogue/batch_price_dialog.h"
#include "ui/catalogue/categories.h"
#include "ui/catalogue/import_materials.h"
#include "ui/catalogue/material_edit_dialog.h"
#include "ui/catalogue/material_management.h"
#include "ui/kit/message.h"

using fv::ui::MasterDataScreen;

namespace {

// Panel editors are found by the object name "ed" plus the field's column name.
QLineEdit* edit(QWidget* s, const QString& column) { return s->findChild<QLineEdit*>("ed" + column); }
void click(QWidget* s, const char* button) { s->findChild<QPushButton*>(button)->click(); }
void choose(QWidget* s, const QString& column, const QString& text) {
    auto* combo = s->findChild<QComboBox*>("ed" + column);
    // findText returns -1 when the text is not in the list, and that index clears the combo
    // instead of choosing an item.
    combo->setCurrentIndex(combo->findText(text));
}
int gridRows(QWidget* s) { return s->findChild<QTableView*>("grid")->model()->rowCount(); }
// Moves to the first row, then steps forward, checking the current value after each move, for at
// most as many moves as the grid has rows. With two rows and the target second, the test clicks
// navFirst (no match) and then navNext (match). If no row matches, the test fails.
void showRow(MasterDataScreen* s, const QString& column, const QString& value) {
    for (int i = 0; i < gridRows(s); ++i) {
        s->findChild<QPushButton*>(i == 0 ? "navFirst" : "navNext")->click();
        if (s->currentValue(column) == value) return;
    }
    QFAIL(qPrintable("no row " + value));
}
// Fills the panel of a new material (the code stays as proposed unless given).
void fillMaterial(QWidget* s, const QString& name, const QString& salePrice, const QString& code = {}) {
    // Starts a new row and sets its type, name, unit and sale price. The code box is overwritten
    // only when a code is passed in, so otherwise the proposed code is saved.
    click(s, "btnNew");
    choose(s, "theType", "主花");
    edit(s, "theName")->setText(name);
    choose(s, "theUnit", "枝");
    edit(s, "theFJ")->setText(salePrice);
    if (!code.isEmpty()) edit(s, "theNum")->setText(code);
}

}  // namespace

class MaterialManagementTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // A fresh home for every test slot, so materials and pictures saved in one test never
        // reach another.
        home = std::make_unique<fv::test::ShellHome>();
        home->logIn("系统管理员");
    }

    // The code shown on 新增 is a proposal: another workstation saving a material meanwhile takes
    // it, and this save takes the next code, says so and stores the picture under it.
    void aProposedCodeTakenMeanwhileSavesUnderTheNext() {
        fv::Db& db = *home->db;
        const QString photo = QDir(home->home).filePath("photo.jpg");
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(photo, "JPG"));
        fv::ui::MessageRecorder rec;
        fv::TfrmHC s(db, nullptr);
        fillMaterial(&s, "红玫瑰", "5.5");
        // In the empty catalogue, the first proposal shown is 1240300001.
        QCOMPARE(edit(&s, "theNum")->text(), QString("1240300001"));
        s.choosePicture(photo);
        // Stands in for the other workstation: saving straight through the stock layer with
        // drawCode set takes the very code the open panel is showing.
        fv::stock::MaterialFields other{"1240300001", "主花", "百合", "枝", "1", "8", ""};
        other.drawCode = true;
        QCOMPARE(fv::stock::saveMaterial(db, 0, other, fv::currentActor(), fv::stock::MaterialForm::QuickAdd).code,
                 QString("1240300001"));
        // The panel still holds 1240300001. The save must move to 1240300002, say so in a message,
        // and store the picture under the new code only.
        click(&s, "btnSave");
        QCOMPARE(rec.messages, QStringList{"花材编号 1240300001 已被占用，已保存为 1240300002！"});
        QCOMPARE(db.column("SELECT theNum FROM BHC WHERE theName = ?", {"红玫瑰"}), QStringList{"1240300002"});
        QVERIFY(QFile::exists(fv::pictures::picturePath(home->home, fv::pictures::kMaterialPrefix, "1240300002")));
        QVERIFY(!QFile::exists(fv::pictures::picturePath(home->home, fv::pictures::kMaterialPrefix, "1240300001")));
    }

    void addsEditsAndDeletesAllSoftly() {
        fv::Db& db = *home->db;
        const QString photo = QDir(home->home).filePath("photo.jpg");
        QImage image(400, 200, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(photo, "JPG"));

        fv::ui::MessageRecorder rec;
        fv::TfrmHC s(db, nullptr);
        fillMaterial(&s, "红玫瑰", "5.5");
        QCOMPARE(edit(&s, "theNum")->text(), QString("1240300001"));
        // With no purchase price entered, the panel shows 0.
        QCOMPARE(edit(&s, "theJJ")->text(), QString("0"));
        s.choosePicture(photo);
        click(&s, "btnSave");
        QCOMPARE(rec.messages, QStringList());
        QCOMPARE(s.mode(), MasterDataScreen::Mode::Browsing);
        // The columns are joined into one string: code, name, pinyin initials HMG, the work date
        // 2024-03-07, 启用, and 否 for not deleted.
        QCOMPARE(db.column("SELECT theNum || theName || thePY || theDate || theState || theDel FROM BHC"),
                 QStringList{"1240300001红玫瑰HMG2024-03-07启用否"});
        // The typed 5.5 is stored as 550 fen.
        QCOMPARE(fv::Money::fromVariant(db.scalar("SELECT theFJ FROM BHC")), fv::Money::fen(550));
        // A code counts as having its picture only when both the picture file and its thumbnail
        // exist.
        const auto file = [&](const QString& code) {
            return QFile::exists(fv::pictures::picturePath(home->home, fv::pictures::kMaterialPrefix, code)) &&
                   QFile::exists(fv::pictures::thumbnailPath(home->home, fv::pictures::kMaterialPrefix, code));
        };
        QVERIFY(file("1240300001"));

        // A live material's code is refused on add; the row stays open for correction.
        fillMaterial(&s, "百合", "8", "1240300001");
        // The save is refused and the panel stays in Adding mode, so the code can be corrected and
        // saved again. C2 then gives two rows.
        click(&s, "btnSave");
        QCOMPARE(rec.messages, QStringList{"花材编号 添加重复！"});
        QCOMPARE(s.mode(), MasterDataScreen::Mode::Adding);
        edit(&s, "theNum")->setText("C2");
        click(&s, "btnSave");
        QCOMPARE(gridRows(&s), 2);

        // On edit too; a free code is taken and the picture follows it.
        showRow(&s, "theName", "红玫瑰");
        // On edit, the lily's code C2 is refused in the same way. C1 is free and is accepted, the
        // pinyin follows the new name (BMG), and the successful edit adds no message, so the log
        // stays at two.
        click(&s, "btnEdit");
        edit(&s, "theNum")->setText("C2");
        click(&s, "btnSave");
        QCOMPARE(rec.messages.last(), QString("花材编号 添加重复！"));
        edit(&s, "theNum")->setText("C1");
        edit(&s, "theName")->setText("白玫瑰");
        click(&s, "btnSave");
        QCOMPARE(rec.messages.size(), 2);
        QCOMPARE(db.column("SELECT theNum || theName || thePY FROM BHC ORDER BY ID"),
                 (QStringList{"C1白玫瑰BMG", "C2百合BH"}));
        // The picture and thumbnail move with the code: they exist under C1 and no longer under
        // 1240300001.
        QVERIFY(file("C1"));
        QVERIFY(!file("1240300001"));

        // Soft delete-all: the rows leave the list but stay for the documents that name them.
        const qint64 lily = db.scalar("SELECT ID FROM BHC WHERE theNum = 'C2'").toLongLong();
        // A document line names the lily, so deleting it must keep its row.
        fv::insertRow(db, "HC_In_List", {{"theNum", "240307-001"}, {"HCID", lily}, {"HCCount", 3}});
        s.findChild<QAction*>("actDeleteAll")->trigger();
        QCOMPARE(rec.questions, QStringList{"确认要删除吗？该删除将不可恢复！"});
        QCOMPARE(gridRows(&s), 0);
        // Both rows are only marked 是, and the join below still finds 百合 through the document
        // line.
        QCOMPARE(db.column("SELECT theDel FROM BHC ORDER BY ID"), (QStringList{"是", "是"}));
        QCOMPARE(db.column("SELECT h.theName FROM HC_In_List l JOIN BHC h ON h.ID = l.HCID"), QStringList{"百合"});
    }

    void editDialogSavesTheMaterialAndRefusesATakenCode() {
        fv::Db& db = *home->db;
        auto material = [&](const char* code, const char* name) {
            return fv::insertRow(db, "BHC",
                                 {{"theNum", code}, {"theType", "主花"}, {"theName", name}, {"theUnit", "枝"},
                                  {"theJJ", fv::Money::yuan(2).toVariant()}, {"theFJ", fv::Money::yuan(5).toVariant()},
                                  {"theDel", "否"}, {"theState", "启用"}, {"theDate", "2024-03-01"}});
        };
        material("1240300001", "白百合");
        const qint64 rose = material("1240300002", "红玫瑰");
        fv::ui::MessageRecorder rec;
        // The dialog opens on 红玫瑰 and loads its fields; the purchase price yuan(2) is shown as
        // "2".
        fv::TfrmHC_M dialog(db, rose, nullptr);
        QCOMPARE(dialog.findChild<QLineEdit*>("theName")->text(), QString("红玫瑰"));
        QCOMPARE(dialog.findChild<QLineEdit*>("theJJ")->text(), QString("2"));

        dialog.findChild<QLineEdit*>("theNum")->setText("1240300001");
        // 1240300001 belongs to 白百合, so the save is refused and the dialog result stays Rejected.
        dialog.save();
        QCOMPARE(rec.messages, QStringList{"花材编号 添加重复！"});
        QCOMPARE(dialog.result(), int(QDialog::Rejected));

        // The row's own code is accepted, and the sale price 6.25 is stored.
        dialog.findChild<QLineEdit*>("theNum")->setText("1240300002");
        dialog.findChild<QLineEdit*>("theFJ")->setText("6.25");
        dialog.save();
        QCOMPARE(rec.messages.last(), QString("花材修改 保存成功！"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(fv::Money::fromVariant(db.scalar("SELECT theFJ FROM BHC WHERE ID = ?", {rose})).toString(),
                 QString("6.25"));
    }

    void pricesShowTwoDecimalsAndATitleClickSortsThemAsNumbers() {
        fv::Db& db = *home->db;
        // The sale prices 10, 9 and 100 put a text sort ("10.00", "100.00", "9.00") apart from a
        // numeric one.
        for (const auto& [code, price] : {std::pair{"1240300001", 10}, {"1240300002", 9}, {"1240300003", 100}})
            fv::insertRow(db, "BHC", {{"theNum", code}, {"theType", "主花"}, {"theName", QString("花") + code},
                                      {"theUnit", "枝"}, {"theJJ", fv::Money::yuan(1).toVariant()},
                                      {"theFJ", fv::Money::yuan(price).toVariant()}, {"theDel", "否"},
                                      {"theState", "启用"}, {"theDate", "2024-03-01"}});
        fv::TfrmHC s(db, nullptr);
        auto* grid = s.findChild<QTableView*>("grid");
        auto* model = grid->model();
        int priceColumn = -1;
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == "销售单价") priceColumn = c;
        QVERIFY(priceColumn >= 0);
        const auto prices = [&] {
            QStringList out;
            for (int r = 0; r < model->rowCount(); ++r) out << model->index(r, priceColumn).data().toString();
            return out;
        };
        showRow(&s, "theNum", "1240300002");

        // Emits the header signal directly, without a mouse event. The first click sorts ascending
        // as numbers and colours the title red.
        grid->horizontalHeader()->sectionClicked(priceColumn);
        QCOMPARE(prices(), QStringList({"9.00", "10.00", "100.00"}));
        QCOMPARE(model->headerData(priceColumn, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        // The current row stays on 1240300002 through the sort, and its editor shows the exact
        // price "9" rather than the grid's "9.00".
        QCOMPARE(s.currentValue("theNum"), QString("1240300002"));
        QCOMPARE(edit(&s, "theFJ")->text(), QString("9"));  // the field takes the price exact

        // A second click on the same title reverses to descending and turns the title blue.
        // Listing again keeps that order.
        grid->horizontalHeader()->sectionClicked(priceColumn);
        QCOMPARE(prices(), QStringList({"100.00", "10.00", "9.00"}));
        QCOMPARE(model->headerData(priceColumn, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
        QCOMPARE(s.currentValue("theNum"), QString("1240300002"));
        s.relist();  // the order stays
        QCOMPARE(prices(), QStringList({"100.00", "10.00", "9.00"}));
    }

    void categoryScreensKeepToTheirOwnList() {
        fv::Db& db = *home->db;
        fv::ui::MessageRecorder rec;
        fv::TfrmSptype s(db, nullptr);
        // Saving 花篮 is refused, which shows it is already in the arrangement list seeded with the
        // home. 婚车 is then saved with pinyin HC and 启用.
        click(&s, "btnNew");
        edit(&s, "theName")->setText("花篮");
        click(&s, "btnSave");
        QCOMPARE(rec.messages, QStringList{"花艺分类 添加重复！"});
        edit(&s, "theName")->setText("婚车");
        click(&s, "btnSave");
        QCOMPARE(db.column("SELECT thePY || theState FROM SPType WHERE theName = '婚车'"), QStringList{"HC启用"});

        const int materialCategories = db.rowCount("SELECT ID FROM HCType");
        // Deleting every arrangement category empties SPType and leaves the material categories in
        // HCType at their count.
        s.findChild<QAction*>("actDeleteAll")->trigger();
        QCOMPARE(rec.questions, QStringList{"确认要删除全部花艺分类吗？该删除将不可恢复！"});
        QCOMPARE(db.rowCount("SELECT ID FROM SPType"), 0);
        QCOMPARE(db.rowCount("SELECT ID FROM HCType"), materialCategories);
    }

    // Without the modify and delete rights, material categories are still kept in full, while
    // arrangement categories are not.
    void onlyArrangementCategoriesNeedTheRights() {
        fv::Db& db = *home->db;
        // Both rights are off, and every question is answered yes.
        fv::Session().RightM = "否";
        fv::Session().RightD = "否";
        fv::ui::MessageRecorder rec;
        rec.answer = [](const QString&) { return true; };
        fv::TfrmHCType materials(db, nullptr);
        fv::TfrmSptype arrangements(db, nullptr);
        // The material category screen keeps its edit and delete buttons enabled, while the
        // arrangement screen disables both.
        for (const char* command : {"btnEdit", "btnDelete"}) {
            QVERIFY2(materials.findChild<QPushButton*>(command)->isEnabled(), command);
            QVERIFY2(!arrangements.findChild<QPushButton*>(command)->isEnabled(), command);
        }
        const int before = db.rowCount("SELECT ID FROM HCType");
        // One delete removes one material category, and delete-all then empties HCType. The
        // arrangement screen's delete-all leaves SPType unchanged.
        click(&materials, "btnDelete");
        QCOMPARE(db.rowCount("SELECT ID FROM HCType"), before - 1);
        materials.findChild<QAction*>("actDeleteAll")->trigger();
        QCOMPARE(db.rowCount("SELECT ID FROM HCType"), 0);
        const int arrangementCategories = db.rowCount("SELECT ID FROM SPType");
        arrangements.findChild<QAction*>("actDeleteAll")->trigger();
        QCOMPARE(db.rowCount("SELECT ID FROM SPType"), arrangementCategories);
    }

    void batchPriceChangeTakesTheBoxTypedIn() {
        fv::Db& db = *home->db;
        // A material with sale price 25, handed to the dialog as the only selected row.
        const qint64 rose =
            fv::insertRow(db, "BHC", {{"theName", "玫瑰"}, {"theFJ", fv::Money::yuan(25).toVariant()}});
        fv::ui::MessageRecorder rec;
        fv::TfrmPL_XS dialog(db, fv::stock::PricedCatalogue::Materials, {rose}, nullptr);
        auto* percent = dialog.findChild<QLineEdit*>("edPercent");
        // "1a0" stays in the box as typed. Saving it is refused with the digits message, and "10"
        // is then saved.
        QTest::keyClicks(percent, "1a0");
        QCOMPARE(percent->text(), QString("1a0"));  // kept as typed, refused when saved
        click(&dialog, "btnSave");
        percent->setText("10");
        click(&dialog, "btnSave");
        QCOMPARE(rec.messages, QStringList({"批量涨价 只能录入数字（最多四位小数）！", "已调整 1 条价格"}));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // A 10 per cent raise gives 25 × 1.10 = 27.50, stored as 2750 fen.
        QCOMPARE(fv::Money::fromVariant(db.scalar("SELECT theFJ FROM BHC")), fv::Money::fen(2750));
    }

    void importAsksForTheWarehouseOnlyWhenStockIsKeptByWarehouse() {
        fv::Db& db = *home->db;
        const QString path = QDir(home->home).filePath("materials.xlsx");
        // Writes a workbook with the import headings in row 0 and one material row of eight cells
        // under them.
        lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
        lxw_worksheet* sheet = workbook_add_worksheet(book, "Sheet1");
        const QStringList row = {"主花", "M1", "红玫瑰", "枝", "1", "3", "", "20"};
        for (int c = 0; c < row.size(); ++c) {
            worksheet_write_string(sheet, 0, lxw_col_t(c), fv::stock::MaterialImportHeadings[c].toUtf8().constData(),
                                   nullptr);
            worksheet_write_string(sheet, 1, lxw_col_t(c), row[c].toUtf8().constData(), nullptr);
        }
        workbook_close(book);

        fv::ui::MessageRecorder rec;
        // With DKC set to "True", the with-stock box is visible.
        fv::Session().DKC = "True";
        fv::TfrmD_HC dialog(db, nullptr);
        dialog.openFile(path);
        auto* ticked = dialog.findChild<QCheckBox*>("cbWithStock");
        QVERIFY(ticked->isVisibleTo(&dialog));
        ticked->setChecked(true);
        // With the box ticked and no warehouse chosen, the import is refused with a message and
        // nothing is saved.
        dialog.findChild<QComboBox*>("cbWarehouse")->setCurrentIndex(-1);
        click(&dialog, "btnImport");
        QCOMPARE(rec.messages, QStringList{"请选择 仓库名称！"});
        QCOMPARE(db.rowCount("SELECT ID FROM BHC"), 0);
        // Unticked, the sheet's stock would be left out: asked first, No imports nothing.
        ticked->setChecked(false);
        rec.answer = [](const QString&) { return false; };
        click(&dialog, "btnImport");
        QCOMPARE(rec.questions, QStringList{fv::stock::StockNotImported + "\n不导入库存数量，继续导入花材吗？"});
        QCOMPARE(db.rowCount("SELECT ID FROM BHC"), 0);
        rec.answer = [](const QString&) { return true; };

        // With DKC "False", the box is hidden and the import saves the one material with no HCKC
        // stock row. The question count stays at 1, so nothing more was asked.
        fv::Session().DKC = "False";
        fv::TfrmD_HC withoutWarehouses(db, nullptr);
        QVERIFY(!withoutWarehouses.findChild<QCheckBox*>("cbWithStock")->isVisibleTo(&withoutWarehouses));
        withoutWarehouses.openFile(path);
        click(&withoutWarehouses, "btnImport");
        QCOMPARE(rec.messages.last(), QString("数据导入 保存成功！\n导入 1 条"));
        QCOMPARE(db.column("SELECT theNum || theName FROM BHC"), QStringList{"M1红玫瑰"});
        QCOMPARE(db.rowCount("SELECT ID FROM HCKC"), 0);
        QCOMPARE(rec.questions.size(), 1);  // without stock by warehouse nothing is asked
    }

private:
    std::unique_ptr<fv::test::ShellHome> home;
};

QTEST_MAIN(MaterialManagementTest)
#include "test_material_management.moc"
