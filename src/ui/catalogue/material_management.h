// 花材管理: the material catalogue's record editor over the live materials, enabled or not. Rows
// are saved through the material service (its checks; a code another live material has is
// refused) and deleted softly, one or the whole list, so that documents, stock rows and bills
// still find them. The panel shows the material's picture; a picture chosen with "上传图片" is
// shown at once and stored under the material's code by the next save.
#pragma once

#include "ui/kit/master_data_screen.h"

namespace fv {

namespace ui {
class PictureArea;
}

class TfrmHC : public ui::MasterDataScreen {
    Q_OBJECT
public:
    TfrmHC(Db& db, QWidget* parent);

    // Shows the chosen .jpg and keeps it for the next save; a file that is no image is refused.
    void choosePicture(const QString& path);

public slots:
    // "上传图片": asks for the file.
    void askForPicture();
    // "删除图片": deletes the shown material's picture and thumbnail, after asking.
    void deletePictures();

private:
    // The fields of a new row: the next code, proposed without taking it, and prices of 0.
    ui::FieldValues proposed(Db& db);
    ui::SaveResult save(Db& db, qint64 id, const ui::FieldValues& values);
    // The picture of the code in the fields, or the chosen file.
    void showPicture();

    ui::PictureArea* picture_ = nullptr;
    QString chosenPicture_;
    QString proposedCode_;  // a new row's code box still holding it draws the code at the save
};

}  // namespace fv
