// 会员类别管理: the member types, each with the cumulative consumption from which it applies, the
// discount and the points ratio its members get, enabled or disabled.
#pragma once

#include "ui/kit/master_data_screen.h"

namespace fv {

class TfrmCType : public ui::MasterDataScreen {
public:
    explicit TfrmCType(Db& db, QWidget* parent = nullptr);
};

}  // namespace fv
