// The receipts of the fixture shop against their golden bytes (GBK, made by hand), the documents
// a receipt refuses, and where the bytes go: a device file, a raw print queue, a PDF folder.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "data/home.h"
#include "print/printer_settings.h"
#include "print/receipt_output.h"
#include "print/receipt_rows.h"
#include "print/receipt_fixture.h"
#include "source_dir.h"

using namespace fv;
using print::ReceiptKind;

namespace {

// A missing golden file yields a text that can't equal any receipt, so the comparison fails with
// both sides shown.
QByteArray golden(const char* name) {
    QFile f(QString(FLORVANE_SOURCE_DIR "/tests/print/golden/%1.bin").arg(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing golden file)");
}

QByteArray contentOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

// Writes a shell script used as lp. It is given owner read, write and execute permission so
// sendToQueue can start it.
void writeScript(const QString& path, const QByteArray& body) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n" + body);
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

class Receipts : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        test::addReceiptDocuments(freshDatabase());
    }
};

}  // namespace

// Item names of 12 bytes, of 11 with half a character at the 10th byte, of 4 and 6; amounts of
// 1,000 and more overflowing their columns; lines stored out of order; staff names of 4 and 6
// bytes; an address of 11 bytes, of exactly 10 and none; no contact lines; a promotion longer than
// a row; a character GBK lacks.
TEST_F(Receipts, MatchTheirGoldenBytes) {
    // Copies the plain shop with the ten-byte address, for the address length exactly at the
    // limit.
    print::ReceiptShop tenByteAddress = test::plainReceiptShop();
    tenByteAddress.address = test::TenByteAddress;
    const struct {
        ReceiptKind kind;
        const char* number;
        print::ReceiptShop shop;
        const char* golden;
    } cases[] = {
        {ReceiptKind::Order, "241205-001", test::fullReceiptShop(), "order"},
        {ReceiptKind::Order, "241205-002", test::plainReceiptShop(), "order-plain"},
        {ReceiptKind::TopUp, "241205-003", tenByteAddress, "stored-value"},
        {ReceiptKind::Arrangement, "HY0001", test::fullReceiptShop(), "arrangement"},
    };
    for (const auto& c : cases) {
        const auto lines = print::readReceiptLines(*db, c.kind, c.number, c.shop, print::HeadingStore::Given);
        ASSERT_TRUE(lines) << c.golden;
        // On a mismatch, the receipt's lines are printed as text so the differing row can be
        // found.
        EXPECT_EQ(print::receiptBytes(*lines), golden(c.golden)) << c.golden << ":\n"
                                                                  << lines->join('\n').toStdString();
    }
}

TEST_F(Receipts, NumbersOfNoLiveDocumentPrintNothing) {
    const std::pair<ReceiptKind, const char*> missing[] = {
        {ReceiptKind::Order, "241205-004"},  // voided
        {ReceiptKind::Order, "241205-003"},  // a top-up's number
        {ReceiptKind::TopUp, "241205-005"},  // voided
        {ReceiptKind::TopUp, "241205-001"},
        {ReceiptKind::Arrangement, "HY0002"},  // voided
        {ReceiptKind::Arrangement, "HY9999"},
    };
    // The shop is left empty because nothing is read. A top-up's number must not be found as an
    // order, nor an order's number as a top-up.
    for (const auto& [kind, number] : missing)
        EXPECT_FALSE(print::readReceiptLines(*db, kind, number, {}, print::HeadingStore::Given)) << number;
    // The message puts the number between 单号 and 不存在.
    EXPECT_EQ(print::receiptMissing("241205-004"), "单号 241205-004 不存在");
}

TEST_F(Receipts, AReprintNamesTheDocumentsStore) {
    print::ReceiptShop shop = test::plainReceiptShop();
    shop.storeName = "分店";
    const auto lines = print::readReceiptLines(*db, ReceiptKind::TopUp, "241205-003", shop, print::HeadingStore::Document);
    ASSERT_TRUE(lines);
    // With HeadingStore::Document, the heading takes the store recorded on the top-up, 总店, and
    // ignores the shop's 分店. The heading is the fourth line, indented by four spaces.
    EXPECT_EQ(lines->at(3), "    花语总店储值单");
}

// The printers of this computer share florvane.ini's [local] section with the last user and
// outlive a server setting.
TEST(ReceiptSettings, RoundTripThroughTheSettingsFile) {
    QTemporaryDir dir;
    const QString home = dir.path() + "/";
    // Without a settings file, every printer setting has its default.
    EXPECT_EQ(print::readPrinterSettings(home), print::PrinterSettings()) << "defaults without a file";
    ASSERT_TRUE(writeLastUser(home, "张三"));
    print::PrinterSettings s;
    s.documentPrinter = "HP A4 \"办公室\"";
    s.receiptTarget = print::ReceiptTarget::RawQueue;
    s.receiptQueue = "POS58";
    s.receiptCut = false;
    s.receiptDevice = "/dev/usb/lp1";
    s.receiptFolder = dir.path() + "/小票 = PDF";
    // The values include quotes, spaces, non-ASCII text and an "=". The settings are written
    // between two last-user writes and a server-settings write, and each of these must leave the
    // others intact.
    ASSERT_TRUE(print::writePrinterSettings(home, s));
    writeServerSettings(home, {"db.shop.lan", 5433, "chain", "florist", "secret"});
    ASSERT_TRUE(writeLastUser(home, "李四"));
    EXPECT_EQ(print::readPrinterSettings(home), s);
    EXPECT_EQ(readLastUser(home), "李四");
    EXPECT_EQ(readDatabaseConfig(home).server.host, "db.shop.lan");
    // RawQueue was already round-tripped above, so the remaining targets are checked here.
    for (const auto target : {print::ReceiptTarget::Printer, print::ReceiptTarget::DeviceFile,
                              print::ReceiptTarget::PdfFolder}) {
        s.receiptTarget = target;
        ASSERT_TRUE(print::writePrinterSettings(home, s));
        EXPECT_EQ(print::readPrinterSettings(home).receiptTarget, target);
    }
}

TEST(ReceiptOutput, ADeviceGetsTheBytesAndTheCut) {
    QTemporaryDir dir;
    const QStringList lines{"单号：1", "----"};
    const QString device = dir.filePath("lp0");
    // The device file must exist first. An empty result from writeToDevice means the write
    // succeeded.
    QFile(device).open(QIODevice::WriteOnly);
    EXPECT_EQ(print::writeToDevice(device, print::receiptPrinterBytes(lines, true)), "");
    // The explicit length 17 is needed because the data contains a zero byte, where the const
    // char* constructor would stop. The count is 6 + 2 + 5 = 13 bytes for the lines plus 4 that
    // follow them, since the cut was requested.
    EXPECT_EQ(contentOf(device), QByteArray("\xb5\xa5\xba\xc5\xa3\xba" "1\n----\n\x1d\x56\x42\x00", 17));
    // A path in a folder that doesn't exist fails, and the message names the device and says
    // nothing was printed.
    const QString problem = print::writeToDevice(dir.filePath("none/lp9"), "x");
    EXPECT_TRUE(problem.contains("lp9") && problem.contains("没有打印")) << problem.toStdString();
}

TEST(ReceiptOutput, AQueueGetsTheBytesRawAndAHangingLpIsStopped) {
    QTemporaryDir dir;
    const QString lp = dir.filePath("lp");
    // The script records its arguments one per line in args and its standard input in bytes. This
    // shows the bytes arrive on stdin unchanged, with -d for the queue and -o raw.
    writeScript(lp, QString("printf '%s\\n' \"$@\" > '%1/args'\ncat > '%1/bytes'\n").arg(dir.path()).toUtf8());
    const QByteArray bytes = print::receiptPrinterBytes({"鲜花"}, false);
    EXPECT_EQ(print::sendToQueue("POS 58", bytes, print::ReceiptPrinterWait, lp), "");
    EXPECT_EQ(contentOf(dir.filePath("args")), "-d\nPOS 58\n-o\nraw\n");
    EXPECT_EQ(contentOf(dir.filePath("bytes")), bytes);
    // An empty queue name drops the -d option, so lp prints to its default destination.
    EXPECT_EQ(print::sendToQueue("", bytes, print::ReceiptPrinterWait, lp), "");
    EXPECT_EQ(contentOf(dir.filePath("args")), "-o\nraw\n") << "lp's default destination";

    writeScript(lp, "echo 'lp: The printer or class does not exist.'\nexit 1\n");
    QString problem = print::sendToQueue("POS58", bytes, print::ReceiptPrinterWait, lp);
    // A failing lp's own message is passed on, together with the queue name.
    EXPECT_TRUE(problem.contains("POS58") && problem.contains("does not exist")) << problem.toStdString();

    // exec makes sleep replace the shell, so the process sendToQueue waits on is the one that
    // hangs. After 300 ms it is stopped and reported as 已停止.
    writeScript(lp, "exec sleep 60\n");
    problem = print::sendToQueue("POS58", bytes, std::chrono::milliseconds(300), lp);
    EXPECT_TRUE(problem.contains("已停止") && problem.contains("POS58")) << problem.toStdString();
}

TEST(ReceiptOutput, APdfFolderGetsOneFilePerReceipt) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("小票");
    const QDateTime when(QDate(2024, 12, 5), QTime(14, 30, 15));
    const QStringList lines{"    花语总店花艺", "编号：HY/01", "玫瑰         2.50 11   27.50"};
    QString first, second;
    ASSERT_EQ(print::writeReceiptPdf(folder, ReceiptKind::Arrangement, "HY/01", lines, when, &first), "");
    ASSERT_EQ(print::writeReceiptPdf(folder, ReceiptKind::Arrangement, "HY/01", lines, when, &second), "");
    // The name is the kind, the number with '/' escaped as %2F, and the moment as date and time.
    EXPECT_EQ(QFileInfo(first).fileName(), "arrangement-HY%2F01-20241205-143015.pdf");
    // A second receipt at the same moment gets a -2 suffix instead of overwriting the first file.
    EXPECT_EQ(QFileInfo(second).fileName(), "arrangement-HY%2F01-20241205-143015-2.pdf");
    QProcess text;
    text.start("pdftotext", {"-layout", first, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString read = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* expected : {"花语总店花艺", "HY/01", "2.50", "27.50"})
        EXPECT_TRUE(read.contains(QString::fromUtf8(expected))) << expected << " in\n" << read.toStdString();
}
