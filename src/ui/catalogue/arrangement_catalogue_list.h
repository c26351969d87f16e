// What the two arrangement lists (花艺管理, 花艺查询) share: the criteria — 单位 and 花艺分类
// exact, 花艺名称 in the name or its initials, 备注, 花艺编号 and 花语 contained — over the live
// arrangements, newest first, and under the grid the bill of materials of the current row.
#pragma once

#include "ui/kit/query_screen.h"

namespace fv::ui {

class BillView;

class ArrangementCatalogueList : public QueryScreen {
    Q_OBJECT
public:
    // The declared columns must include 花艺编号 (the code) and the hidden ID.
    ArrangementCatalogueList(Db& db, QueryScreenDef def, QWidget* parent);

    // The live arrangements, newest first, with these columns.
    static ListQuery liveArrangements(QList<QueryColumn> columns);

    BillView* billView() const { return bill_; }

protected:
    // The selected row's ID, code and name.
    qint64 selectedId() const { return selectedValue("ID").toLongLong(); }
    QString selectedCode() const { return selectedValue("花艺编号").toString(); }
    QString selectedName() const { return selectedValue("花艺名称").toString(); }

private:
    void showCurrentBill();

    BillView* bill_;
};

}  // namespace fv::ui
