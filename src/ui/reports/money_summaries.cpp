/*
 * Four summary screens that differ only in the options they pass to SummaryScreen. Each passes an
 * object name, a title and the money side, plus a flag that is true for the two month reports and
 * false for the two day reports.
 */
#include "ui/reports/money_summaries.h"

namespace fv {

using reports::SummarySide;

TfrmBB_XS::TfrmBB_XS(Db& db, QWidget* parent)
    : SummaryScreen(db, {"TfrmBB_XS", "销售日报表", SummarySide::MoneyIn, false}, parent) {}
TfrmBB_XSM::TfrmBB_XSM(Db& db, QWidget* parent)
    : SummaryScreen(db, {"TfrmBB_XSM", "销售月报表", SummarySide::MoneyIn, true}, parent) {}
TfrmBB_JH::TfrmBB_JH(Db& db, QWidget* parent)
    : SummaryScreen(db, {"TfrmBB_JH", "付款日报表", SummarySide::MoneyOut, false}, parent) {}
TfrmBB_JHM::TfrmBB_JHM(Db& db, QWidget* parent)
    : SummaryScreen(db, {"TfrmBB_JHM", "付款月报表", SummarySide::MoneyOut, true}, parent) {}

}  // namespace fv
