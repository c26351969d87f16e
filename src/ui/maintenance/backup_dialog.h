// "数据备份": a backup of the whole database into a chosen folder, named after the work date.
// A backup of the same work date already in that folder is replaced only after the user agrees.
#pragma once

#include "data/db.h"
#include "ui/maintenance/file_task_dialog.h"

namespace fv {

class TfrmBackup : public FileTaskDialog {
    Q_OBJECT
public:
    TfrmBackup(Db& db, QWidget* parent);

    // The folder the chooser gave: the field becomes "<folder>/<work date>.<suffix>"; an empty
    // folder (a cancelled chooser) clears it.
    void setFolder(const QString& folder);

public slots:
    void choose() override;
    void act() override;

private:
    Db& db_;
};

}  // namespace fv
