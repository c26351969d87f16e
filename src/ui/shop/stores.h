// 门店管理: the stores of the chain, with their contact data.
#pragma once

#include "ui/kit/master_data_screen.h"

namespace fv {

class TfrmStore : public ui::MasterDataScreen {
public:
    explicit TfrmStore(Db& db, QWidget* parent = nullptr);
};

}  // namespace fv
