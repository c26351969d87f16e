// One operating-system account runs a shop's program: after the start the home folder and its
// folders are 0700 and every file in them 0600, for a new home and for one left readable by every
// local user, and so are the backups the program writes afterwards.
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/startup/shop_start.h"
#include "data/backup.h"
#include "data/home.h"

using namespace fv;

namespace {

int modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Every folder and file under (and with) folder whose mode is not the private one, with its mode.
QStringList notPrivate(const QString& folder) {
    QStringList found;
    if (modeOf(folder) != 0700) found << QString("%1 %2").arg(folder).arg(modeOf(folder), 0, 8);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const int wanted = it.fileInfo().isDir() ? 0700 : 0600;
        if (modeOf(path) != wanted) found << QString("%1 %2").arg(path).arg(modeOf(path), 0, 8);
    }
    return found;
}

// Runs the test's work with the umask most systems give a user, then puts the test's own back.
class CommonUmask {
public:
    CommonUmask() : saved_(::umask(022)) {}
    ~CommonUmask() { ::umask(saved_); }

private:
    mode_t saved_;
};

}  // namespace

TEST(PrivateHome, AfterTheStartTheHomeAndEveryFileInItAreTheUsersAlone) {
    CommonUmask common;
    QTemporaryDir root, backups;
    const QString fresh = root.filePath("fresh"), existing = root.filePath("existing");
    {
        // A home of an earlier start, left readable by everyone.
        ShopStart first;
        ASSERT_FALSE(first.open(existing));
        first.finish();
    }
    ::umask(022);
    for (const QString& file : {existing + "/Data/db.ehb", existing + "/florvane.log"}) ::chmod(QFile::encodeName(file), 0644);
    for (const QString& folder : {existing, existing + "/Data", existing + "/Image"}) ::chmod(QFile::encodeName(folder), 0755);
    QFile kept(existing + "/Data/db.ehb.v8-20240405-120000.bak");
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();
    ASSERT_EQ(modeOf(kept.fileName()), 0644);

    for (const QString& home : {fresh, existing}) {
        ShopStart start;
        const auto refusal = start.open(home);
        ASSERT_FALSE(refusal) << refusal->text.toStdString();
        const QString backup = backups.filePath(QFileInfo(home).fileName() + ".ehb");
        ASSERT_TRUE(backup::backupDatabase(start.db(), backup, false));
        EXPECT_EQ(notPrivate(home), QStringList{}) << "while the program runs";
        EXPECT_EQ(modeOf(backup), 0600);
        start.finish();
    }
}
