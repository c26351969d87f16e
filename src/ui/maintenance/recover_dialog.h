// "数据恢复": the whole database replaced by a chosen backup. The file is checked before anything
// is touched; after a restore the program starts again on the restored data.
#pragma once

#include "data/db.h"
#include "ui/maintenance/file_task_dialog.h"

namespace fv {

class TfrmRecover : public FileTaskDialog {
    Q_OBJECT
public:
    TfrmRecover(Db& db, QWidget* parent);

    // The file the chooser gave (empty: a cancelled chooser clears the field).
    void setBackupFile(const QString& file) { setChosenFile(file); }

public slots:
    void choose() override;
    void act() override;

private:
    Db& db_;
};

}  // namespace fv
