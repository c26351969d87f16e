// The "Excel" button of every list, query and report screen: checks the export right, writes the
// rows to an .xlsx file in the home folder's "Export" folder (with a cancel-able progress dialog
// for long results) and opens it with the desktop's spreadsheet application. Forms laid out cell
// by cell (an order's sign-off sheet) go the same way. A written file is
// never deleted: when nothing can open it, it stays in the folder and the message says where,
// with a button that opens the folder.
#pragma once

#include <QString>
#include <functional>

#include "export/export_request.h"
#include "export/row_source.h"
#include "export/sheet_document.h"

class QWidget;

namespace fv::ui {

// Shown when the file cannot be written.
inline constexpr char kExportFailedMessage[] = "无法创建Xls文件，请确认是否安装EXCEL";
// Shown when the file was written but nothing could open it; %1 is the file's full path.
inline constexpr char kExportKeptMessage[] = "已导出到 %1，没有可以打开它的程序。";
// The button of that message that opens the Export folder.
inline constexpr char kOpenFolderButton[] = "打开文件夹";
// Results longer than this show a progress dialog.
inline constexpr qint64 kExportProgressThreshold = 3000;

// Opens a finished export, or the Export folder, with the desktop's application for it; false
// when none is registered or none could be started.
using SpreadsheetOpener = std::function<bool(const QString& path)>;
// Replaces the opener (tests use this so that no program starts); an empty function restores
// the desktop's default application.
void setSpreadsheetOpener(SpreadsheetOpener opener);

enum class ExportOutcome {
    NotAllowed,  // the user has no export right: nothing happened, nothing was shown
    Opened,      // written and handed to the spreadsheet application
    Kept,        // written, but nothing could open it: the file stays, the message says where
    Cancelled,   // the user cancelled the progress dialog; no file is left
    Failed       // not written: the message was shown; no file is left
};

// The logged-in user may export (Session().RightE is not "否").
bool holdsExportRight();

// The folder exports are written to: "Export" in the home folder.
QString exportFolder();

// Exports the rows. The request gives the screen's title, columns, layout and totals; the shop
// name in front of the title is always the logged-in shop's (Session().DName). The file is named
// after the screen's title and the current time.
ExportOutcome exportSheet(QWidget* parent, spreadsheet::ExportRequest request, spreadsheet::RowSource& rows);

// Writes a form laid out cell by cell into the same folder, with the same right, messages and
// opening; the file is named after `fileTitle` and the current time.
ExportOutcome exportDocument(QWidget* parent, const spreadsheet::SheetDocument& document, const QString& fileTitle);

// The same for a report whose only output is its workbook (a menu item, not the "Excel" button of
// a screen): written and opened whatever the export right.
ExportOutcome showReportDocument(QWidget* parent, const spreadsheet::SheetDocument& document, const QString& fileTitle);

}  // namespace fv::ui
