// 会员管理: a new member gets the proposed card number and the shop's discount and ratio, a chosen
// type fills its terms; a card number or a person another live member has is refused on add and
// on edit; a member with a balance is not voided, one without is voided after the question; the
// list holds the live members of the user's store, narrowed by the filter dialog; closing the
// screen recounts the main window's reminders; an edit of a member changed since it was listed is
// refused and the list read again.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <memory>

#include "app/main_window.h"
#include "data/money.h"
#include "data/rows.h"
#include "data/transaction.h"
#include "members/batch_settings.h"
#include "members/member_records.h"
#include "shell_fixture.h"
#include "ui/kit/message.h"
#include "ui/members/member_filter_dialog.h"
#include "ui/members/member_management.h"

using fv::ui::MasterDataScreen;

namespace {

QLineEdit* edit(QWidget* s, const QString& column) { return s->findChild<QLineEdit*>("ed" + column); }
void click(QWidget* s, const char* button) { s->findChild<QPushButton*>(button)->click(); }
void choose(QWidget* s, const QString& column, const QString& text) {
    auto* combo = s->findChild<QComboBox*>("ed" + column);
    combo->setCurrentIndex(combo->findText(text));
}
int gridRows(QWidget* s) { return s->findChild<QTableView*>("grid")->model()->rowCount(); }
void showMember(MasterDataScreen* s, const QString& card) {
    for (int i = 0; i < gridRows(s); ++i) {
        s->findChild<QPushButton*>(i == 0 ? "navFirst" : "navNext")->click();
        if (s->currentValue("CNum") == card) return;
    }
    QFAIL(qPrintable("no member " + card));
}
// Adds a member through the screen.
void addMember(MasterDataScreen* s, const QString& card, const QString& name, const QString& phone,
               const QString& birthday = {}) {
    click(s, "btnNew");
    if (!card.isEmpty()) edit(s, "CNum")->setText(card);
    choose(s, "CType", "银卡");
    edit(s, "CName")->setText(name);
    choose(s, "CSex", "女士");
    edit(s, "CPhone")->setText(phone);
    edit(s, "CBir")->setText(birthday);
    click(s, "btnSave");
}

}  // namespace

class MemberManagementTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        home = std::make_unique<fv::test::ShellHome>();
        home->logIn("系统管理员");
    }

    void addProposesAndSaves() {
        fv::Db& db = *home->db;
        fv::ui::MessageRecorder rec;
        fv::TfrmCustom s(db);
        // The birthday boxes show their "06-16" hint only while they can be typed into.
        QCOMPARE(edit(&s, "CBir")->placeholderText(), QString());
        click(&s, "btnNew");
        QCOMPARE(edit(&s, "CBir")->placeholderText(), QString("06-16"));
        QCOMPARE(edit(&s, "NLBir")->placeholderText(), QString("06-16"));
        // The proposals of a new member: the next card number of the work date, the shop's terms.
        QCOMPARE(edit(&s, "CNum")->text(), QString("HY240300001"));
        QCOMPARE(edit(&s, "theZK")->text(), fv::Session().theZK);
        QCOMPARE(edit(&s, "theJFType")->text(), fv::Session().theJF);
        // Choosing a type fills its discount and ratio.
        choose(&s, "CType", "银卡");
        QCOMPARE(edit(&s, "theZK")->text(), QString("95"));
        edit(&s, "CName")->setText("张三");
        choose(&s, "CSex", "先生");
        edit(&s, "CPhone")->setText("139 0000-0001");
        edit(&s, "CBir")->setText("6-5");
        click(&s, "btnSave");
        QCOMPARE(rec.messages, QStringList());
        QCOMPARE(s.mode(), MasterDataScreen::Mode::Browsing);
        QCOMPARE(s.currentValue("CName"), QString("张三"));
        auto row = db.exec("SELECT CNum, CType, theZK, CBir, theType, theDel, MDName FROM BCustom WHERE CID = ?",
                           {s.currentId()});
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toString(), QString("HY240300001"));
        QCOMPARE(row.value(1).toString(), QString("银卡"));
        QCOMPARE(row.value(2).toDouble(), 95.0);
        QCOMPARE(row.value(3).toString(), QString("06-05"));
        QCOMPARE(row.value(4).toString(), QString("会员"));
        QCOMPARE(row.value(5).toString(), QString("否"));
        QCOMPARE(row.value(6).toString(), fv::Session().StoreName);
    }

    void duplicatesRefusedOnAddAndEdit() {
        fv::Db& db = *home->db;
        fv::ui::MessageRecorder rec;
        fv::TfrmCustom s(db);
        addMember(&s, "A001", "李四", "1001");
        addMember(&s, "B001", "王五", "1002");
        QCOMPARE(rec.messages, QStringList());

        addMember(&s, "A001", "赵六", "1003");
        QCOMPARE(rec.messages.value(0), QString("会员卡号 添加重复！"));
        QCOMPARE(s.mode(), MasterDataScreen::Mode::Adding);
        edit(&s, "CNum")->setText("C001");
        edit(&s, "CName")->setText("李四");
        edit(&s, "CPhone")->setText("1001");
        click(&s, "btnSave");
        QCOMPARE(rec.messages.value(1), QString("会员信息 添加重复！"));
        click(&s, "btnCancel");
        QCOMPARE(db.rowCount("SELECT CID FROM BCustom WHERE theType = '会员'"), 2);

        // Editing another member onto a taken card number is refused as well.
        showMember(&s, "B001");
        click(&s, "btnEdit");
        edit(&s, "CNum")->setText("A001");
        click(&s, "btnSave");
        QCOMPARE(rec.messages.value(2), QString("会员卡号 添加重复！"));
        QCOMPARE(s.mode(), MasterDataScreen::Mode::Modifying);
        QCOMPARE(db.rowCount("SELECT CID FROM BCustom WHERE CNum = ?", {"A001"}), 1);

        // Keeping its card, the member may take another member's name and phone.
        edit(&s, "CNum")->setText("B001");
        edit(&s, "CName")->setText("李四");
        edit(&s, "CPhone")->setText("1001");
        click(&s, "btnSave");
        QCOMPARE(rec.messages.size(), 3);
        QCOMPARE(s.mode(), MasterDataScreen::Mode::Browsing);
        QCOMPARE(db.rowCount("SELECT CID FROM BCustom WHERE CName = ? AND CPhone = ?", {"李四", "1001"}), 2);
    }

    void aNewMemberNeedsAType() {
        fv::ui::MessageRecorder rec;
        fv::TfrmCustom s(*home->db);
        click(&s, "btnNew");
        edit(&s, "CName")->setText("李四");
        choose(&s, "CSex", "女士");
        edit(&s, "CPhone")->setText("1001");
        click(&s, "btnSave");
        QCOMPARE(rec.messages, QStringList{"请选择 会员类别！"});
        QCOMPARE(s.mode(), MasterDataScreen::Mode::Adding);
        QCOMPARE(home->db->rowCount("SELECT CID FROM BCustom WHERE theType = '会员'"), 0);
    }

    void anEditOfAMemberChangedSinceItWasListedIsRefused() {
        fv::Db& db = *home->db;
        fv::ui::MessageRecorder rec;
        fv::TfrmCustom s(db);
        addMember(&s, "A001", "李四", "1001");
        const QString listed = s.currentValue("theZK");
        fv::members::batchSet(db, fv::members::BatchField::Discount, "85", {});  // another workstation
        click(&s, "btnEdit");
        edit(&s, "Remark")->setText("老顾客");
        click(&s, "btnSave");
        QCOMPARE(rec.messages, QStringList{fv::members::MemberChangedMeanwhile + "\n折扣：" + listed + " → 85"});
        QCOMPARE(s.mode(), MasterDataScreen::Mode::Browsing);
        QCOMPARE(s.currentValue("theZK"), QString("85"));
        QCOMPARE(db.scalar("SELECT Remark FROM BCustom").toString(), QString(""));
        // Opened again, the edit starts from the member as it is now.
        click(&s, "btnEdit");
        edit(&s, "Remark")->setText("老顾客");
        click(&s, "btnSave");
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(db.scalar("SELECT Remark FROM BCustom").toString(), QString("老顾客"));
        QCOMPARE(s.currentValue("theZK"), QString("85"));
    }

    void deleteVoidsOnlyWithoutBalance() {
        fv::Db& db = *home->db;
        fv::ui::MessageRecorder rec;
        fv::TfrmCustom s(db);
        addMember(&s, "A001", "李四", "1001");
        const qint64 cid = s.currentId();
        db.exec("UPDATE BCustom SET AMoney = ? WHERE CID = ?", {fv::Money::yuan(50).toVariant(), cid});

        // A balance refuses before any question.
        click(&s, "btnDelete");
        QCOMPARE(rec.messages, QStringList{"该会员账户余额不为零，不能删除！"});
        QCOMPARE(rec.questions, QStringList());

        db.exec("UPDATE BCustom SET AMoney = 0 WHERE CID = ?", {cid});
        click(&s, "btnDelete");
        QCOMPARE(rec.questions, QStringList{"确认要删除吗？该删除将不可恢复！"});
        QCOMPARE(db.scalar("SELECT theDel FROM BCustom WHERE CID = ?", {cid}).toString(), QString("是"));
        QCOMPARE(gridRows(&s), 0);
    }

    void listsTheStoresLiveMembersThroughTheFilter() {
        fv::Db& db = *home->db;
        fv::ui::MessageRecorder rec;
        auto member = [&](const QString& card, const QString& name, const QString& py, const QString& store,
                          const QString& del) {
            fv::insertRow(db, "BCustom",
                          {{"CNum", card}, {"CName", name}, {"thePY", py}, {"theType", "会员"}, {"theDel", del},
                           {"MDName", store}},
                          true);
        };
        const QString own = fv::Session().StoreName;
        member("A1", "张三", "ZS", own, "否");
        member("A2", "张小三", "ZXS", own, "否");
        member("A3", "李四", "LS", own, "否");
        member("A4", "张四", "ZS", own, "是");       // voided
        member("A5", "张五", "ZW", "分店", "否");    // another store
        fv::TfrmCustom s(db);
        QCOMPARE(gridRows(&s), 3);

        // The name criterion matches the name or its initials; "全部" lists every member again.
        fv::TfrmC_Q dialog(db, &s);
        QTest::keyClicks(dialog.findChild<QLineEdit*>("edCName"), "zs");
        s.setFilter(dialog.filter());
        s.relist();
        QCOMPARE(gridRows(&s), 1);
        QCOMPARE(s.currentValue("CNum"), QString("A1"));
        dialog.findChild<QLineEdit*>("edCName")->setText("张");  // the row is ticked already
        s.setFilter(dialog.filter());
        s.relist();
        QCOMPARE(gridRows(&s), 2);
        s.findChild<QAction*>("actAll")->trigger();
        QCOMPARE(gridRows(&s), 3);
    }

    // A store's members are read a page at a time as the grid scrolls, in the card order or the
    // order of a clicked title; an action on the listed members takes them all, read or not.
    void aLongListIsReadAPageAtATime() {
        fv::Db& db = *home->db;
        fv::ui::MessageRecorder rec;
        const int members = 600;
        {
            fv::Transaction t(db);
            for (int i = 0; i < members; ++i)
                fv::insertRow(db, "BCustom",
                              {{"CNum", QString("K%1").arg((i * 7919) % members, 4, 10, QChar('0'))},
                               {"CName", QString("会员%1").arg(i % 37)}, {"theType", "会员"}, {"theDel", "否"},
                               {"MDName", fv::Session().StoreName}},
                              true);
            t.commit();
        }
        fv::TfrmCustom s(db);
        auto* model = s.findChild<QTableView*>("grid")->model();
        QVERIFY(gridRows(&s) < members);
        QCOMPARE(s.currentValue("CNum"), QString("K0000"));
        const auto readAll = [&](int column) {
            while (model->canFetchMore({})) model->fetchMore({});
            QStringList values;
            for (int r = 0; r < model->rowCount(); ++r) values << model->index(r, column).data().toString();
            return values;
        };
        const QStringList cards = readAll(2);
        QCOMPARE(cards, db.column("SELECT CNum FROM BCustom ORDER BY CNum, CID"));

        // A title click lists again by that column, then the key; a second click reverses it.
        auto* header = s.findChild<QTableView*>("grid")->horizontalHeader();
        emit header->sectionClicked(3);
        QVERIFY(gridRows(&s) < members);
        QCOMPARE(readAll(0), db.column("SELECT CID FROM BCustom ORDER BY CName, CID"));
        emit header->sectionClicked(3);
        QCOMPARE(readAll(0), db.column("SELECT CID FROM BCustom ORDER BY CName DESC, CID DESC"));

        s.relist();
        QVERIFY(gridRows(&s) < members);
        QCOMPARE(s.listedIds().size(), members);
    }

    void closingRecountsTheReminders() {
        fv::ui::MessageRecorder rec;
        fv::TfrmMain w(*home->db);
        w.playSound = [](const QString&) {};
        w.startSession();
        QCOMPARE(w.reminderCounts()[fv::Reminder::Birthdays], 0);
        w.runMenuItem("会员", "会员管理");
        auto* s = qobject_cast<fv::TfrmCustom*>(w.mdiArea()->subWindowList().value(0)->widget());
        QVERIFY(s);
        addMember(s, "A001", "李四", "1001", "03-08");  // the day after the work date
        QCOMPARE(w.reminderCounts()[fv::Reminder::Birthdays], 0);
        w.mdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(w.reminderCounts()[fv::Reminder::Birthdays], 1);
    }

private:
    std::unique_ptr<fv::test::ShellHome> home;
};

QTEST_MAIN(MemberManagementTest)
#include "test_member_management.moc"
