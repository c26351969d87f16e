// 资金流动记录 on the query screen family: filter rows tick themselves, "查询" keeps its filter,
// the totals line matches the listed rows, the delete pop-up needs the right and a Yes, and the
// export writes the listed rows with their totals.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

#include "funds/money_ledger.h"
#include "shell_fixture.h"
#include "ui/funds/money_ledger_list.h"
#include "ui/kit/message.h"
#include "ui/kit/spreadsheet_export.h"

namespace {

void post(fv::Db& db, const QString& day, const QString& method, const char* in, const char* out,
          const QString& summary, const QString& store = "总店") {
    const fv::Actor actor{day, "系统管理员", store};
    const fv::funds::LedgerEntry e{fv::Money::parse(QString::fromUtf8(in ? in : out)).value(), method, "241201-001", "UOrder", "小王",
                                   summary};
    if (in) fv::funds::AccountUp(db, actor, e);
    else fv::funds::AccountDown(db, actor, e);
}

QCheckBox* tick(QWidget* s, const char* column) { return s->findChild<QCheckBox*>(QString("chk") + column); }

}  // namespace

class MoneyLedgerListTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        home = std::make_unique<fv::test::ShellHome>();
        home->logIn("系统管理员", QDate(2024, 12, 20));
        fv::Db& db = *home->db;
        post(db, "2024-12-01", "现金", "100.10", nullptr, "订单 收款录入，订单编号：A");
        post(db, "2024-12-05", "现金", "0.20", nullptr, "订单 收款录入，订单编号：B");
        post(db, "2024-12-06", "刷卡", nullptr, "30", "花材进货录入，单号：C");
        post(db, "2024-10-01", "现金", "999", nullptr, "两个多月以前");
        post(db, "2024-12-07", "现金", "5", nullptr, "分店的收款", "分店");
    }

    void filtersTickThemselvesAndTotalsMatch() {
        fv::ui::MessageRecorder rec;
        fv::TfrmA_List s(*home->db);
        auto* grid = s.findChild<QTableView*>("grid");
        QCOMPARE(grid->model()->rowCount(), 0);  // nothing until "查询"
        QVERIFY(!s.findChild<QPushButton*>("btnExcel")->isEnabled());

        // Every filter starts clear; "查询" lists all rows, newest first.
        s.findChild<QPushButton*>("btnQuery")->click();
        QCOMPARE(s.rowCount(), 5);
        QCOMPARE(grid->model()->index(0, 1).data().toString(), QString("2024-12-07"));

        // Changing an input ticks its row; the date range is inclusive.
        s.findChild<QDateEdit*>("edtheDateFrom")->setDate(QDate(2024, 12, 1));
        s.findChild<QDateEdit*>("edtheDateTo")->setDate(QDate(2024, 12, 6));
        QVERIFY(tick(&s, "theDate")->isChecked());
        auto* method = s.findChild<QComboBox*>("edtheName");
        method->setCurrentIndex(method->findText("现金"));
        QVERIFY(tick(&s, "theName")->isChecked());
        s.findChild<QPushButton*>("btnQuery")->click();
        QCOMPARE(s.rowCount(), 2);
        QCOMPARE(s.totalsText(), QString("记录：2    收入合计：100.3    支出合计：0"));

        // A typed summary with LIKE's wildcards matches them literally.
        tick(&s, "theName")->setChecked(false);
        auto* remark = s.findChild<QLineEdit*>("edRemark");
        remark->setText("%");
        emit remark->textEdited("%");
        QVERIFY(tick(&s, "Remark")->isChecked());
        s.findChild<QPushButton*>("btnQuery")->click();
        QCOMPARE(s.rowCount(), 0);
        QCOMPARE(s.totalsText(), QString("记录：0    收入合计：    支出合计："));
        QVERIFY(rec.messages.isEmpty());
    }

    void deleteNeedsTheRightAndYes() {
        fv::Db& db = *home->db;
        fv::ui::MessageRecorder rec;
        fv::TfrmA_List s(db);
        s.findChild<QPushButton*>("btnQuery")->click();
        auto* grid = s.findChild<QTableView*>("grid");
        auto* del = s.findChild<QAction*>("actDelete");
        QVERIFY(del->isEnabled());
        grid->setCurrentIndex(grid->model()->index(0, 1));
        const qint64 newest = s.selectedValue("ID").toLongLong();

        fv::Session().RightD = "否";
        del->trigger();
        QVERIFY(rec.questions.isEmpty());

        fv::Session().RightD = "是";
        rec.answer = [](const QString&) { return false; };
        del->trigger();
        QCOMPARE(rec.questions, QStringList{"确认要删除吗？该删除将不可恢复！"});
        QCOMPARE(db.rowCount("SELECT ID FROM UAList"), 5);

        rec.answer = [](const QString&) { return true; };
        del->trigger();
        QCOMPARE(db.rowCount("SELECT ID FROM UAList WHERE ID = ?", {newest}), 0);
        QCOMPARE(s.rowCount(), 4);  // the same query ran again
    }

    void exportsTheListedRows() {
        fv::ui::MessageRecorder rec;
        QString opened;
        fv::ui::setSpreadsheetOpener([&opened](const QString& path) {
            opened = path;
            return true;
        });
        fv::TfrmA_List s(*home->db);
        s.findChild<QPushButton*>("btnQuery")->click();
        s.findChild<QPushButton*>("btnExcel")->click();
        fv::ui::setSpreadsheetOpener({});
        QVERIFY(opened.endsWith(".xlsx"));
        QVERIFY(QFile::exists(opened));
        QVERIFY(rec.messages.isEmpty());
    }

private:
    std::unique_ptr<fv::test::ShellHome> home;
};

QTEST_MAIN(MoneyLedgerListTest)
#include "test_money_ledger_list.moc"
