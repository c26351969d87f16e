// 花材导入: reads the first sheet of an Excel file (.xls or .xlsx), shows its rows, and imports
// them as materials in one transaction, with a progress bar that can cancel; with "仓库名称"
// ticked the rows' 库存数量 become opening stock in the chosen warehouse; without it, a sheet that
// holds stock is asked about first ("库存数量 未导入：请选择 仓库名称"). The closing message
// counts the imported, existing and skipped rows. Without separate warehouse stock (DKC "False")
// the warehouse choice is hidden. exec() returns Accepted after an import.
#pragma once

#include "data/db.h"
#include "ui/kit/sheet_import_dialog.h"

class QCheckBox;
class QComboBox;

namespace fv {

class TfrmD_HC : public ui::SheetImportDialog {
    Q_OBJECT
public:
    TfrmD_HC(Db& db, QWidget* parent);

public slots:
    // "导入": imports the shown rows.
    void importRows() override;

private:
    Db& db_;
    QCheckBox* withStock_;
    QComboBox* warehouse_;
};

}  // namespace fv
