// 往来单位查询: the live partner units of every store, filtered by any of their fields, with the
// row count; "Excel" exports the listed units.
#pragma once

#include "ui/kit/query_screen.h"

namespace fv {

class TfrmUnits_Q1 : public ui::QueryScreen {
    Q_OBJECT
public:
    explicit TfrmUnits_Q1(Db& db, QWidget* parent = nullptr);
};

}  // namespace fv
