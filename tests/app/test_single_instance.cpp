// The lock that keeps a second copy of the program away from the same home folder.
#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/startup/single_instance.h"

using fv::SingleInstance;

TEST(SingleInstance, SecondHolderIsRefusedNamingTheHolderUntilTheFirstReleases) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    SingleInstance first(home.path());
    SingleInstance second(home.path());
    EXPECT_TRUE(first.acquire());
    EXPECT_TRUE(first.acquire()) << "acquiring again keeps the lock";
    EXPECT_FALSE(second.acquire());
    EXPECT_EQ(second.error(), "");
    EXPECT_EQ(second.holder().host, QSysInfo::machineHostName());
    EXPECT_EQ(second.holder().pid, QCoreApplication::applicationPid());
    first.release();
    EXPECT_TRUE(second.acquire());
    EXPECT_FALSE(first.acquire());
}

TEST(SingleInstance, WhateverALeftoverLockFileSaysItNeverBlocks) {
    const QByteArray leftovers[] = {
        "",
        QByteArray::fromHex("00ff13fe80"),
        "host=another-pc\npid=1\n",  // a program folder on a USB stick, or a renamed computer
        "host=" + QSysInfo::machineHostName().toUtf8() + "\npid=" +
            QByteArray::number(QCoreApplication::applicationPid()) + "\n",  // even a live process's number
        "1\nFlorvane\nold-pc\n",
    };
    for (const QByteArray& content : leftovers) {
        QTemporaryDir home;
        QFile f(home.filePath("florvane.lock"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        SingleInstance lock(home.path());
        EXPECT_TRUE(lock.acquire()) << content.toStdString();
    }
}

TEST(SingleInstance, AFolderWhereTheLockCannotBeMadeSaysWhy) {
    QTemporaryDir dir;
    QFile file(dir.filePath("a-file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    SingleInstance lock(dir.filePath("a-file"));  // a "folder" that is a file
    EXPECT_FALSE(lock.acquire());
    EXPECT_NE(lock.error(), "");
}
