// 花艺查询: the live arrangements meeting the criteria, newest first, the bill of the current row
// under them, exported as "花艺表". No pop-up menu.
#pragma once

#include "ui/catalogue/arrangement_catalogue_list.h"

namespace fv {

class TfrmSP_Q : public ui::ArrangementCatalogueList {
    Q_OBJECT
public:
    explicit TfrmSP_Q(Db& db, QWidget* parent = nullptr);
};

}  // namespace fv
