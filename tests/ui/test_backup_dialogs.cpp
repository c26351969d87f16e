// 数据备份 and 数据恢复 driven through their buttons with the message facade recording: what an
// empty field says, that a same-day backup and the restore both ask first, and that No leaves
// every file as it was.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/screen_registry.h"
#include "data/backup.h"
#include "shell_fixture.h"
#include "ui/kit/message.h"
#include "ui/maintenance/backup_dialog.h"
#include "ui/maintenance/recover_dialog.h"

using fv::test::ShellHome;

namespace {

// qFatal ends the whole test run, not just one test, if the named button is absent.
void click(QWidget& w, const char* button) {
    auto* b = w.findChild<QPushButton*>(button);
    if (!b) qFatal("no button %s", button);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Text of the dialog's path field, which setFolder fills with the target file.
QString field(QWidget& w) { return w.findChild<QLineEdit*>("pathEdit")->text(); }

// Returns an empty array when the file cannot be opened, so a missing backup compares as empty.
QByteArray contentOf(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class BackupDialogsTest : public QObject {
    Q_OBJECT
private slots:
    // Each item under 花店 must be registered as a modal screen whose factory builds a widget titled
    // with the item's name.
    void menuItemsOpenTheDialogs() {
        ShellHome home;
        home.logIn("系统管理员");
        for (const char* item : {"数据备份", "数据恢复"}) {
            const fv::ScreenEntry* e = fv::findScreen("花店", item);
            QVERIFY2(e && e->factory && e->mode == fv::OpenMode::Modal, item);
            std::unique_ptr<QWidget> screen(e->factory(*home.db, nullptr));
            QCOMPARE(screen->windowTitle(), QString(item));
        }
    }

    void backupNeedsAPathAndAsksBeforeReplacingTheDaysBackup() {
        ShellHome home;
        home.logIn("系统管理员");
        fv::ui::MessageRecorder recorder;
        QTemporaryDir folder;
        // The backup file is named after the day, so setFolder turns a folder into this path
        // whether or not the folder ends in "/" (both forms are used below).
        const QString target = QDir(folder.path()).filePath("2024-03-07.ehb");

        fv::TfrmBackup first(*home.db, nullptr);
        // With the field empty, the first click gives only the empty-path message and writes no
        // file.
        click(first, "backupButton");
        QCOMPARE(recorder.messages, QStringList{"路径不能为空！"});
        first.setFolder(folder.path() + "/");
        QCOMPARE(field(first), target);
        click(first, "backupButton");
        QCOMPARE(recorder.messages.last(), QString("数据备份成功！"));
        const QByteArray earlier = contentOf(target);
        QVERIFY(!earlier.isEmpty());

        // A new BYT row changes the database, so a replacing backup can be told apart from the
        // earlier one by its content.
        home.db->run("INSERT INTO BYT (theName, theState) VALUES ('后来的', '启用')");
        recorder.messages.clear();
        // The recorder answers No to every question until answer is replaced.
        recorder.answer = [](const QString&) { return false; };
        fv::TfrmBackup second(*home.db, nullptr);
        second.setFolder(folder.path());
        click(second, "backupButton");
        // The day's file already exists, so exactly one question is asked and it names the file.
        // Answering No writes nothing and shows no message.
        QCOMPARE(recorder.questions.size(), 1);
        QVERIFY(recorder.questions.first().contains(target));
        QCOMPARE(recorder.messages, QStringList{});
        QCOMPARE(contentOf(target), earlier);

        recorder.answer = [](const QString&) { return true; };
        click(second, "backupButton");
        QCOMPARE(recorder.messages, QStringList{"数据备份成功！"});
        QVERIFY(contentOf(target) != earlier);

        // An empty folder, which is what a cancelled chooser passes, clears the field.
        second.setFolder(QString());  // a cancelled chooser
        QCOMPARE(field(second), QString());
    }

    void restoreNeedsAFileChecksItAndAsksFirst() {
        ShellHome home;
        home.logIn("系统管理员");
        fv::ui::MessageRecorder recorder;
        QTemporaryDir folder;
        const QString backupFile = folder.filePath("2024-03-07.ehb");
        // The backup is made directly, so that the dialog is tested only on restoring.
        QVERIFY(fv::backup::backupDatabase(*home.db, backupFile, false));
        const QString textFile = folder.filePath("readme.ehb");
        QFile text(textFile);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a database\n");
        text.close();
        // A restore is staged as Data/db.ehb.restore under the home. Its absence shows that
        // nothing was staged.
        const QString staged = home.home + "Data/db.ehb.restore";

        fv::TfrmRecover dialog(*home.db, nullptr);
        // With no file chosen, the click gives one message and asks no question.
        click(dialog, "restoreButton");
        QCOMPARE(recorder.messages, QStringList{"请选择备份文件"});
        QVERIFY(recorder.questions.isEmpty());

        dialog.setBackupFile(backupFile);
        recorder.answer = [](const QString&) { return false; };
        click(dialog, "restoreButton");
        // Answering No still asks the confirm question, adds no second message and stages nothing.
        QCOMPARE(recorder.questions, QStringList{"确认要恢复数据吗?"});
        QCOMPARE(recorder.messages.size(), 1);
        QVERIFY(!QFileInfo::exists(staged));

        recorder.answer = [](const QString&) { return true; };
        // A text file with the .ehb extension fails the check. The message names the file, nothing
        // is staged and the program is not ended.
        dialog.setBackupFile(textFile);
        click(dialog, "restoreButton");
        QVERIFY2(recorder.messages.last().startsWith("数据恢复失败！") && recorder.messages.last().contains(textFile),
                 qPrintable(recorder.messages.last()));
        QVERIFY(!QFileInfo::exists(staged));
        QCOMPARE(recorder.programEnds, 0);

        dialog.setBackupFile(backupFile);
        click(dialog, "restoreButton");
        QVERIFY2(recorder.messages.last().startsWith("数据恢复成功！"), qPrintable(recorder.messages.last()));
        QVERIFY(QFileInfo::exists(staged));
        // A good restore stages the copy and ends the program once, which the recorder counts.
        QCOMPARE(recorder.programEnds, 1);
    }
};

QTEST_MAIN(BackupDialogsTest)
#include "test_backup_dialogs.moc"
