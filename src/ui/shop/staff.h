// 员工管理: the staff of the user's store, whose names documents record as order taker,
// florist, delivery person and handler. The screen stays open when others open from the menu.
#pragma once

#include "ui/kit/master_data_screen.h"

namespace fv {

class TfrmArtificer : public ui::MasterDataScreen {
public:
    explicit TfrmArtificer(Db& db, QWidget* parent = nullptr);
};

}  // namespace fv
