// 订单录入 as the shop assistant meets it: the warehouse rules at opening, the walk-in switch, the
// state and tick-box rules, a member chosen after the goods recomputing the total, Enter in the
// goods grid, the number shown as a proposal and the number saved in the message, numbers typed in
// a price, a quantity and a fee kept as typed and read or refused by name, and one order taken from
// the keyboard alone up to its committed save.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "data/money.h"
#include "data/numbering.h"
#include "data/phone_digits.h"
#include "data/rows.h"
#include "data/transaction.h"
#include "orders/message_document.h"
#include "pictures/pictures.h"
#include "modal_answers.h"
#include "shell_fixture.h"
#include "ui/kit/line_grid.h"
#include "ui/kit/message.h"
#include "ui/kit/print_preview.h"
#include "ui/orders/order_entry.h"
#include "ui/pictures/picture_area.h"

using fv::Money;

namespace {

Money yuan(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

QWidget* focused() { return QApplication::focusWidget(); }
// Where a key goes: the focused box, or the open cell editor of the focused grid.
QWidget* keyTarget() {
    if (auto* grid = qobject_cast<fv::ui::LineGrid*>(focused()))
        for (auto* edit : grid->viewport()->findChildren<QLineEdit*>())
            if (edit->isVisible()) return edit;
    return focused();
}
void press(Qt::Key key) { QTest::keyClick(keyTarget(), key); }
void type(const QString& text) {
    for (const QChar c : text) {
        const auto key = c.unicode() < 128 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, keyTarget(), key, QString(c), Qt::NoModifier);
    }
}

template <class T>
T* child(QWidget* w, const char* name) {
    T* found = w->findChild<T*>(name);
    if (!found) qFatal("no %s", name);
    return found;
}

}  // namespace

class OrderEntryTest : public QObject {
    Q_OBJECT

    std::unique_ptr<fv::test::ShellHome> home;
    qint64 member = 0;

    // The screen, shown and active so that the keys reach it.
    std::unique_ptr<fv::TfrmF_In> openScreen() {
        auto s = std::make_unique<fv::TfrmF_In>(*home->db);
        s->show();
        if (!QTest::qWaitForWindowActive(s.get())) qFatal("screen not active");
        return s;
    }

private slots:
    void init() {
        home = std::make_unique<fv::test::ShellHome>();
        fv::Db& db = *home->db;
        fv::insertRow(db, "BArtificer", {{"AName", "小李"}, {"MDName", "总店"}, {"theState", "启用"}}, true);
        home->logIn("系统管理员");
        // The store's defaults of order entry.
        fv::SessionData& s = fv::Session();
        s.theJDR = s.theHYJS = s.thePSR = "小李";
        s.theQY = "市区";
        s.theDDLX = "电话订单";
        s.theYT = "友情";
        s.theDX = "朋友";
        s.theSK = "现金";
        s.theZK = "100";
        s.theJF = "1";
        s.DKC = "False";
        member = fv::insertRow(db, "BCustom",
                               {{"CNum", "HY240300001"}, {"CName", "李四"}, {"CSex", "女士"}, {"CPhone", "13800000001"},
                                {"theType", "会员"}, {"theDel", "否"}, {"CType", "金卡"}, {"theZK", 90},
                                {"theJFType", 1.0}, {"MDName", "总店"}, {"UseDate", "1900-12-31"}},
                               true);
        fv::insertRow(db, "BSP",
                      {{"theNum", "2240300001"}, {"theType", "花束"}, {"theName", "玫瑰花束"}, {"thePY", "MGHS"},
                       {"theUnit", "束"}, {"theMoney", yuan("168").toVariant()}, {"theJJ", yuan("60.5").toVariant()},
                       {"theDel", "否"}, {"theState", "启用"}, {"theHYS", "小李"}},
                      true);
    }

    // Without a store default, the store's one warehouse is chosen; none, or several, refuse the
    // screen with their message and it closes as soon as it shows.
    void warehouseRulesAtOpening() {
        struct Case {
            const char* what;
            QString storeDefault;
            QStringList storeWarehouses;
            QString message;
            QString chosen;
        };
        const Case cases[] = {
            {"one warehouse", "", {"总店仓库"}, "", "总店仓库"},
            {"none", "", {}, "请先 增加 仓库名称！", ""},
            {"two, no default", "", {"总店仓库", "二号仓库"}, "请先 设置默认 仓库名称！", ""},
            {"two with a default", "二号仓库", {"总店仓库", "二号仓库"}, "", "二号仓库"},
        };
        for (const Case& c : cases) {
            fv::Db& db = *home->db;
            db.run("DELETE FROM BWare");
            for (const QString& w : c.storeWarehouses) fv::insertRow(db, "BWare", {{"theName", w}, {"MDName", "总店"}}, true);
            fv::Session().theCK = c.storeDefault;
            fv::ui::MessageRecorder rec;
            fv::TfrmF_In s(db);
            QCOMPARE(rec.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
            QCOMPARE(s.openRefused(), !c.message.isEmpty());
            if (s.openRefused()) {
                s.show();
                QTRY_VERIFY2(!s.isVisible(), c.what);
            } else {
                QCOMPARE(child<QComboBox>(&s, "WName")->currentText(), c.chosen);
            }
        }
    }

    // Ticking 散客 clears the member and takes the shop's terms, a pick-up and no use, object or
    // area; unticking comes back to a member delivery with the shop's use, object and area.
    void walkInSwitch() {
        fv::ui::MessageRecorder rec;
        auto s = openScreen();
        auto* card = child<QLineEdit>(s.get(), "CNum");
        auto* walkIn = child<QCheckBox>(s.get(), "walkIn");
        card->setText("0001");
        QTest::keyClick(card, Qt::Key_Return);
        QCOMPARE(s->order().memberId, member);
        QCOMPARE(child<QLabel>(s.get(), "summary")->text().endsWith("会员类别 金卡"), true);

        struct Step {
            bool walkIn;
            QString state, use, object, area, focus;
        };
        const Step steps[] = {{true, "未取", "", "", "", "DName"}, {false, "未送", "友情", "朋友", "市区", "CNum"}};
        for (const Step& step : steps) {
            walkIn->click();
            const fv::orders::Order o = s->order();
            QCOMPARE(o.walkIn, step.walkIn);
            QCOMPARE(o.memberId, qint64(0));
            QCOMPARE(o.discount, QString("100"));
            for (const char* box : {"CNum", "CName", "CSex", "CPhone"}) {
                QCOMPARE(child<QLineEdit>(s.get(), box)->text(), QString());
                QCOMPARE(child<QLineEdit>(s.get(), box)->isEnabled(), !step.walkIn);
            }
            QCOMPARE(child<QPushButton>(s.get(), "newMember")->isEnabled(), !step.walkIn);
            QCOMPARE(child<QLabel>(s.get(), "summary")->text(), QString());
            QCOMPARE(o.state, step.state);
            QCOMPARE(o.YYt, step.use);
            QCOMPARE(o.YWP, step.object);
            QCOMPARE(o.SArea, step.area);
            QCOMPARE(focused()->objectName(), step.focus);
        }
        QVERIFY(rec.messages.isEmpty());
    }

    // Another state than 未送 disables 送达通知 and 送达结款 and keeps their ticks; 自动编号 locks the
    // number box.
    void stateAndTickBoxRules() {
        fv::TfrmF_In s(*home->db);
        auto* state = child<QComboBox>(&s, "theState");
        auto* notice = child<QCheckBox>(&s, "notice");
        auto* payOnDelivery = child<QCheckBox>(&s, "payOnDelivery");
        auto* autoNumber = child<QCheckBox>(&s, "autoNumber");
        auto* number = child<QLineEdit>(&s, "theNum");
        QVERIFY(autoNumber->isChecked());
        QVERIFY(!number->isEnabled());
        QVERIFY(!number->text().isEmpty());

        struct Step {
            const char* what;
            std::function<void()> act;
            QString state;
            bool ticksEnabled, noticeTicked, numberEnabled;
        };
        const Step steps[] = {
            {"tick 送达通知", [&] { notice->click(); }, "未送", true, true, false},
            {"已送", [&] { state->setCurrentText("已送"); }, "已送", false, true, false},
            {"未取", [&] { state->setCurrentText("未取"); }, "未取", false, true, false},
            {"back to 未送", [&] { state->setCurrentText("未送"); }, "未送", true, true, false},
            {"untick 自动编号", [&] { autoNumber->click(); }, "未送", true, true, true},
            {"tick 自动编号", [&] { autoNumber->click(); }, "未送", true, true, false},
        };
        for (const Step& step : steps) {
            step.act();
            QVERIFY2(state->currentText() == step.state, step.what);
            QVERIFY2(notice->isEnabled() == step.ticksEnabled, step.what);
            QVERIFY2(payOnDelivery->isEnabled() == step.ticksEnabled, step.what);
            QVERIFY2(notice->isChecked() == step.noticeTicked, step.what);
            QVERIFY2(number->isEnabled() == step.numberEnabled, step.what);
        }
    }

    // Enter in the grid: the name looks the item up (asking for the warehouse first when stock is
    // taken) and goes to 数量, then 单价, then the next row's 名称; the amounts follow the typing.
    void gridEnterOrder() {
        fv::ui::MessageRecorder rec;
        auto s = openScreen();
        auto* grid = child<fv::ui::LineGrid>(s.get(), "lines");
        const fv::ui::LineGridModel* m = grid->lineModel();
        auto* takeStock = child<QCheckBox>(s.get(), "takeStock");
        takeStock->setChecked(true);
        child<QComboBox>(s.get(), "WName")->setCurrentIndex(-1);
        grid->setFocus();
        type("mghs");
        press(Qt::Key_Return);
        QCOMPARE(rec.messages, QStringList{"请选择 仓库名称！"});
        QCOMPARE(focused()->objectName(), QString("WName"));
        QCOMPARE(m->hasItem(0), false);

        child<QComboBox>(s.get(), "WName")->setCurrentText("总店仓库");
        takeStock->setChecked(false);
        grid->setFocus();
        press(Qt::Key_Return);
        QCOMPARE(m->text(0, "name"), QString("玫瑰花束"));
        QCOMPARE(grid->currentIndex(), m->index(0, m->column("count")));
        type("2");  // replaces the 1
        press(Qt::Key_Return);
        QCOMPARE(grid->currentIndex(), m->index(0, m->column("price")));
        press(Qt::Key_Return);
        QCOMPARE(grid->currentIndex(), m->index(1, m->column("name")));
        QCOMPARE(child<QLineEdit>(s.get(), "MXh")->text(), QString("336"));
        QCOMPARE(child<QLineEdit>(s.get(), "MHJ")->text(), QString("336"));
        const fv::orders::Order o = s->order();
        QCOMPARE(o.lines.size(), 1);
        QCOMPARE(o.lines[0].count, 2);
        QCOMPARE(o.lines[0].kind, QString("花艺"));
        QCOMPARE(o.lines[0].warehouse, QString("总店仓库"));
        QCOMPARE(o.lines[0].cost, yuan("60.5"));
    }

    // A card nobody holds opens 新增 会员; the member chosen after the goods pays the member's
    // discount at once.
    void memberAfterGoodsRecomputesTotal() {
        auto s = openScreen();
        child<fv::ui::LineGrid>(s.get(), "lines")->setFocus();
        type("mghs");
        press(Qt::Key_Return);
        child<QLineEdit>(s.get(), "MSdf")->setText("10");
        QCOMPARE(child<QLineEdit>(s.get(), "MHJ")->text(), QString("178"));

        auto* card = child<QLineEdit>(s.get(), "CNum");
        {
            fv::test::ModalAnswers answers([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
            card->setText("HY9999");
            QTest::keyClick(card, Qt::Key_Return);
            QCOMPARE(answers.shown, QStringList{"TfrmNewCustom"});
        }
        QCOMPARE(child<QLineEdit>(s.get(), "MHJ")->text(), QString("178"));
        card->setText("HY240300001");
        QTest::keyClick(card, Qt::Key_Return);
        QCOMPARE(child<QLineEdit>(s.get(), "MHJ")->text(), QString("161.2"));  // 168 × 90% + 10
        QCOMPARE(child<QLineEdit>(s.get(), "DName")->text(), QString("李四"));
    }

    // The phone box finds a member by the digits whatever separators either was typed with; a phone
    // nobody has opens 新增 会员 with it filled in.
    void phoneLookupByDigits() {
        const qint64 dashed =
            fv::insertRow(*home->db, "BCustom",
                          {{"CNum", "HY240300002"}, {"CName", "王五"}, {"CSex", "先生"}, {"CPhone", "137-0000-0004"},
                           {"CPhoneDigits", fv::phoneDigits("137-0000-0004")}, {"theType", "会员"}, {"theDel", "否"},
                           {"CType", "金卡"}, {"theZK", 100}, {"theJFType", 1.0}, {"UseDate", "1900-12-31"}},
                          true);
        auto s = openScreen();
        auto* phone = child<QLineEdit>(s.get(), "CPhone");
        {
            fv::test::ModalAnswers answers([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
            phone->setText("13700000004");
            QTest::keyClick(phone, Qt::Key_Return);
            QCOMPARE(answers.shown, QStringList{});
        }
        QCOMPARE(s->order().memberId, dashed);
        QCOMPARE(phone->text(), QString("137-0000-0004"));

        QString offered;
        {
            fv::test::ModalAnswers answers([&](QWidget* w) {
                offered = child<QLineEdit>(w, "edCPhone")->text();
                static_cast<QDialog*>(w)->reject();
            });
            phone->setText("139 0000 0009");
            QTest::keyClick(phone, Qt::Key_Return);
            QCOMPARE(answers.shown, QStringList{"TfrmNewCustom"});
        }
        QCOMPARE(offered, QString("139 0000 0009"));
    }

    // The number shown is a proposal: opening and leaving the screen takes none (nor leaves the
    // message written with 更多留言 behind for the next entry, which shows the same number), and
    // when another workstation saved that number meanwhile the save takes the next and says which.
    void shownNumberIsAProposal() {
        fv::Db& db = *home->db;
        const QString first = "24030700001";
        const QString draft = fv::orders::messageDocumentPath(home->home, first);
        {
            auto s = openScreen();
            QCOMPARE(child<QLineEdit>(s.get(), "theNum")->text(), first);
            fv::test::ModalAnswers answers([](QWidget* w) {
                w->findChild<QTextEdit*>()->setPlainText("草稿");
                fv::test::click(w, "saveButton");
            });
            fv::ui::MessageRecorder rec;
            child<QPushButton>(s.get(), "moreMessage")->click();
            QCOMPARE(answers.shown, QStringList{"TfrmLY"});
            QVERIFY(QFile::exists(draft));
            child<QPushButton>(s.get(), "exitButton")->click();
        }
        QVERIFY(!QFile::exists(draft));
        QCOMPARE(db.rowCount("SELECT theKey FROM SNumber WHERE theKey LIKE 'UOrder|%'"), 0);

        fv::ui::MessageRecorder rec;
        fv::ui::PreviewRecorder previews;  // the order sign-off sheet (D_A) of the save
        auto s = openScreen();
        QCOMPARE(child<QLineEdit>(s.get(), "theNum")->text(), first);
        auto* card = child<QLineEdit>(s.get(), "CNum");
        card->setText("HY240300001");
        QTest::keyClick(card, Qt::Key_Return);
        child<QLineEdit>(s.get(), "SName")->setText("王五");
        child<QLineEdit>(s.get(), "SPhone")->setText("13900000000");
        child<fv::ui::LineGrid>(s.get(), "lines")->setFocus();
        type("mghs");
        press(Qt::Key_Return);
        // Another workstation saves an order under the number shown.
        {
            fv::Transaction tx(db);
            fv::insertRow(db, "UOrder", {{"theDate", "2024-03-07"}, {"theNum", fv::numbering::NewDDNum(db, QDate(2024, 3, 7))}});
            tx.commit();
        }
        fv::test::ModalAnswers answers([](QWidget* w) {
            fv::test::click(w, "add");
            fv::test::click(w, "saveButton");
        });
        child<QPushButton>(s.get(), "pay")->click();
        QCOMPARE(rec.messages, QStringList{"订单 24030700002 保存成功！"});
        QCOMPARE(child<QLineEdit>(s.get(), "theNum")->text(), QString("24030700002"));
        QCOMPARE(db.column("SELECT theNum FROM UOrder WHERE SName = ?", {"王五"}), QStringList{"24030700002"});
    }

    // What is typed in a number box stays as typed, key by key (no key is dropped, nothing is cut);
    // 收款 reads it as the number it is or refuses it, naming the box, before the payment dialog.
    void typedNumbersAreKeptAndReadOrRefused_data() {
        QTest::addColumn<QString>("box");  // a grid column ("count", "price") or a fee box
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");  // empty: taken, and the payment dialog opens
        QTest::newRow("price with letters") << "price" << "-5abc1e12" << "第 1 行：单价 不是有效的数字！请重新录入！";
        QTest::newRow("price past the bound") << "price" << "1000000000" << "第 1 行：单价 超出范围";
        QTest::newRow("price with four decimals") << "price" << "1234.5678" << "";
        QTest::newRow("price at the bound") << "price" << "999999999.99" << "";
        QTest::newRow("quantity with a letter") << "count" << "2x" << "第 1 行：数量只能输入数字！";
        QTest::newRow("quantity past the bound") << "count" << "1000000" << "第 1 行：数量 超出范围";
        QTest::newRow("largest quantity, its amount past the bound")
            << "count" << "999999" << "第 1 行：金额 超出范围";
        QTest::newRow("fee with letters") << "MSdf" << "abc1e12" << "礼仪速递 不是有效的数字！请重新录入！";
        QTest::newRow("fee past the bound") << "MQt" << "1000000000" << "其它费用 超出范围";
        QTest::newRow("fee") << "MSdf" << "1234.50" << "";
    }
    void typedNumbersAreKeptAndReadOrRefused() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        fv::insertRow(*home->db, "BSP",
                      {{"theNum", "2240300002"}, {"theType", "花束"}, {"theName", "金饰"}, {"thePY", "JS"},
                       {"theUnit", "件"}, {"theMoney", yuan("1001").toVariant()}, {"theDel", "否"}, {"theState", "启用"}},
                      true);
        fv::ui::MessageRecorder rec;
        auto s = openScreen();
        auto* card = child<QLineEdit>(s.get(), "CNum");
        card->setText("HY240300001");
        QTest::keyClick(card, Qt::Key_Return);
        child<QLineEdit>(s.get(), "SName")->setText("王五");
        child<QLineEdit>(s.get(), "SPhone")->setText("13900000000");
        auto* grid = child<fv::ui::LineGrid>(s.get(), "lines");
        const fv::ui::LineGridModel* m = grid->lineModel();
        grid->setFocus();
        type("js");
        press(Qt::Key_Return);
        QCOMPARE(m->text(0, "name"), QString("金饰"));

        QString shown;
        if (box == "count" || box == "price") {
            grid->setCurrentIndex(m->index(0, m->column(box)));
            type(typed);
            press(Qt::Key_Return);
            shown = m->text(0, box);
        } else {
            auto* fee = child<QLineEdit>(s.get(), box.toLatin1().constData());
            fee->setFocus();
            fee->selectAll();
            type(typed);
            shown = fee->text();
        }
        QCOMPARE(shown, typed);

        fv::test::ModalAnswers answers([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
        child<QPushButton>(s.get(), "pay")->click();
        QCOMPARE(rec.messages, refusal.isEmpty() ? QStringList() : QStringList{refusal});
        QCOMPARE(answers.shown, refusal.isEmpty() ? QStringList{"TfrmDD_SK"} : QStringList());
        if (!refusal.isEmpty()) return;
        const fv::orders::Order o = s->order();
        if (box == "price") QCOMPARE(o.lines[0].price, yuan(typed.toLatin1().constData()));
        if (box == "MSdf") QCOMPARE(o.deliveryFee, typed);
    }

    // A save the database refuses (a typed number already used) says so, focuses the number and
    // keeps the order with its receipts: 收款 again lists them, and nothing was written.
    void refusedSaveKeepsTheOrder() {
        fv::Db& db = *home->db;
        fv::insertRow(db, "UOrder", {{"theNum", "A001"}}, true);
        fv::ui::MessageRecorder rec;
        auto s = openScreen();
        auto* card = child<QLineEdit>(s.get(), "CNum");
        card->setText("HY240300001");
        QTest::keyClick(card, Qt::Key_Return);
        child<QLineEdit>(s.get(), "SName")->setText("王五");
        child<QLineEdit>(s.get(), "SPhone")->setText("13900000000");
        child<fv::ui::LineGrid>(s.get(), "lines")->setFocus();
        type("mghs");
        press(Qt::Key_Return);
        child<QCheckBox>(s.get(), "autoNumber")->click();
        child<QLineEdit>(s.get(), "theNum")->setText("A001");
        {
            fv::test::ModalAnswers answers([](QWidget* w) {
                fv::test::click(w, "add");
                fv::test::click(w, "saveButton");
            });
            child<QPushButton>(s.get(), "pay")->click();
        }
        QCOMPARE(rec.messages, QStringList{"订单编号 已存在，请重新录入！"});
        QCOMPARE(s->focusWidget()->objectName(), QString("theNum"));
        QVERIFY(s->isVisible());
        QCOMPARE(s->order().lines.size(), 1);
        QCOMPARE(s->order().receipts.size(), 1);
        QCOMPARE(db.rowCount("SELECT ID FROM UO_SK"), 0);
        QCOMPARE(db.rowCount("SELECT ID FROM UO_Bill"), 0);

        int listed = -1;
        {
            fv::test::ModalAnswers answers([&](QWidget* w) {
                listed = child<QTableView>(w, "receipts")->model()->rowCount();
                static_cast<QDialog*>(w)->reject();
            });
            child<QPushButton>(s.get(), "pay")->click();
        }
        QCOMPARE(listed, 1);
        QVERIFY(s->isVisible());
    }

    // From the first box to a committed save with the keyboard alone: 收款 names the missing
    // member first; then card, Enter through the boxes, an item by its initials, Tab out of the
    // grid, Enter down to 收款, and 添加 and 保存 in the payment dialog. The chosen picture and the
    // message are the order's files afterwards.
    void keyboardOnlyOrder() {
        fv::Db& db = *home->db;
        fv::ui::MessageRecorder rec;
        fv::ui::PreviewRecorder previews;
        auto s = openScreen();
        const QString jpg = home->home + "rose.jpg";
        QImage rose(8, 8, QImage::Format_RGB32);
        rose.fill(Qt::red);
        QVERIFY(rose.save(jpg));
        s->chooseFile = [&] { return jpg; };
        child<QPushButton>(s.get(), "uploadPicture")->click();
        QVERIFY(!child<fv::ui::PictureArea>(s.get(), "picture")->image().isNull());
        child<QLineEdit>(s.get(), "CNum")->setFocus();

        QCOMPARE(focused()->objectName(), QString("CNum"));
        child<QPushButton>(s.get(), "pay")->click();
        QCOMPARE(rec.messages, QStringList{"会员信息 不能为空！请选择或新增会员！"});
        QCOMPARE(focused()->objectName(), QString("CNum"));

        type("HY240300001");
        press(Qt::Key_Return);  // the member; the orderer is the member
        QCOMPARE(focused()->objectName(), QString("DName"));
        press(Qt::Key_Return);  // 订花人 (no orderer row yet)
        press(Qt::Key_Return);  // 订花性别
        press(Qt::Key_Return);  // 订花电话
        QCOMPARE(focused()->objectName(), QString("SName"));
        type("王五");
        press(Qt::Key_Return);
        press(Qt::Key_Return);  // 收花性别
        type("13900000000");
        press(Qt::Key_Return);
        press(Qt::Key_Return);  // 同订花人
        press(Qt::Key_Return);  // 区域
        type("人民路1号");
        press(Qt::Key_Return);
        for (const char* box : {"YYt", "YWP", "YDate", "timeSlot", "timeText"}) {
            QCOMPARE(focused()->objectName(), QString(box));
            if (QString(box) == "timeText") type("10:30");  // after the slot 全天
            press(Qt::Key_Return);
        }
        type("生日快乐");
        press(Qt::Key_Return);  // 更多留言 is passed over
        QCOMPARE(focused()->objectName(), QString("YYQ"));
        press(Qt::Key_Return);
        QCOMPARE(focused()->objectName(), QString("lines"));
        type("mghs");
        press(Qt::Key_Return);
        press(Qt::Key_Tab);
        QCOMPARE(focused()->objectName(), QString("MSdf"));
        type("0");  // 礼仪速递 "00" reads 0
        for (int i = 0; i < 20 && focused()->objectName() != "pay"; ++i) press(Qt::Key_Return);
        QCOMPARE(focused()->objectName(), QString("pay"));

        fv::test::ModalAnswers answers([](QWidget* w) {
            fv::test::click(w, "add");
            fv::test::click(w, "saveButton");
        });
        press(Qt::Key_Return);
        QCOMPARE(answers.shown, QStringList{"TfrmDD_SK"});
        // The day's first order, under the number the screen showed.
        const QString number = "24030700001";
        QCOMPARE(rec.messages, (QStringList{"会员信息 不能为空！请选择或新增会员！", "订单 " + number + " 保存成功！"}));
        QCOMPARE(previews.shown.size(), size_t(1));  // a new shop prints the order sign-off sheet (D_A)
        QCOMPARE(s->result(), int(QDialog::Accepted));

        const Money total = yuan("151.2");  // 168 × 90%
        QCOMPARE(db.column("SELECT theNum FROM UOrder"), QStringList{number});
        QCOMPARE(db.scalar("SELECT MHJ FROM UOrder").toLongLong(), total.raw());
        QCOMPARE(db.scalar("SELECT CID FROM UOrder").toLongLong(), member);
        QCOMPARE(db.scalar("SELECT SName FROM UOrder").toString(), QString("王五"));
        QCOMPARE(db.scalar("SELECT YLY FROM UOrder").toString(), QString("生日快乐"));
        QCOMPARE(db.scalar("SELECT YTime FROM UOrder").toString(), QString("全天10:30"));
        QCOMPARE(db.column("SELECT theName FROM UO_Bill WHERE theNum = ?", {number}), QStringList{"玫瑰花束"});
        QCOMPARE(db.column("SELECT theMoney FROM UO_SK WHERE theNum = ?", {number}),
                 QStringList{QString::number(total.raw())});
        // The picture and the message document under the saved number.
        QVERIFY(QFile::exists(fv::pictures::picturePath(home->home, fv::pictures::kOrderPrefix, number)));
        QVERIFY(QFile::exists(fv::orders::messageDocumentPath(home->home, number)));
        const qint64 receipt = db.scalar("SELECT ID FROM UO_SK").toLongLong();
        QCOMPARE(db.column("SELECT InMoney FROM UAList WHERE SKID = ?", {receipt}),
                 QStringList{QString::number(total.raw())});
    }
};

QTEST_MAIN(OrderEntryTest)
#include "test_order_entry.moc"
