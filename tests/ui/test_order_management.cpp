// 订单管理 as the shop uses it: nothing listed before "查询", the store's live orders newest first
// with the current order's lines, the pop-up's rights, a void that gives stock and stored value
// back, the invoice flag, the picture deletion that asks first, the order picture list of the
// current filter, the current order's two spreadsheet documents behind the export right, and a
// line returned from the line list.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

#include "data/money.h"
#include "data/rows.h"
#include "members/stored_value.h"
#include "orders/order_actions.h"
#include "orders/posting.h"
#include "pictures/pictures.h"
#include "print/order_documents.h"
#include "settings/print_switches.h"
#include "modal_answers.h"
#include "sheet_rows.h"
#include "shell_fixture.h"
#include "ui/kit/message.h"
#include "ui/kit/print_preview.h"
#include "ui/kit/reminder_recount.h"
#include "ui/kit/spreadsheet_export.h"
#include "ui/orders/order_management.h"
#include "ui/orders/order_picture_list.h"
#include "ui/orders/order_sheets.h"
#include "ui/orders/order_prints.h"
#include "ui/orders/return_query.h"

using fv::Money;

namespace {

// Dereferences the parse result unchecked, so callers pass only plain decimal literals such as
// "10" or "4.5" that are known to parse.
Money yuan(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

// Used as the order's warehouse, the line's warehouse and the stock row seeded in init, so the
// count read by roses() is the one a stock-taking order lowers.
const QString Warehouse = "总店仓库";

// Finds a descendant by object name and type; a missing or renamed widget stops the whole run with
// qFatal instead of failing later on a null pointer.
template <class T>
T* child(QWidget* w, const char* name) {
    auto* c = w->findChild<T*>(name);
    if (!c) qFatal("no child %s", name);
    return c;
}

}  // namespace

// Each test starts from init with a fresh ShellHome: one member holding 200 of stored value, one
// rose material priced 10 with cost 4, and 50 of it in Warehouse.
class TestOrderManagement : public QObject {
    Q_OBJECT

    std::unique_ptr<fv::test::ShellHome> home;
    // Row ids written by init and read by post() and roses(); zero until init has run.
    qint64 member = 0, rose = 0;

    // An order of five roses at 10 (50) to the recipient, from the store's warehouse; paid as
    // given (a card receipt lowers the member's balance).
    QString post(const QString& recipient, const QString& state, bool takeStock, const QString& method,
                 const QString& store = "总店") {
        fv::orders::Order o;
        o.orderDate = "2024-03-07";
        o.memberId = member, o.cardNumber = "HY1", o.memberType = "普通";
        o.discount = "100", o.pointsRatio = "10";
        o.DName = "张三", o.DSex = "男", o.DPhone = "13800000001";
        o.SName = recipient, o.SSex = "女", o.SPhone = "13900000002";
        o.SArea = "东城", o.SAdd = "花园路 1 号", o.YYt = "爱情", o.YWP = "恋人", o.YDate = "2024-03-08", o.timeSlot = "下午";
        o.orderTaker = o.florist = o.deliverer = "小李", o.BType = "电话订单";
        o.warehouse = Warehouse;
        o.state = state;
        o.takeStock = takeStock;
        // One material line: five of the rose at 10 with cost 4, from Warehouse. 5 × 10 = 50
        // matches both the received text and the single receipt below.
        o.lines = {{fv::orders::MaterialLine, rose, "红玫瑰", "支", 5, yuan("10"), "", yuan("4"), "玫瑰", Warehouse,
                    "1001", ""}};
        o.received = "50";
        o.receipts = {{0, method, yuan("50"), "", ""}};
        // Posted as the system administrator at the given store, with discount "100" and ratio
        // "10"; only the number of the saved order is handed back.
        const fv::orders::PostResult r =
            fv::orders::post(*home->db, o, {{"2024-03-07", "系统管理员", store}, {"100", "10"}, fv::members::Points::whole(1)});
        // A failed post stops the run here, so every test body can assume its orders exist.
        if (!r.saved()) qFatal("order not posted: %s", qPrintable(r.problem.message));
        return r.number;
    }

    // Reads the first stock row of the rose regardless of warehouse. Starting from 50, each
    // delivered stock-taking order brings it down by 5.
    int roses() { return home->db->scalar("SELECT HCCount FROM HCKC WHERE HCID = ?", {rose}).toInt(); }
    // The field name is pasted into the SQL text, so only fixed column names from these tests
    // belong here; the number itself is bound.
    QString orderField(const QString& field, const QString& number) {
        return home->db->scalar("SELECT " + field + " FROM UOrder WHERE theNum = ?", {number}).toString();
    }

    // The screen after "查询" with every list filled.
    void query(fv::TfrmDDGL& s) {
        // The lists fill after the click returns; QTRY_VERIFY keeps processing events until the
        // screen reports its totals ready or times out.
        child<QPushButton>(&s, "btnQuery")->click();
        QTRY_VERIFY(s.totalsReady());
    }

private slots:
    // A new home per test keeps one test's orders, rights and files out of the next.
    void init() {
        home = std::make_unique<fv::test::ShellHome>();
        fv::Db& db = *home->db;
        home->logIn("系统管理员");
        // The member's balance AMoney of 200 is what a card receipt draws on and a void restores.
        member = fv::insertRow(db, "BCustom",
                               {{"CNum", "HY1"}, {"CName", "张三"}, {"CSex", "男"}, {"CPhone", "13800000001"},
                                {"theType", "会员"}, {"theDel", "否"}, {"CType", "普通"}, {"theZK", 100},
                                {"theJFType", 10.0}, {"MDName", "总店"}, {"AMoney", yuan("200").toVariant()}},
                               true);
        // A top-up record of 200 matching the balance set on the member row above.
        fv::insertRow(db, "UAddMeony", {{"CID", member}, {"theNum", "CZ1"}, {"AMoney", yuan("200").toVariant()},
                                        {"ZMoney", 0}, {"theDel", "否"}}, true);
        rose = fv::insertRow(db, "BHC",
                             {{"theNum", "1001"}, {"theName", "红玫瑰"}, {"theUnit", "支"}, {"theJJ", yuan("4").toVariant()},
                              {"theFJ", yuan("10").toVariant()}, {"theDel", "否"}, {"theState", "启用"}},
                             true);
        // 50 in stock, so a delivered stock-taking order of five leaves 45.
        fv::insertRow(db, "HCKC", {{"HCID", rose}, {"HCCount", 50}, {"HName", Warehouse}}, true);
    }

    void listsAfterQueryWithLinesAndGatedActions() {
        // Both orders are undelivered and take no stock, so their line shows 出库 as 否 below.
        const QString first = post("李四", "未送", false, "现金");
        const QString second = post("王五", "未送", false, "现金");
        post("赵六", "未送", false, "现金", "分店");  // another store's order is not listed
        fv::ui::MessageRecorder rec;
        fv::TfrmDDGL s(*home->db);
        s.show();
        auto* grid = child<QTableView>(&s, "grid");
        auto* lines = child<QTableView>(&s, "lineGrid");
        QCOMPARE(grid->toolTip(), QString("亲，鼠标右键有惊喜哦！"));
        QCOMPARE(grid->model()->rowCount(), 0);  // nothing before the first 查询

        query(s);
        // Two, not three, because the 分店 order is left out of the store's list.
        QCOMPARE(child<QLabel>(&s, "totals")->text(), QString("当前订单数：2"));
        QCOMPARE(s.currentDocument().toString(), second);  // newest number first, and current
        QCOMPARE(lines->model()->rowCount(), 1);
        QCOMPARE(s.selectedLineValue("名称").toString(), QString("红玫瑰"));
        QCOMPARE(s.selectedLineValue("出库").toString(), QString("否"));
        // Column 3 is an arbitrary cell of row 1; making it current switches both the current
        // document and the line grid to the older order.
        grid->setCurrentIndex(grid->model()->index(1, 3));
        QCOMPARE(s.currentDocument().toString(), first);
        QCOMPARE(lines->model()->rowCount(), 1);

        // The receipt of the current order goes straight to the receipt printer.
        home->receiptsToFile();
        child<QAction>(&s, "actPrintReceipt")->trigger();
        QVERIFY2(home->printedReceipts().contains("单号：" + first + "\n"), qPrintable(home->printedReceipts()));

        // Without the delete right the void is disabled and does nothing, even when triggered.
        fv::Session().RightD = "否";
        query(s);
        auto* voidAction = child<QAction>(&s, "actVoid");
        QVERIFY(!voidAction->isEnabled());
        voidAction->trigger();
        // No question was asked, so the refusal came before any confirmation step.
        QVERIFY(rec.questions.isEmpty());
        QCOMPARE(orderField("theDel", second), QString("否"));
        // The invoice item stays enabled, so only the void depends on RightD here.
        QVERIFY(child<QAction>(&s, "actInvoiced")->isEnabled());

        // A double-click opens the current order's view, where it can be edited.
        bool editable = false;
        // Called for each modal shown: it notes whether the pay button is usable, then rejects
        // through a queued call so the dialog's own event loop is already running when reject
        // arrives.
        fv::test::ModalAnswers answers([&](QWidget* w) {
            auto* pay = w->findChild<QPushButton*>("pay");
            editable = pay && pay->isVisible() && pay->isEnabled();
            QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection);
        });
        emit grid->doubleClicked(grid->currentIndex());
        // Exactly one modal, the order view, and nothing else was opened.
        QCOMPARE(answers.shown, QStringList{"TfrmDDGL_V"});
        QVERIFY(editable);
    }

    // Each print item previews its document of the current order; an order voided meanwhile is
    // named instead.
    void printItemsPreviewTheCurrentOrdersDocuments() {
        const QString number = post("李四", "未送", false, "现金");
        fv::TfrmDDGL s(*home->db);
        query(s);
        fv::ui::PreviewRecorder previews;
        fv::ui::MessageRecorder rec;
        // Each print item paired with the document kind it is expected to preview.
        const std::pair<const char*, QString> items[] = {
            {"actPrintOrder", fv::print::OrderFormKind},
            {"actPrintOrderSignOff", fv::print::OrderSignOffKind},
            {"actPrintAnonymousSignOff", fv::print::AnonymousSignOffKind},
            {"actPrintSignOff", fv::print::SignOffNoteKind},
            {"actPrint80", fv::print::NarrowOrderKind}};
        for (const auto& [item, kind] : items) {
            auto* action = child<QAction>(&s, item);
            QVERIFY2(action->isEnabled(), item);
            action->trigger();
            // The same document is read directly for the same number, and the preview is compared
            // with it by page and by band count.
            const auto expected = fv::print::printedKindNamed(kind)->read(*home->db, number, {});
            QVERIFY(expected);
            QCOMPARE(previews.shown.back().page, expected->page);
            QCOMPARE(previews.shown.back().bands.size(), expected->bands.size());
        }
        QCOMPARE(previews.shown.size(), std::size(items));
        QVERIFY(rec.messages.isEmpty());

        // voidOrder returns an empty (false) result on success, hence the negation; the screen is
        // not listed again, so the old row stays current.
        QVERIFY(!fv::orders::voidOrder(*home->db, s.selectedValue("ID").toLongLong(), fv::currentActor()));
        child<QAction>(&s, "actPrintOrder")->trigger();
        // No preview is added for the voided order; only the message naming its number appears.
        QCOMPARE(previews.shown.size(), std::size(items));
        QCOMPARE(rec.messages, QStringList{"订单：单号 " + number + " 不存在"});
    }

    // The switches D_A, D_DD and D_QSD (undelivered orders only) ask for their documents in that
    // order, shown in one preview; a document that cannot be read is said, the order saved.
    void aSaveShowsItsDocumentsInTheSwitchesOrder() {
        const QString number = post("李四", "未送", false, "现金");
        const QString signOff = fv::print::OrderSignOffKind, form = fv::print::OrderFormKind,
                      anonymous = fv::print::AnonymousSignOffKind;
        const struct {
            bool a, dd, qsd;
            QString state;
            QStringList kinds;
        } cases[] = {
            {true, true, true, "未送", {signOff, form, anonymous}},
            {true, true, true, "已送", {signOff, form}},
            {false, true, true, "未取", {form}},
            {false, false, true, "未送", {anonymous}},
            {false, false, false, "未送", {}},
        };
        for (const auto& c : cases) {
            // The switches are loaded, changed and saved on every case, so documentsAfterSave
            // reads them from the database and not from a copy kept here.
            fv::settings::PrintSettings switches = fv::settings::loadPrintSwitches(*home->db);
            switches["D_A"] = c.a, switches["D_DD"] = c.dd, switches["D_QSD"] = c.qsd;
            fv::settings::savePrintSwitches(*home->db, switches);
            QStringList kinds;
            // Every request must carry the order's number; only the kinds are collected, in the
            // order they come back.
            for (const fv::ui::PrintRequest& r : fv::documentsAfterSave(*home->db, number, c.state)) {
                QCOMPARE(r.number, number);
                kinds << r.kind;
            }
            QCOMPARE(kinds, c.kinds);
        }

        fv::settings::PrintSettings all = fv::settings::loadPrintSwitches(*home->db);
        all["D_A"] = all["D_DD"] = all["D_QSD"] = true;
        fv::settings::savePrintSwitches(*home->db, all);
        fv::ui::PreviewRecorder previews;
        fv::ui::MessageRecorder rec;
        // With all three switches set and the order undelivered, the three documents come out as a
        // single preview.
        fv::printAfterSave(*home->db, number, "未送", nullptr);
        QCOMPARE(previews.shown.size(), size_t(1));
        QCOMPARE(fv::print::paginate(previews.shown[0]).size(), size_t(3));  // each document from a page of its own
        QVERIFY(rec.messages.isEmpty());

        // A number that was never posted: no new preview, and a single message that starts with
        // the number and says the order was saved.
        fv::printAfterSave(*home->db, "D2499999999", "未送", nullptr);
        QCOMPARE(previews.shown.size(), size_t(1));
        QCOMPARE(rec.messages.size(), 1);
        QVERIFY2(rec.messages[0].startsWith("订单 D2499999999 已保存，但以下单据没有打印："), qPrintable(rec.messages[0]));
    }

    void voidGivesStockAndStoredValueBack() {
        // Delivered, taking stock and paid by card: stock goes from 50 to 45 and the balance from
        // 200 to 150.
        const QString number = post("李四", "已送", true, fv::members::CardMethod);
        QCOMPARE(roses(), 45);
        QCOMPARE(home->db->scalar("SELECT AMoney FROM BCustom WHERE CID = ?", {member}).toLongLong(), yuan("150").raw());
        int recounts = 0;
        // The recount hook is global; it is counted here and cleared at the end so later tests do
        // not call into this lambda.
        fv::ui::setReminderRecount([&] { ++recounts; });
        fv::ui::MessageRecorder rec;
        fv::TfrmDDGL s(*home->db);
        query(s);
        auto* voidAction = child<QAction>(&s, "actVoid");
        QVERIFY(voidAction->isEnabled());

        // Declining the question leaves the order live.
        rec.answer = [](const QString&) { return false; };
        voidAction->trigger();
        QCOMPARE(rec.questions, QStringList{"确认要注销吗？该注销将不可恢复！"});
        QCOMPARE(orderField("theDel", number), QString("否"));

        rec.answer = [](const QString&) { return true; };
        voidAction->trigger();
        // One confirmed void marks the order deleted, restores the stock to 50 and the balance to
        // 200, and removes its UAList rows.
        QCOMPARE(orderField("theDel", number), QString("是"));
        QCOMPARE(roses(), 50);
        QCOMPARE(home->db->scalar("SELECT AMoney FROM BCustom WHERE CID = ?", {member}).toLongLong(), yuan("200").raw());
        QCOMPARE(home->db->rowCount("SELECT ID FROM UAList WHERE theNum = ?", {number}), 0);
        QVERIFY(rec.messages.isEmpty());
        // The reminder recount runs once per void.
        QCOMPARE(recounts, 1);
        QTRY_COMPARE(child<QLabel>(&s, "totals")->text(), QString("当前订单数：0"));  // the list refreshed
        fv::ui::setReminderRecount({});
    }

    // "退货 &T" on the line list: a line not issued is named; an issued one opens the return, whose
    // save refuses "0" and then puts the goods back into the chosen warehouse. The line is then
    // returned, the list shows it, a second return is refused and the order is no longer voided;
    // 订单退货查询 lists the return and exports it.
    void returnFromTheLineList() {
        fv::Db& db = *home->db;
        const QString branch = "分店仓库";
        // A second warehouse of the same store, used as the return's destination.
        fv::insertRow(db, "BWare", {{"theName", branch}, {"MDName", "总店"}}, true);
        fv::insertRow(db, "BArtificer", {{"AName", "小王"}, {"MDName", "总店"}, {"theState", "启用"}}, true);
        // The cash payment type is added only if the home does not already have it, so the row is
        // never duplicated.
        if (db.rowCount("SELECT ID FROM AType WHERE theName = '现金'") == 0)
            fv::insertRow(db, "AType", {{"theName", "现金"}, {"theState", "启用"}}, true);
        // The session's payment type, handler and warehouse are the 现金, 小王 and 分店仓库 that show up
        // in the exported return row below.
        fv::Session().theSK = "现金", fv::Session().theJSR = "小王", fv::Session().theCK = branch;
        // Although it takes stock, this undelivered order's line is not issued, as the 未出库 message
        // and the 45 left in Warehouse show.
        post("王五", "未送", true, "现金");
        const QString number = post("李四", "已送", true, "现金");  // newest: current after 查询
        fv::ui::MessageRecorder rec;
        fv::TfrmDDGL s(db);
        query(s);
        auto* grid = child<QTableView>(&s, "grid");
        auto* ret = child<QAction>(&s, "actReturn");
        // Row 1 is the older, undelivered order.
        grid->setCurrentIndex(grid->model()->index(1, 3));
        QVERIFY(ret->isEnabled());
        ret->trigger();
        QCOMPARE(rec.messages, QStringList{"红玫瑰 未出库！"});

        rec.messages.clear();
        // Row 0 is the newest, delivered order, whose line was issued.
        grid->setCurrentIndex(grid->model()->index(0, 3));
        QString caption, zeroAmount, amount;
        fv::test::ModalAnswers answers([&](QWidget* w) {
            caption = w->windowTitle();
            auto* count = w->findChild<QLineEdit*>("count");
            auto* save = w->findChild<QPushButton*>("saveButton");
            // Ctrl+A selects the whole count so the typed digit replaces it. Count 0 gives amount
            // 0 and is refused; count 2 gives 2 × 10 = 20 and is saved.
            QTest::keyClick(count, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(count, "0");
            zeroAmount = w->findChild<QLineEdit*>("amount")->text();
            save->click();
            QTest::keyClick(count, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(count, "2");
            amount = w->findChild<QLineEdit*>("amount")->text();
            save->click();
        });
        ret->trigger();
        QCOMPARE(answers.shown, QStringList{"TfrmDD_TH"});
        QCOMPARE(caption, number + " 退货");
        QCOMPARE(zeroAmount, QString("0"));
        QCOMPARE(amount, QString("20"));
        QCOMPARE(rec.messages, (QStringList{"退货数量 必须大于0！", "退货 保存成功！"}));
        // The two returned roses land in the session's warehouse, while Warehouse keeps the 45
        // left after the delivery.
        QCOMPARE(db.scalar("SELECT HCCount FROM HCKC WHERE HCID = ? AND HName = ?", {rose, branch}).toInt(), 2);
        QCOMPARE(db.scalar("SELECT HCCount FROM HCKC WHERE HCID = ? AND HName = ?", {rose, Warehouse}).toInt(), 45);
        // The line list refreshes after the dialog closes, so the check polls until 退货 reads 是.
        QTRY_COMPARE(s.selectedLineValue("退货").toString(), QString("是"));

        rec.messages.clear();
        ret->trigger();
        // The question is answered yes, so the refusal of the void comes from the existing return
        // and not from the confirmation.
        rec.answer = [](const QString&) { return true; };
        child<QAction>(&s, "actVoid")->trigger();
        QCOMPARE(rec.messages, (QStringList{"红玫瑰 已经 退货！", "该订单已有退货，不能注销！"}));
        QCOMPARE(orderField("theDel", number), QString("否"));

        QString opened;
        // The opener only records the path, so no spreadsheet program is started.
        fv::ui::setSpreadsheetOpener([&opened](const QString& path) {
            opened = path;
            return true;
        });
        fv::TfrmDD_TH_Q returns(db);
        child<QPushButton>(&returns, "btnQuery")->click();
        QTRY_VERIFY(returns.totalsReady());
        // One return of 2 roses for 20.
        QCOMPARE(returns.totalsText(), QString("记录：1    数量：2    金额：20"));
        child<QPushButton>(&returns, "btnExcel")->click();
        fv::ui::setSpreadsheetOpener({});
        const QList<QStringList> rows = fv::test::sheetRows(opened);
        const QStringList expected{number, "花材", "红玫瑰", "支", "10", "2", "20", "现金", branch, "小王"};
        bool found = false;
        // Rows are joined with "|" and matched as a substring, so extra columns before or after
        // the expected run do not matter.
        for (const QStringList& row : rows) found |= row.join("|").contains(expected.join("|"));
        QVERIFY2(found, qPrintable(opened));
        // Nothing was said after the two refusals.
        QVERIFY(rec.messages.size() == 2);
    }

    void invoiceFlagBothWays() {
        const QString number = post("李四", "未送", false, "现金");
        const QString newer = post("王五", "未送", false, "现金");
        fv::TfrmDDGL s(*home->db);
        query(s);
        auto* grid = child<QTableView>(&s, "grid");
        // Row 1 is the older order, number.
        grid->setCurrentIndex(grid->model()->index(1, 3));
        child<QAction>(&s, "actInvoiced")->trigger();
        // Only the current order's flag changes; the newer one keeps 未开.
        QCOMPARE(orderField("theFP", number), QString("已开"));
        QCOMPARE(orderField("theFP", newer), QString("未开"));
        // Listed again, the order acted on is still the current one.
        QCOMPARE(s.currentDocument().toString(), number);
        QCOMPARE(s.selectedValue("开发票").toString(), QString("已开"));
        child<QAction>(&s, "actNotInvoiced")->trigger();
        QCOMPARE(orderField("theFP", number), QString("未开"));
    }

    void pictureDeletionAsksAndTakesTheThumbnailToo() {
        const QString number = post("李四", "未送", false, "现金");
        // Both paths are derived from the home folder, the order prefix and the number; the folder
        // is created first so the saves can succeed.
        const QString picture = fv::pictures::picturePath(home->home, fv::pictures::kOrderPrefix, number);
        const QString thumbnail = fv::pictures::thumbnailPath(home->home, fv::pictures::kOrderPrefix, number);
        QDir().mkpath(fv::pictures::imageFolder(home->home));
        // A small red image saved twice as JPG stands in for the picture and its thumbnail.
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(picture, "JPG") && image.save(thumbnail, "JPG"));

        fv::ui::MessageRecorder rec;
        fv::TfrmDDGL s(*home->db);
        query(s);
        auto* remove = child<QAction>(&s, "actPictureDelete");
        rec.answer = [](const QString&) { return false; };
        // Declining keeps both files; confirming removes the picture and the thumbnail together.
        remove->trigger();
        QCOMPARE(rec.questions, QStringList{"确认要删除订单图片吗？"});
        QVERIFY(QFile::exists(picture) && QFile::exists(thumbnail));
        rec.answer = [](const QString&) { return true; };
        remove->trigger();
        QVERIFY(!QFile::exists(picture) && !QFile::exists(thumbnail));
    }

    void pictureListFollowsTheFilter() {
        const QString kept = post("李四", "未送", false, "现金");
        post("王五", "未送", false, "现金");
        const QString voided = post("李四", "未送", false, "现金");
        fv::Db& db = *home->db;
        // Voided directly in the table, so the screen must leave it out on its own.
        db.run("UPDATE UOrder SET theDel = '是' WHERE theNum = ?", {voided});
        fv::TfrmDDGL s(db);
        // Each character is sent as a separate key event carrying text, so the edit sees user
        // input and ticks its box.
        for (const QChar c : QString("李四"))
            QTest::sendKeyEvent(QTest::Click, child<QLineEdit>(&s, "edSName"), Qt::Key_unknown, QString(c), {});
        QVERIFY(child<QCheckBox>(&s, "chkSName")->isChecked());  // typing ticks the box
        query(s);
        // One order: the 王五 order fails the name filter and the second 李四 order is voided.
        QCOMPARE(child<QLabel>(&s, "totals")->text(), QString("当前订单数：1"));

        // The picture list is built from the condition the screen last listed with, so it shows
        // the same single order.
        fv::TfrmP_DD list(db, s.listedCondition());
        QCOMPARE(list.windowTitle(), QString("订单图片列表"));
        QAbstractItemModel* tiles = list.view()->model();
        QCOMPARE(tiles->rowCount(), 1);
        QCOMPARE(tiles->index(0, 0).data().toString(), kept);  // captioned with the number
    }

    void spreadsheetItemsWriteTheCurrentOrdersSheets() {
        const QString first = post("李四", "未送", false, "现金");
        post("王五", "未送", false, "现金");
        QStringList opened;
        fv::ui::setSpreadsheetOpener([&](const QString& path) {
            opened << path;
            return true;
        });
        fv::ui::MessageRecorder rec;
        fv::TfrmDDGL s(*home->db);
        query(s);
        auto* grid = child<QTableView>(&s, "grid");
        // Row 1 is the older order, first.
        grid->setCurrentIndex(grid->model()->index(1, 3));

        // Each of the current order, into the Export folder, handed to the opener.
        child<QAction>(&s, "actSignOffSheet")->trigger();
        child<QAction>(&s, "actGoodsSheet")->trigger();
        QCOMPARE(opened.size(), 2);
        QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.messages.join("\n")));
        for (const QString& path : opened)
            QCOMPARE(QFileInfo(path).absolutePath(), QDir(fv::ui::exportFolder()).absolutePath());
        QVERIFY(QFileInfo(opened[0]).fileName().contains("鲜花签收单_" + first));
        // Row 2, column 1 holds the order number; value() returns empty for a missing row or cell,
        // so a short sheet fails the comparison instead of crashing.
        QCOMPARE(fv::test::sheetRows(opened[0]).value(2).value(1), first);  // 订单编号
        // The goods row: material, name, unit, count 5, and "-".
        QCOMPARE(fv::test::sheetRows(opened[1]).value(3), (QStringList{"花材", "红玫瑰", "支", "5", "-"}));

        // Without the export right: the reason, and no file.
        fv::Session().RightE = "否";
        child<QAction>(&s, "actSignOffSheet")->trigger();
        QCOMPARE(rec.messages, QStringList{fv::ui::kNoExportRightMessage});
        QCOMPARE(opened.size(), 2);
        QCOMPARE(QDir(fv::ui::exportFolder()).entryList(QDir::Files).size(), 2);
        // The opener is global, so it is reset before the screen and this lambda's list go out of
        // scope.
        fv::ui::setSpreadsheetOpener({});
    }
};

// Runs all slots of the class, with init before each test.
QTEST_MAIN(TestOrderManagement)
#include "test_order_management.moc"
