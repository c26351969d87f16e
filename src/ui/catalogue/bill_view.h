// The bill of materials of one arrangement, read-only, as the arrangement lists show it under
// their grid: 花材编号, 花材分类, 花材名称, 单位, 数量, 单价, 金额 (数量 × 单价), 备注.
#pragma once

#include <QTableWidget>

#include "data/db.h"

namespace fv::ui {

class BillView : public QTableWidget {
    Q_OBJECT
public:
    explicit BillView(QWidget* parent = nullptr);

    // Shows the bill stored under the arrangement code (throws DbError); an empty code clears it.
    void showBill(Db& db, const QString& code);
};

}  // namespace fv::ui
