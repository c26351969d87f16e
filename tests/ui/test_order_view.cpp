// 订单 查看: a saved order shown in the order form with its stored amounts; only shown from the
// queries, locked once finished, and edited from management through the payment dialog into the
// edit save, which another action on the order meanwhile refuses.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "data/rows.h"
#include "modal_answers.h"
#include "orders/order_actions.h"
#include "orders/order_edit.h"
#include "orders/posting.h"
#include "shell_fixture.h"
#include "ui/kit/line_grid.h"
#include "ui/kit/message.h"
#include "ui/orders/order_entry.h"

using namespace fv;

namespace {

// Precondition: the text must be a literal that Money::parse accepts, since its optional result is
// dereferenced without a check.
Money yuan(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

}  // namespace

// Each test gets a fresh ShellHome from init, posts one order through orders::post, then opens the
// view form or the entry form on it and checks widgets and stored rows.
class OrderViewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellHome> home;
    // Row ids set by init. postOrder and the tests use them, so they are only meaningful after
    // init has run.
    qint64 bouquet = 0, member = 0;

    // A walk-in order (or the member's) of two bouquets from stock, in the given state.
    qint64 postOrder(const QString& state, qint64 memberId = 0) {
        orders::Order o;
        // walkIn is true exactly when no member id is passed. The discount text is the same "100"
        // that init puts in Session().theZK.
        o.walkIn = memberId == 0, o.memberId = memberId, o.discount = "100", o.state = state, o.takeStock = true;
        o.DName = "王五", o.DPhone = "13700000000";
        o.SName = "赵六", o.SSex = "女士", o.SPhone = "13600000000", o.SArea = "市区", o.YYt = "友情";
        o.YDate = "2024-03-07", o.timeSlot = "全天";
        o.orderTaker = o.florist = o.deliverer = "小李", o.BType = "电话订单", o.warehouse = "总店仓库";
        // One line of 2 bouquets at 100 each gives 2 × 100 = 200, the figure that received and the
        // single cash receipt carry and that the forms later show in MHJ.
        o.lines = {{orders::ArrangementLine, bouquet, "玫瑰花束", "束", 2, yuan("100"), "", yuan("60"), "花束",
                    "总店仓库", "2240300001", ""}};
        o.received = "200";
        o.receipts = {{0, "现金", yuan("200"), "", ""}};
        // Any refusal aborts the whole run through qFatal with the problem's message, so no test
        // goes on with an unsaved order id.
        const orders::PostResult r = orders::post(*home->db, o, postingContext());
        if (!r.saved()) qFatal("%s", qPrintable(r.problem.message));
        return r.orderId;
    }
    // The query has no WHERE clause. It is correct only because init inserts exactly one SPKC row.
    int bouquetsInStock() { return home->db->scalar("SELECT SPCount FROM SPKC").toInt(); }

private slots:
    // QtTest calls init before every test function. Replacing home destroys the previous
    // ShellHome, so each test starts from a new database.
    void init() {
        home = std::make_unique<test::ShellHome>();
        Db& db = *home->db;
        // The staff member 小李 is the same name postOrder uses as order taker, florist and
        // deliverer.
        insertRow(db, "BArtificer", {{"AName", "小李"}, {"MDName", "总店"}, {"theState", "启用"}}, true);
        home->logIn("系统管理员");
        Session().theZK = "100", Session().theJF = "1", Session().theCK = "总店仓库";
        bouquet = insertRow(db, "BSP",
                            {{"theNum", "2240300001"}, {"theName", "玫瑰花束"}, {"theUnit", "束"},
                             {"theMoney", yuan("100").toVariant()}, {"theDel", "否"}, {"theState", "启用"}},
                            true);
        // The stock starts at 10 in 总店仓库, the warehouse postOrder names.
        // anEditIsSavedThroughThePaymentDialog checks that it falls to 8.
        insertRow(db, "SPKC", {{"SPID", bouquet}, {"SPCount", 10}, {"WName", "总店仓库"}});
        // This card number is the one historyCopiesAPastOrder types into CNum.
        member = insertRow(db, "BCustom",
                           {{"CNum", "HY240300001"}, {"CName", "李四"}, {"CPhone", "13800000001"}, {"theType", "会员"},
                            {"theDel", "否"}, {"theZK", 100}, {"theJFType", 1.0}, {"UseDate", "1900-12-31"}},
                           true);
    }

    // 历史订单 copies a past order's recipient and goods into the new entry.
    void historyCopiesAPastOrder() {
        // A member's order, so the member typed below has a past order for the history list to
        // offer.
        postOrder(orders::ToDeliver, member);
        TfrmF_In entry(*home->db);
        auto* card = entry.findChild<QLineEdit*>("CNum");
        card->setText("HY240300001");
        // Enter on the card field looks the member up, and only then is the history button
        // expected to be enabled.
        QTest::keyClick(card, Qt::Key_Return);
        auto* history = entry.findChild<QPushButton*>("history");
        QVERIFY(history->isEnabled());
        // The trigger is queued so that it runs from the list dialog's own event loop after this
        // callback returns.
        test::ModalAnswers answers([](QWidget* w) {
            if (auto* copy = w->findChild<QAction*>("actCopy")) QMetaObject::invokeMethod(copy, &QAction::trigger, Qt::QueuedConnection);
        });
        history->click();
        // Exactly one modal window appears, the order list, and no other prompt shows up.
        QCOMPARE(answers.shown, QStringList{"TfrmDD_List"});
        const orders::Order o = entry.order();
        QCOMPARE(o.SName, QString("赵六"));
        QCOMPARE(o.lines.size(), 1);
        QCOMPARE(o.lines[0].count, 2);
        // The copied line carries no stored line id, so it is saved as a new line rather than tied
        // to the past order's line.
        QCOMPARE(o.lines[0].storedId, qint64(0));
        QCOMPARE(entry.findChild<QLineEdit*>("MHJ")->text(), QString("200"));
    }

    void shownFromAQueryCannotBeSaved() {
        const qint64 id = postOrder(orders::ToPickUp);
        // With false as the third argument, the pay button is hidden. The other tests pass true
        // and use that button to save.
        TfrmDDGL_V view(*home->db, id, false);
        QCOMPARE(view.findChild<QLineEdit*>("SName")->text(), QString("赵六"));
        QCOMPARE(view.findChild<QLineEdit*>("MHJ")->text(), QString("200"));
        QCOMPARE(view.findChild<ui::LineGrid*>("lines")->lineModel()->lines().size(), 1);
        QVERIFY(view.findChild<QPushButton*>("pay")->isHidden());
    }

    // The amounts as stored, whatever the member's discount has become since.
    void showsTheStoredAmounts() {
        const qint64 id = postOrder(orders::ToDeliver, member);
        // Lowering the member's theZK after posting would change the figures below if the view
        // recomputed them from the member.
        home->db->run("UPDATE BCustom SET theZK = 80 WHERE CID = ?", {member});
        TfrmDDGL_V view(*home->db, id, true);
        QCOMPARE(view.findChild<QLineEdit*>("MXh")->text(), QString("200"));
        QCOMPARE(view.findChild<QLineEdit*>("MHJ")->text(), QString("200"));
        QCOMPARE(view.findChild<QLineEdit*>("MSJ")->text(), QString("200"));
        QCOMPARE(view.findChild<QLineEdit*>("MYE")->text(), QString("0"));
        QVERIFY(view.findChild<QLineEdit*>("MYE")->isVisibleTo(&view));
        TfrmF_In entry(*home->db);
        // MYE is shown for a saved order and hidden on a fresh entry form.
        QVERIFY2(!entry.findChild<QLineEdit*>("MYE")->isVisibleTo(&entry), "a new order has nothing stored");
    }

    // Another workstation marks the invoice while the order is open: the save says so and writes
    // nothing.
    void anOrderChangedMeanwhileIsNotSaved() {
        const qint64 id = postOrder(orders::ToPickUp);
        TfrmDDGL_V view(*home->db, id, true);
        // This changes the database after the view has loaded its copy of the order, so the view's
        // copy is now stale.
        orders::setInvoice(*home->db, id, true);
        view.findChild<QLineEdit*>("SPhone")->setText("13600000001");
        ui::MessageRecorder rec;
        test::ModalAnswers answers([](QWidget* w) {
            if (auto* save = w->findChild<QPushButton*>("saveButton"))
                QMetaObject::invokeMethod(save, &QPushButton::click, Qt::QueuedConnection);
        });
        // Pay opens the payment dialog, and its save button, clicked by the answer above, runs the
        // edit save.
        view.findChild<QPushButton*>("pay")->click();
        // The message names the field that changed meanwhile, with its old and new values.
        QCOMPARE(rec.messages, QStringList{orders::OrderChangedMeanwhile + "\n开发票：未开 → 已开"});
        // The phone is still the posted 13600000000, not the typed 13600000001, while theFP keeps
        // the outside change 已开.
        QCOMPARE(home->db->scalar("SELECT SPhone || theFP FROM UOrder").toString(), QString("13600000000已开"));
    }

    void aFinishedOrderIsLocked() {
        // An order posted as PickedUp counts as finished.
        TfrmDDGL_V view(*home->db, postOrder(orders::PickedUp), true);
        QVERIFY(!view.findChild<QPushButton*>("pay")->isEnabled());
        QVERIFY(!view.findChild<QLineEdit*>("SName")->isEnabled());
    }

    // Delivering in the edit issues the lines and takes the goods from stock once; the recipient's
    // new phone is saved.
    void anEditIsSavedThroughThePaymentDialog() {
        const qint64 id = postOrder(orders::ToPickUp);
        // Posting in the ToPickUp state leaves the stock untouched at 10.
        QCOMPARE(bouquetsInStock(), 10);
        TfrmDDGL_V view(*home->db, id, true);
        // Moving the state to PickedUp in the edit is what issues the lines on save.
        view.findChild<QComboBox*>("theState")->setCurrentText(orders::PickedUp);
        view.findChild<QLineEdit*>("SPhone")->setText("13600000001");
        ui::MessageRecorder rec;
        test::ModalAnswers answers([](QWidget* w) {
            if (auto* save = w->findChild<QPushButton*>("saveButton"))
                QMetaObject::invokeMethod(save, &QPushButton::click, Qt::QueuedConnection);
        });
        view.findChild<QPushButton*>("pay")->click();
        QCOMPARE(answers.shown, QStringList{"TfrmDD_SK"});
        QCOMPARE(rec.messages, QStringList{"订单 修改 保存成功！"});
        // State and phone are joined into one string, so a single compare checks both written
        // columns.
        QCOMPARE(home->db->scalar("SELECT theState || SPhone FROM UOrder").toString(), QString("已取13600000001"));
        QCOMPARE(home->db->scalar("SELECT theCK FROM UO_Bill").toString(), QString("是"));
        // 10 − 2 = 8: the two bouquets are taken once, not once for posting and again for the
        // edit.
        QCOMPARE(bouquetsInStock(), 8);
        // The count runs over the whole table, so it covers rows written both by posting and by
        // the edit save.
        QCOMPARE(home->db->scalar("SELECT COUNT(*) FROM UO_SK").toInt(), 1);
    }

    // The view shows the stored delivery time whole in one text box and writes it back as it
    // read it; only typing over it changes it.
    void theDeliveryTimeIsOneBoxWrittenBackAsRead_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");  // null: left as shown
        QTest::addColumn<QString>("saved");
        // YTime is overwritten directly with SQL, which lets rows cover text the slot box never
        // produces, such as a typed time.
        QTest::newRow("slot and typed time") << "早上10:30" << QString() << "早上10:30";
        QTest::newRow("slot alone") << "全天" << QString() << "全天";
        QTest::newRow("time of a delivery") << "10 时00 分" << QString() << "10 时00 分";
        QTest::newRow("typed over") << "早上10:30" << "下午三点" << "下午三点";
    }
    void theDeliveryTimeIsOneBoxWrittenBackAsRead() {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        const qint64 id = postOrder(orders::ToPickUp);
        home->db->run("UPDATE UOrder SET YTime = ? WHERE ID = ?", {stored, id});
        TfrmDDGL_V view(*home->db, id, true);
        auto* slot = view.findChild<QComboBox*>("timeSlot");
        auto* time = view.findChild<QLineEdit*>("timeText");
        // The slot combo stays hidden on the view, even though postOrder set timeSlot, and all the
        // text goes to timeText.
        QVERIFY(!slot->isVisibleTo(&view));
        QVERIFY(time->isVisibleTo(&view));
        QCOMPARE(time->text(), stored);
        // A null QString leaves the box as shown. An empty but non-null string would clear it
        // instead.
        if (!typed.isNull()) time->setText(typed);
        ui::MessageRecorder rec;
        test::ModalAnswers answers([](QWidget* w) {
            if (auto* save = w->findChild<QPushButton*>("saveButton"))
                QMetaObject::invokeMethod(save, &QPushButton::click, Qt::QueuedConnection);
        });
        view.findChild<QPushButton*>("pay")->click();
        QCOMPARE(rec.messages, QStringList{"订单 修改 保存成功！"});
        QCOMPARE(home->db->scalar("SELECT YTime FROM UOrder WHERE ID = ?", {id}).toString(), saved);
    }
};

// QTEST_MAIN builds the application and runs every private slot in order, calling init before each
// one.
QTEST_MAIN(OrderViewTest)
#include "test_order_view.moc"
