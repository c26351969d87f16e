// 导入会员: reads the first sheet of an Excel file (.xls or .xlsx), shows its rows, and imports
// them as members of the chosen type in one transaction, with a progress bar that can cancel.
// exec() returns Accepted after an import; the caller then reloads its list.
#pragma once

#include "data/db.h"
#include "ui/kit/sheet_import_dialog.h"

class QComboBox;

namespace fv {

class TfrmInData : public ui::SheetImportDialog {
    Q_OBJECT
public:
    TfrmInData(Db& db, QWidget* parent);

public slots:
    // "导入": imports the shown rows as members of the chosen type.
    void importRows() override;

private:
    Db& db_;
    QComboBox* type_;
};

}  // namespace fv
