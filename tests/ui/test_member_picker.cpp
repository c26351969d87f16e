// The picker family through "会员 查找": Enter and a double-click take the current row, Escape
// closes, other keys do nothing; odd record numbers are light green and the others in the tooltip
// colour, the key column is hidden and amounts show as amounts. Then the member pick of the
// screens that take a member: nobody, one member, several (picked or closed).
#include <QApplication>
#include <QHeaderView>
#include <QPalette>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <memory>

#include "data/money.h"
#include "members/member_records.h"
#include "shell_fixture.h"
#include "ui/kit/message.h"
#include "ui/members/find_member.h"
#include "ui/members/member_pick.h"

using fv::members::LookupBy;

namespace {

qint64 addMember(fv::Db& db, const QString& card, const QString& name) {
    fv::members::MemberFields f;
    f.CNum = card;
    f.CName = name;
    f.CSex = "先生";
    f.CPhone = "1390000" + card.right(4);
    f.theZK = "100";
    f.theJFType = "1";
    return fv::members::insertMember(db, f, fv::currentActor());
}

int column(const QAbstractItemModel* m, const QString& alias) {
    for (int i = 0; i < m->columnCount(); ++i)
        if (m->headerData(i, Qt::Horizontal).toString() == alias) return i;
    return -1;
}

// Acts on the picker's grid as a user would.
void act(fv::TfrmFindCustom& picker, const QString& action) {
    QTableView* grid = picker.grid();
    if (action == "Enter") QTest::keyClick(grid, Qt::Key_Return);
    else if (action == "double-click") {
        const QRect cell = grid->visualRect(grid->currentIndex());
        // The view takes a double-click on the cell it saw pressed.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    } else if (action == "Escape") QTest::keyClick(grid, Qt::Key_Escape);
    else QTest::keyClicks(grid, action);
}

}  // namespace

class MemberPickerTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        home = std::make_unique<fv::test::ShellHome>();
        home->logIn("系统管理员");
        fv::Db& db = *home->db;
        addMember(db, "HY0001", "张三");
        zhangSi = addMember(db, "HY0002", "张四");
        addMember(db, "HY0003", "李五");
        db.run("UPDATE BCustom SET AMoney = ? WHERE CID = ?", {fv::Money::parse(u"100.5")->toVariant(), zhangSi});
    }

    void keys_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<bool>("open");
        QTest::newRow("Enter") << "Enter" << true << false;
        QTest::newRow("double-click") << "double-click" << true << false;
        QTest::newRow("Escape") << "Escape" << false << false;
        // Typing a card number would otherwise jump to its row.
        QTest::newRow("other keys") << "HY0001 " << false << true;
    }

    void keys() {
        QFETCH(QString, action);
        QFETCH(bool, taken);
        QFETCH(bool, open);
        QList<qint64> takes;
        fv::TfrmFindCustom picker(*home->db, LookupBy::Name, "张", [&](qint64 cid) { takes << cid; }, nullptr);
        picker.show();
        QTableView* grid = picker.grid();
        grid->setCurrentIndex(grid->model()->index(1, column(grid->model(), "卡号")));  // 张四
        act(picker, action);
        QCOMPARE(takes, taken ? QList<qint64>{zhangSi} : QList<qint64>{});
        QCOMPARE(picker.isVisible(), open);
        if (!open) QCOMPARE(picker.result(), taken ? int(QDialog::Accepted) : int(QDialog::Rejected));
        if (open) QCOMPARE(grid->currentIndex().row(), 1);
    }

    void looks() {
        fv::TfrmFindCustom picker(*home->db, LookupBy::Name, "张", [](qint64) {}, nullptr);
        QCOMPARE(picker.windowTitle(), QString("会员 查找"));
        const QTableView* grid = picker.grid();
        const QAbstractItemModel* m = grid->model();
        QCOMPARE(m->rowCount(), 2);
        QVERIFY(grid->isColumnHidden(column(m, "FindID")));
        for (const char* narrow : {"消费额", "账户余额", "积分比例", "积分"}) QCOMPARE(grid->columnWidth(column(m, narrow)), 60);
        QCOMPARE(m->index(1, column(m, "姓名")).data().toString(), QString("张四"));
        QCOMPARE(m->index(1, column(m, "账户余额")).data().toString(), QString("100.50"));
        // The first row has record number 1, an odd one.
        QCOMPARE(m->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(191, 255, 223));
        QCOMPARE(m->index(1, 0).data(Qt::BackgroundRole).value<QColor>(),
                 QApplication::palette().color(QPalette::ToolTipBase));
    }

    void memberPick_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pickerAction");  // how the picker is answered; "" : no picker expected
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("member");
        QTest::addColumn<bool>("callerRule");  // an empty text finds nobody
        using O = fv::MemberPick::Outcome;
        QTest::newRow("nobody") << "王" << "" << int(O::NotFound) << "" << false;
        QTest::newRow("one") << "李" << "" << int(O::Taken) << "李五" << false;
        QTest::newRow("several, taken") << "张" << "Enter" << int(O::Taken) << "张四" << false;
        QTest::newRow("several, closed") << "张" << "Escape" << int(O::Closed) << "" << false;
        QTest::newRow("empty, caller pop-up") << "" << "" << int(O::NotFound) << "" << true;
    }

    void memberPick() {
        QFETCH(QString, text);
        QFETCH(QString, pickerAction);
        QFETCH(int, outcome);
        QFETCH(QString, member);
        QFETCH(bool, callerRule);
        fv::ui::MessageRecorder rec;
        bool pickerShown = false;
        QTimer answer;  // answers the picker once it is up; gone with this test when none opens
        answer.setSingleShot(true);
        connect(&answer, &QTimer::timeout, [&] {
            if (auto* picker = qobject_cast<fv::TfrmFindCustom*>(QApplication::activeModalWidget())) {
                pickerShown = true;
                QTest::keyClick(picker->grid(), Qt::Key_Down);
                act(*picker, pickerAction);
            }
        });
        answer.start(0);
        const fv::MemberPick pick = fv::pickMember(*home->db, nullptr, LookupBy::Name, text, callerRule);
        QCOMPARE(int(pick.outcome), outcome);
        QCOMPARE(pickerShown, !pickerAction.isEmpty());
        const QString name = pick.taken() ? home->db->scalar("SELECT CName FROM BCustom WHERE CID = ?", {pick.cid}).toString() : QString();
        QCOMPARE(name, member);
        QCOMPARE(rec.messages, pick.outcome == fv::MemberPick::Outcome::NotFound ? QStringList{"会员不存在，请重新录入！"} : QStringList{});
    }

private:
    std::unique_ptr<fv::test::ShellHome> home;
    qint64 zhangSi = 0;
};

QTEST_MAIN(MemberPickerTest)
#include "test_member_picker.moc"
