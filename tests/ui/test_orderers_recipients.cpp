// Orderers and recipients on screen: order entry's lookups take one row at once, open the
// picker on several (Enter takes the current row and hands its values to the caller, Escape
// takes nothing) and do nothing when none is found; the recipient picker carries area and
// address. 订花人查询 lists orderers only; its birthday dialog refuses a day that is not one,
// saves a normalised day and the list shows it; a double-click opens the anniversaries.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <memory>

#include "data/text/pinyin.h"
#include "members/orderers_recipients.h"
#include "shell_fixture.h"
#include "ui/kit/message.h"
#include "ui/kit/picker_dialog.h"
#include "ui/members/anniversaries_dialog.h"
#include "ui/members/birthday_dialog.h"
#include "ui/members/person_pick.h"
#include "ui/members/person_query.h"

using fv::members::LookupBy;

namespace {

qint64 addPerson(fv::Db& db, const QString& kind, const QString& name, const QString& phone,
                 const QString& address = "东街 1 号") {
    return fv::insertRow(db, "BCustom",
                         {{"CName", name}, {"thePY", fv::text::pinyinInitials(name)}, {"CSex", "女士"}, {"CPhone", phone},
                          {"CArea", "市区"}, {"CAddress", address}, {"theType", kind}, {"theDel", "否"},
                          {"theDate", "2020-01-01"}},
                         true);
}

QString describe(const std::optional<fv::members::PersonFields>& p) {
    if (!p) return {};
    return QStringList{p->CName, p->CSex, p->CPhone, p->CArea, p->CAddress}.join('|');
}

// Answers the next modal window with `answer` once it is up; records its title.
struct ModalAnswer {
    QTimer timer;
    QString title;
    ModalAnswer(std::function<void(QWidget*)> answer) {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [this, answer] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                title = w->windowTitle();
                answer(w);
            } else {
                timer.start(10);
            }
        });
        timer.start(0);
    }
};

// The listed row of the name.
int rowOf(const QAbstractItemModel* m, const QString& name) {
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 0).data().toString() == name) return r;
    return -1;
}

void pickerKey(QWidget* w, Qt::Key key) {
    auto* picker = qobject_cast<fv::ui::PickerDialog*>(w);
    QVERIFY(picker);
    QTest::keyClick(picker->grid(), Qt::Key_Down);  // the second row
    QTest::keyClick(picker->grid(), key);
}

}  // namespace

class OrderersRecipientsTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        home = std::make_unique<fv::test::ShellHome>();
        home->logIn("系统管理员");
        fv::Db& db = *home->db;
        addPerson(db, "订花人", "张三", "13900000001");
        addPerson(db, "订花人", "张四", "13900000002");
        addPerson(db, "订花人", "李五", "13900000003");
        addPerson(db, "收花人", "张三", "13900000001", "西路 8 号");
        addPerson(db, "收花人", "张六", "13900000006", "南路 6 号");
    }

    void personPick_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("key");  // how the picker is answered; 0: no picker expected
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("taken");
        QTest::newRow("orderers, Enter") << "订花人" << "张" << int(Qt::Key_Return) << "订花人 查找"
                                         << "张四|女士|13900000002|市区|东街 1 号";
        QTest::newRow("orderers, Escape") << "订花人" << "zs" << int(Qt::Key_Escape) << "订花人 查找" << "";
        QTest::newRow("one orderer") << "订花人" << "李" << 0 << "" << "李五|女士|13900000003|市区|东街 1 号";
        QTest::newRow("nobody") << "订花人" << "王" << 0 << "" << "";
        QTest::newRow("recipients, Enter") << "收花人" << "张" << int(Qt::Key_Return) << "收花人 查找"
                                           << "张六|女士|13900000006|市区|南路 6 号";
    }

    void personPick() {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(int, key);
        QFETCH(QString, picker);
        QFETCH(QString, taken);
        fv::ui::MessageRecorder rec;
        ModalAnswer answer([&](QWidget* w) { pickerKey(w, Qt::Key(key)); });
        const auto pick = fv::pickPerson(*home->db, nullptr, kind, LookupBy::Name, text);
        QCOMPARE(answer.title, picker);
        QCOMPARE(describe(pick), taken);
        QVERIFY(rec.messages.isEmpty());
    }

    void addressPick() {
        fv::Db& db = *home->db;
        int n = 0;
        for (const char* address : {"东街 1 号", "东街 9 号", "东街 9 号", "西路 8 号"})
            fv::insertRow(db, "UOrder", {{"theNum", QString("DD%1").arg(++n)}, {"SArea", "市区"}, {"SAdd", address}}, true);
        QCOMPARE(fv::pickAddress(db, nullptr, "市区", "西").value_or(""), QString("西路 8 号"));
        ModalAnswer answer([&](QWidget* w) { pickerKey(w, Qt::Key_Return); });
        QCOMPARE(fv::pickAddress(db, nullptr, "市区", "东街").value_or(""), QString("东街 9 号"));
        QCOMPARE(answer.title, QString("地址 查找"));
        QVERIFY(!fv::pickAddress(db, nullptr, "郊区", "东街"));
    }

    void queryBirthdays() {
        fv::ui::MessageRecorder rec;
        fv::TfrmDhr_Q s(*home->db);
        s.show();
        QCOMPARE(s.windowTitle(), QString("订花人查询"));
        s.findChild<QPushButton*>("btnQuery")->click();
        QVERIFY(QTest::qWaitFor([&] { return s.totalsReady(); }));
        QCOMPARE(s.rowCount(), 3);  // orderers only, of any day
        auto* grid = s.findChild<QTableView*>("grid");
        const QAbstractItemModel* m = grid->model();
        grid->selectRow(rowOf(m, "张三"));

        ModalAnswer answer([&](QWidget* w) {
            auto* dialog = qobject_cast<fv::TfrmC_SR*>(w);
            QVERIFY(dialog);
            auto* solar = dialog->findChild<QLineEdit*>("edCBir");
            solar->setText("2-30");
            dialog->save();
            QVERIFY(dialog->isVisible());
            solar->setText("6-5");
            dialog->findChild<QLineEdit*>("edNLBir")->setText("8-15");
            dialog->save();
        });
        s.findChild<QAction*>("actBirthdays")->trigger();
        QCOMPARE(answer.title, QString("张三 的生日"));
        QCOMPARE(rec.messages, QStringList{"公历生日 不是有效的月日！请按 06-16 的格式录入。"});
        // The list is read again and shows the saved days.
        QVERIFY(QTest::qWaitFor([&] { return s.totalsReady(); }));
        const int row = rowOf(m, "张三");
        QCOMPARE(m->index(row, 2).data().toString(), QString("06-05"));
        QCOMPARE(m->index(row, 3).data().toString(), QString("08-15"));
        QCOMPARE(home->db->rowCount("SELECT CID FROM BCustom WHERE CBir <> ''"), 1);

        grid->selectRow(rowOf(m, "张四"));
        ModalAnswer anniversaries([&](QWidget* w) {
            QVERIFY(qobject_cast<fv::TfrmC_JN*>(w));
            w->close();
        });
        const QRect cell = grid->visualRect(m->index(rowOf(m, "张四"), 0));
        // The view takes a double-click on the cell it saw pressed.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(anniversaries.title, QString("张四 的纪念日管理"));
    }

private:
    std::unique_ptr<fv::test::ShellHome> home;
};

QTEST_MAIN(OrderersRecipientsTest)
#include "test_orderers_recipients.moc"
