// 导入会员: reads the first sheet of an Excel file (.xls or .xlsx), shows its rows, and imports
// them as members of the chosen type in one transaction, with a progress bar that can cancel.
// exec() returns Accepted after an import; the caller then reloads its list.
#pragma once

#include <QDialog>

#include "data/db.h"
#include "export/sheet_reader.h"

class QComboBox;
class QGroupBox;
class QPushButton;
class QTableView;

namespace fv {

class TfrmInData : public QDialog {
    Q_OBJECT
public:
    TfrmInData(Db& db, QWidget* parent);

public slots:
    // "打开": asks for the file, then opens it.
    void chooseFile();
    // Reads the file's first sheet into the grid and enables "导入"; a file that cannot be read
    // is reported and the grid stays as it was.
    void openFile(const QString& path);
    // "导入": imports the shown rows.
    void importRows();

private:
    Db& db_;
    QComboBox* type_;
    QGroupBox* group_;
    QTableView* grid_;
    QPushButton* import_;
    spreadsheet::SheetTable table_;
};

}  // namespace fv
