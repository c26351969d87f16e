// Order management's two spreadsheet items: the current order's sign-off sheet and goods list,
// read from the database by the order number, written and opened as the exports are (the export
// right, the Export folder, the messages when writing fails or nothing opens the file).
#pragma once

#include <QString>

#include "data/db.h"

class QWidget;

namespace fv::ui {

// Shown instead of a sheet when the user has no export right.
inline constexpr char kNoExportRightMessage[] = "没有导出权限，不能生成EXCEL文件！";

// "生成EXCEL签收单"; nothing without an order number.
void exportSignOffSheet(Db& db, const QString& number, QWidget* parent);
// "生成EXCLE商品明细单"; nothing without an order number.
void exportGoodsList(Db& db, const QString& number, QWidget* parent);

}  // namespace fv::ui
