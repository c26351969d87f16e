// The program's start, in this process: the log-in's write gate opens once the start's checks
// have passed, and the start after an unclean stop writes again the message documents it lost.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/startup/shop_start.h"
#include "data/rows.h"
#include "session/check_gate.h"

using namespace fv;

TEST(ShopStart, OpensTheLogInGateAndAfterAnUncleanStopWritesTheLostMessageDocuments) {
    QTemporaryDir dir;
    const QString home = QDir(dir.path()).absolutePath() + "/";
    const QString document = home + "Rtf/26021400001.rtf";
    session::markDatabaseChecked(false);
    {
        ShopStart run;
        ASSERT_FALSE(run.open(home));
        EXPECT_TRUE(session::databaseChecked());
        // Saved, and the program killed before the order's document was written.
        insertRow(run.db(), "UOrder", {{"theNum", "26021400001"}, {"YLY", "祝福"}, {"theDel", "否"}}, true);
    }
    ASSERT_TRUE(QFile::exists(home + "florvane.running"));
    ASSERT_FALSE(QFile::exists(document));
    ShopStart next;
    ASSERT_FALSE(next.open(home));
    next.finish();
    EXPECT_TRUE(QFile::exists(document));
}
