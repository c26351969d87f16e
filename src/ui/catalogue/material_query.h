// 花材查询: the live, enabled materials meeting the criteria (花材分类 exact, 花材名称 in the name
// or its initials, 花材编号 and 备注 contained), exported as "花材表". The pop-up shows, lists and
// uploads pictures, edits a material (also on a double click), changes the listed sale prices, and
// deletes the listed materials — softly: they stay for the documents that refer to them.
#pragma once

#include "ui/kit/query_screen.h"

namespace fv {

class TfrmHC_Q : public ui::QueryScreen {
    Q_OBJECT
public:
    explicit TfrmHC_Q(Db& db, QWidget* parent = nullptr);

private:
    qint64 selectedId() const { return selectedValue("ID").toLongLong(); }
    QString selectedCode() const { return selectedValue("花材编号").toString(); }
    QString selectedName() const { return selectedValue("花材名称").toString(); }

    void showPicture();
    void listPictures();
    void managePicture();
    void editMaterial();
    void changePrices();
    void deleteListed();
};

}  // namespace fv
