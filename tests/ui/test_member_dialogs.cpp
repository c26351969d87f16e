// The member dialogs: a new member (the proposed card number and defaults, a type filling the
// discount, duplicates refused at their field, the save with the caller's callback after the
// anniversaries, the caller pop-up's details), the edit dialog (a taken card refused, a save),
// the orderer/recipient edit (a check at its field, the update), and one member's anniversaries
// (add in day order, checks, modify, delete on Yes only).
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <memory>

#include "data/rows.h"
#include "members/member_records.h"
#include "shell_fixture.h"
#include "ui/kit/message.h"
#include "ui/members/anniversaries_dialog.h"
#include "ui/members/member_edit_dialog.h"
#include "ui/members/new_member_dialog.h"
#include "ui/members/person_edit_dialog.h"

namespace {

// A failed QVERIFY2 returns only from this helper, so the test records the failure with the
// column's name but goes on to its next step.
void type(QWidget* dialog, const QString& column, const QString& text) {
    auto* edit = dialog->findChild<QLineEdit*>("ed" + column);
    QVERIFY2(edit, qPrintable(column));
    edit->setText(text);
}
QString text(QWidget* dialog, const QString& column) {
    if (auto* box = dialog->findChild<QComboBox*>("ed" + column)) return box->currentText();
    return dialog->findChild<QLineEdit*>("ed" + column)->text();
}
// The item is checked first so a missing entry fails with the column and item named.
// setCurrentIndex alone does not emit textActivated, which Qt sends only for a user's pick, so the
// signal is emitted by hand to run whatever the dialog does on a chosen item.
void choose(QWidget* dialog, const QString& column, const QString& item) {
    auto* box = dialog->findChild<QComboBox*>("ed" + column);
    QVERIFY2(box && box->findText(item) >= 0, qPrintable(column + " " + item));
    box->setCurrentIndex(box->findText(item));
    emit box->textActivated(item);  // as a user's choice
}
void click(QWidget* dialog, const char* button) { dialog->findChild<QPushButton*>(button)->click(); }
// Gives an empty string when nothing in the dialog has focus, which the focus checks then compare
// against a field's object name.
QString focused(QWidget* dialog) { return dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString(); }

// Inserts straight through the member records, not a dialog, with discount 100 and ratio 0.9, and
// returns the new CID.
qint64 addMember(fv::Db& db, const QString& card, const QString& name, const QString& phone) {
    fv::members::MemberFields f;
    f.CNum = card;
    f.CName = name;
    f.CSex = "先生";
    f.CPhone = phone;
    f.theZK = "100";
    f.theJFType = "0.9";
    return fv::members::insertMember(db, f, fv::currentActor());
}

// Counts every row of type 会员 whatever its theDel, so a save that slipped through would raise the
// count.
int members(fv::Db& db) { return db.rowCount("SELECT CID FROM BCustom WHERE theType = '会员'"); }

}  // namespace

class MemberDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init before each test function: a fresh home, a login, and member HY0001 张三
    // 13900001111, whose CID is kept in taken and whose card, name and phone the duplicate rows
    // reuse.
    void init() {
        home = std::make_unique<fv::test::ShellHome>();
        home->logIn("系统管理员");
        taken = addMember(*home->db, "HY0001", "张三", "13900001111");
    }

    // Each row is one save that must fail: the card of the init member, its name with its phone,
    // an empty phone, or no type, with the one message expected and the field that should take
    // focus.
    void newMemberRefusesDuplicatesAndAMissingType_data() {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("memberType");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("card") << "HY0001" << "银卡" << "李四" << "1" << "卡号 添加重复！" << "edCNum";
        QTest::newRow("name and phone") << "HY0002" << "银卡" << "张三" << "13900001111" << "会员 添加重复！" << "edCName";
        QTest::newRow("empty phone") << "HY0002" << "银卡" << "李四" << "" << "电话号码 不能为空！请重新录入！" << "edCPhone";
        QTest::newRow("no type") << "HY0002" << "" << "李四" << "1" << "请选择 会员类别！" << "edCType";
    }

    void newMemberRefusesDuplicatesAndAMissingType() {
        QFETCH(QString, card);
        QFETCH(QString, memberType);
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        fv::ui::MessageRecorder rec;
        bool called = false;
        fv::TfrmNewCustom dialog(*home->db, nullptr);
        dialog.setOnSaved([&](qint64) { called = true; });
        dialog.show();
        type(&dialog, "CNum", card);
        // An empty memberType leaves CType unchosen, which is the "no type" row's failure.
        if (!memberType.isEmpty()) choose(&dialog, "CType", memberType);
        type(&dialog, "CName", name);
        // The sex is always chosen so that it is never the check that fails.
        choose(&dialog, "CSex", "女士");
        type(&dialog, "CPhone", phone);
        click(&dialog, "btnSave");
        QCOMPARE(rec.messages, QStringList{message});
        QCOMPARE(focused(&dialog), focus);
        // A refused save leaves the dialog open and the callback uncalled, and the table still
        // holds only the init member.
        QVERIFY(dialog.isVisible() && !called);
        QCOMPARE(members(*home->db), 1);
    }

    void newMemberSavedThenAnniversariesThenCallback() {
        fv::Db& db = *home->db;
        fv::ui::MessageRecorder rec;
        QStringList steps;
        qint64 saved = 0;
        fv::TfrmNewCustom dialog(db, nullptr);
        dialog.setOnSaved([&](qint64 cid) {
            steps << "callback";
            saved = cid;
        });
        dialog.show();
        // Proposed: the next card number of the work date's year and the shop's defaults.
        QCOMPARE(text(&dialog, "CNum"), QString("HY240300002"));
        QCOMPARE(text(&dialog, "theZK"), fv::Session().theZK);
        QCOMPARE(focused(&dialog), QString("edCName"));
        choose(&dialog, "CType", "银卡");
        // Choosing 银卡 replaces the shop's default discount with 95 and sets the ratio to 1.
        QCOMPARE(text(&dialog, "theZK"), QString("95"));
        QCOMPARE(text(&dialog, "theJFType"), QString("1"));

        type(&dialog, "CName", "王芳");
        choose(&dialog, "CSex", "女士");
        // The new-member phone takes spaces, a dash and a comma, and they are stored as typed; the
        // edit dialog's phone refuses the comma.
        type(&dialog, "CPhone", "139 0000-2222,88");
        // Typed as 6-5, the birthday is stored padded as 06-05.
        type(&dialog, "CBir", "6-5");
        // With this ticked, the save opens the member's anniversaries dialog modally.
        dialog.findChild<QCheckBox*>("chkAddJN")->setChecked(true);
        QTimer closeAnniversaries;
        closeAnniversaries.setSingleShot(true);
        // A zero-delay single-shot timer fires once the modal dialog's own event loop is running;
        // it records that dialog's title and closes it, so steps shows the anniversaries came
        // before the callback. Without such a dialog it records nothing.
        connect(&closeAnniversaries, &QTimer::timeout, [&] {
            if (auto* jn = qobject_cast<fv::TfrmC_JN*>(QApplication::activeModalWidget())) {
                steps << jn->windowTitle();
                jn->findChild<QPushButton*>("btnExit")->click();
            }
        });
        closeAnniversaries.start(0);
        click(&dialog, "btnSave");

        QCOMPARE(steps, (QStringList{"王芳 的纪念日管理", "callback"}));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(rec.messages.isEmpty());
        QSqlQuery q = db.exec("SELECT CName, CType, theZK, CPhone, CBir, theDel FROM BCustom WHERE CID = ?", {saved});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString("王芳"));
        QCOMPARE(q.value(1).toString(), QString("银卡"));
        QCOMPARE(q.value(2).toDouble(), 95.0);
        QCOMPARE(q.value(3).toString(), QString("139 0000-2222,88"));
        QCOMPARE(q.value(4).toString(), QString("06-05"));
        QCOMPARE(q.value(5).toString(), QString("否"));
    }

    void callerPopupFillsInAndIgnoresAnniversaries() {
        fv::TfrmNewCustom dialog(*home->db, nullptr);
        // The dialog is never shown here; the caller's phone, address, name and title go straight
        // into their fields.
        dialog.setCallerDetails("13800001234", "西街 2 号", "赵六", "先生");
        QCOMPARE(text(&dialog, "CPhone"), QString("13800001234"));
        QCOMPARE(text(&dialog, "CAddress"), QString("西街 2 号"));
        QCOMPARE(text(&dialog, "CName"), QString("赵六"));
        QCOMPARE(text(&dialog, "CSex"), QString("先生"));
        auto* tick = dialog.findChild<QCheckBox*>("chkAddJN");
        // For a caller the anniversaries tick is both off and disabled.
        QVERIFY(!tick->isChecked() && !tick->isEnabled());
    }

    void editRefusesATakenCardThenSaves() {
        fv::Db& db = *home->db;
        const qint64 other = addMember(db, "HY0009", "李四", "13900009999");
        fv::ui::MessageRecorder rec;
        // The edit dialog opens on the second member, whose ratio 0.9 comes from addMember.
        fv::TfrmC_M dialog(db, other, nullptr);
        dialog.show();
        QCOMPARE(text(&dialog, "theJFType"), QString("0.9"));
        // The edit dialog's phone takes no ','; a type chosen here fills nothing.
        QString comma = "1,2";
        int pos = 3;
        // The cursor sits past the last character, as if the comma had just been typed; Invalid
        // means it cannot be entered at all.
        QCOMPARE(dialog.findChild<QLineEdit*>("edCPhone")->validator()->validate(comma, pos), QValidator::Invalid);
        choose(&dialog, "CType", "金卡");
        QCOMPARE(text(&dialog, "theZK"), QString("100"));

        // HY0001 belongs to the init member, so this save is refused and the dialog stays open for
        // a second try.
        type(&dialog, "CNum", "HY0001");
        click(&dialog, "btnSave");
        QCOMPARE(rec.messages, QStringList{"会员卡号 添加重复！"});
        QCOMPARE(focused(&dialog), QString("edCNum"));

        type(&dialog, "CNum", "HY0010");
        click(&dialog, "btnSave");
        // value(1) gives an empty string when there is no second message, so a missing success
        // message fails the compare rather than indexing out of range.
        QCOMPARE(rec.messages.value(1), QString("会员信息修改 保存成功！"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(db.scalar("SELECT CNum FROM BCustom WHERE CID = ?", {other}).toString(), QString("HY0010"));
        QCOMPARE(db.scalar("SELECT CType FROM BCustom WHERE CID = ?", {other}).toString(), QString("金卡"));
    }

    void personEditChecksThenUpdates() {
        fv::Db& db = *home->db;
        const qint64 orderer = fv::insertRow(db, "BCustom",
                                             {{"CName", "李雷"}, {"CSex", "先生"}, {"CPhone", "1"}, {"CArea", ""},
                                              {"CAddress", "旧址"}, {"theType", "订花人"}, {"theDel", "否"}},
                                             true);
        fv::ui::MessageRecorder rec;
        fv::TfrmC_M1 dialog(db, orderer, "订花人修改", nullptr);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QString("订花人修改"));
        QCOMPARE(text(&dialog, "CName"), QString("李雷"));
        click(&dialog, "btnSave");
        QCOMPARE(rec.messages, QStringList{"请选择 区域！"});
        QCOMPARE(focused(&dialog), QString("edCArea"));

        choose(&dialog, "CArea", "市区");
        type(&dialog, "CName", "王芳");
        click(&dialog, "btnSave");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // thePY is written from the new name: 王芳 gives WF.
        QSqlQuery q = db.exec("SELECT CName, thePY, CArea FROM BCustom WHERE CID = ?", {orderer});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString() + " " + q.value(1).toString() + " " + q.value(2).toString(), QString("王芳 WF 市区"));
    }

    void anniversaries() {
        fv::Db& db = *home->db;
        fv::ui::MessageRecorder rec;
        fv::TfrmC_JN dialog(db, taken, nullptr);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QString("张三 的纪念日管理"));
        const QAbstractItemModel* list = dialog.findChild<QTableView*>("grid")->model();
        // Each add is New, the day, the memo, then Save, with no check of its own.
        auto add = [&](const QString& day, const QString& memo) {
            click(&dialog, "btnNew");
            type(&dialog, "JNBir", day);
            type(&dialog, "JNMemo", memo);
            click(&dialog, "btnSave");
        };

        add("6-5", "");
        QCOMPARE(rec.messages, QStringList{"纪念日说明 不能为空！请重新录入！"});
        QCOMPARE(dialog.mode(), fv::TfrmC_JN::Mode::Adding);
        // Cancel drops the refused add so the next New starts from browsing.
        click(&dialog, "btnCancel");
        add("6-5", "结婚纪念日");
        // 1-2 is added last yet listed first, since the list is ordered by day.
        add("1-2", "相识");
        QCOMPARE(dialog.mode(), fv::TfrmC_JN::Mode::Browsing);
        QCOMPARE(list->rowCount(), 2);
        // Ordered by day, with the member's details: 卡号, 姓名, 性别, 联系方式, 纪念日, 纪念日说明.
        QStringList first;
        // The loop starts at column 1, leaving column 0 out of the check.
        for (int c = 1; c < list->columnCount(); ++c) first << list->index(0, c).data().toString();
        QCOMPARE(first, (QStringList{"HY0001", "张三", "先生", "13900001111", "01-02", "相识"}));
        // Column 5 is the day, so the second row holds 06-05.
        QCOMPARE(list->index(1, 5).data().toString(), QString("06-05"));

        // Modify the shown one (the one just saved), then delete it: No keeps it, Yes removes it.
        QCOMPARE(text(&dialog, "JNMemo"), QString("相识"));
        click(&dialog, "btnEdit");
        type(&dialog, "JNBir", "12-31");
        click(&dialog, "btnSave");
        // The edit changes only the day, and the memo 相识 stays on the same row.
        QCOMPARE(db.rowCount("SELECT ID FROM BC_JN WHERE CID = ? AND JNBir = '12-31' AND JNMemo = '相识'", {taken}), 1);
        // The recorder answers No, so the question is asked and both rows stay.
        rec.answer = [](const QString&) { return false; };
        click(&dialog, "btnDelete");
        QCOMPARE(rec.questions.value(0), QString("确认要删除吗？该删除将不可恢复！"));
        QCOMPARE(db.rowCount("SELECT ID FROM BC_JN WHERE CID = ?", {taken}), 2);
        // With Yes the edited 12-31 row goes and only 结婚纪念日 is left, in the table and in the
        // dialog's list.
        rec.answer = [](const QString&) { return true; };
        click(&dialog, "btnDelete");
        QCOMPARE(db.column("SELECT JNMemo FROM BC_JN WHERE CID = ?", {taken}), QStringList{"结婚纪念日"});
        QCOMPARE(list->rowCount(), 1);
    }

private:
    // Replaced in each init, so the previous home is destroyed and each test starts on its own
    // one.
    std::unique_ptr<fv::test::ShellHome> home;
    qint64 taken = 0;
};

// QTEST_MAIN makes the QApplication the dialogs need and runs every private slot, each after init.
QTEST_MAIN(MemberDialogsTest)
#include "test_member_dialogs.moc"
