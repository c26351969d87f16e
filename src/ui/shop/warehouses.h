// 仓库管理: the warehouses of the user's store. Stock rows name their warehouse, so names are
// unique over all stores.
#pragma once

#include "ui/kit/master_data_screen.h"

namespace fv {

class TfrmBWare : public ui::MasterDataScreen {
public:
    explicit TfrmBWare(Db& db, QWidget* parent = nullptr);
};

}  // namespace fv
