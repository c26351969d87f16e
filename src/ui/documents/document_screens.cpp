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
        .item = "花材",
        .moneyFrame = "付款信息",
        .closesAfterSave = false,
    };
    return screens;
}

}  // namespace fv::ui
