// 花艺管理: the live arrangements meeting the criteria, enabled or not, newest first, with the bill
// of the current row under them. The pop-up edits an arrangement, changes the listed sale prices,
// recalculates the listed costs from the materials' purchase prices, enables or disables, voids
// (with or without its bill), and shows, lists, uploads or deletes pictures.
#pragma once

#include "stock/arrangements.h"
#include "ui/catalogue/arrangement_catalogue_list.h"

namespace fv {

class TfrmSP_M : public ui::ArrangementCatalogueList {
    Q_OBJECT
public:
    explicit TfrmSP_M(Db& db, QWidget* parent = nullptr);

private:
    void editArrangement();
    void changePrices();
    void recalculate();
    void setState(const QString& state);
    void voidArrangement(stock::VoidKind kind);
    void showPicture();
    void listPictures();
    void managePicture();
    void deletePicture();
};

}  // namespace fv
