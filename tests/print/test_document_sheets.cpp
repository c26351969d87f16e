// The document sheets of a fixture shop, each written to PDF by the kind the command line and the
// screens use, and read back with pdftotext: the title (the shop's own, or the default one when
// the shop has none), the header, the line table in line-number order, the totals; the money
// documents have no line table, the arrangement sheet no prices; the exchange document prints by
// the exchange's key. Numbers of no live document read as nothing, and a long document repeats
// its line table's heading and numbers its pages.
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "data/db.h"
#include "pdf_reading.h"
#include "print/document_sheets.h"
#include "print/receipt_fixture.h"

using namespace fv;
using fv::test::yuan;

namespace {

// The print moment is 2024-12-07 09:30:05; sheets that show a making time print it, and with the
// blanks removed it reads as "制单时间：2024-12-0709:30:05".
const print::PrintMoment Moment{QDateTime(QDate(2024, 12, 7), QTime(9, 30, 5)), QDate(2024, 12, 7)};

// Each test starts from a fresh database holding the receipt fixture, a supplier, two purchases,
// three money documents and a rental; pages() writes a kind's PDF into the temporary directory and
// reads it back page by page.
class DocumentSheets : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        Db& d = freshDatabase();
        // Every title is the shop name followed by the document's own title, so "花语" opens each
        // sheet, for example "花语花材进货单".
        d.run("UPDATE BDept SET DName = ? WHERE ID = 1", {"花语"});
        // A top-up of 1,000 + 100 for 王小明 (balance 2,345.60) and the arrangement HY0001 浪漫满屋
        // with its bill of materials HC01 玫瑰 × 11, HC02 满天星 × 2, HC03 进口尤加利叶 × 1.
        test::addReceiptDocuments(d);
        // The supplier's key is used as CID by every purchase, money document and rental below, so
        // each sheet names 华东花卉 as supplier or customer.
        supplier = d.insert("INSERT INTO Units (UName, MDName, theDel) VALUES (?, '总店', '否')", {"华东花卉"});
        const QString purchase = "INSERT INTO HC_In (theNum, myDate, CID, theHJ, theMoney, theYE, ACName, HName, "
                                 "theJSR, Remark, MDName, theDel) VALUES (?, '2024-12-06', ?, ?, ?, ?, '现金', '总仓', "
                                 "'张三', '春节备货', '总店', ?)";
        // The live purchase's stored totals are 1,280 owed in all, 1,000 paid and 280 left,
        // printed as 合计金额, 实付金额 and 应付金额.
        d.run(purchase, {"241206-001", supplier, yuan("1280").toVariant(), yuan("1000").toVariant(),
                         yuan("280").toVariant(), "否"});
        // A voided purchase: its sheet must read nothing, and its 5.00 line must not show on
        // 241206-001's sheet.
        d.run(purchase, {"241206-002", supplier, yuan("5").toVariant(), yuan("5").toVariant(), 0, "是"});
        addLine("241206-001", "HC02", 2, 100, "2.50", "250.00", "");
        addLine("241206-001", "HC01", 1, 412, "2.50", "1030.00", "特级");
        addLine("241206-002", "HC01", 1, 2, "2.50", "5.00", "");
        // One template serves receipts (UA_In) and payments (UA_Out), with the table name filled
        // in for %1. Both are made in store 分店 and paid by 银行转账.
        const QString money = "INSERT INTO %1 (theNum, myDate, CID, theMoney, ACName, theJSR, MDName, Remark, theDel) "
                              "VALUES (?, '2024-12-06', ?, ?, '银行转账', '李四', '分店', ?, ?)";
        // 12345.6 is stored as yuan and prints with a thousands separator and two decimals:
        // 12,345.60.
        d.run(money.arg("UA_In"), {"241206-003", supplier, yuan("12345.6").toVariant(), "货款", "否"});
        d.run(money.arg("UA_In"), {"241206-005", supplier, yuan("1").toVariant(), "", "是"});
        // The payment is 241206-004; asking the payment kind for the receipt's number 241206-003
        // reads nothing, since the tables differ.
        d.run(money.arg("UA_Out"), {"241206-004", supplier, yuan("800").toVariant(), "预付", "否"});
        // A rental taken back, then voided: its sheet still prints.
        d.run("INSERT INTO HC_BZ (theNum, CID, theHJ, theYJ, theZJ, ACName, WName, theJSR, Remark, theDel, BZDate, "
              "HSDate, theState) VALUES ('241206-006', ?, ?, ?, ?, '现金', '总仓', '王五', '大堂', '是', '2024-12-01', "
              "'2024-12-31', '回收')",
              {supplier, yuan("60").toVariant(), yuan("60").toVariant(), yuan("12.5").toVariant()});
        // The line's material key is looked up by code through INSERT … SELECT; 4 pots at 15.00
        // give the stored 60.00.
        d.run("INSERT INTO HC_BZ_List (theNum, HCID, HCCount, HCPrice, HCSum, Remark, theBH) "
              "SELECT '241206-006', ID, 4, ?, ?, '盆栽', 1 FROM BHC WHERE theNum = 'HC01'",
              {yuan("15").toVariant(), yuan("60").toVariant()});
    }

    // Stores one purchase line under the given line number (theBH), with the material found by its
    // code. If no BHC row has that code, the SELECT yields no row and nothing is inserted.
    void addLine(const QString& number, const QString& code, int line, int count, const char* price, const char* sum,
                 const QString& remark) {
        db->run("INSERT INTO HC_In_List (theNum, HCID, HCCount, HCPrice, HCSum, Remark, theBH) "
                "SELECT ?, ID, ?, ?, ?, ?, ? FROM BHC WHERE theNum = ?",
                {number, count, yuan(price).toVariant(), yuan(sum).toVariant(), remark, line, code});
    }

    // The pages of the document as pdftotext reads them, without the blanks of the layout.
    QStringList pages(const QString& kind, const QString& number) {
        // These are EXPECTs rather than ASSERTs because the helper returns a value. An empty list
        // then makes the caller's page-count ASSERT fail instead.
        const print::PrintedKind* printed = print::printedKindNamed(kind);
        EXPECT_NE(printed, nullptr) << kind.toStdString();
        if (!printed) return {};
        const auto doc = printed->read(*db, number, Moment);
        EXPECT_TRUE(doc) << kind.toStdString() << " " << number.toStdString();
        if (!doc) return {};
        // The file is named after the kind, so a second call for the same kind in one test
        // overwrites the first PDF.
        const QString pdf = dir.filePath(kind + ".pdf");
        EXPECT_TRUE(print::writePdf(*doc, pdf));
        QStringList texts;
        // The page count comes from paginate() on the same document. Every whitespace character is
        // stripped, so the expected strings are written with no blanks, such as
        // "1HC01玫瑰枝4122.501,030.00特级".
        for (int page = 1; page <= int(print::paginate(*doc).size()); ++page)
            texts << test::pageText(pdf, page).remove(QRegularExpression("\\s"));
        return texts;
    }

    // The texts appear on the page in this order.
    static void expectInOrder(const QString& page, const QStringList& shown) {
        // Each search starts just past the end of the previous match, which enforces the order. A
        // text that is not found leaves the position unchanged, so the texts after it are still
        // checked.
        qsizetype at = 0;
        for (const QString& text : shown) {
            const qsizetype found = page.indexOf(text, at);
            EXPECT_GE(found, 0) << text.toStdString() << " after position " << at << " in\n" << page.toStdString();
            if (found >= 0) at = found + text.size();
        }
    }

    // Set in SetUp; the tests use it as CID for the documents they add.
    qint64 supplier = 0;
    // The directory and the PDFs in it are removed when the fixture is destroyed.
    QTemporaryDir dir;
};

}  // namespace

TEST_F(DocumentSheets, PrintTheirDocumentsCaptionsValuesAndTotals) {
    // The purchase's title row is gone: the default title prints. The receipt's is renamed.
    db->run("DELETE FROM SDJ WHERE theT = ?", {"HC_In"});
    // With UA_In's title row renamed, the receipt's sheet must open with "花语收款凭证".
    db->run("UPDATE SDJ SET theName = ? WHERE theT = ?", {"收款凭证", "UA_In"});
    // The shown texts must appear in the listed order, while the absent ones must appear nowhere
    // on the page.
    const struct {
        const char* kind;
        const char* number;
        QStringList shown;   // in this order
        QStringList absent;
    } cases[] = {
        {"purchase", "241206-001",
         {"花语花材进货单", "供货商：华东花卉", "进货日期：2024-12-06", "单号：241206-001",
          "序号花材编号花材名称单位数量单价金额备注", "1HC01玫瑰枝4122.501,030.00特级", "2HC02满天星枝1002.50250.00",
          "合计金额：1,280.00", "实付金额：1,000.00", "应付金额：280.00", "付款方式：现金", "经手人：张三",
          "仓库名称：总仓", "备注：春节备货", "制单时间：2024-12-0709:30:05"},
         {"5.00"}},
        {"rental", "241206-006",
         {"花语花材摆租单", "客户名称：华东花卉", "摆租日期：2024-12-01", "回收日期：2024-12-31", "摆租状态：回收",
          "单号：241206-006", "序号花材编号花材名称单位数量单价金额备注", "1HC01玫瑰枝415.0060.00盆栽",
          "合计金额：60.00", "押金：60.00", "租金：12.50", "收款方式：现金", "经手人：王五", "仓库名称：总仓",
          "备注：大堂"},
         {}},
        {"receipt-voucher", "241206-003",
         {"花语收款凭证", "客户名称华东花卉", "收款日期2024-12-06", "收款单号241206-003", "收款金额12,345.60",
          "收款方式银行转账", "经手人员李四", "门店名称分店", "收款备注货款", "制单时间2024-12-0709:30:05"},
         {"序号", "花材"}},
        {"payment-voucher", "241206-004",
         {"花语付款单", "供货商家华东花卉", "付款日期2024-12-06", "付款单号241206-004", "付款金额800.00",
          "付款备注预付"},
         {"序号", "花材"}},
        {"arrangement", "HY0001",
         {"花语花艺单", "分类：花束", "名称：浪漫满屋", "单位：束", "单价：1,288.00", "编号：HY0001",
          "序号花材编号花材名称单位数量备注", "1HC01玫瑰枝11", "2HC02满天星枝2", "3HC03进口尤加利叶枝1",
          "制单时间：2024-12-0709:30:05"},
         {"金额", "2.50", "1,200.00", "旧花束"}},
        {"stored-value", "241205-003",
         {"花语会员储值单", "会员卡号8000123", "会员姓名王小明", "储值单号241205-003", "储值日期2024-12-04",
          "储值金额1,000.00", "赠送金额100.00", "收款方式现金", "卡内余额2,345.60", "经手人员张三", "门店名称总店",
          "储值备注生日充值", "会员签名"},
         {"序号"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const QStringList texts = pages(c.kind, c.number);
        // Each of these documents must fit on a single page.
        ASSERT_EQ(texts.size(), 1);
        expectInOrder(texts[0], c.shown);
        for (const QString& absent : c.absent) EXPECT_FALSE(texts[0].contains(absent)) << absent.toStdString();
    }
}

// The exchange document is printed by the exchange's key: the points taken and those left.
TEST_F(DocumentSheets, TheExchangeDocumentPrintsByItsKey) {
    // A member with 19.5 points left, which the sheet prints as 剩余积分.
    const qint64 member = db->insert(
        "INSERT INTO BCustom (CNum, CName, theType, theDel, theJF) VALUES ('8000999', '赵六', '会员', '否', 19.5)", {},
        "CID");
    const QString exchange = "INSERT INTO UExchange (theDate, myDate, CID, EMoney, EMemo, Remark, UName, MDName, "
                             "theDel) VALUES ('2024-12-07', '2024-12-06', ?, 100.5, '玫瑰一枝', '老客户', '张三', '总店', ?)";
    // The exchange has no number of its own, so the kind is asked for the key returned by the
    // insert, written out as decimal text.
    const qint64 live = db->insert(exchange, {member, "否"});
    const qint64 voided = db->insert(exchange, {member, "是"});
    const QStringList texts = pages("exchange", QString::number(live));
    ASSERT_EQ(texts.size(), 1);
    qsizetype at = 0;
    for (const QString shown : {"花语会员兑换单", "会员卡号8000999", "会员姓名赵六", "兑换日期2024-12-06", "兑换积分100.5",
                                "兑换内容玫瑰一枝", "剩余积分19.5", "经手人员张三", "门店名称总店", "兑换备注老客户", "会员签名"}) {
        const qsizetype found = texts[0].indexOf(shown, at);
        EXPECT_GE(found, 0) << shown.toStdString() << " after position " << at << " in\n" << texts[0].toStdString();
        if (found >= 0) at = found + shown.size();
    }
    // A voided exchange reads nothing, and neither does a key past the last inserted row.
    EXPECT_FALSE(print::printedKindNamed("exchange")->read(*db, QString::number(voided), Moment));
    EXPECT_FALSE(print::printedKindNamed("exchange")->read(*db, QString::number(voided + 1), Moment));
}

TEST_F(DocumentSheets, NumbersOfNoLiveDocumentReadNothing) {
    // Each pair is a kind with a number that either has no live row in that kind's table or
    // belongs to another table.
    const std::pair<const char*, const char*> missing[] = {
        {"purchase", "241206-002"},         // voided
        {"purchase", "241206-003"},         // a receipt's number
        {"receipt-voucher", "241206-005"},  // voided
        {"payment-voucher", "241206-003"},  // a receipt is no payment
        {"arrangement", "HY0002"},          // voided
        {"stored-value", "241205-005"},     // voided
        {"stored-value", "241299-001"},
    };
    for (const auto& [kind, number] : missing)
        EXPECT_FALSE(print::printedKindNamed(kind)->read(*db, number, Moment)) << kind << " " << number;
}

TEST_F(DocumentSheets, ALongDocumentRepeatsItsTableHeadingAndNumbersItsPages) {
    for (int line = 3; line <= 60; ++line) addLine("241206-001", "HC03", line, 1, "1", "1", "");
    const QStringList texts = pages("purchase", "241206-001");
    ASSERT_GE(texts.size(), 2);
    for (int i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_TRUE(texts[i].contains("序号花材编号花材名称单位数量单价金额备注")) << texts[i].toStdString();
        // Every page footer reads 第i页/共n页; for example, page 1 of 2 shows "第1页/共2页".
        EXPECT_TRUE(texts[i].contains(QString("第%1页/共%2页").arg(i + 1).arg(texts.size()))) << texts[i].toStdString();
    }
    EXPECT_TRUE(texts.last().contains("60HC03进口尤加利叶")) << texts.last().toStdString();
    // The total is still 1,280.00, not 1,280 + 58, because the sheet prints the header's stored
    // theHJ rather than summing the lines.
    EXPECT_TRUE(texts.last().contains("合计金额：1,280.00"));
}

// The material sale, transfer and loss sheets; the transfer's and the loss's lines keep no amount
// and print price × quantity.
TEST_F(DocumentSheets, MaterialSaleTransferAndLossSheets) {
    // A material sale of 10 × 2.50 = 25.00, with 20.00 received and 5.00 still due.
    db->run("INSERT INTO HC_XS (theNum, myDate, CID, theHJ, theMoney, theYE, ACName, HName, UName, Remark, MDName, "
            "theDel) VALUES ('241206-011', '2024-12-06', ?, ?, ?, ?, '现金', '总仓', '张三', '酒店', '总店', '否')",
            {supplier, yuan("25").toVariant(), yuan("20").toVariant(), yuan("5").toVariant()});
    db->run("INSERT INTO HC_XS_List (theNum, HCID, HCCount, HCPrice, HCSum, Remark, theBH, theJJ) SELECT '241206-011', "
            "ID, 10, ?, ?, '', 1, ? FROM BHC WHERE theNum = 'HC01'",
            {yuan("2.5").toVariant(), yuan("25").toVariant(), yuan("1").toVariant()});
    db->run("INSERT INTO HC_DB (theNum, myDate, OName, HName, UName, theJSR, Remark, MDName, theDel) VALUES "
            "('241206-012', '2024-12-06', '总仓', '分仓', '张三', '李四', '补货', '总店', '否')");
    db->run("INSERT INTO HC_BS (theNum, myDate, HName, theJSR, Remark, MDName, theDel) VALUES "
            "('241206-013', '2024-12-06', '总仓', '李四', '枯萎', '总店', '否')");
    // The transfer and the loss each get one line of 4 × 2.50 of HC02 with no HCSum, and the
    // sheets must print the product, 10.00.
    for (const char* table : {"HC_DB_List", "HC_BS_List"})
        db->run(QString("INSERT INTO %1 (theNum, HCID, HCCount, HCPrice, Remark, theBH) SELECT ?, ID, 4, ?, '', 1 "
                        "FROM BHC WHERE theNum = 'HC02'")
                    .arg(table),
                {QString(table) == "HC_DB_List" ? "241206-012" : "241206-013", yuan("2.5").toVariant()});
    const struct {
        const char *kind, *number;
        QStringList shown;
    } cases[] = {
        {"material-sale", "241206-011",
         {"花语花材销售单", "客户名称：华东花卉", "销售日期：2024-12-06", "单号：241206-011", "1HC01玫瑰枝102.5025.00",
          "合计金额：25.00", "实收金额：20.00", "应收金额：5.00", "收款方式：现金", "经手人：张三", "仓库名称：总仓",
          "备注：酒店"}},
        {"material-transfer", "241206-012",
         {"花语花材调拨单", "调拨名称：总仓", "入库名称：分仓", "调拨日期：2024-12-06", "单号：241206-012",
          "1HC02满天星枝42.5010.00", "经手人：张三", "备注：补货"}},
        {"material-loss", "241206-013",
         {"花语花材报损单", "经手人：李四", "仓库名称：总仓", "报损日期：2024-12-06", "单号：241206-013",
          "1HC02满天星枝42.5010.00", "备注：枯萎"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const QStringList texts = pages(c.kind, c.number);
        ASSERT_EQ(texts.size(), 1);
        expectInOrder(texts[0], c.shown);
    }
}

// The arrangement sale and loss sheets: their lines keep no amount and print price × quantity.
TEST_F(DocumentSheets, ArrangementSaleAndLossSheets) {
    // An arrangement sale of 176.00 in all, with 150.00 received and 26.00 due.
    db->run("INSERT INTO SP_XS (theNum, myDate, CID, theHJ, theMoney, theYE, ACName, WName, theJSR, Remark, MDName, "
            "theDel) VALUES ('241206-021', '2024-12-06', ?, ?, ?, ?, '现金', '总仓', '张三', '酒店', '总店', '否')",
            {supplier, yuan("176").toVariant(), yuan("150").toVariant(), yuan("26").toVariant()});
    db->run("INSERT INTO SP_BS (theNum, myDate, WName, theJSR, Remark, MDName, theDel) VALUES "
            "('241206-022', '2024-12-06', '总仓', '李四', '枯萎', '总店', '否')");
    // HY0001 has both a voided row (旧花束) and a live one; the theDel filter picks only 浪漫满屋. A line
    // of 2 × 88.00 prints as "束288.00176.00": unit, count, price and the computed 176.00 run
    // together once the blanks are gone.
    for (const char* number : {"241206-021", "241206-022"})
        db->run(QString("INSERT INTO %1 (theNum, SPID, SPCount, SPPrice, Remark, theBH) SELECT ?, ID, 2, ?, '', 1 "
                        "FROM BSP WHERE theNum = 'HY0001' AND theDel = '否'")
                    .arg(QString(number) == "241206-021" ? "SP_XS_List" : "SP_BS_List"),
                {number, yuan("88").toVariant()});
    const struct {
        const char *kind, *number;
        QStringList shown;
    } cases[] = {
        {"arrangement-sale", "241206-021",
         {"花语花艺销售单", "客户名称：华东花卉", "销售日期：2024-12-06", "单号：241206-021", "1HY0001浪漫满屋束288.00176.00",
          "合计金额：176.00", "实收金额：150.00", "应收金额：26.00", "收款方式：现金", "经手人：张三", "仓库名称：总仓",
          "备注：酒店"}},
        {"arrangement-loss", "241206-022",
         {"花语花艺报损单", "经手人：李四", "仓库名称：总仓", "报损日期：2024-12-06", "单号：241206-022",
          "1HY0001浪漫满屋束288.00176.00", "备注：枯萎"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The sale and the loss must each fit on a single page, with their texts in the listed
        // order.
        const QStringList texts = pages(c.kind, c.number);
        ASSERT_EQ(texts.size(), 1);
        expectInOrder(texts[0], c.shown);
    }
}
