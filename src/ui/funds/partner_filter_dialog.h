// 查询 of the partner management screen: criteria that narrow its list. Each criterion ticks
// itself when its box is edited; "查询" accepts the dialog, and the screen takes filter().
#pragma once

#include <QDialog>
#include <QList>

#include "data/db.h"
#include "data/sql_fragment.h"

namespace fv {

namespace ui {
class FilterRow;
}

class TfrmUnits_Q : public QDialog {
    Q_OBJECT
public:
    TfrmUnits_Q(Db& db, QWidget* parent = nullptr);

    // The ticked criteria, each " AND (...)".
    SqlFragment filter() const;

private:
    QList<ui::FilterRow*> criteria_;
};

}  // namespace fv
