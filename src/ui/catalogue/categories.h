// 花材分类管理 and 花艺分类管理: the record editors of the two category lists, saved and deleted
// through the category service; "全部删除" empties the list (materials and arrangements keep their
// category's name as text). Material categories are kept by every user; arrangement categories
// need the modify and delete rights.
#pragma once

#include "ui/kit/master_data_screen.h"

namespace fv {

class TfrmHCType : public ui::MasterDataScreen {
    Q_OBJECT
public:
    TfrmHCType(Db& db, QWidget* parent);
};

class TfrmSptype : public ui::MasterDataScreen {
    Q_OBJECT
public:
    TfrmSptype(Db& db, QWidget* parent);
};

}  // namespace fv
