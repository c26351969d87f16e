// The arrangement form on its screens: 花艺录入 with a bill of three materials typed through the
// grid as a user would (looked up by initials, quantities and prices typed), its total line and
// cost, the saved rows and picture; refused saves that write nothing; and 花艺修改 changing the
// code, which keeps the bill and moves the picture files.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "data/money.h"
#include "pictures/pictures.h"
#include "preview_catcher.h"
#include "shell_fixture.h"
#include "stock/arrangements.h"
#include "stock/materials.h"
#include "ui/catalogue/arrangement_edit_dialog.h"
#include "ui/catalogue/arrangement_entry.h"
#include "ui/catalogue/arrangement_form.h"
#include "grid_keys.h"
#include "ui/kit/line_grid.h"
#include "ui/kit/message.h"
#include "ui/pictures/picture_area.h"

using fv::Money;

namespace {

using fv::test::typeInGrid;
// Return commits the typed cell, and the bill tests use it to move on through the grid.
void enter(fv::ui::LineGrid* grid) { fv::test::pressInGrid(grid, Qt::Key_Return); }

// Form fields are found by the object name "ed" plus the column, e.g. "theName" gives "edtheName".
// A failed QVERIFY2 returns only from this helper, and its message is the column name.
void type(QWidget* dialog, const QString& column, const QString& text) {
    auto* edit = dialog->findChild<QLineEdit*>("ed" + column);
    QVERIFY2(edit, qPrintable(column));
    edit->setText(text);
}
// Reads the same "ed"+column line edit that type writes. It does not check that the field exists.
QString text(QWidget* dialog, const QString& column) { return dialog->findChild<QLineEdit*>("ed" + column)->text(); }
// findText returns -1 for text the box lacks, so the check fails before setCurrentIndex could take
// -1 as no selection. The failure message names the column and the item.
void choose(QWidget* dialog, const QString& column, const QString& item) {
    auto* box = dialog->findChild<QComboBox*>("ed" + column);
    QVERIFY2(box && box->findText(item) >= 0, qPrintable(column + " " + item));
    box->setCurrentIndex(box->findText(item));
}
// Clicks the form's save button. Each test then checks the message, whether the dialog closed, and
// what was written.
void save(QWidget* dialog) { dialog->findChild<QPushButton*>("btnSave")->click(); }
// Object name of the focused widget, or empty if none. A refusal is checked by where it leaves the
// cursor, e.g. "billGrid" or "edtheName".
QString focused(QWidget* dialog) { return dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString(); }

// One material's text fields in the form insertMaterial takes. purchase is the starting purchase
// price; "2" reads back as Money::yuan(2).
struct Material {
    const char* code;
    const char* name;
    const char* unit;
    const char* purchase;
};
// The pinyin initials of these names are hmg, bzz and mtx, as typed in the grid. Their purchase
// prices 2, 3 and 1 are replaced by a saved bill's line prices.
const Material kMaterials[] = {{"H1", "红玫瑰", "支", "2"}, {"H2", "包装纸", "张", "3"}, {"H3", "满天星", "扎", "1"}};

}  // namespace

class ArrangementEntryTest : public QObject {
    Q_OBJECT

    std::unique_ptr<fv::test::ShellHome> home;
    // Ids of kMaterials in order, refilled by init. Bill rows are matched against these by index.
    QList<qint64> materials;

    fv::Db& db() { return *home->db; }
    // theJJ in BHC is the material's purchase price, which a saved bill line's price writes back
    // to.
    Money purchasePrice(qint64 material) {
        return Money::fromVariant(db().scalar("SELECT theJJ FROM BHC WHERE ID = ?", {material}));
    }
    // Counts rows to prove that a refused save added nothing.
    int rows(const QString& table) { return db().rowCount("SELECT ID FROM " + table); }
    // Writes a real 120×80 dark red JPEG under the test home. Both the picture button and
    // uploadPicture are given this image.
    QString jpeg(const QString& name) {
        const QString path = home->home + name;
        QImage image(120, 80, QImage::Format_RGB32);
        image.fill(Qt::darkRed);
        image.save(path, "JPG");
        return path;
    }

    // Fills the form's fields other than the bill: 花束 "红玫瑰花束" 束 at 58.
    void fillHead(QWidget* dialog, const QString& name = "红玫瑰花束") {
        choose(dialog, "theType", "花束");
        type(dialog, "theName", name);
        choose(dialog, "theUnit", "束");
        type(dialog, "theMoney", "58");
    }

private slots:
    // Runs before every test: a fresh home, a login as 系统管理员 (the saved UName is checked against
    // this), then the three materials. Each test therefore starts from the same database.
    void init() {
        home = std::make_unique<fv::test::ShellHome>();
        home->logIn("系统管理员");
        materials.clear();
        for (const Material& m : kMaterials)
            materials << fv::stock::insertMaterial(db(), {m.code, "鲜花", m.name, m.unit, m.purchase, "9", ""},
                                                   fv::currentActor());
    }

    void entrySavesTheTypedBill() {
        fv::ui::MessageRecorder rec;
        fv::TfrmSP_In dialog(db(), nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // A fresh database offers 2240300001 as the first code. The saved row, bill and picture
        // files are all looked up under it.
        QCOMPARE(text(&dialog, "theNum"), QString("2240300001"));
        // Production is offered, unticked; the sheet and the receipt print.
        auto* production = dialog.findChild<QGroupBox*>("chkProduction");
        QVERIFY(production && production->isVisible() && production->isEnabled() && !production->isChecked());

        fillHead(&dialog);
        const QString picture = jpeg("rose.jpg");
        // Replacing chooseFile lets the picture button take the JPEG without opening a file
        // dialog.
        dialog.form()->chooseFile = [&] { return picture; };
        dialog.findChild<QPushButton*>("btnPicture")->click();

        // Each material by its initials; Enter goes 名称 → 数量 → 单价 → the next row's 名称.
        fv::ui::LineGrid* grid = dialog.form()->billGrid();
        // Worked totals: 3×2.5 + 1×4 + 2×0.125 = 7.5 + 4 + 0.25 = 11.75, and quantities 3+1+2 = 6,
        // as the total line checks below.
        const struct {
            const char *typed, *quantity, *price;
        } typedLines[] = {{"hmg", "3", "2.5"}, {"bzz", "1", "4"}, {"mtx", "2", "0.125"}};
        for (const auto& l : typedLines) {
            typeInGrid(grid, l.typed);
            enter(grid);
            typeInGrid(grid, l.quantity);
            enter(grid);
            typeInGrid(grid, l.price);
            enter(grid);
        }
        QCOMPARE(rec.messages, QStringList());
        auto* total = dialog.findChild<QLabel*>("totalLabel");
        QCOMPARE(total->text(), QString("合计数量：6     合计金额：11.75"));
        QCOMPARE(text(&dialog, "theJJ"), QString("11.75"));

        // Receipts are sent to a file so their text can be searched. With both boxes ticked,
        // PreviewCatcher records one preview entry of 1, and the receipt lands in that file.
        home->receiptsToFile();
        dialog.findChild<QCheckBox*>("chkPrintReceipt")->setChecked(true);
        dialog.findChild<QCheckBox*>("chkPrintSheet")->setChecked(true);
        fv::test::PreviewCatcher previews;
        save(&dialog);
        QCOMPARE(previews.pages, QList<int>{1});
        QCOMPARE(rec.messages, QStringList{"花艺 保存成功！"});
        QVERIFY2(home->printedReceipts().contains("编号：2240300001  分类：花束\n"), qPrintable(home->printedReceipts()));
        QVERIFY(!dialog.isVisible());
        // A successful save closes the dialog as accepted.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));

        QSqlQuery a = db().exec("SELECT theNum, theType, theName, theUnit, theMoney, theJJ, UName, theDate FROM BSP");
        QVERIFY(a.next());
        QCOMPARE(a.value(0).toString(), QString("2240300001"));
        QCOMPARE(a.value(1).toString() + a.value(2).toString() + a.value(3).toString(), QString("花束红玫瑰花束束"));
        QCOMPARE(Money::fromVariant(a.value(4)), Money::yuan(58));
        // Money's raw unit is a ten-thousandth: 11.75 is fromRaw(117500) and 0.125 is
        // fromRaw(1250), while 2.5 is fen(250).
        QCOMPARE(Money::fromVariant(a.value(5)), Money::fromRaw(117500));
        QCOMPARE(a.value(6).toString(), QString("系统管理员"));
        QCOMPARE(a.value(7).toString(), QString("2024-03-07"));
        QVERIFY(!a.next());

        // readBill returns the lines in the order they were typed, so index i matches typedLines
        // and materials.
        const QList<fv::stock::BillRow> bill = fv::stock::readBill(db(), "2240300001");
        QCOMPARE(bill.size(), 3);
        const Money prices[] = {Money::fen(250), Money::yuan(4), Money::fromRaw(1250)};
        const int quantities[] = {3, 1, 2};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(bill[i].materialId, materials[i]);
            QCOMPARE(bill[i].quantity, quantities[i]);
            QCOMPARE(bill[i].price, prices[i]);
            // Each line's price became its material's purchase price.
            QCOMPARE(purchasePrice(materials[i]), prices[i]);
        }
        // Both the full picture and its thumbnail are stored under the new code.
        const QString appDir = fv::Session().AppDir;
        QVERIFY(QFile::exists(fv::pictures::picturePath(appDir, fv::pictures::kArrangementPrefix, "2240300001")));
        QVERIFY(QFile::exists(fv::pictures::thumbnailPath(appDir, fv::pictures::kArrangementPrefix, "2240300001")));
    }

    // Two refusals: a bill with no lines, and a name with unit 束 that X1 already holds.
    void refusedSaveWritesNothing_data() {
        QTest::addColumn<bool>("withBill");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("empty bill") << false << "新花束" << "花材明细 不能为空！请重新选择" << "billGrid";
        QTest::newRow("name and unit taken") << true << "旧花束" << "花艺名称 添加重复！" << "edtheName";
    }

    void refusedSaveWritesNothing() {
        QFETCH(bool, withBill);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        // X1 exists first with one line priced 2. After a refusal the tables must still hold
        // exactly that one BSP row and one SPList row.
        const auto existing = fv::stock::addArrangement(db(), {"X1", "花束", "旧花束", "束", "10", "", "", "", ""},
                                                        {{materials[0], "1", "2", ""}}, fv::currentActor(),
                                                        fv::stock::AddMode::Entry);
        QVERIFY(existing.id > 0);
        fv::ui::MessageRecorder rec;
        fv::TfrmSP_In dialog(db(), nullptr);
        dialog.show();
        fillHead(&dialog, name);
        if (withBill) {
            fv::ui::LineGrid* grid = dialog.form()->billGrid();
            typeInGrid(grid, "hmg");
            enter(grid);
            // Two Returns pass 数量 and land on 单价, so 7 is typed as the price. Had it been saved,
            // material 0's purchase price would have become 7.
            enter(grid);
            typeInGrid(grid, "7");
        }
        save(&dialog);
        QCOMPARE(rec.messages, QStringList{message});
        QCOMPARE(focused(&dialog), focus);
        QVERIFY(dialog.isVisible());
        QCOMPARE(rows("BSP"), 1);
        QCOMPARE(rows("SPList"), 1);
        // The price stays 2, showing that the refused bill's price was not written back.
        QCOMPARE(purchasePrice(materials[0]), Money::yuan(2));
    }

    void editChangingTheCodeKeepsBillAndMovesPicture() {
        // The stored cost 9 differs from the bill total 3×2.5 + 1×4 = 11.5. This lets the check
        // below tell which value the cost field shows.
        const auto added = fv::stock::addArrangement(db(), {"2240300001", "花束", "红玫瑰花束", "束", "58", "9", "", "", ""},
                                                     {{materials[0], "3", "2.5", "主花"}, {materials[1], "1", "4", ""}},
                                                     fv::currentActor(), fv::stock::AddMode::Entry);
        QVERIFY(added.id > 0);
        const QString appDir = fv::Session().AppDir;
        const QString& prefix = fv::pictures::kArrangementPrefix;
        // The upload must report no error text before the dialog opens.
        QCOMPARE(fv::pictures::uploadPicture(appDir, prefix, "2240300001", jpeg("rose.jpg")), QString());

        fv::ui::MessageRecorder rec;
        fv::TfrmSP_Med dialog(db(), added.id, nullptr);
        dialog.show();
        // The stored cost shows, not the bill's total it differs from.
        QCOMPARE(text(&dialog, "theJJ"), QString("9"));
        QCOMPARE(dialog.form()->bill().size(), 2);
        // The picture area shows the stored thumbnail of the current code.
        QCOMPARE(dialog.findChild<fv::ui::PictureArea*>()->image(),
                 fv::pictures::loadImage(fv::pictures::thumbnailPath(appDir, prefix, "2240300001")));

        type(&dialog, "theNum", "HY-A1");
        save(&dialog);
        QCOMPARE(rec.messages, QStringList{"花艺修改 保存成功！"});
        QCOMPARE(dialog.result(), int(QDialog::Accepted));

        QCOMPARE(db().scalar("SELECT theNum FROM BSP WHERE ID = ?", {added.id}).toString(), QString("HY-A1"));
        const QList<fv::stock::BillRow> bill = fv::stock::readBill(db(), "HY-A1");
        QCOMPARE(bill.size(), 2);
        QCOMPARE(bill[0].quantity, 3);
        QCOMPARE(bill[0].remark, QString("主花"));
        // There are still two SPList rows and readBill finds them under HY-A1, so the bill moved
        // to the new code rather than being copied.
        QCOMPARE(rows("SPList"), 2);
        // The picture files moved: none remain under the old code, and both the full picture and
        // the thumbnail exist under HY-A1.
        QVERIFY(!QFile::exists(fv::pictures::picturePath(appDir, prefix, "2240300001")));
        QVERIFY(QFile::exists(fv::pictures::picturePath(appDir, prefix, "HY-A1")));
        QVERIFY(QFile::exists(fv::pictures::thumbnailPath(appDir, prefix, "HY-A1")));
    }

    // The edit refuses only a code it changes to that another live arrangement holds; another's
    // name and unit, and a code of any text, are saved (its picture follows the code).
    void editRefusesOnlyATakenCodeItChangesTo_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("another's code") << "X1" << "红玫瑰花束" << "花艺编号 添加重复！";
        QTest::newRow("another's name and unit") << "2240300001" << "旧花束" << "花艺修改 保存成功！";
        QTest::newRow("a code of any text") << "玫瑰/01 号" << "红玫瑰花束" << "花艺修改 保存成功！";
    }
    void editRefusesOnlyATakenCodeItChangesTo() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        const fv::stock::BillLine line{materials[0], "1", "2", ""};
        // X1 holds the code that the first data row tries to take, and 旧花束 束 is the name and unit
        // the second row reuses.
        fv::stock::addArrangement(db(), {"X1", "花束", "旧花束", "束", "10", "", "", "", ""}, {line}, fv::currentActor(),
                                  fv::stock::AddMode::Entry);
        // This is the arrangement the dialog edits, with the same single bill line as X1.
        const auto edited = fv::stock::addArrangement(db(), {"2240300001", "花束", "红玫瑰花束", "束", "58", "", "", "", ""},
                                                      {line}, fv::currentActor(), fv::stock::AddMode::Entry);
        QVERIFY(edited.id > 0);
        const QString appDir = fv::Session().AppDir;
        const QString& prefix = fv::pictures::kArrangementPrefix;
        QCOMPARE(fv::pictures::uploadPicture(appDir, prefix, "2240300001", jpeg("rose.jpg")), QString());

        fv::ui::MessageRecorder rec;
        fv::TfrmSP_Med dialog(db(), edited.id, nullptr);
        dialog.show();
        type(&dialog, "theNum", code);
        // The code field keeps the typed text as it is, including the slash and spaces.
        QCOMPARE(text(&dialog, "theNum"), code);
        type(&dialog, "theName", name);
        save(&dialog);
        QCOMPARE(rec.messages, QStringList{message});
        // Any other message is a refusal. The row then keeps 2240300001红玫瑰花束, and the picture
        // stays under the old code.
        const bool saved = message == "花艺修改 保存成功！";
        QCOMPARE(db().scalar("SELECT theNum || theName FROM BSP WHERE ID = ?", {edited.id}).toString(),
                 saved ? code + name : QString("2240300001红玫瑰花束"));
        QVERIFY(QFile::exists(fv::pictures::picturePath(appDir, prefix, saved ? code : "2240300001")));
    }
};

// QTEST_MAIN builds the application and runs each private slot, with init before each one. The moc
// include is needed because Q_OBJECT is declared in this .cpp.
QTEST_MAIN(ArrangementEntryTest)
#include "test_arrangement_entry.moc"
