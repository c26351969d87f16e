// 花材条码打印 / 花艺条码打印: the list takes live items, enabled or not, by category and name;
// the labels follow the listed rows in the order shown (a title click's too), the pop-up prints
// the current row only, and a query that lists nothing gives a document without pages (an empty
// preview).
#include <QLineEdit>
#include <QColor>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

#include "data/money.h"
#include "data/text/pinyin.h"
#include "print/labels.h"
#include "shell_fixture.h"
#include "ui/catalogue/label_screens.h"
#include "ui/kit/filter_rows.h"

namespace {

using fv::Money;

// Fills in the pinyin initials from the name so the initials search can find the row; the price is
// parsed from text so that values like "3.456" keep their exact decimals, and .value() assumes the
// text parses.
qint64 addMaterial(fv::Db& db, const QString& code, const QString& type, const QString& name, const char* price,
                   const QString& state = "启用", const QString& del = "否") {
    return fv::insertRow(db, "BHC",
                         {{"theNum", code}, {"theType", type}, {"theName", name}, {"thePY", fv::text::pinyinInitials(name)}, {"theUnit", "枝"},
                          {"theJJ", Money::yuan(1).toVariant()},
                          {"theFJ", Money::parse(QString::fromUtf8(price)).value().toVariant()},
                          {"theState", state}, {"theDel", del}, {"theDate", "2024-03-01"}});
}

// Clicks 查询 and waits until the screen reports its totals ready; a false return means the wait ran
// out, which the callers turn into a failure through QVERIFY.
bool query(fv::LabelScreen& s) {
    s.findChild<QPushButton*>("btnQuery")->click();
    return QTest::qWaitFor([&] { return s.totalsReady(); });
}

// Reduces label rows to their codes so that both the set and the order of labels can be compared
// as one list.
QStringList codes(const std::vector<fv::print::LabelRow>& rows) {
    QStringList out;
    for (const auto& r : rows) out << r.code;
    return out;
}

}  // namespace

class LabelScreensTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test slot, so every test starts from a fresh home with an administrator
    // logged in; reassigning the pointer destroys the previous one.
    void init() {
        home = std::make_unique<fv::test::ShellHome>();
        home->logIn("系统管理员");
    }

    void labelsFollowTheListedMaterials() {
        fv::Db& db = *home->db;
        addMaterial(db, "1240300002", "主花", "红玫瑰", "2.5");
        addMaterial(db, "1240300001", "主花", "白百合", "8", "停用");  // disabled items get labels too
        addMaterial(db, "1240300003", "辅花", "满天星", "3.456");
        addMaterial(db, "1240300004", "主花", "黄玫瑰", "9", "启用", "是");  // deleted
        fv::TfrmHC_TM s(db);
        QVERIFY(query(s));
        // Three rows: the deleted 黄玫瑰 is left out, while the disabled 白百合 stays.
        QCOMPARE(s.rowCount(), 3);
        const auto all = s.labelRows();
        // The labels do not follow the insertion order: 白百合, added second, comes first.
        QCOMPARE(codes(all), QStringList({"1240300001", "1240300002", "1240300003"}));
        QCOMPARE(all[2].name, QString("满天星"));
        // The price keeps all three decimals given at insert.
        QCOMPARE(all[2].price.toString(), QString("3.456"));

        auto* name = s.findChild<QLineEdit*>("edtheName");
        QVERIFY(name);
        QTest::keyClicks(name, "hmg");  // initials of 红玫瑰, typed in lower case
        QVERIFY(query(s));
        // The initials typed in lower case match the stored thePY, leaving only 红玫瑰.
        QCOMPARE(codes(s.labelRows()), QStringList({"1240300002"}));
    }

    void labelsFollowATitleClickAndThePopupTakesTheCurrentRow() {
        fv::Db& db = *home->db;
        addMaterial(db, "1240300001", "主花", "白百合", "8");
        addMaterial(db, "1240300002", "主花", "红玫瑰", "2.5");
        addMaterial(db, "1240300003", "辅花", "满天星", "3");
        fv::TfrmHC_TM s(db);
        QVERIFY(query(s));
        auto* grid = s.findChild<QTableView*>("grid");
        // Emitting the header's signal stands for a title click. Prices 8, 2.5 and 3 sort
        // ascending as 0002 (2.5), 0003 (3), 0001 (8).
        grid->horizontalHeader()->sectionClicked(5);  // 销售单价, ascending
        QCOMPARE(codes(s.labelRows()), QStringList({"1240300002", "1240300003", "1240300001"}));
        const auto titleColour = [&] {
            return grid->model()->headerData(5, Qt::Horizontal, Qt::ForegroundRole).value<QColor>();
        };
        QCOMPARE(titleColour(), QColor(Qt::red));
        grid->horizontalHeader()->sectionClicked(5);  // descending
        // Red marks the ascending title, blue the descending one after the second click.
        QCOMPARE(titleColour(), QColor(Qt::blue));
        QCOMPARE(codes(s.labelRows()), QStringList({"1240300001", "1240300003", "1240300002"}));

        // With no current row the pop-up has nothing to print.
        QVERIFY(s.currentLabel().empty());
        // In descending order row 1 is 满天星 at 3, between 白百合 at 8 and 红玫瑰 at 2.5.
        grid->setCurrentIndex(grid->model()->index(1, 0));
        const auto current = s.currentLabel();
        QCOMPARE(codes(current), QStringList({"1240300003"}));
        QCOMPARE(current[0].name, QString("满天星"));
        QCOMPARE(current[0].price.toString(), QString("3"));
    }

    void nothingListedGivesAnEmptyDocument() {
        fv::Db& db = *home->db;
        fv::insertRow(db, "BSP",
                      {{"theNum", "2240300001"}, {"theType", "花束"}, {"theName", "恋人"}, {"theUnit", "束"},
                       {"theMoney", Money::yuan(99).toVariant()}, {"theDel", "否"}, {"theState", "启用"},
                       {"theDate", "2024-03-01"}, {"thePY", "LR"}});
        fv::TfrmSP_TM s(db);
        QVERIFY(query(s));
        QCOMPARE(codes(s.labelRows()), QStringList({"2240300001"}));
        QTest::keyClicks(s.findChild<QLineEdit*>("edtheName"), "xyz");
        QVERIFY(query(s));
        const auto rows = s.labelRows();
        QVERIFY(rows.empty());
        // A query matching nothing still yields a document, but paginating it gives no pages.
        QVERIFY(fv::print::paginate(fv::print::labelDocument("花店", rows)).empty());
    }

private:
    std::unique_ptr<fv::test::ShellHome> home;
};

QTEST_MAIN(LabelScreensTest)
#include "test_label_screens.moc"
