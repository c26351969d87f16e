// What the screen benchmarks do with a screen (offscreen): open 订单录入, and list a query
// screen's first screenful.
#pragma once

#include <memory>

#include "data/db.h"
#include "ui/kit/query_screen.h"

namespace fv {
class TfrmF_In;
}

namespace fv::bench {

// 订单录入 built with its lists filled, shown, and the events of its showing handled, so that a
// box has the focus for the first key. Session() must hold a logged-in user.
std::unique_ptr<TfrmF_In> openOrderEntry(Db& db);
// The name of the box with the focus; empty when none has it.
QString focusedBox(const TfrmF_In& screen);

// "查询" until the grid has its first screenful (and, on a document screen, the first
// document's lines).
void listFirstScreenful(ui::QueryScreen& screen);
// Lets the totals line, computed off the window's thread, arrive.
void waitForTotals(const ui::QueryScreen& screen);

}  // namespace fv::bench
