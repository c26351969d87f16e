// TfrmFindHC "花材 查找": the picker over the materials a material lookup found, opened when it
// found more than one. Columns 花材编号, 花材分类, 花材名称, 单位, 单价 (the price the caller
// takes), 备注; taking a row gives the caller its line values (see materialLine()).
#pragma once

#include <functional>

#include "stock/item_search.h"
#include "ui/catalogue/material_lookup.h"
#include "ui/kit/picker_dialog.h"

namespace fv {

class TfrmFindHC : public ui::PickerDialog {
    Q_OBJECT
public:
    TfrmFindHC(Db& db, MaterialLookupMode mode, const stock::ItemSearch& search,
               std::function<void(const ui::LineValues&)> take, QWidget* parent);
};

}  // namespace fv
