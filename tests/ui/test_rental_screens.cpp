// 花材摆租录入 typed from the keyboard (the customer by initials, a material found at once, the
// deposit following the total, the rent, 保存 by Enter, the screen closing), and 花材摆租管理's
// state radios and pop-up: 已摆 and 回收 asked first, acting only in their state, the stock moving
// once; 注销 with and without the delete right; the query over every store.
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <memory>

#include "data/money.h"
#include "data/rows.h"
#include "documents/documents.h"
#include "grid_keys.h"
#include "shell_fixture.h"
#include "stock/stock_ledger.h"
#include "ui/documents/document_entry.h"
#include "ui/documents/document_lists.h"
#include "ui/kit/line_grid.h"
#include "ui/kit/message.h"

using namespace fv;

namespace {

// Drives 花材摆租录入 from the keyboard and 花材摆租管理's radios and actions against a fresh shell database,
// then checks the HC_BZ row, the material's stock on hand and the UAList ledger. init seeds a
// worker, a second store, a customer and a material with 20 pots in this warehouse, and sets the
// session defaults the screens start from. rent() saves rentals straight through
// documents::saveDocument to set up the management test without the entry screen. stateOf joins
// theState, theKC and theDel so one comparison covers all three. Grid helpers find a column by its
// header caption.
const QString Warehouse = "总店仓库";

// The parse result is dereferenced without a check; only fixed, valid literals are passed.
Money yuan(const char* text) { return *Money::parse(QString::fromUtf8(text)); }

QLineEdit* edit(QWidget* screen, const char* name) { return screen->findChild<QLineEdit*>(name); }
// An empty name when nothing has focus, so a failed comparison prints a value instead of crashing.
QString focused(QWidget* screen) { return screen->focusWidget() ? screen->focusWidget()->objectName() : QString(); }
QTableView* grid(QWidget* s, const char* name = "grid") { return s->findChild<QTableView*>(name); }

QStringList column(QTableView* view, const QString& caption) {
    QAbstractItemModel* m = view->model();
    while (m->canFetchMore({})) m->fetchMore({});
    int col = 0;
    while (col < m->columnCount() && m->headerData(col, Qt::Horizontal).toString() != caption) ++col;
    QStringList values;
    for (int r = 0; r < m->rowCount(); ++r) values << m->index(r, col).data().toString();
    return values;
}

// On timeout QTRY_VERIFY fails the test and returns from this helper.
void query(ui::QueryScreen& s) {
    s.findChild<QPushButton*>("btnQuery")->click();
    QTRY_VERIFY(s.totalsReady());
}

}  // namespace

class RentalScreensTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellHome> home;
    // Row ids of the customer and the material, set in init and used by rent() and onHand().
    qint64 hotel = 0, palm = 0;

    Db& db() { return *home->db; }
    qint64 onHand() { return stock::onHand(db(), stock::StockKind::Material, palm, Warehouse); }
    QString rent(const Actor& at, const QString& state, int count) {
        // One line of count pots at 5 each with a deposit of 50; for example count 4 makes a line
        // of 20.
        documents::Document d{"2024-03-07", hotel, "50", "现金", "小李", Warehouse, "", {{palm, count, yuan("5"), Money::yuan(5 * count), ""}}};
        d.state = state, d.rent = "8", d.until = "2024-04-07";
        const documents::SaveResult r = documents::saveDocument(db(), documents::materialRental(), d, true, at);
        // A refused setup rental aborts the whole run, since every later count depends on it.
        if (r.problem) qFatal("rental refused: %s", qPrintable(r.problem.message));
        return r.number;
    }
    QString stateOf(const QString& number) {
        // For example "未摆否否" reads as state 未摆, stock not taken, not voided.
        return db().scalar("SELECT theState || theKC || theDel FROM HC_BZ WHERE theNum = ?", {number}).toString();
    }

private slots:
    void init() {
        home = std::make_unique<test::ShellHome>();
        insertRow(db(), "BArtificer", {{"AName", "小李"}, {"MDName", "总店"}, {"theState", "启用"}}, true);
        insertRow(db(), "BStore", {{"theName", "北店"}}, true);
        // Exactly one row must change, so the fresh database must already hold the BPrint row with
        // ID 1.
        QCOMPARE(db().run("UPDATE BPrint SET HC_BZ = 0 WHERE ID = 1"), 1);
        home->logIn("系统管理员");  // work date 2024-03-07
        SessionData& s = Session();
        // The entry test expects the state box to open on 已摆, matching theBZ set here.
        s.theCK = Warehouse, s.theJSR = "小李", s.theSK = "现金", s.theBZ = "已摆", s.DKC = "True";
        hotel = db().insert("INSERT INTO Units (UName, thePY, MDName, theDel, theYS, theYF) "
                            "VALUES ('喜来酒店', 'XLJD', '总店', '否', 0, 0)",
                            {});
        // Cost 20 and sale price 5; the entry takes the sale price, so 6 pots make 30.
        palm = db().insert("INSERT INTO BHC (theNum, theName, thePY, theType, theUnit, theJJ, theFJ, theDel, theState) "
                           "VALUES ('3001', '发财树', 'FCS', '绿植', '盆', ?, ?, '否', '启用')",
                           {yuan("20").toVariant(), yuan("5").toVariant()});
        // Every onHand expectation counts from these 20 pots.
        stock::HCKC_Up(db(), palm, 20, Warehouse);
    }

    void rentalTypedFromTheKeyboard() {
        ui::MessageRecorder rec;
        ui::DocumentEntry s(db(), ui::materialRentalScreens());
        s.show();
        QVERIFY(QTest::qWaitForWindowActive(&s));
        QCOMPARE(s.windowTitle(), QString("花材摆租录入"));
        QCOMPARE(s.findChild<QComboBox*>("theState")->currentText(), QString("已摆"));
        QCOMPARE(s.findChild<QComboBox*>("theState")->count(), 3);
        QCOMPARE(s.findChild<QDateEdit*>("myDate")->date(), QDate(2024, 3, 7));
        // The return date is a month after the work date, the same span rent() uses.
        QCOMPARE(s.findChild<QDateEdit*>("HSDate")->date(), QDate(2024, 4, 7));
        QVERIFY2(!edit(&s, "theYE"), "nothing is owed on a rental");

        QCOMPARE(focused(&s), QString("UName"));
        // The customer's initials XLJD, typed in lower case, find 喜来酒店, and Enter moves on to the
        // grid.
        QTest::keyClicks(edit(&s, "UName"), "xljd");
        QTest::keyClick(edit(&s, "UName"), Qt::Key_Return);
        QCOMPARE(focused(&s), QString("lines"));
        // The only match is taken at once at its sale price; 6 pots.
        ui::LineGrid* lines = s.grid();
        test::typeInGrid(lines, "发财");
        test::pressInGrid(lines, Qt::Key_Return);
        test::typeInGrid(lines, "6");
        test::pressInGrid(lines, Qt::Key_Return);
        // 6 pots × 5 = 30.
        QCOMPARE(edit(&s, "theHJ")->text(), QString("30"));
        QCOMPARE(edit(&s, "theMoney")->text(), QString("30"));  // the deposit follows the total

        // Tab leaves the grid for 押金, Enter to 租金, left empty: refused there.
        QTest::keyClick(lines, Qt::Key_Tab);
        QCOMPARE(focused(&s), QString("theMoney"));
        QTest::keyClick(s.focusWidget(), Qt::Key_Return);
        QCOMPARE(focused(&s), QString("theZJ"));
        // Saved while the rent is still empty, to see the refusal and that focus stays on the rent
        // field.
        s.save();
        QCOMPARE(rec.messages, QStringList{"租金 不能为空，请重新录入！"});
        QCOMPARE(focused(&s), QString("theZJ"));
        QTest::keyClicks(s.focusWidget(), "12.5");
        // Enter walks through the remaining fields; the 12-press cap stops a focus loop from
        // hanging the test, and the next check reports where focus stopped.
        for (int i = 0; i < 12 && focused(&s) != "btnSave"; ++i) QTest::keyClick(s.focusWidget(), Qt::Key_Return);
        QCOMPARE(focused(&s), QString("btnSave"));
        QTest::keyClick(s.focusWidget(), Qt::Key_Return);
        // The number is the first document of the work date.
        QCOMPARE(rec.messages.last(), QString("花材摆租 240307-001 保存成功！"));
        QVERIFY2(!s.isVisible(), "the rental entry closes after its save");

        // Money columns hold raw amounts: the total and the deposit both equal 30's raw value, and
        // the rent equals 12.5's.
        QCOMPARE(db().column("SELECT CID || '|' || theHJ || '|' || theYJ || '|' || theZJ || '|' || BZDate || '|' || "
                             "HSDate || '|' || theState || '|' || theKC || '|' || WName FROM HC_BZ"),
                 QStringList{QString("%1|%2|%2|%3|2024-03-07|2024-04-07|已摆|是|%4")
                                 .arg(hotel)
                                 .arg(yuan("30").raw())
                                 .arg(yuan("12.5").raw())
                                 .arg(Warehouse)});
        // A 已摆 rental takes its goods at save: 20 − 6 = 14.
        QCOMPARE(onHand(), 14);
        // The deposit is booked as income in the ledger.
        QCOMPARE(db().column("SELECT InMoney FROM UAList WHERE theT = 'HC_BZ'"), QStringList{QString::number(yuan("30").raw())});
    }

    void manageActionsMoveStockOnceInTheirState() {
        // Only the 已摆 rental takes stock: 20 − 3 = 17, while the two 未摆 ones, one of them 北店's,
        // take none.
        const QString waiting = rent(here, "未摆", 4);
        const QString placed = rent(here, "已摆", 3);
        rent({"2024-03-07", "他人", "北店"}, "未摆", 1);
        QCOMPARE(onHand(), 17);

        ui::MessageRecorder rec;
        TfrmHC_BZ_M s(db());
        query(s);
        // Only this store's two rentals count: 4×5 + 3×5 = 35, deposits 2×50 = 100, rent 2×8 = 16.
        QCOMPARE(s.totalsText(), QString("记录：2    合计：35    押金：100    租金：16"));
        // The radios list again at once: 未摆 only the waiting rental.
        QList<QRadioButton*> radios = s.findChildren<QRadioButton*>();
        // Index 0 is the all-states radio used later; index 1 is 未摆.
        QCOMPARE(radios.size(), 4);
        QCOMPARE(radios[1]->text(), QString("未摆"));
        radios[1]->click();
        QTRY_VERIFY(s.totalsReady());
        QCOMPARE(column(grid(&s), "单号"), QStringList{waiting});

        // 已摆: No keeps it waiting, Yes places it.
        rec.answer = [](const QString&) { return false; };
        s.findChild<QAction*>("actPlace")->trigger();
        // The question comes before any change.
        QCOMPARE(rec.questions, QStringList{"确认要已摆吗？该已摆将不可恢复！"});
        // Declining leaves the state and the stock as they were.
        QCOMPARE(stateOf(waiting), QString("未摆否否"));
        rec.answer = [](const QString&) { return true; };
        s.findChild<QAction*>("actPlace")->trigger();
        QCOMPARE(stateOf(waiting), QString("已摆是否"));
        // Placing takes its 4 pots: 17 − 4 = 13.
        QCOMPARE(onHand(), 13);

        // 全部 lists both again: 回收 takes the placed rental's goods back once; after it neither
        // action does anything.
        radios[0]->click();
        QTRY_VERIFY(s.totalsReady());
        // The row is found by its number, since the relisting may reorder rows.
        grid(&s)->selectRow(column(grid(&s), "单号").indexOf(placed));
        QCOMPARE(s.selectedValue("摆租状态").toString(), QString("已摆"));
        s.findChild<QAction*>("actTakeBack")->trigger();
        QCOMPARE(stateOf(placed), QString("回收否否"));
        // Taking back returns 3 pots: 13 + 3 = 16.
        QCOMPARE(onHand(), 16);
        grid(&s)->selectRow(column(grid(&s), "单号").indexOf(placed));
        // On a row already in 回收 both actions are no-ops: no stock moves and no message appears.
        s.findChild<QAction*>("actTakeBack")->trigger();
        s.findChild<QAction*>("actPlace")->trigger();
        QCOMPARE(stateOf(placed), QString("回收否否"));
        QCOMPARE(onHand(), 16);
        QVERIFY(rec.messages.isEmpty());

        // 注销 needs the delete right; with it the placed rental's goods come back and its deposit
        // leaves the ledger.
        Session().RightD = "否";
        // A screen built while RightD is 否 leaves 注销 disabled; s is queried again after RightD
        // returns to 是.
        TfrmHC_BZ_M noRight(db());
        query(noRight);
        QVERIFY(!noRight.findChild<QAction*>("actVoid")->isEnabled());
        Session().RightD = "是";
        query(s);
        grid(&s)->selectRow(column(grid(&s), "单号").indexOf(waiting));
        s.findChild<QAction*>("actVoid")->trigger();
        QCOMPARE(rec.messages, QStringList{"花材摆租 注销成功！"});
        // Voiding the placed rental marks theDel and returns its 4 pots: 16 + 4 = 20.
        QCOMPARE(stateOf(waiting), QString("已摆是是"));
        QCOMPARE(onHand(), 20);
        // Its deposit rows leave the ledger.
        QCOMPARE(db().scalar("SELECT COUNT(*) FROM UAList WHERE theNum = ?", {waiting}).toInt(), 0);

        // The query lists the rentals of every store; its line query is titled as the menu names it.
        TfrmHC_BZ_Q q(db());
        QCOMPARE(q.findChild<QDateEdit*>("edH.BZDateTo")->date(), QDate::currentDate());  // not the work date
        q.findChild<QDateEdit*>("edH.BZDateFrom")->setDate(QDate(2024, 3, 1));
        q.findChild<QDateEdit*>("edH.BZDateTo")->setDate(QDate(2024, 3, 31));
        query(q);
        // Three rentals were saved in March and one was voided; two rows come back.
        QCOMPARE(q.rowCount(), 2);
        TfrmHC_BZ_MX mx(db());
        QCOMPARE(mx.windowTitle(), QString("摆租明显查询"));
        query(mx);
        // The line query lists one row per rental line.
        QCOMPARE(column(grid(&mx), "花材名称"), (QStringList{"发财树", "发财树"}));
    }

private:
    // The actor rent() uses for this store's rentals, on the work date.
    const Actor here{"2024-03-07", "系统管理员", "总店"};
};

QTEST_MAIN(RentalScreensTest)
#include "test_rental_screens.moc"
