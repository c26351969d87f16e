// The business report's spreadsheet: one sheet under the title shop name + "营业报表", in two
// column blocks: money in on the left (A–E), money out on the right (G–K). Each section is a
// title row, a heading row, its rows numbered from 1 and a "合计" row; then each side's totals
// and the balances, the same figures as the report window shows.
#pragma once

#include "export/sheet_document.h"
#include "reports/business_report.h"

namespace fv::reports {

spreadsheet::SheetDocument businessSheet(const BusinessReport& r, const QString& shopName);

}  // namespace fv::reports
