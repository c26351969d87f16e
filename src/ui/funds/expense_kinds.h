// 支出类型 and 支出明细: the two dictionaries that classify expenses, a type and the details under
// it. Both are master-data screens; a detail names its type, and a detail's name is unique across
// all types.
#pragma once

#include "ui/kit/master_data_screen.h"

namespace fv {

class TfrmBOutType : public ui::MasterDataScreen {
    Q_OBJECT
public:
    explicit TfrmBOutType(Db& db, QWidget* parent = nullptr);
};

class TfrmBOutMX : public ui::MasterDataScreen {
    Q_OBJECT
public:
    explicit TfrmBOutMX(Db& db, QWidget* parent = nullptr);
};

}  // namespace fv
