// "新增 花材" (TfrmNewHC) and "新增花材" (TfrmNewHC_DD): the quick add of a material, opened by the
// entry grids when their lookup finds nothing and by the order's item finder. It starts with both
// prices "0" and a proposed code; 保存 runs the quick add's checks (the same name and unit among live
// materials is refused with "花材 添加重复！"), inserts the material and closes as accepted. The
// caller reads the new material's ID from savedId() and fills its line from it.
#pragma once

#include "ui/catalogue/material_dialog.h"

namespace fv {

class TfrmNewHC : public MaterialDialog {
    Q_OBJECT
public:
    TfrmNewHC(Db& db, QWidget* parent);

    // The saved material's ID (0 before a save).
    qint64 savedId() const { return savedId_; }

protected:
    TfrmNewHC(Db& db, const QString& caption, QWidget* parent);

private:
    stock::MaterialSave store(const stock::MaterialFields& fields) override;
    void stored(const stock::MaterialFields& fields, qint64 id) override;

    qint64 savedId_ = 0;
};

// The same dialog as the order entry's item finder opens it.
class TfrmNewHC_DD : public TfrmNewHC {
    Q_OBJECT
public:
    TfrmNewHC_DD(Db& db, QWidget* parent);
};

}  // namespace fv
