// TfrmFindHY "查找花艺": the picker of the arrangement documents (production, transfer, loss,
// overflow, purchase, sale), opened when their lookup finds more than one arrangement. The caller
// gives the list, normally stock::arrangementSearch (花艺编号, 花艺分类, 花艺名称, 单位, 单价,
// 备注, hidden ID and theJJ). Taking a row gives the caller the line values "name", "unit",
// "count" 1, "price" (the 单价 column), "SPID", "code" and "cost" (theJJ); each grid keeps those
// it shows.
#pragma once

#include <functional>

#include "ui/kit/line_grid_model.h"
#include "ui/kit/picker_dialog.h"

namespace fv {

// The line values of a row of the finder's list (stock::arrangementSearch), as above.
ui::LineValues arrangementLine(const QVariantMap& row);

class TfrmFindHY : public ui::PickerDialog {
    Q_OBJECT
public:
    TfrmFindHY(Db& db, const PagedSelect& list, std::function<void(const ui::LineValues&)> take, QWidget* parent);
};

}  // namespace fv
