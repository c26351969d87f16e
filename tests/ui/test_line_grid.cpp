// The line grid under a bill-of-materials declaration, driven by keys and the mouse as a user
// would: the item lookup (Enter or a double-click on a row without an item), the Enter order, the
// number cells keeping what is typed and naming what they refuse, a line removed by emptying its
// name, exact amounts and totals within the amount bound, and the row limit. The lookup is a small
// list in memory standing in for a screen's finder.
#include <QLineEdit>
#include <QTest>

#include "data/money.h"
#include "grid_keys.h"
#include "ui/kit/line_grid.h"

using fv::Money;
using fv::ui::CellKind;
using fv::ui::LineGrid;
using fv::ui::LineValues;

namespace {

struct Material {
    qint64 id;
    QString py, name, unit;
    Money price;
};

const QList<Material> kCatalogue = {
    {11, "hmg", "红玫瑰", "支", Money::fen(10)},
    {12, "bbh", "白百合", "枝", Money::fen(250)},
    {13, "bmg", "白玫瑰", "支", Money::fen(120)},
};

LineValues material(const Material& m) {
    return {{"name", m.name}, {"unit", m.unit}, {"price", m.price.toVariant()}, {"HCID", m.id}};
}

void type(LineGrid& grid, const QString& text) { fv::test::typeInGrid(&grid, text); }

void press(LineGrid& grid, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    fv::test::pressInGrid(&grid, key, modifiers);
}

}  // namespace

class LineGridTest : public QObject {
    Q_OBJECT

    std::unique_ptr<LineGrid> grid;
    QStringList lookups;  // the texts the lookup was asked for

    fv::ui::LineGridModel& model() { return *grid->lineModel(); }
    void go(int row, const QString& field) { grid->setCurrentIndex(model().index(row, model().column(field))); }
    QString at() const {
        const QModelIndex i = grid->currentIndex();
        return QString("%1:%2").arg(i.row()).arg(grid->lineModel()->field(i.column()));
    }

private slots:
    void init() {
        lookups.clear();
        fv::ui::LineGridDef def{
            .columns = {{"name", "花材名称", 200},
                        {"unit", "单位", 40, CellKind::Fixed},
                        {"count", "数量", 60, CellKind::Quantity},
                        {"price", "单价", 80, CellKind::Price},
                        {"amount", "金额", 100, CellKind::Amount},
                        {"remark", "备注", 130, CellKind::Text, 10}},
            .hidden = {"HCID"},
            .lookupField = "name",
            .itemField = "HCID",
            .enterOrder = {"name", "count", "price"},
            .rows = 5,
            .lookup = [this](const QString& typed) -> std::optional<LineValues> {
                lookups << typed;
                QList<Material> found;
                for (const Material& m : kCatalogue)
                    if (!typed.isEmpty() && (m.py.contains(typed) || m.name.contains(typed))) found << m;
                if (found.size() != 1) return std::nullopt;
                return material(found.first());
            }};
        grid = std::make_unique<LineGrid>(def);
        grid->resize(700, 200);
        grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    }

    void looks() {
        QCOMPARE(model().headerData(0, Qt::Horizontal).toString(), QString("序号"));
        QCOMPARE(model().headerData(2, Qt::Horizontal).toString(), QString("单位"));
        QCOMPARE(model().index(4, 0).data().toString(), QString("5"));
        // The declared width, widened when the font needs more for the numbers.
        QVERIFY(grid->columnWidth(0) >= 30);
        QVERIFY(grid->columnWidth(0) > grid->fontMetrics().horizontalAdvance("99"));
        QCOMPARE(grid->columnWidth(6), 130);
        QCOMPARE(grid->rowHeight(0), 18);
        QCOMPARE(at(), QString("0:name"));
    }

    void lookup_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("item");  // 0: none taken
        QTest::newRow("Enter, one match") << "Enter" << "hmg" << qint64(11);
        QTest::newRow("double-click, one match") << "double-click" << "bbh" << qint64(12);
        QTest::newRow("Enter, by name") << "Enter" << "白百" << qint64(12);
        QTest::newRow("Enter, two matches") << "Enter" << "mg" << qint64(0);
        QTest::newRow("Enter, nothing") << "Enter" << "zzz" << qint64(0);
    }

    void lookup() {
        QFETCH(QString, action);
        QFETCH(QString, typed);
        QFETCH(qint64, item);
        go(1, "name");
        type(*grid, typed);
        if (action == "Enter") press(*grid, Qt::Key_Return);
        else {
            press(*grid, Qt::Key_Escape);  // leaves the cell; the typed text stays
            const QPoint cell = grid->visualRect(model().index(1, model().column("unit"))).center();
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
        }
        QCOMPARE(lookups, QStringList{typed});
        const LineValues line = model().line(1);
        if (item == 0) {
            QVERIFY(!model().hasItem(1));
            QCOMPARE(line["name"].toString(), typed);
            QCOMPARE(at(), QString("1:name"));
            QCOMPARE(model().lines().size(), 0);
            return;
        }
        const Material& m = *std::find_if(kCatalogue.begin(), kCatalogue.end(), [&](auto& x) { return x.id == item; });
        QCOMPARE(line["HCID"].toLongLong(), item);
        QCOMPARE(line["name"].toString(), m.name);
        QCOMPARE(line["unit"].toString(), m.unit);
        QCOMPARE(line["count"], QVariant(1));
        QCOMPARE(Money::fromVariant(line["price"]), m.price);
        QCOMPARE(Money::fromVariant(line["amount"]), m.price);
        QCOMPARE(at(), QString("1:count"));
        QCOMPARE(model().totals().lines, 1);
    }

    // Typed keys go along 名称 → 数量 → 单价 → the next row's 名称, and the values read back plain.
    void enterOrder() {
        type(*grid, "hmg");
        press(*grid, Qt::Key_Return);
        QCOMPARE(at(), QString("0:count"));
        type(*grid, "3");
        press(*grid, Qt::Key_Return);
        QCOMPARE(at(), QString("0:price"));
        type(*grid, "0.10");
        press(*grid, Qt::Key_Return);
        QCOMPARE(at(), QString("1:name"));
        // Enter without editing moves the same way; an empty row stays where it is.
        press(*grid, Qt::Key_Return);
        QCOMPARE(at(), QString("1:name"));
        QCOMPARE(lookups, (QStringList{"hmg", ""}));
        go(0, "name");
        press(*grid, Qt::Key_Return);
        QCOMPARE(at(), QString("0:count"));
        // Columns outside the order leave Enter alone.
        go(0, "remark");
        press(*grid, Qt::Key_Return);
        QCOMPARE(at(), QString("0:remark"));

        const QList<LineValues> lines = model().lines();
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0]["HCID"].toLongLong(), 11);
        QCOMPARE(lines[0]["count"], QVariant(3));
        QCOMPARE(Money::fromVariant(lines[0]["price"]), Money::fen(10));
        QCOMPARE(Money::fromVariant(lines[0]["amount"]), Money::fen(30));
        QCOMPARE(model().index(0, model().column("amount")).data().toString(), QString("0.3"));
    }

    // Number cells keep what is typed, key by key; a cell that is no number of its kind, or past
    // its bound, is the first problem of the lines, named with its row and column.
    void keyRules_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("problem");
        const QString notANumber = "第 1 行：单价 不是有效的数字！请重新录入！";
        QTest::newRow("quantity: letters kept, refused") << 0 << "count" << "3a5" << "3a5" << "第 1 行：数量只能输入数字！";
        QTest::newRow("quantity: no point, no sign") << 0 << "count" << "-2.5" << "-2.5" << "第 1 行：数量只能输入数字！";
        QTest::newRow("quantity: past the bound") << 0 << "count" << "1234567" << "1234567" << "第 1 行：数量 超出范围";
        QTest::newRow("quantity: the bound") << 0 << "count" << "999999" << "999999" << "";
        QTest::newRow("price: one point") << 0 << "price" << "1.2.5" << "1.2.5" << notANumber;
        QTest::newRow("price: four decimals") << 0 << "price" << "0.12345" << "0.12345"
                                              << "第 1 行：单价 最多 4 位小数！请重新录入！";
        QTest::newRow("price: letters kept, refused") << 0 << "price" << "-5abc1e12" << "-5abc1e12" << notANumber;
        QTest::newRow("price: past the bound") << 0 << "price" << "1000000000" << "1000000000" << "第 1 行：单价 超出范围";
        QTest::newRow("price: the bound") << 0 << "price" << "999999999.99" << "999999999.99" << "";
        QTest::newRow("unit takes no typing") << 0 << "unit" << "kg" << "支" << "";
        QTest::newRow("amount takes no typing") << 0 << "amount" << "99" << "0.1" << "";
        QTest::newRow("remark: any text, its length") << 0 << "remark" << "a.b-3 xyzw" << "a.b-3 xyzw" << "";
        QTest::newRow("remark: cut at the limit") << 0 << "remark" << "12345678901" << "1234567890" << "";
        QTest::newRow("empty row: no quantity") << 1 << "count" << "5" << "" << "";
    }

    void keyRules() {
        QFETCH(int, row);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, cell);
        QFETCH(QString, problem);
        model().fillLine(0, material(kCatalogue[0]));
        go(row, field);
        type(*grid, typed);
        QCOMPARE(model().index(row, model().column(field)).data().toString(), cell);
        QCOMPARE(model().firstProblem().message, problem);
    }

    // A line whose quantity × price passes the amount bound has no amount and is refused; the
    // totals leave it out rather than overflow.
    void amountPastTheBound() {
        LineValues dear = material(kCatalogue[0]);
        dear["price"] = fv::MaxAmount.toVariant();
        dear["count"] = 999999;
        QVERIFY(model().setLines({material(kCatalogue[1]), dear}));
        QCOMPARE(model().index(1, model().column("amount")).data().toString(), QString());
        QCOMPARE(model().totals().amount, Money::fen(250));
        const fv::ui::CellProblem p = model().firstProblem();
        QCOMPARE(p.message, QString("第 2 行：金额 超出范围"));
        QCOMPARE(p.column, model().column("amount"));
    }

    // Emptying the name of a line removes it with its hidden values; the rows keep their places.
    void clearingTheNameRemovesTheLine() {
        QVERIFY(model().setLines({material(kCatalogue[0]), material(kCatalogue[1])}));
        go(0, "name");
        press(*grid, Qt::Key_F2);
        press(*grid, Qt::Key_A, Qt::ControlModifier);
        press(*grid, Qt::Key_Backspace);
        QVERIFY(!model().hasItem(0));
        QCOMPARE(model().line(0)["HCID"], QVariant());
        QCOMPARE(model().text(0, "unit"), QString());
        const QList<LineValues> lines = model().lines();
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0]["HCID"].toLongLong(), 12);
        QCOMPARE(model().totals().amount, Money::fen(250));
    }

    // The totals follow every keystroke, exactly.
    void totalsFollowEachKey() {
        QVERIFY(model().setLines({material(kCatalogue[0]), material(kCatalogue[1])}));
        int changes = 0;
        connect(grid.get(), &LineGrid::totalsChanged, this, [&] { ++changes; });
        struct Step { QString key; qint64 quantity; Money amount; };
        go(1, "count");
        // Row 1: 白百合 at 2.50; row 0: 红玫瑰 1 × 0.10.
        const QList<Step> steps = {
            {"7", 8, Money::fen(10) + Money::fen(1750)},
            {"0", 71, Money::fen(10) + Money::fen(17500)},
        };
        for (const Step& s : steps) {
            type(*grid, s.key);
            QCOMPARE(model().totals().quantity, s.quantity);
            QCOMPARE(model().totals().amount, s.amount);
        }
        QCOMPARE(changes, 2);
        press(*grid, Qt::Key_Return);
        type(*grid, "0.0");
        QCOMPARE(model().totals().amount, Money::fen(10));  // 70 × 0
        type(*grid, "3");
        QCOMPARE(model().totals().amount, Money::fen(10) + Money::fromRaw(70 * 300));  // 70 × 0.03
        press(*grid, Qt::Key_Backspace);
        press(*grid, Qt::Key_Backspace);
        press(*grid, Qt::Key_Backspace);
        press(*grid, Qt::Key_Backspace);
        // A line without a price has no amount; its quantity still counts.
        QCOMPARE(model().line(1)["amount"], QVariant());
        QCOMPARE(model().totals().amount, Money::fen(10));
        QCOMPARE(model().totals().quantity, 71);
    }

    void rowLimit() {
        // The largest quantity at the largest price whose line stays within the amount bound.
        const Material big{99, "", "大花篮", "个", *Money::parse(u"999.9999")};
        LineValues line = material(big);
        line["count"] = 999999;
        const QList<LineValues> full(model().rowCount(), line);
        QVERIFY(!model().setLines(full + QList<LineValues>{line}));
        QCOMPARE(model().lines().size(), 0);
        QVERIFY(model().setLines(full));
        QCOMPARE(model().totals().amount, Money::fromRaw(qint64(5) * 999999 * 9999999));
        // Enter on the last row's last stop stays there.
        go(4, "price");
        press(*grid, Qt::Key_Return);
        QCOMPARE(at(), QString("4:price"));
    }
};

QTEST_MAIN(LineGridTest)
#include "test_line_grid.moc"
