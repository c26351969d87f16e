// The item lookups of the entry grids as a user meets them: order entry takes a single match at
// once or opens "商品查找", which leaves out the order's items and, under the positive-stock rule,
// materials without stock, and returns the chosen item (or the one its quick add saved) to the
// caller; the bill grid's material lookup with none, one and several matches, and the document
// grids' quick add when nothing matches; the arrangement documents' finder; the finder's
// title-click sorting.
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "data/money.h"
#include "data/rows.h"
#include "modal_answers.h"
#include "shell_fixture.h"
#include "stock/materials.h"
#include "stock/stock_ledger.h"
#include "ui/catalogue/find_arrangement.h"
#include "ui/catalogue/find_item.h"
#include "ui/catalogue/find_material.h"
#include "ui/catalogue/material_lookup.h"
#include "ui/catalogue/new_material_dialog.h"
#include "ui/catalogue/order_item_lookup.h"
#include "ui/kit/message.h"

using fv::Money;

namespace {

// The session's warehouse: stock is moved into it, and every pick is expected to report it.
const QString Warehouse = "总店仓库";

Money yuan(const QString& text) { return *Money::parse(text); }

// Finds the column whose header matches the caption and returns its texts from top to bottom; when
// no header matches, every index is invalid and each entry comes out as an empty string.
QStringList column(const QTableView* grid, const QString& caption) {
    const QAbstractItemModel* m = grid->model();
    int c = 0;
    while (c < m->columnCount() && m->headerData(c, Qt::Horizontal).toString() != caption) ++c;
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, c).data().toString();
    return out;
}

// Fills the quick add "新增 花材" / "新增花材" and saves it.
void fillNewMaterial(QWidget* dialog) {
    auto choose = [&](const char* name, const QString& item) {
        auto* box = dialog->findChild<QComboBox*>(name);
        box->setCurrentIndex(box->findText(item));
    };
    auto type = [&](const char* name, const QString& text) { dialog->findChild<QLineEdit*>(name)->setText(text); };
    choose("theType", "辅花");
    type("theName", "尤加利");
    choose("theUnit", "扎");
    type("theJJ", "6.5");
    type("theFJ", "12");
    fv::test::click(dialog, "btnSave");
}

}  // namespace

class ItemFindersTest : public QObject {
    Q_OBJECT

    std::unique_ptr<fv::test::ShellHome> home;
    // Ids of the seven materials and the arrangement, keyed by their names.
    QHash<QString, qint64> ids;  // by name

    qint64 addMaterial(const QString& type, const QString& name, const QString& unit, const QString& jj,
                       const QString& fj, const QString& state = "启用") {
        // The code counts up from 1240300001 by the number of ids already held, so the seven
        // materials made in init get …0001 to …0007 (满天星, the seventh, gets 1240300007), and the
        // next free code is …0008.
        const fv::stock::MaterialFields f{.theNum = QString::number(1240300001 + ids.size()),
                                          .theType = type,
                                          .theName = name,
                                          .theUnit = unit,
                                          .theJJ = jj,
                                          .theFJ = fj};
        const qint64 id = fv::stock::insertMaterial(*home->db, f, fv::currentActor());
        // Sets the state and gives each material theCD as its name plus 师, which a pick reports as
        // its florist (满天星师).
        home->db->run("UPDATE BHC SET theState = ?, theCD = ? WHERE ID = ?", {state, name + "师", id});
        ids[name] = id;
        return id;
    }

private slots:
    void init() {
        home = std::make_unique<fv::test::ShellHome>();
        home->logIn("系统管理员");
        fv::Session().theCK = Warehouse;
        fv::Session().DKC = "True";  // stock is kept and may not go negative
        fv::Session().FKC = "False";
        ids.clear();
        addMaterial("主花", "红玫瑰", "枝", "2.5", "5");
        addMaterial("主花", "白玫瑰", "枝", "2", "4.5");
        addMaterial("主花", "黄玫瑰", "枝", "2", "4");  // no stock
        addMaterial("主花", "紫玫瑰", "枝", "3", "6");  // already on the order
        addMaterial("主花", "粉玫瑰", "枝", "2", "4", "停用");
        addMaterial("辅花", "玫瑰叶", "片", "0.5", "1");
        addMaterial("辅花", "满天星", "扎", "10", "20");
        // Every material except 黄玫瑰 gets 5 in stock, so 黄玫瑰 alone shows the stock rule; 粉玫瑰 has
        // stock but is disabled.
        for (const char* stocked : {"红玫瑰", "白玫瑰", "紫玫瑰", "粉玫瑰", "玫瑰叶", "满天星"})
            fv::stock::moveStock(*home->db, fv::stock::StockKind::Material, ids[stocked], 5, Warehouse);
        // The single arrangement, with pinyin MGHS, price 168, cost 60.5 and florist 小李; it gets 2
        // in stock below.
        ids["玫瑰花束"] = fv::insertRow(*home->db, "BSP",
                                     {{"theNum", "2240300001"}, {"theType", "花束"}, {"theName", "玫瑰花束"},
                                      {"thePY", "MGHS"}, {"theUnit", "束"}, {"theMoney", yuan("168").toVariant()},
                                      {"theJJ", yuan("60.5").toVariant()}, {"theDel", "否"}, {"theState", "启用"},
                                      {"theHYS", "小李"}},
                                     true);
        fv::stock::moveStock(*home->db, fv::stock::StockKind::Arrangement, ids["玫瑰花束"], 2, Warehouse);
    }

    // Order entry: a single arrangement, else a single material, is taken without the finder.
    void orderEntryTakesASingleMatch() {
        struct Case {
            QString typed, kind, name, code, category, unit, florist;
            Money price, cost;
        };
        // "mghs" matches the arrangement by its pinyin in either case; "满天" matches no arrangement
        // and only one material, whose price is its theFJ (20) and cost its theJJ (10).
        const QList<Case> cases = {
            {"mghs", "花艺", "玫瑰花束", "2240300001", "花束", "束", "小李", yuan("168"), yuan("60.5")},
            {"满天", "花材", "满天星", "1240300007", "辅花", "扎", "满天星师", yuan("20"), yuan("10")},
        };
        for (const Case& c : cases) {
            fv::test::ModalAnswers none([](QWidget* w) {
                // Any dialog fails this case; it is rejected first so that the lookup returns.
                static_cast<QDialog*>(w)->reject();
                QFAIL(qPrintable("unexpected dialog " + w->objectName()));
            });
            const fv::ItemFinderRequest r{.typed = c.typed, .warehouse = Warehouse, .stockRule = true};
            const std::optional<fv::ItemPick> pick = fv::lookUpOrderItem(*home->db, nullptr, r);
            QVERIFY2(pick, qPrintable(c.typed));
            QCOMPARE(pick->kind, c.kind);
            QCOMPARE(pick->id, ids[c.name]);
            QCOMPARE(pick->name, c.name);
            QCOMPARE(pick->code, c.code);
            QCOMPARE(pick->category, c.category);
            QCOMPARE(pick->unit, c.unit);
            QCOMPARE(pick->price, c.price);
            QCOMPARE(pick->cost, c.cost);
            QCOMPARE(pick->florist, c.florist);
            QCOMPARE(pick->warehouse, Warehouse);
        }
    }

    // Several matches open the finder on the kind that has them; the order's items, disabled
    // materials and materials without stock are left out; Enter gives the row's item to the caller.
    void orderFinderReturnsTheChosenItem() {
        QStringList listed, arrangementsListed;
        // Held in a unique_ptr so it can be destroyed at the reset below, once its record of shown
        // dialogs has been checked.
        auto answers = std::make_unique<fv::test::ModalAnswers>([&](QWidget* w) {
            auto* finder = qobject_cast<fv::TfrmFindSP*>(w);
            QVERIFY(finder);
            QCOMPARE(finder->windowTitle(), QString("商品查找"));
            // The finder opens on 花材 with the typed text, because the only arrangement that
            // matches is excluded.
            QVERIFY(finder->findChild<QRadioButton*>("rbHC")->isChecked());
            QCOMPARE(finder->findChild<QLineEdit*>("edFind")->text(), QString("玫瑰"));
            listed = column(finder->grid(), "名称");
            // The other kind, by a radio click: the order's arrangement is left out.
            finder->findChild<QRadioButton*>("rbHY")->click();
            arrangementsListed = column(finder->grid(), "名称");
            finder->findChild<QRadioButton*>("rbHC")->click();
            // Down from the first row selects the second of 白玫瑰, 红玫瑰, 玫瑰叶, so Enter takes 红玫瑰.
            QTest::keyClick(finder->grid(), Qt::Key_Down);
            QTest::keyClick(finder->grid(), Qt::Key_Return);
        });
        const fv::ItemFinderRequest r{.typed = "玫瑰",
                                      .excludedArrangements = {ids["玫瑰花束"]},
                                      .excludedMaterials = {ids["紫玫瑰"]},
                                      .warehouse = Warehouse,
                                      .stockRule = true};
        const std::optional<fv::ItemPick> pick = fv::lookUpOrderItem(*home->db, nullptr, r);
        QCOMPARE(answers->shown, QStringList{"TfrmFindSP"});
        answers.reset();
        // By category, then name.
        QCOMPARE(listed, (QStringList{"白玫瑰", "红玫瑰", "玫瑰叶"}));
        QCOMPARE(arrangementsListed, QStringList{});
        QVERIFY(pick);
        QCOMPARE(pick->kind, QString("花材"));
        QCOMPARE(pick->id, ids["红玫瑰"]);
        // Price and cost are 红玫瑰's theFJ and theJJ.
        QCOMPARE(pick->price, yuan("5"));
        QCOMPARE(pick->cost, yuan("2.5"));
        QCOMPARE(pick->remark, QString());
        QCOMPARE(pick->warehouse, Warehouse);

        // Without the stock rule the material without stock is offered too.
        QStringList unrestricted;
        fv::test::ModalAnswers close([&](QWidget* w) {
            unrestricted = column(static_cast<fv::TfrmFindSP*>(w)->grid(), "名称");
            static_cast<QDialog*>(w)->reject();
        });
        fv::ItemFinderRequest open = r;
        open.stockRule = false;
        // The answer rejects the finder, so no pick comes back; only the list it showed matters
        // here, and it now includes 黄玫瑰 but still leaves out the disabled and the excluded.
        QVERIFY(!fv::lookUpOrderItem(*home->db, nullptr, open));
        QCOMPARE(unrestricted, (QStringList{"白玫瑰", "红玫瑰", "黄玫瑰", "玫瑰叶"}));
    }

    // "新增" on 花材 opens "新增花材"; its saved material is the finder's pick.
    void finderQuickAddGivesTheNewItem() {
        QString caption;
        fv::test::ModalAnswers answers([&](QWidget* w) {
            if (auto* finder = qobject_cast<fv::TfrmFindSP*>(w)) {
                finder->findChild<QRadioButton*>("rbHC")->click();
                fv::test::click(finder, "btnNew");
            } else {
                caption = w->windowTitle();
                // The quick add starts with cost "0" and proposes the next code, 1240300008.
                QCOMPARE(w->findChild<QLineEdit*>("theJJ")->text(), QString("0"));
                QCOMPARE(w->findChild<QLineEdit*>("theNum")->text(), QString("1240300008"));
                fillNewMaterial(w);
            }
        });
        // "尤加" matches nothing, so the finder opens directly, and its quick add is reached through
        // 新增.
        const std::optional<fv::ItemPick> pick = fv::findOrderItem(*home->db, nullptr, fv::orderViewRequest("尤加"));
        QCOMPARE(answers.shown, (QStringList{"TfrmFindSP", "TfrmNewHC_DD"}));
        QCOMPARE(caption, QString("新增花材"));
        QVERIFY(pick);
        QCOMPARE(pick->kind, QString("花材"));
        QCOMPARE(pick->name, QString("尤加利"));
        QCOMPARE(pick->code, QString("1240300008"));
        QCOMPARE(pick->category, QString("辅花"));
        QCOMPARE(pick->price, yuan("12"));
        QCOMPARE(pick->cost, yuan("6.5"));
        // No florist, because only addMaterial sets theCD.
        QCOMPARE(pick->florist, QString());
        QCOMPARE(pick->warehouse, Warehouse);
        QCOMPARE(pick->id, home->db->scalar("SELECT ID FROM BHC WHERE theName = ?", {"尤加利"}).toLongLong());
    }

    void materialLookup_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("finderRows");  // rows the finder lists; empty: no finder
        QTest::addColumn<QString>("taken");           // name of the material taken; empty: none
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("cost");            // empty: no cost value
        QTest::addColumn<QStringList>("messages");
        using M = fv::MaterialLookupMode;
        const QStringList none;
        // Nothing matches 牡丹: a message, no finder, and nothing taken.
        QTest::newRow("bill, none") << int(M::Bill) << "牡丹" << none << "" << "" << ""
                                    << QStringList{"花材不存在，请重新选择或录入花材！"};
        // The bill takes the material's theJJ (10) as its price and adds no cost.
        QTest::newRow("bill, one") << int(M::Bill) << "mtx" << none << "满天星" << "10" << "" << none;
        // 白玫瑰 is on the grid already; the bill has no stock rule.
        QTest::newRow("bill, several") << int(M::Bill) << "玫瑰" << QStringList{"紫玫瑰", "红玫瑰", "黄玫瑰", "玫瑰叶"}
                                       << "红玫瑰" << "2.5" << "" << none;
        // A sale prices at theFJ (20) and also carries the theJJ (10) as cost.
        QTest::newRow("sale, one") << int(M::Sale) << "满天星" << none << "满天星" << "20" << "10" << none;
        // A purchase with no match opens 新增 花材 with no message, and the material it saves is taken
        // at its cost of 6.5.
        QTest::newRow("purchase, none: quick add") << int(M::Purchase) << "尤加利" << none << "尤加利" << "6.5" << ""
                                                   << none;
    }

    void materialLookup() {
        QFETCH(int, mode);
        QFETCH(QString, typed);
        QFETCH(QStringList, finderRows);
        QFETCH(QString, taken);
        QFETCH(QString, price);
        QFETCH(QString, cost);
        QFETCH(QStringList, messages);
        fv::ui::MessageRecorder rec;
        QStringList listed;
        fv::test::ModalAnswers answers([&](QWidget* w) {
            if (auto* finder = qobject_cast<fv::TfrmFindHC*>(w)) {
                listed = column(finder->grid(), "花材名称");
                QTest::keyClick(finder->grid(), Qt::Key_Down);
                QTest::keyClick(finder->grid(), Qt::Key_Return);
            } else {
                QCOMPARE(w->windowTitle(), QString("新增 花材"));
                fillNewMaterial(w);
            }
        });
        // The third field holds the ids already on the grid, here 白玫瑰 only.
        const fv::MaterialLookupRequest r{fv::MaterialLookupMode(mode), typed, {ids["白玫瑰"]}, {}};
        const std::optional<fv::ui::LineValues> line = fv::lookUpMaterial(*home->db, nullptr, r);
        QCOMPARE(rec.messages, messages);
        QCOMPARE(listed, finderRows);
        // A line comes back exactly when a material was taken.
        QCOMPARE(bool(line), !taken.isEmpty());
        if (!line) return;
        QCOMPARE(line->value("name").toString(), taken);
        QCOMPARE(line->value("HCID").toLongLong(),
                 home->db->scalar("SELECT ID FROM BHC WHERE theName = ?", {taken}).toLongLong());
        QCOMPARE(line->value("count").toInt(), 1);
        QCOMPARE(Money::fromVariant(line->value("price")), yuan(price));
        // Only the sale mode adds a cost to the line.
        QCOMPARE(line->contains("cost"), !cost.isEmpty());
        if (!cost.isEmpty()) QCOMPARE(Money::fromVariant(line->value("cost")), yuan(cost));
    }

    // "查找花艺" gives the chosen arrangement's line values at the price the caller's statement shows.
    void arrangementFinderGivesTheLine() {
        fv::ui::LineValues line;
        const fv::stock::ItemSearch search{"mghs", {}, {}};
        // The search gives the sale price, so the line carries 168; the callback receives the
        // chosen line.
        fv::TfrmFindHY finder(*home->db, fv::stock::arrangementSearch(search, fv::stock::ShownPrice::Sale),
                              [&](const fv::ui::LineValues& v) { line = v; }, nullptr);
        QCOMPARE(finder.windowTitle(), QString("查找花艺"));
        // The only match sits in the first row, so Enter hands it to the callback without any
        // move.
        QTest::keyClick(finder.grid(), Qt::Key_Return);
        QCOMPARE(line.value("name").toString(), QString("玫瑰花束"));
        QCOMPARE(line.value("unit").toString(), QString("束"));
        QCOMPARE(line.value("count").toInt(), 1);
        QCOMPARE(Money::fromVariant(line.value("price")), yuan("168"));
        QCOMPARE(line.value("SPID").toLongLong(), ids["玫瑰花束"]);
        QCOMPARE(line.value("code").toString(), QString("2240300001"));
        QCOMPARE(Money::fromVariant(line.value("cost")), yuan("60.5"));
    }

    // A click on a title sorts ascending (bold red title), a second click descending (blue).
    void titleClickSorts() {
        // No exclusions and no stock rule: five materials, all but the disabled 粉玫瑰.
        fv::TfrmFindSP finder(*home->db, {.typed = "玫瑰", .kind = fv::stock::StockKind::Material}, nullptr);
        finder.show();
        QTableView* grid = finder.grid();
        const int price = 4;  // 编号, 分类, 名称, 单位, 单价
        QCOMPARE(grid->model()->headerData(price, Qt::Horizontal).toString(), QString("单价"));
        // Emitting the header's signal directly stands in for a click on the title.
        grid->horizontalHeader()->sectionClicked(price);
        // Ascending by price: 玫瑰叶 1, 黄玫瑰 4, 白玫瑰 4.5, 红玫瑰 5, 紫玫瑰 6.
        QCOMPARE(column(grid, "名称"), (QStringList{"玫瑰叶", "黄玫瑰", "白玫瑰", "红玫瑰", "紫玫瑰"}));
        auto titleColour = [&] { return grid->model()->headerData(price, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(); };
        QCOMPARE(titleColour(), QColor(Qt::red));
        QVERIFY(grid->model()->headerData(price, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
        grid->horizontalHeader()->sectionClicked(price);
        // The second click reverses the order, so the dearest, 紫玫瑰 at 6, comes first.
        QCOMPARE(column(grid, "名称").first(), QString("紫玫瑰"));
        QCOMPARE(titleColour(), QColor(Qt::blue));
        // Only the sorted title is bold; the others keep the plain font.
        QVERIFY(!grid->model()->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    }
};

QTEST_MAIN(ItemFindersTest)
#include "test_item_finders.moc"
