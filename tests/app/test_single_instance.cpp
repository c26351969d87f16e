// The lock that keeps a second copy of the program away from the same home folder.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/startup/single_instance.h"

using fv::SingleInstance;

TEST(SingleInstance, SecondHolderIsRefusedUntilTheFirstReleases) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    SingleInstance first(home.path());
    SingleInstance second(home.path());
    EXPECT_TRUE(first.acquire());
    EXPECT_TRUE(first.acquire()) << "acquiring again keeps the lock";
    EXPECT_FALSE(second.acquire());
    EXPECT_TRUE(QFile::exists(home.path() + "/florvane.lock"));
    first.release();
    EXPECT_TRUE(second.acquire());
    EXPECT_FALSE(first.acquire());
}

TEST(SingleInstance, LockLeftByAFinishedProcessIsTakenOver) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The number of a process that has ended.
    QProcess child;
    child.start("sh", {"-c", "exit 0"});
    ASSERT_TRUE(child.waitForStarted());
    const qint64 deadPid = child.processId();
    ASSERT_TRUE(child.waitForFinished());
    ASSERT_GT(deadPid, 0);
    {
        SingleInstance holder(home.path());
        ASSERT_TRUE(holder.acquire());
        QFile f(holder.path());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray content = f.readAll();
        f.close();
        // Leave the lock behind with the number of a process that no longer runs.
        const QList<QByteArray> lines = content.split('\n');
        ASSERT_FALSE(lines.isEmpty());
        QByteArray rest = content.mid(lines[0].size());
        holder.release();
        QFile out(holder.path());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray::number(deadPid) + rest);
    }
    ASSERT_TRUE(QFile::exists(home.path() + "/florvane.lock"));
    SingleInstance next(home.path());
    EXPECT_TRUE(next.acquire());
}
