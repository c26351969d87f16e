/*
 * Restore dialog built on FileTaskDialog. The chooser's file filter follows the database engine.
 * After a confirmation, the action hands the file and the application's Data folder to
 * backup::restoreDatabase inside the shared progress window.
 */
#include "ui/maintenance/recover_dialog.h"

#include <QFileDialog>

#include "session/session.h"
#include "ui/kit/message.h"

namespace fv {

TfrmRecover::TfrmRecover(Db& db, QWidget* parent)
    : FileTaskDialog(parent, {.objectName = "TfrmRecover",
                              .caption = "数据恢复",
                              .guidance = {"注意：数据恢复容易造成数据丢失。",
                                           "选择备份文件，单击 恢复 按钮，即可完成数据恢复操作。"},
                              .fieldLabel = "选择备份文件：",
                              .action = "恢复",
                              .actionName = "restoreButton"}),
      db_(db) {}

void TfrmRecover::choose() {
    const QString filter = db_.engine() == Engine::SQLite ? "数据备份文件 (*.ehb)" : "PostgreSQL 数据备份文件 (*.dump)";
    setBackupFile(QFileDialog::getOpenFileName(this, "打开数据备份文件", QString(), filter));
}

void TfrmRecover::act() {
    const QString file = chosenFile();
    if (file.isEmpty()) {
        ui::message(this, "请选择备份文件");
        return;
    }
    if (!ui::ask(this, "确认要恢复数据吗?", "恢复数据")) return;
    const QString error = runWithProgress([&](const backup::Progress& progress) {
        backup::restoreDatabase(db_, file, Session().AppDir + "Data", progress);
    });
    // A failure leaves the dialog open so another file can be chosen.
    if (!error.isEmpty()) {
        ui::message(this, "数据恢复失败！\n" + error, "错误", ui::Icon::Error);
        return;
    }
    // After a successful restore the program is ended so the user logs in again on the restored
    // data.
    ui::message(this, "数据恢复成功！请重新登录！");
    ui::endProgram();
    accept();
}

}  // namespace fv
