// The frame of the spreadsheet import dialogs: the screen's own options on the top row with the
// reminder "打开的EXCEL文件的底部一定是Sheet1", the first sheet of the opened file (.xls or .xlsx)
// in a grid under "EXCEL数据  共有 N 条数据", and 打开 / 导入 / 退出. 导入 is enabled once a sheet
// with rows is open; the screen's import runs under a progress dialog that can cancel, and ends
// with "数据导入 保存成功！" and its report (each skipped row with its reason in the details),
// closing the dialog as accepted.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

#include "export/sheet_reader.h"

class QGroupBox;
class QHBoxLayout;
class QPushButton;
class QTableView;

namespace fv::ui {

// What an import did: why nothing was written, or that it was cancelled, or its report with the
// rows it skipped, one line each.
struct ImportOutcome {
    QString problem;
    bool cancelled = false;
    QString report;
    QString skippedRows;
};

// Called with the rows handled so far and the total; false cancels.
using ImportProgress = std::function<bool(int rowsDone, int totalRows)>;

class SheetImportDialog : public QDialog {
    Q_OBJECT
public:
    SheetImportDialog(const QString& caption, QWidget* parent);

public slots:
    // "打开": asks for the file, then opens it.
    void chooseFile();
    // Reads the file's first sheet into the grid; a file that cannot be read is reported and the
    // grid stays as it was.
    void openFile(const QString& path);
    // "导入": the screen's checks and import.
    virtual void importRows() = 0;

protected:
    // Puts a widget of the screen's options on the top row, before the reminder.
    void addOption(QWidget* widget);
    const spreadsheet::SheetTable& table() const { return table_; }
    // Widths of the grid's first columns, in pixels, applied to every opened sheet.
    void setColumnWidths(const QList<int>& widths) { widths_ = widths; }
    // Runs the import under the progress dialog (labelled progressText) and shows its outcome.
    void runImport(const QString& progressText, const std::function<ImportOutcome(const ImportProgress&)>& import);

private:
    QHBoxLayout* options_;
    QGroupBox* group_;
    QTableView* grid_;
    QPushButton* import_;
    QList<int> widths_;
    spreadsheet::SheetTable table_;
};

}  // namespace fv::ui
