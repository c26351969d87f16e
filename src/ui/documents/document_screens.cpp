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
        .recountsOnClose = true,
        .queriesAllStores = false,
        .queryDatedFromToday = false,
        .documentSheetWidths = {4, 8, 8, 8, 16, 8, 8, 8, 10, 10, 10, 12},
        .lineSheetWidths = {4, 8, 8, 8, 16, 8, 8, 12, 4, 6, 4, 6, 8, 8, 8, 8},
    };
    return screens;
}

const DocumentScreens& materialRentalScreens() {
    static const DocumentScreens screens{
        .kind = &documents::materialRental(),
        .entryClass = "TfrmHC_BZ_In",
        .entryTitle = "花材摆租录入",
        .partnerCaller = PartnerCaller::MaterialRental,
        .partnerFrame = "客户信息",
        .partnerName = "客户名称",
        .itemLookup = MaterialLookupMode::Rental,
        .moneyFrame = "收款信息",
        .closesAfterSave = true,
        .recountsOnClose = false,
        .queriesAllStores = true,
        .queryDatedFromToday = true,
        .lineQueryTitle = "摆租明显查询",
        .lineExportTitle = "花材摆租报明显表",
        // Only the number column's width is set.
        .documentSheetWidths = {4},
        .lineSheetWidths = {4},
    };
    return screens;
}

}  // namespace fv::ui
