// The reminder lists and their dialogs: each list shows exactly the orders the main window's
// counter counts (the user's store, live orders only); "应收合计：" sums every store's owed
// amounts; 订单 已收 refuses an overpayment and a card the walk-in has not, and 坏帐 writes off
// what is owed; a line issued by hand leaves stock once, and the delivery does not take it again.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>
#include <memory>

#include "data/rows.h"
#include "members/stored_value.h"
#include "modal_answers.h"
#include "orders/order_actions.h"
#include "orders/posting.h"
#include "print/order_documents.h"
#include "session/reminders.h"
#include "shell_fixture.h"
#include "sheet_rows.h"
#include "ui/kit/message.h"
#include "ui/kit/print_preview.h"
#include "ui/kit/spreadsheet_export.h"
#include "ui/orders/collection_dialog.h"
#include "ui/orders/order_entry.h"
#include "ui/orders/order_reminders.h"

using namespace fv;

namespace {

// Dereferences the parse result without a check, so it is used only with well-formed money
// literals such as "100" or "100.5".
Money yuan(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

// Clicks a dialog's button once its exec() has started.
void clickLater(QWidget* dialog, const char* button) {
    // If the dialog has no button with that object name, nothing is posted. The click is queued
    // because a direct click here would run before exec() starts its event loop.
    if (auto* b = dialog->findChild<QPushButton*>(button))
        QMetaObject::invokeMethod(b, &QPushButton::click, Qt::QueuedConnection);
}

}  // namespace

// Each test function gets a fresh ShellHome and stock from init(), which Qt Test calls before
// every test, so the orders one test posts never reach another.
class OrderRemindersTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellHome> home;
    // Id of the single product row that init() inserts; every order line postOrder builds refers
    // to it.
    qint64 bouquet = 0;

    // Braced initialisers fill the fields in declaration order: state, received, vase, orderer,
    // extraLine. So {state} alone gives a fully paid order of 200, and {state, "150"} gives one
    // that owes 50.
    struct Seed {
        QString state;
        QString received = "200";  // of a total of 200 (300 with the extra line)
        bool vase = false;
        QString orderer = "王五";
        bool extraLine = false;  // one more bouquet on a line of its own
    };
    // A walk-in order of two bouquets from stock.
    qint64 postOrder(const Seed& s) {
        // Built field by field, like a walk-in order from the entry screen, and posted through
        // orders::post rather than inserted, so posting's own bookkeeping runs.
        orders::Order o;
        o.walkIn = true, o.discount = "100", o.state = s.state, o.takeStock = true, o.vaseBack = s.vase;
        o.orderDate = "2024-03-01", o.DName = s.orderer, o.DPhone = "13700000000", o.SName = "赵六", o.SSex = "女士";
        o.SPhone = "13600000000", o.SArea = "市区", o.YYt = "友情";
        o.YDate = "2024-03-07", o.timeSlot = "全天";
        o.orderTaker = o.florist = o.deliverer = "小李", o.BType = "电话订单", o.warehouse = "总店仓库";
        // Two bouquets at 100 with a cost of 60 each, giving a total of 200. The received amount
        // is measured against that total.
        o.lines = {{orders::ArrangementLine, bouquet, "玫瑰花束", "束", 2, yuan("100"), "", yuan("60"), "花束",
                    "总店仓库", "2240300001", ""}};
        // The comma operator appends the copy first, so lines[1] exists when its count is cut to
        // 1. The total becomes 200 + 100 = 300.
        if (s.extraLine) o.lines << o.lines[0], o.lines[1].count = 1;
        o.received = s.received;
        // A received amount of "0" leaves the order with no receipt row at all, rather than a zero
        // receipt.
        if (yuan(qPrintable(s.received)) > Money()) o.receipts = {{0, "现金", yuan(qPrintable(s.received)), "", ""}};
        const orders::PostResult r = orders::post(*home->db, o, postingContext());
        // A refused posting aborts the whole run, since every test depends on its seeded orders.
        if (!r.saved()) qFatal("%s", qPrintable(r.problem.message));
        return r.orderId;
    }
    // init() stocks one product in one warehouse, so the single SPKC row read here is that
    // product's count.
    int bouquetsInStock() { return home->db->scalar("SELECT SPCount FROM SPKC").toInt(); }
    // owed() reads the order's MYE column. In receivablesExports a local int named owed hides this
    // member function.
    Money owed(qint64 id) { return Money::fromVariant(home->db->scalar("SELECT MYE FROM UOrder WHERE ID = ?", {id})); }

private slots:
    // The one artificer, 小李, serves as order taker, florist and deliverer on every posted order.
    // Ten bouquets are put in 总店仓库, the warehouse that postOrder issues from.
    void init() {
        home = std::make_unique<test::ShellHome>();
        Db& db = *home->db;
        insertRow(db, "BArtificer", {{"AName", "小李"}, {"MDName", "总店"}, {"theState", "启用"}}, true);
        home->logIn("系统管理员");
        Session().theZK = "100", Session().theJF = "1", Session().theSK = "现金", Session().theJDR = "小李";
        bouquet = insertRow(db, "BSP",
                            {{"theNum", "2240300001"}, {"theName", "玫瑰花束"}, {"theUnit", "束"},
                             {"theMoney", yuan("100").toVariant()}, {"theDel", "否"}, {"theState", "启用"}},
                            true);
        insertRow(db, "SPKC", {{"SPID", bouquet}, {"SPCount", 10}, {"WName", "总店仓库"}});
    }

    // Six orders give these expectations. Undelivered lists the 150 and 200 to-deliver orders. Not
    // picked up lists the 120 order. Vases lists the 150 order and the delivered order. Receivable
    // lists the orders owing 50 and 80. The voided order and the one moved to 分店 appear in no
    // list.
    void listsShowWhatTheCountersCount() {
        Db& db = *home->db;
        postOrder({orders::ToDeliver, "150", true});   // owes 50, vase out
        postOrder({orders::ToDeliver});
        postOrder({orders::ToPickUp, "120"});           // owes 80
        postOrder({orders::Delivered, "200", true});
        const qint64 voided = postOrder({orders::ToDeliver, "0", true});
        // The test expects a falsy result from a successful void.
        QVERIFY(!orders::voidOrder(db, voided, currentActor()));
        const qint64 elsewhere = postOrder({orders::ToPickUp, "100", true});  // owes 100
        // Moving the order to another store by SQL keeps it out of the current user's lists while
        // it still owes 100.
        db.run("UPDATE UOrder SET MDName = '分店' WHERE ID = ?", {elsewhere});

        // The counters the main window shows are taken from the same session that the lists use.
        const ReminderCounts counts = mySum(db, Session());
        const struct {
            std::function<ui::QueryScreen*()> open;
            Reminder counter;
            int listed;
        } cases[] = {
            {[&] { return new TfrmWS(db); }, Reminder::Undelivered, 2},
            {[&] { return new TfrmWQ(db); }, Reminder::NotPickedUp, 1},
            {[&] { return new TfrmHS(db); }, Reminder::Vases, 2},
            {[&] { return new TfrmWF(db); }, Reminder::Receivable, 2},
        };
        // Each list must match both its counter and the hand-counted number, so a list and a
        // counter cannot drift apart unnoticed.
        for (const auto& c : cases) {
            std::unique_ptr<ui::QueryScreen> screen(c.open());
            screen->show();
            // Totals fill in after the list is shown, so the row count is read only once they are
            // ready.
            QTRY_VERIFY(screen->totalsReady());
            QCOMPARE(screen->rowCount(), qint64(counts[c.counter]));
            QCOMPARE(screen->rowCount(), qint64(c.listed));
        }
        TfrmWF receivables(db);
        receivables.show();
        // 230 is 50 + 80 + 100: the 分店 order's 100 counts in the sum, though the order count
        // beside it stays 2.
        QTRY_COMPARE(receivables.owedSumText(), QString("应收合计：230"));
        QTRY_COMPARE(receivables.totalsText(), QString("当前应收订单数：2"));
    }

    void collectionChecksThenRecords() {
        Db& db = *home->db;
        // Receiving 100 of a total of 200 leaves 100 owed. That is the amount each dialog below
        // prefills.
        const qint64 id = postOrder({orders::ToDeliver, "100"});  // owes 100
        const struct {
            const char* amount;
            bool card, settle;
            QString message;
            const char* owedAfter;
        } cases[] = {
            {"100.5", false, true, orders::CollectionAboveOwed, "100"},
            {"30", true, true, members::InsufficientBalance, "100"},  // a walk-in has no stored value
            {"30", false, false, "订单编号：" + orders::readStoredOrder(db, id)->number + " 已收 保存成功！", "70"},
        };
        // A fresh dialog is opened for each case. The two refusals change nothing, so the first
        // two dialogs and the successful third one all open with 100 owed.
        for (const auto& c : cases) {
            Tfrmwf_yf dialog(db, *ui::readShownOrder(db, id));
            QCOMPARE(dialog.findChild<QLineEdit*>("amount")->text(), owed(id).toString());
            dialog.findChild<QLineEdit*>("amount")->setText(c.amount);
            auto* card = dialog.findChild<QCheckBox*>("card");
            card->setChecked(c.card);
            dialog.findChild<QCheckBox*>("settle")->setChecked(c.settle);
            ui::MessageRecorder rec;
            dialog.findChild<QPushButton*>("collectButton")->click();
            QCOMPARE(rec.messages, QStringList{c.message});
            QCOMPARE(owed(id), yuan(c.owedAfter));
            // In all three cases the card box is unticked again after 收款, whether the collection
            // is refused or saved.
            QVERIFY(!card->isChecked());
        }
        // Only the third case wrote a collection row; the two refusals left none.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM UO_YS").toInt(), 1);
        // The amount received grows from 100 to 130 with the collection of 30.
        QCOMPARE(Money::fromVariant(db.scalar("SELECT MSJ FROM UOrder WHERE ID = ?", {id})), yuan("130"));

        // 坏帐 writes off what is owed now and closes the collection dialog with it.
        Tfrmwf_yf dialog(db, *ui::readShownOrder(db, id));
        ui::MessageRecorder rec;
        // Installed before the click, so it answers the modal write-off dialog by pressing its
        // save button. It also records the name of each dialog it answers.
        test::ModalAnswers answers([](QWidget* w) { clickLater(w, "saveButton"); });
        dialog.findChild<QPushButton*>("badDebtButton")->click();
        QCOMPARE(answers.shown, QStringList{"TfrmOrder_Bad"});
        QCOMPARE(rec.messages, QStringList{"坏帐 保存成功！"});
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The write-off is 70, the 100 owed less the 30 collected above. After it, nothing is
        // owed.
        QCOMPARE(Money::fromVariant(db.scalar("SELECT theMoney FROM UOrder_Bad")), yuan("70"));
        QCOMPARE(owed(id), Money());
    }

    void aLineIssuedByHandLeavesStockOnce() {
        Db& db = *home->db;
        // Posting with takeStock at 待送 leaves stock untouched. Only issuing the line, or
        // delivering it, takes the bouquets.
        const qint64 id = postOrder({orders::ToDeliver});
        QCOMPARE(bouquetsInStock(), 10);
        TfrmWS list(db);
        list.show();
        QTRY_VERIFY(list.totalsReady());
        auto* issue = list.lineGrid()->findChild<QAction*>("actIssueLine");
        ui::MessageRecorder rec;
        issue->trigger();
        // Issuing the two-bouquet line takes stock from 10 to 8.
        QCOMPARE(bouquetsInStock(), 8);
        // A second issue of the same line is refused with LineAlreadyIssued, and stock stays at 8.
        issue->trigger();
        QCOMPARE(rec.messages, QStringList{orders::LineAlreadyIssued});
        QCOMPARE(bouquetsInStock(), 8);

        // The delivery dialog needs a deliverer chosen before 已送 can be saved.
        test::ModalAnswers answers([](QWidget* w) {
            w->findChild<QComboBox*>("PSName")->setCurrentText("小李");
            clickLater(w, "deliverButton");
        });
        list.findChild<QAction*>("actDeliver")->trigger();
        QCOMPARE(answers.shown, QStringList{"TfrmWS_YS"});
        // The last message is the one checked, because the recorder already holds the refusal from
        // the second issue.
        QCOMPARE(rec.messages.last(), "订单编号：" + orders::readStoredOrder(db, id)->number + " 已送 保存成功！");
        // SQLite's || joins the state and the deliverer into one string for a single comparison.
        QCOMPARE(db.scalar("SELECT theState || PSName FROM UOrder WHERE ID = ?", {id}).toString(), QString("已送小李"));
        // Delivery leaves stock at 8, because the line was already issued by hand.
        QCOMPARE(bouquetsInStock(), 8);
        // The delivered order leaves the to-deliver list, and the list refreshes to zero records.
        QTRY_COMPARE(list.totalsText(), QString("记录数：0"));
    }

    // The delivery list takes the orders the last "查询" listed, from its criteria as values; the
    // current order's delivery note and sign-off note print as well.
    void theDeliveryListPrintsWhatIsListed() {
        Db& db = *home->db;
        // Two to-deliver orders and one delivered one, so the delivery list starts with the first
        // two.
        postOrder({orders::ToDeliver, "200", false, "王五"});
        postOrder({orders::ToDeliver, "200", false, "钱七"});
        postOrder({orders::Delivered, "200", false, "钱八"});
        TfrmWS list(db);
        list.show();
        QTRY_VERIFY(list.totalsReady());
        // Both helpers sort the order numbers, so the comparison does not depend on the order of
        // rows or print rows.
        const auto listed = [&] {
            QStringList numbers;
            for (const qint64 id : list.listedIds("ID")) numbers << orders::readStoredOrder(db, id)->number;
            numbers.sort();
            return numbers;
        };
        const auto printed = [&] {
            QStringList numbers;
            const auto rows = print::readDeliveryList(db, list.deliveryCriteria());
            for (const print::DeliveryListRow& row : rows.value().rows) numbers << row.number;
            numbers.sort();
            return numbers;
        };
        QCOMPARE(printed(), listed());
        QCOMPARE(listed().size(), 2);

        list.findChild<QLineEdit*>("edDName")->setText("钱");
        list.findChild<QCheckBox*>("chkDName")->setChecked(true);
        list.findChild<QCheckBox*>("chkYDate")->setChecked(true);  // a month up to the work date
        // If this box counted, 赵 would match the recipient of all three orders anyway. The check
        // that matters is the orderer filter narrowing the list to 钱七.
        list.findChild<QLineEdit*>("edSName")->setText("赵");       // typed, not ticked: no criterion
        list.findChild<QPushButton*>("btnQuery")->click();
        QTRY_VERIFY(list.totalsReady());
        QCOMPARE(listed().size(), 1);
        QCOMPARE(printed(), listed());

        ui::PreviewRecorder previews;
        // Each of the three print actions opens one preview, which the recorder captures in the
        // order triggered.
        for (const char* item : {"actPrintDeliveryList", "actPrintDeliveryNote", "actPrintSignOff"})
            list.findChild<QAction*>(item)->trigger();
        QCOMPARE(previews.shown.size(), size_t(3));
        QVERIFY(!previews.shown[0].pageFooter.empty());  // the list numbers its pages
        // With one order listed, that order is the current one whose notes are printed.
        const QString number = listed().first();
        const print::PrintMoment moment;
        // The note previews are compared by band count with the same kinds read directly for that
        // number.
        for (const auto& [shown, kind] : {std::pair{1, print::DeliveryNoteKind}, {2, print::SignOffNoteKind}})
            QCOMPARE(previews.shown[shown].bands.size(), print::printedKindNamed(kind)->read(db, number, moment)->bands.size());
    }

    // "Excel": each order's lines, the order's own columns on its first line only; "合并导出": what
    // each customer owes, largest first, with the sum.
    void receivablesExports() {
        // This order owes 300 - 200 = 100, spread over a line of 2 bouquets and a line of 1.
        postOrder({orders::ToDeliver, "200", false, "王五", true});  // owes 100 on two lines
        postOrder({orders::ToDeliver, "150"});                     // 王五 owes 50 more
        postOrder({orders::ToDeliver, "80", false, "钱七"});       // owes 120
        TfrmWF list(*home->db);
        list.show();
        QTRY_VERIFY(list.totalsReady());
        ui::MessageRecorder rec;
        QStringList opened;
        // The opener is replaced so that no spreadsheet program is launched. Each path is recorded
        // instead, and the real opener is restored after both exports.
        ui::setSpreadsheetOpener([&opened](const QString& path) {
            opened << path;
            return true;
        });
        list.findChild<QPushButton*>("btnExcelOrders")->click();
        list.findChild<QPushButton*>("btnExportByCustomer")->click();
        ui::setSpreadsheetOpener({});
        QCOMPARE(opened.size(), 2);
        QVERIFY(rec.messages.isEmpty());

        // Row 0 is the title, row 1 the headings, and data starts at row 2.
        const QList<QStringList> lines = fv::test::sheetRows(opened[0]);
        QVERIFY(lines.value(0).value(0).endsWith("应收订单报表"));
        const QStringList headings = lines.value(1);
        // Columns are found by heading, so the check does not depend on the order of the columns.
        const int owed = headings.indexOf("应收金额"), name = headings.indexOf("名称"), count = headings.indexOf("数量");
        QList<QStringList> shown;
        for (const QStringList& row : lines.mid(2)) shown << QStringList{row.value(owed), row.value(name), row.value(count)};
        // Rows come out in the reverse of posting order: 钱七's 120, then 王五's 50, then the 100
        // order. Its second line shows "-" in the order's own columns.
        QCOMPARE(shown, (QList<QStringList>{{"120", "玫瑰花束", "2"},
                                            {"50", "玫瑰花束", "2"},
                                            {"100", "玫瑰花束", "2"},
                                            {"-", "玫瑰花束", "1"}}));

        const QList<QStringList> customers = fv::test::sheetRows(opened[1]);
        QVERIFY(customers.value(0).value(0).endsWith("-应收订单报表"));
        // 王五 owes 100 + 50 = 150, above 钱七's 120. The total is 150 + 120 = 270. The walk-in
        // orderers are shown with the 散客 prefix.
        QCOMPARE(customers.mid(1), (QList<QStringList>{{"序号", "订花人", "应收金额"},
                                                       {"1", "散客王五", "150"},
                                                       {"2", "散客钱七", "120"},
                                                       {"合计", "-", "270"}}));
    }
};

QTEST_MAIN(OrderRemindersTest)
#include "test_order_reminders.moc"
