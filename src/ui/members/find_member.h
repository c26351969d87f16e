// "会员 查找": the picker over the members a lookup found, opened when a lookup finds more than
// one. Taking a row hands the member's id to the caller.
#pragma once

#include <functional>

#include "members/member_lookup.h"
#include "ui/kit/picker_dialog.h"

namespace fv {

class TfrmFindCustom : public ui::PickerDialog {
    Q_OBJECT
public:
    TfrmFindCustom(Db& db, members::LookupBy by, const QString& text, std::function<void(qint64 cid)> take,
                   QWidget* parent);
};

}  // namespace fv
