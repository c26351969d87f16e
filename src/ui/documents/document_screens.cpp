#include "ui/documents/document_screens.h"

namespace fv::ui {

const DocumentScreens& materialPurchaseScreens() {
    static const DocumentScreens screens{
        .kind = &documents::materialPurchase(),
        .entryClass = "TfrmHC_In",
        .entryTitle = "花材进货录入",
        .partnerCaller = PartnerCaller::MaterialPurchase,
        .partnerFrame = "供货商",
        .partnerName = "单位名称",
        .itemLookup = MaterialLookupMode::Purchase,
        .moneyFrame = "付款信息",
        .closesAfterSave = false,
        .documentSheetWidths = {4, 8, 8, 8, 16, 8, 8, 8, 10, 10, 10, 12},
        .lineSheetWidths = {4, 8, 8, 8, 16, 8, 8, 12, 4, 6, 4, 6, 8, 8, 8, 8},
    };
    return screens;
}

}  // namespace fv::ui
