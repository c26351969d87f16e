// 往来单位管理: the live partner units of the user's store, added, edited and deleted on the
// record panel under the list; the pop-up narrows the list (查询, 全部). Saves go through the partner services, which refuse a name another
// live unit of the store has, on add and on rename; a delete marks the unit deleted and keeps its
// balances.
#pragma once

#include "ui/kit/master_data_screen.h"

namespace fv {

class TfrmUnits : public ui::MasterDataScreen {
    Q_OBJECT
public:
    explicit TfrmUnits(Db& db, QWidget* parent = nullptr);

private:
    // Narrows the list by the criteria of TfrmUnits_Q.
    void query();
};

}  // namespace fv
