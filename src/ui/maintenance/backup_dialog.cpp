/*
 * Backup dialog built on FileTaskDialog. A chosen folder becomes a target file named by
 * backup::targetFile from the session's work date and the database engine. The action writes the
 * database there inside the shared progress window, asking first when that file already exists.
 */
#include "ui/maintenance/backup_dialog.h"

#include <QFileDialog>
#include <QFileInfo>

#include "session/session.h"
#include "ui/kit/message.h"

namespace fv {

TfrmBackup::TfrmBackup(Db& db, QWidget* parent)
    : FileTaskDialog(parent, {.objectName = "TfrmBackup",
                              .caption = "数据备份",
                              .guidance = {"单击[选择路径]按钮选择正确备份路径，再单击[备份]按钮即可。"},
                              .fieldLabel = "选择备份路径：",
                              .action = "备份",
                              .actionName = "backupButton"}),
      db_(db) {}

void TfrmBackup::setFolder(const QString& folder) {
    // A cancelled chooser gives an empty folder, which clears the field instead of building a
    // name.
    setChosenFile(folder.isEmpty() ? QString() : backup::targetFile(folder, Session().WorkDate, db_.engine()));
}

void TfrmBackup::choose() {
    setFolder(QFileDialog::getExistingDirectory(this, "选择备份路径：", QString(), QFileDialog::ShowDirsOnly));
}

void TfrmBackup::act() {
    const QString target = chosenFile();
    if (target.isEmpty()) {
        ui::message(this, "路径不能为空！");
        return;
    }
    bool replace = false;
    if (QFileInfo::exists(target)) {
        if (!ui::ask(this, QString("%1 已经有这一天的备份，要用现在的数据替换它吗？").arg(target), "数据备份")) return;
        replace = true;
    }
    bool written = false;
    const QString error = runWithProgress([&](const backup::Progress& progress) {
        written = backup::backupDatabase(db_, target, replace, progress);
    });
    // A run can end with no error and nothing written; that case is reported as the target already
    // existing.
    if (error.isEmpty() && written) ui::message(this, "数据备份成功！");
    else ui::message(this, "数据备份失败！\n" + (error.isEmpty() ? QString("%1 已经存在。").arg(target) : error),
                     "错误", ui::Icon::Error);
    // The dialog closes after success and after failure alike.
    accept();
}

}  // namespace fv
