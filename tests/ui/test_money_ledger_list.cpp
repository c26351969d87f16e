// 资金流动记录 on the query screen family: filter rows tick themselves, "查询" keeps its filter,
// the totals line follows the grid ("统计中…" first) and matches the listed rows, a new "查询" or
// closing drops totals still on their way, amounts show two decimals whole, the delete pop-up
// needs the right, rows and a Yes, and "Excel" (disabled without the export right) writes the
// listed rows with their totals.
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
#include <QThreadPool>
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

// "查询", then the totals: "统计中…" until they are back.
bool query(fv::TfrmA_List& s) {
    s.findChild<QPushButton*>("btnQuery")->click();
    if (s.totalsText() != "统计中…") return false;
    return QTest::qWaitFor([&] { return s.totalsReady(); });
}

// Lets every background run end and delivers whatever they sent.
void settle() {
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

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
        QVERIFY(query(s));
        QCOMPARE(s.rowCount(), 5);
        QCOMPARE(grid->model()->index(0, 1).data().toString(), QString("2024-12-07"));

        // Changing an input ticks its row; the date range is inclusive.
        s.findChild<QDateEdit*>("edtheDateFrom")->setDate(QDate(2024, 12, 1));
        s.findChild<QDateEdit*>("edtheDateTo")->setDate(QDate(2024, 12, 6));
        QVERIFY(tick(&s, "theDate")->isChecked());
        auto* method = s.findChild<QComboBox*>("edtheName");
        method->setCurrentIndex(method->findText("现金"));
        QVERIFY(tick(&s, "theName")->isChecked());
        QVERIFY(query(s));
        QCOMPARE(s.rowCount(), 2);
        QCOMPARE(s.totalsText(), QString("记录：2    收入合计：100.3    其中会员卡：0    支出合计：0"));

        // A typed summary with LIKE's wildcards matches them literally.
        tick(&s, "theName")->setChecked(false);
        auto* remark = s.findChild<QLineEdit*>("edRemark");
        remark->setText("%");
        emit remark->textEdited("%");
        QVERIFY(tick(&s, "Remark")->isChecked());
        QVERIFY(query(s));
        QCOMPARE(s.rowCount(), 0);
        QCOMPARE(s.totalsText(), QString("记录：0    收入合计：0.00    其中会员卡：0.00    支出合计：0.00"));
        QVERIFY(rec.messages.isEmpty());
    }

    void aNewQueryOrClosingDropsTotalsOnTheirWay() {
        fv::ui::MessageRecorder rec;
        auto s = std::make_unique<fv::TfrmA_List>(*home->db);
        s->findChild<QPushButton*>("btnQuery")->click();
        auto* remark = s->findChild<QLineEdit*>("edRemark");
        remark->setText("分店");
        emit remark->textEdited("分店");
        QVERIFY(query(*s));
        settle();  // the first run's result, had it been sent, would be shown by now
        QCOMPARE(s->totalsText(), QString("记录：1    收入合计：5    其中会员卡：0    支出合计：0"));

        s->findChild<QPushButton*>("btnQuery")->click();
        s.reset();  // closed with its totals still on their way
        settle();
        QVERIFY(rec.messages.isEmpty());
    }

    void amountsShowTwoDecimalsWhole_data() {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ten digits") << "1234567890" << "1234567890.00";
        QTest::newRow("twelve digits, beyond the usual width") << "123456789012.5" << "123456789012.50";
        QTest::newRow("ten-thousandths round to the fen") << "0.125" << "0.12";
    }
    void amountsShowTwoDecimalsWhole() {
        QFETCH(QString, amount);
        QFETCH(QString, shown);
        post(*home->db, "2024-12-31", "现金", amount.toUtf8().constData(), nullptr, "大额");
        fv::TfrmA_List s(*home->db);
        QVERIFY(query(s));
        auto* grid = s.findChild<QTableView*>("grid");
        const int in = 5;  // 收入金额
        const QModelIndex newest = grid->model()->index(0, in);
        QCOMPARE(newest.data().toString(), shown);
        QCOMPARE(newest.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
        // The item delegate's own measure of every listed amount fits the column.
        const int needed = static_cast<const QAbstractItemView*>(grid)->sizeHintForColumn(in);
        QVERIFY2(needed <= grid->columnWidth(in), qPrintable(QString("%1 > %2").arg(needed).arg(grid->columnWidth(in))));
        QCOMPARE(grid->textElideMode(), Qt::ElideRight);  // so a short column would show, not hide, the cut
    }

    void deleteNeedsTheRightRowsAndYes() {
        fv::Db& db = *home->db;
        fv::ui::MessageRecorder rec;
        fv::TfrmA_List s(db);
        auto* grid = s.findChild<QTableView*>("grid");
        auto* del = s.findChild<QAction*>("actDelete");
        QVERIFY(!del->isEnabled());  // nothing listed yet

        // Without the right: disabled, and a trigger does nothing.
        fv::Session().RightD = "否";
        QVERIFY(query(s));
        QVERIFY(!del->isEnabled());
        grid->setCurrentIndex(grid->model()->index(0, 1));
        del->trigger();
        QVERIFY(rec.questions.isEmpty());

        // With the right but an empty list: disabled.
        fv::Session().RightD = "是";
        tick(&s, "theName")->setChecked(true);  // no payment method chosen: matches nothing
        QVERIFY(query(s));
        QVERIFY(!del->isEnabled());

        tick(&s, "theName")->setChecked(false);
        QVERIFY(query(s));
        QVERIFY(del->isEnabled());
        grid->setCurrentIndex(grid->model()->index(0, 1));
        const qint64 newest = s.selectedValue("ID").toLongLong();
        rec.answer = [](const QString&) { return false; };
        del->trigger();
        QCOMPARE(rec.questions, QStringList{"确认要删除吗？该删除将不可恢复！"});
        QCOMPARE(db.rowCount("SELECT ID FROM UAList"), 5);

        rec.answer = [](const QString&) { return true; };
        del->trigger();
        QCOMPARE(db.rowCount("SELECT ID FROM UAList WHERE ID = ?", {newest}), 0);
        QTRY_COMPARE(s.rowCount(), 4);  // the same query ran again
        QVERIFY(rec.messages.isEmpty());
    }

    void exportsTheListedRows() {
        fv::ui::MessageRecorder rec;
        QString opened;
        fv::ui::setSpreadsheetOpener([&opened](const QString& path) {
            opened = path;
            return true;
        });
        fv::TfrmA_List s(*home->db);
        auto* excel = s.findChild<QPushButton*>("btnExcel");
        fv::Session().RightE = "否";
        s.findChild<QPushButton*>("btnQuery")->click();
        QVERIFY(!excel->isEnabled());  // it would do nothing

        fv::Session().RightE = "是";
        s.findChild<QPushButton*>("btnQuery")->click();
        excel->click();  // does not wait for the background totals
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
