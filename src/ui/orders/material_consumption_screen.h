// 订单花材统计: the materials live orders consumed, by order date, store and customer type
// (group "统计条件"). On the left the materials summed one row per material (name and unit, most
// first) with "花材种类：" and their number; on the right every consumption row with its order,
// its staff and its material, and "花材总数：" with the sum of 数量 (counted off the window's
// thread). "Excel" exports the left list ("订单花材统计报表", plain).
#pragma once

#include "orders/material_consumption.h"
#include "ui/kit/query_screen.h"

class QLabel;
class QStandardItemModel;

namespace fv {

class TfrmDD_HC : public ui::QueryScreen {
    Q_OBJECT
public:
    explicit TfrmDD_HC(Db& db, QWidget* parent = nullptr);

    static ListQuery query();

    // The materials of the last "统计", as listed on the left.
    const QList<orders::ConsumedMaterial>& materials() const { return materials_; }

public slots:
    void exportRows() override;

private:
    void listMaterials();

    QStandardItemModel* materialModel_;
    QLabel* kinds_;
    QList<orders::ConsumedMaterial> materials_;
    bool listed_ = false;
};

}  // namespace fv
