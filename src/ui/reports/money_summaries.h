// The day and month summaries of money in and out: 收款日报表, 收款月报表, 付款日报表, 付款月报表.
#pragma once

#include "ui/kit/summary_screen.h"

namespace fv {

class TfrmBB_XS : public ui::SummaryScreen {
public:
    explicit TfrmBB_XS(Db& db, QWidget* parent = nullptr);
};
class TfrmBB_XSM : public ui::SummaryScreen {
public:
    explicit TfrmBB_XSM(Db& db, QWidget* parent = nullptr);
};
class TfrmBB_JH : public ui::SummaryScreen {
public:
    explicit TfrmBB_JH(Db& db, QWidget* parent = nullptr);
};
class TfrmBB_JHM : public ui::SummaryScreen {
public:
    explicit TfrmBB_JHM(Db& db, QWidget* parent = nullptr);
};

}  // namespace fv
