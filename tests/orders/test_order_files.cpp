// The order's files written after its save: the message document (the box's text, or a message
// written with "更多留言" kept and moved to the saved number) and the picture.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "orders/message_document.h"
#include "orders/posting.h"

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
