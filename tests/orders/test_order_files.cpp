// The order's files written after its save: the message document (the box's text, or a message
// written with "更多留言" kept and moved to the saved number) and the picture; a message document
// lost by a stop of the program, written again when needed and at the start after an unclean stop.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

#include "data/rows.h"
#include "orders/message_document.h"
#include "orders/message_recovery.h"
#include "orders/posting.h"
#include "support/test_db.h"

using namespace fv;
using namespace fv::orders;

namespace {

QByteArray contentOf(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(OrderFiles, TheMessageDocumentFollowsTheSavedNumber) {
    QTemporaryDir dir;
    const QString home = dir.path() + "/";
    QDir().mkpath(home + "Rtf");
    QDir().mkpath(home + "Image");

    // The box's text, replacing a document some earlier screen left under the number.
    ASSERT_EQ(saveMessageText(home, "26021400001", "旧的留言"), "");
    Order typed;
    typed.number = "26021400001";
    typed.YLY = "情人节快乐";
    EXPECT_TRUE(writeOrderFiles(home, "26021400001", typed).isEmpty());
    EXPECT_TRUE(contentOf(messageDocumentPath(home, "26021400001")).contains("\\u24773?"));  // 情
    EXPECT_FALSE(contentOf(messageDocumentPath(home, "26021400001")).contains("\\u26087?"));  // 旧

    // "更多留言" wrote under the number shown; the save drew the next one.
    ASSERT_EQ(saveMessageText(home, "26021400002", "长留言"), "");
    Order rich;
    rich.number = "26021400002";
    rich.messageWritten = true;
    rich.YLY = "短";
    EXPECT_TRUE(writeOrderFiles(home, "26021400003", rich).isEmpty());
    EXPECT_FALSE(QFile::exists(messageDocumentPath(home, "26021400002")));
    EXPECT_TRUE(contentOf(messageDocumentPath(home, "26021400003")).contains("\\u-27265?"));  // 长 (signed 16 bits)

    // A picture that is no image is named; the order's files are otherwise written.
    Order pictured = typed;
    pictured.pictureFile = home + "not-a-picture.jpg";
    QFile bad(pictured.pictureFile);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("text");
    bad.close();
    const QStringList missing = writeOrderFiles(home, "26021400004", pictured);
    ASSERT_EQ(missing.size(), 1);
    EXPECT_TRUE(missing[0].startsWith("订单图片没有保存")) << missing[0].toStdString();
    EXPECT_TRUE(QFile::exists(messageDocumentPath(home, "26021400004")));
}

class MessageRecoveryTest : public fv::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        freshDatabase();
        home = files.path() + "/";
        QDir().mkpath(home + "Rtf");
    }
    // A saved order whose document the disk may or may not hold.
    void order(const QString& number, const QString& message) {
        insertRow(*db, "UOrder", {{"theNum", number}, {"YLY", message}, {"theDel", "否"}}, true);
    }
    bool has(const QString& number) { return QFile::exists(messageDocumentPath(home, number)); }
    QString textOf(const QString& number) {
        QTextDocument doc;
        return loadMessageDocument(home, number, doc) ? doc.toPlainText() : QString("(none)");
    }
    QTemporaryDir files;
    QString home;
};

TEST_F(MessageRecoveryTest, AMissingDocumentIsWrittenAgainWhenItIsNeeded) {
    order("26021400001", "生日快乐\n小王");
    EXPECT_EQ(restoreMessageDocument(*db, home, "26021400001"), "");
    EXPECT_EQ(textOf("26021400001"), "生日快乐\n小王");
    ASSERT_EQ(saveMessageText(home, "26021400001", "更多留言写的"), "");
    EXPECT_EQ(restoreMessageDocument(*db, home, "26021400001"), "");
    EXPECT_EQ(textOf("26021400001"), "更多留言写的") << "a document that is there is kept";
    EXPECT_EQ(restoreMessageDocument(*db, home, "26021400002"), "");
    EXPECT_FALSE(has("26021400002")) << "a number not saved yet gets nothing";
}

// The start after an unclean stop writes the missing documents of the orders saved since the
// point kept at the start before; older ones wait until they are needed. A start after a clean
// stop writes nothing and moves the point on.
TEST_F(MessageRecoveryTest, AfterAnUncleanStopOnlyTheOrdersSinceTheKeptPointAreWrittenAgain) {
    order("26021400001", "早先的订单");
    EXPECT_EQ(recoverMessageDocuments(*db, home, true).written, 0) << "no point kept yet: nothing is known lost";
    EXPECT_FALSE(has("26021400001"));

    order("26021400002", "崩溃前保存的");
    order("26021400003", "留言");
    ASSERT_EQ(saveMessageText(home, "26021400003", "格式化的留言"), "");
    const DocumentRecovery recovered = recoverMessageDocuments(*db, home, true);
    EXPECT_EQ(recovered.written, 1);
    EXPECT_TRUE(recovered.problems.isEmpty());
    EXPECT_EQ(textOf("26021400002"), "崩溃前保存的");
    EXPECT_EQ(textOf("26021400003"), "格式化的留言");
    EXPECT_FALSE(has("26021400001")) << "older than the point";

    order("26021400004", "正常运行中保存的");
    EXPECT_EQ(recoverMessageDocuments(*db, home, false).written, 0);
    EXPECT_EQ(recoverMessageDocuments(*db, home, true).written, 0) << "the clean start moved the point";
    EXPECT_FALSE(has("26021400004"));

    EXPECT_EQ(restoreMessageDocument(*db, home, "26021400001"), "");
    EXPECT_EQ(textOf("26021400001"), "早先的订单") << "written when it is needed";

    // A document that cannot be written keeps the point where it was, for the next start.
    order("26021400005", "写不进去的");
    ASSERT_TRUE(QDir(home + "Rtf").removeRecursively());
    QFile blocker(home + "Rtf");  // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const DocumentRecovery failed = recoverMessageDocuments(*db, home, true);
    ASSERT_EQ(failed.problems.size(), 1);
    EXPECT_TRUE(failed.problems[0].startsWith("26021400005")) << failed.problems[0].toStdString();
    ASSERT_TRUE(blocker.remove());
    EXPECT_EQ(recoverMessageDocuments(*db, home, true).written, 1);
    EXPECT_EQ(textOf("26021400005"), "写不进去的");
}
