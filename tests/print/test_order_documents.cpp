// The order documents of the fixture shop, written to PDF and read back by poppler's pdftotext
// (captions, values, totals, what a document must not show) and zbarimg (the order number's
// barcode); the delivery list's choice of orders and its pages.
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "data/defaults.h"
#include "pdf_reading.h"
#include "print/order_documents.h"
#include "print/order_fixture.h"
#include "print/receipt_rows.h"

using namespace fv;
using namespace fv::print;
using fv::test::run;

namespace {

// Each page's text with its blanks removed, so that cells read as one run of text per row.
QStringList pageTexts(const QString& pdf) {
    // -layout keeps each row's cells on one line. pdftotext ends every page with a form feed, so
    // splitting on '\f' leaves an empty last piece, removed below.
    const QString all = run("pdftotext", {"-layout", pdf, "-"});
    QStringList pages = all.split('\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    // Only spaces and tabs go, so newlines still keep rows apart.
    for (QString& page : pages) page.remove(QRegularExpression("[ \\t]"));
    return pages;
}

// A fixed moment makes the 制单 timestamp predictable. Once blanks are removed, its date and time
// run together.
const PrintMoment Moment{QDateTime(QDate(2024, 12, 5), QTime(14, 30, 15)), QDate(2024, 12, 5)};

class OrderDocuments : public test::DbTest {
protected:
    void SetUp() override {
        // The base set-up runs first. The order fixture is then added through freshDatabase().
        DbTest::SetUp();
        test::addOrderDocuments(freshDatabase());
    }

    // The document of the kind and number written to a PDF in the test's folder.
    QString pdfOf(const QString& kind, const QString& number) {
        // Helpers that return a value can't use ASSERT, so failures are recorded with EXPECT and
        // an empty path is returned.
        const PrintedKind* printed = printedKindNamed(kind);
        EXPECT_NE(printed, nullptr) << kind.toStdString();
        if (!printed) return {};
        const auto doc = printed->read(*db, number, Moment);
        EXPECT_TRUE(doc) << kind.toStdString();
        if (!doc) return {};
        // The file is named by kind only, so a second document of the same kind in one test
        // replaces the first.
        const QString pdf = scratch.filePath(kind + ".pdf");
        EXPECT_TRUE(writePdf(*doc, pdf));
        return pdf;
    }

    QTemporaryDir scratch;
};

}  // namespace

// A changed caption prints as changed; a caption left null prints its default.
TEST_F(OrderDocuments, EachLayoutShowsItsCaptionsValuesAndTotals) {
    // Among 订单 rows, one caption becomes 订花客户, one is set null and one becomes 订购单. The expected
    // texts show 订花客户王小明 and the heading 花语订购单, while the null caption must print its default.
    db->run("UPDATE SZD SET F01 = '订花客户', F02 = NULL, F33 = '订购单' WHERE theType = '订单'");
    // Blanks are gone, so caption and value read as one run. In each line row, quantity × unit
    // price gives the amount: 2.00 × 128.00 = 256.00. The totals follow: 256.00 + 1,280.00 + 2.50
    // = 1,538.50, plus 40.00 delivery less 10.00 discount gives 1,568.50, and quantities sum 2 + 1
    // + 2 = 5.00.
    const QStringList orderBlock = {
        "花语订购单", "门店名称：总店", "订单日期：2024-12-04", "客户类型：会员", "订单编号：D2412050001",
        "订花客户王小明", "订花性别先生", "订花电话13800000001", "会员卡号8000123",
        // lines in line-number order, quantities and amounts with two decimals and separators
        "1SP01红玫瑰花束束2.00128.00256.00多放叶子", "2SP02香水百合束1.001,280.001,280.00", "10HC03满天星枝2.001.252.50",
        "合计5.001,538.50", "商品金额1,538.50", "礼仪速递40.00", "折让金额10.00", "合计金额1,568.50",
        "合计大写壹仟伍佰陆拾捌元伍角", "应收金额68.50", "接单人张三", "花艺技师欧阳娜娜", "递送人李四",
        "订单类型电话订单", "订单状态未送", "仓库名称总店仓库", "备注加急", "开发票是", "花器回收否",
        "联系电话：0571-88886666", "联系地址：中山路100号", "手机号码：13900001111", "QQ：12345678",
        "网址：www.huayu.cn", "邮箱：shop@huayu.cn", "促销信息：会员生日八折", "制单：2024-12-0514:30:15"};
    // The sign-off's line rows carry quantity and note but no price or amount.
    const QStringList signOffBlock = {
        "花语签收单", "收花人李丽", "收花性别女士", "收花电话13900000002", "收花区域东城", "收花地址花园路1号",
        "订花用途生日", "订花对象朋友", "送达日期2024-12-06", "送达时间上午", "订花留言生日快乐，天天开心",
        "送花要求红色包装", "1SP01红玫瑰花束束2.00多放叶子", "10HC03满天星枝2.00", "合计5.00", "签收人：",
        "接单人张三", "联系电话：0571-88886666", "制单：2024-12-0514:30:15"};
    // The anonymous sign-off must show none of these, nor the orderer's details below.
    const QStringList prices = {"单价", "金额", "128.00", "1,280.00", "1,538.50", "商品金额", "应收金额"};
    const QStringList orderer = {"订花客户", "王小明", "13800000001", "8000123"};
    // Here the shortest forms show: quantity 2 rather than 2.00, amounts 256 and 2.5, with only
    // unit prices keeping two decimals.
    const QStringList narrow = {
        "花语订购单", "门店：总店", "日期：2024-12-04", "客户：会员", "单号：D2412050001", "卡号：8000123",
        "订花人：王小明先生", "收花人：李丽女士", "收花地址：东城花园路1号", "留言：生日快乐，天天开心",
        // quantities and line amounts in the shortest form, unit prices with two decimals
        "红玫瑰花束束2128.00256", "香水百合束11,280.001280", "满天星枝21.252.5", "合计51538.5",
        "商品：1,538.50", "实收：1,500.00", "大写：壹仟伍佰陆拾捌元伍角", "应收：68.50", "花艺师：欧阳娜娜",
        "联系地址：中山路100号", "会员生日八折", "制单：2024-12-0514:30:15"};
    // Every shown text must appear in the document and every absent one must not. For the narrow
    // form, "2.00" and "2.50" absent proves the short numbers, and "1,538.50合计" absent means the
    // total row must not read with the amount before its caption.
    const struct {
        QString kind;
        QStringList shown, absent;
    } cases[] = {
        {OrderFormKind, orderBlock, {"签收单", "签收人"}},
        {OrderSignOffKind, orderBlock + signOffBlock + QStringList{"营业日期：2024-12-05"}, {}},
        {AnonymousSignOffKind, signOffBlock + QStringList{"订单日期：2024-12-04"}, orderer + prices},
        {NarrowOrderKind, narrow, {"1,538.50合计", "2.00", "2.50"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        const QString text = pageTexts(pdfOf(c.kind, test::FullOrder)).join("\n");
        for (const QString& s : c.shown) EXPECT_TRUE(text.contains(s)) << s.toStdString() << " in\n" << text.toStdString();
        for (const QString& s : c.absent) EXPECT_FALSE(text.contains(s)) << s.toStdString() << " in\n" << text.toStdString();
    }
}

// Each note must be a single page whose barcode decodes to the order number.
TEST_F(OrderDocuments, TheNotesArePagesWithTheNumbersBarcode) {
    const QStringList delivery = {"收花人：李丽（女士）", "收花电话：13900000002", "收花地址：东城花园路1号",
                                  "送达时间：2024-12-06上午", "留言：生日快乐，天天开心", "送花要求：红色包装",
                                  "签收人：", "制单：2024-12-0514:30:15"};
    const struct {
        QString kind;
        QStringList shown, absent;
    } cases[] = {
        {SignOffNoteKind, delivery + QStringList{"花语签收单", "红玫瑰花束束2多放叶子", "满天星枝2"}, {"128", "1,280.00"}},
        {DeliveryNoteKind, delivery + QStringList{"花语送货单", "订花人：王小明13800000001", "递送人：李四",
                                                  "应收金额：68.50"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        const QString pdf = pdfOf(c.kind, test::FullOrder);
        const QStringList pages = pageTexts(pdf);
        ASSERT_EQ(pages.size(), 1);
        for (const QString& s : c.shown) EXPECT_TRUE(pages[0].contains(s)) << s.toStdString() << " in\n" << pages[0].toStdString();
        for (const QString& s : c.absent) EXPECT_FALSE(pages[0].contains(s)) << s.toStdString();
        const QString png = scratch.filePath(c.kind);
        // Without -f and -l, -singlefile renders only the first page, which the size check above
        // shows is the only one.
        run("pdftoppm", {"-r", "300", "-png", "-singlefile", pdf, png});
        EXPECT_EQ(run("zbarimg", {"--quiet", "--raw", png + ".png"}).trimmed(), test::FullOrder);
    }
}

// A missing SZD row gives the captions of a new database, not empty ones.
TEST_F(OrderDocuments, CaptionsDefaultWithoutTheirRow) {
    // With no caption rows left, readOrderCaptions must return the same captions as
    // orderPrintCaptions(), and the printed form must use them.
    db->run("DELETE FROM SZD");
    EXPECT_EQ(readOrderCaptions(*db), orderPrintCaptions());
    const QString text = pageTexts(pdfOf(OrderFormKind, test::FullOrder)).join("\n");
    for (const char* caption : {"花语订单", "订花人王小明", "合计大写", "花艺技师"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(caption))) << caption;
}

TEST_F(OrderDocuments, NumbersOfNoLiveOrderPrintNothing) {
    // Each per-order kind reads nothing for a voided, an unknown and an empty number.
    for (const QString& kind : {OrderFormKind, OrderSignOffKind, AnonymousSignOffKind, NarrowOrderKind,
                                SignOffNoteKind, DeliveryNoteKind})
        for (const char* number : {"D2412050005", "D2499999999", ""})  // voided, unknown, empty
            EXPECT_FALSE(printedKindNamed(kind)->read(*db, number, Moment)) << kind.toStdString() << " " << number;
    // An unknown store gives no delivery list at all. A store that exists with no orders still
    // gets one page saying there is nothing to deliver.
    EXPECT_FALSE(printedKindNamed(DeliveryListKind)->read(*db, "没有的店", Moment));
    db->run("INSERT INTO BStore (theName) VALUES ('新店')");
    const QStringList empty = pageTexts(pdfOf(DeliveryListKind, "新店"));
    ASSERT_EQ(empty.size(), 1) << "a store with nothing to deliver still gets its page";
    EXPECT_TRUE(empty[0].contains("花语新店送货单") && empty[0].contains("没有未送的订单")) << empty[0].toStdString();
}

// Only the store's live undelivered orders that match every criterion given, by area, then
// delivery date.
TEST_F(OrderDocuments, TheDeliveryListTakesTheStoresUndeliveredOrdersMatchingItsCriteria) {
    // Returns the numbers in the list's own order, so each expected list checks the ordering by
    // area, then delivery date, as well as the choice.
    const auto numbers = [&](const DeliveryListCriteria& criteria) {
        QStringList out;
        const auto list = readDeliveryList(*db, criteria);
        for (const DeliveryListRow& row : list.value().rows) out << row.number;
        return out;
    };
    // The same date at both ends selects a single day.
    const std::pair<QDate, QDate> sixth{QDate(2024, 12, 6), QDate(2024, 12, 6)};
    const struct {
        const char* what;
        DeliveryListCriteria criteria;
        QStringList expected;
    } cases[] = {
        {"the store alone", {.store = "总店"}, {"D2412050001", "D2412050003", "D2412050002"}},
        {"a delivery date", {.store = "总店", .deliveryDates = sixth}, {"D2412050001", "D2412050002"}},
        {"a customer kind", {.store = "总店", .customerKind = "散客"}, {"D2412050003"}},
        {"texts contained", {.store = "总店", .contains = {{"SName", "丽"}, {"SPhone", "139"}}}, {"D2412050001"}},
        {"a quote is a value", {.store = "总店", .contains = {{"SName", "' OR '1'='1"}}}, {}},
        {"another store", {.store = "分店"}, {"D2412050006"}},
    };
    for (const auto& c : cases) EXPECT_EQ(numbers(c.criteria), c.expected) << c.what;
    // A contains key that is not a plain column name makes readDeliveryList throw DbError.
    EXPECT_THROW(readDeliveryList(*db, {.store = "总店", .contains = {{"1=1 OR SName", "x"}}}), DbError);
}

// Many orders flow over pages: every page repeats the heading and numbers itself, each area is
// captioned where it starts, and no order is left out.
TEST_F(OrderDocuments, TheDeliveryListRepeatsItsHeadingOnEveryPage) {
    // Adds forty undelivered orders for one date, numbered with a two-digit zero-padded suffix 00
    // to 39. The first twenty are in 南城 and the rest in 北城, which is enough to fill more than one
    // page.
    for (int i = 0; i < 40; ++i)
        db->run("INSERT INTO UOrder (theNum, MDName, theState, theDel, SArea, SName, YDate) VALUES (?, '总店', '未送', "
                "'否', ?, ?, '2024-12-08')",
                {QString("D24120510%1").arg(i, 2, 10, QChar('0')), i < 20 ? "南城" : "北城", QString("收花人%1").arg(i)});
    const QString pdf = pdfOf(DeliveryListKind, "总店");
    const QStringList pages = pageTexts(pdf);
    ASSERT_GE(pages.size(), 2);
    for (int p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        EXPECT_TRUE(pages[p].contains("花语总店送货单"));
        EXPECT_TRUE(pages[p].contains("区域收花人收花电话收花地址送达时间留言签收"));
        // Every page is numbered as page p of the total, the total being the page count read back.
        EXPECT_TRUE(pages[p].contains(QString("第%1页共%2页").arg(p + 1).arg(pages.size())));
    }
    const QString all = pages.join("\n");
    // The repeated column heading 收花人 is followed by no digit, so only the forty added recipients
    // count.
    EXPECT_EQ(all.count(QRegularExpression("收花人\\d+")), 40) << "every order once";
    for (const char* recipient : {"李丽（女士）", "周强", "吴敏"}) EXPECT_EQ(all.count(QString::fromUtf8(recipient)), 1);
    QStringList areas;
    // Area captions are collected in page order. Each area must be named once, where it starts,
    // even when 南城 or 北城 run across pages.
    for (const auto& m : QRegularExpression("区域：(\\S+)").globalMatch(all)) areas << m.captured(1);
    EXPECT_EQ(areas, QStringList({"东城", "北城", "南城", "西城"})) << "areas in order, each captioned once";
}
