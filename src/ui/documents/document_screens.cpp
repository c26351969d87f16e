/*
 * Holds the screen declaration of each stock-document kind as a function-local static, built once
 * on the first call and returned by reference. The material purchase, sale and rental spell out
 * every field with designated initializers. The other kinds start from a helper in an anonymous
 * namespace (stockOnlyScreens, arrangementScreens, arrangementTradeScreens) and change a few
 * fields in an immediately invoked lambda. Each declaration keeps the address of the kind its
 * documents accessor returns, so that kind must outlive the declaration.
 */
#include "ui/documents/document_screens.h"

namespace fv::ui {

const DocumentScreens& materialPurchaseScreens() {
    // Designated initializers must name fields in the struct's declaration order. linesFrame is
    // left out here, so it keeps its empty default and the line frame's caption falls back to the
    // kind's verb + "明细".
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
        .countCaption = {},
        .lookupKeepsStockRule = false,
        .linesNeedWarehouse = false,
        .recountsOnClose = true,
        .queriesAllStores = false,
        .queryDatedFromToday = false,
        .lineQueryTitle = {},
        .documentSheetTitle = {},
        .lineSheetTitle = {},
        .documentSheetLeavesOut = {"录入人"},
        .lineSheetLeavesOut = {},
        .documentSheetWidths = {4, 8, 8, 8, 16, 8, 8, 8, 10, 10, 10, 12},
        .lineSheetWidths = {4, 8, 8, 8, 16, 8, 8, 12, 4, 6, 4, 6, 8, 8, 8, 8},
    };
    return screens;
}

// Unlike the purchase, the sale closes after a save and keeps the stock rule in its lookup. Its
// exports carry two more columns: 14 document widths against 12, and 18 line widths against 16.
const DocumentScreens& materialSaleScreens() {
    static const DocumentScreens screens{
        .kind = &documents::materialSale(),
        .entryClass = "TfrmHC_XS_In",
        .entryTitle = "花材销售录入",
        .partnerCaller = PartnerCaller::MaterialSale,
        .partnerFrame = "客户信息",
        .partnerName = "客户名称",
        .itemLookup = MaterialLookupMode::Sale,
        .moneyFrame = "收款信息",
        .closesAfterSave = true,
        .countCaption = {},
        .lookupKeepsStockRule = true,
        .linesNeedWarehouse = false,
        .recountsOnClose = true,
        .queriesAllStores = false,
        .queryDatedFromToday = false,
        .lineQueryTitle = {},
        .documentSheetTitle = {},
        .lineSheetTitle = {},
        .documentSheetLeavesOut = {"录入人"},
        .lineSheetLeavesOut = {},
        .documentSheetWidths = {4, 8, 8, 8, 16, 8, 8, 8, 8, 8, 8, 8, 6, 6},
        .lineSheetWidths = {4, 8, 8, 8, 16, 8, 8, 12, 4, 6, 4, 6, 8, 8, 8, 8, 6, 6},
    };
    return screens;
}

// The rental leaves the stock rule off, so its lines may take stock below zero. It does not
// recount reminders on close, queries every store and dates its query from the computer's date.
// Its widths list only the number column, 4.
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
        .countCaption = {},
        .lookupKeepsStockRule = false,
        .linesNeedWarehouse = false,
        .recountsOnClose = false,
        .queriesAllStores = true,
        .queryDatedFromToday = true,
        .lineQueryTitle = "摆租明显查询",
        .documentSheetTitle = {},
        .lineSheetTitle = "花材摆租报明显表",
        .documentSheetLeavesOut = {"录入人"},
        .lineSheetLeavesOut = {},
        // Only the number column's width is set.
        .documentSheetWidths = {4},
        .lineSheetWidths = {4},
    };
    return screens;
}

namespace {
// Transfer, loss and overflow: one frame, lines at the purchase price in the chosen warehouse,
// no quick add; their document exports leave the store out.
DocumentScreens stockOnlyScreens(const documents::DocumentKind& kind, const QString& entryClass, bool outOfStock) {
    // Partner fields keep their defaults, so partnerFrame stays empty and these kinds show no
    // partner frame. Titles are built from the kind's caption: a caption C gives C录入, C表 and C明细表.
    // The money frame takes the lines verb instead of the caption.
    DocumentScreens s;
    s.kind = &kind;
    s.entryClass = entryClass;
    s.entryTitle = kind.caption + "录入";
    s.itemLookup = MaterialLookupMode::LossOverflowTransfer;
    s.moneyFrame = kind.linesVerb + "信息";
    s.closesAfterSave = true;
    // The transfer and loss pass true and the overflow false, so only an overflow may add lines
    // for items the warehouse does not hold.
    s.lookupKeepsStockRule = outOfStock;
    s.linesNeedWarehouse = true;
    s.documentSheetTitle = kind.caption + "表";
    s.lineSheetTitle = kind.caption + "明细表";
    s.documentSheetLeavesOut = {"门店名称", "录入人"};
    return s;
}
}  // namespace

const DocumentScreens& materialTransferScreens() {
    // The immediately invoked lambda lets the static start from a helper's result and adjust it,
    // while still being built only once.
    static const DocumentScreens screens = [] {
        DocumentScreens s = stockOnlyScreens(documents::materialTransfer(), "TfrmHC_DB_In", true);
        s.documentSheetWidths = {4, 10, 10, 10, 10, 10, 20};
        s.lineSheetWidths = {4, 8, 8, 8, 8, 8, 8, 8, 12, 4, 5, 6, 8, 8, 8};
        return s;
    }();
    return screens;
}

const DocumentScreens& materialLossScreens() {
    static const DocumentScreens screens = [] {
        DocumentScreens s = stockOnlyScreens(documents::materialLoss(), "TfrmHC_Out", true);
        // countCaption renames the grid's quantity heading; the transfer leaves it empty, so its
        // heading is "数量".
        s.countCaption = "报损数量";
        s.lineSheetLeavesOut = {"门店名称"};
        s.documentSheetWidths = {4, 10, 10, 10, 10, 30};
        s.lineSheetWidths = {4, 10, 10, 10, 10, 10, 20, 6, 6, 6, 8, 10, 10};
        return s;
    }();
    return screens;
}

const DocumentScreens& materialOverflowScreens() {
    static const DocumentScreens screens = [] {
        // Because outOfStock is false, the lookup offers items whatever their stock. The overflow
        // is also the only one of the three with its own line-query title.
        DocumentScreens s = stockOnlyScreens(documents::materialOverflow(), "TfrmHC_BY", false);
        s.countCaption = "报溢数量";
        s.lineSheetLeavesOut = {"门店名称"};
        s.lineQueryTitle = "花材报溢明细";
        s.documentSheetWidths = {4, 10, 10, 10, 10, 30};
        s.lineSheetWidths = {4, 10, 10, 10, 10, 10, 20, 6, 6, 6, 8, 10, 10};
        return s;
    }();
    return screens;
}

namespace {
// The arrangement documents stay open after a save for the next document; their line frames and
// exports follow the material ones.
DocumentScreens arrangementScreens(const documents::DocumentKind& kind, const QString& entryClass) {
    // Unlike stockOnlyScreens, the lines do not need a warehouse, the screen stays open for the
    // next document, and the money frame is the caption + "信息". lookupKeepsStockRule starts false,
    // and each kind that needs it sets it.
    DocumentScreens s;
    s.kind = &kind;
    s.entryClass = entryClass;
    s.entryTitle = kind.caption + "录入";
    s.itemLookup = MaterialLookupMode::LossOverflowTransfer;
    s.moneyFrame = kind.caption + "信息";
    s.closesAfterSave = false;
    s.linesFrame = kind.linesCaption;
    s.lineSheetWidths = {4, 8, 8, 8, 8, 8, 8, 10, 8, 16, 4, 4, 4, 6, 8};
    return s;
}

// The purchase and the sale: the partner and money frames, their exports without the user.
DocumentScreens arrangementTradeScreens(const documents::DocumentKind& kind, const QString& entryClass) {
    // Clearing linesFrame sends the purchase and sale back to the kind's verb + "明细" for the line
    // frame. They use 12 document widths and inherit the 15 line widths.
    DocumentScreens s = arrangementScreens(kind, entryClass);
    s.linesFrame = {};
    s.documentSheetLeavesOut = {"录入人"};
    s.documentSheetWidths = {4, 8, 8, 8, 24, 8, 8, 8, 8, 8, 8, 14};
    return s;
}
}  // namespace

const DocumentScreens& arrangementPurchaseScreens() {
    static const DocumentScreens screens = [] {
        DocumentScreens s = arrangementTradeScreens(documents::arrangementPurchase(), "TfrmSP_JH");
        s.partnerCaller = PartnerCaller::ArrangementPurchase;
        s.partnerFrame = "供货商";
        s.partnerName = "单位名称";
        // Restores the purchase lookup in place of the LossOverflowTransfer one set by
        // arrangementScreens.
        s.itemLookup = MaterialLookupMode::Purchase;
        s.moneyFrame = "付款信息";
        return s;
    }();
    return screens;
}

const DocumentScreens& arrangementSaleScreens() {
    static const DocumentScreens screens = [] {
        DocumentScreens s = arrangementTradeScreens(documents::arrangementSale(), "TfrmSP_XS");
        s.partnerCaller = PartnerCaller::ArrangementSale;
        s.partnerFrame = "客户信息";
        s.partnerName = "客户名称";
        s.itemLookup = MaterialLookupMode::Sale;
        s.moneyFrame = "收款信息";
        s.lookupKeepsStockRule = true;
        // << appends to the list set by arrangementTradeScreens, so the sheet leaves out three
        // columns: 录入人, 进货 and 利润. The line sheet's list, by contrast, is replaced.
        s.documentSheetLeavesOut << "进货" << "利润";
        s.lineSheetLeavesOut = {"成本", "利润"};
        return s;
    }();
    return screens;
}

const DocumentScreens& arrangementTransferScreens() {
    static const DocumentScreens screens = [] {
        DocumentScreens s = arrangementScreens(documents::arrangementTransfer(), "TfrmSP_DB");
        s.lookupKeepsStockRule = true;
        // The transfer sets no line widths, so it keeps arrangementScreens' 15.
        s.documentSheetWidths = {4, 10, 10, 10, 10, 10, 10, 40, 10};
        return s;
    }();
    return screens;
}

const DocumentScreens& arrangementLossScreens() {
    static const DocumentScreens screens = [] {
        DocumentScreens s = arrangementScreens(documents::arrangementLoss(), "TfrmSP_BS");
        s.lookupKeepsStockRule = true;
        // The loss and overflow share the same 8 document widths and 14 line widths; only the loss
        // keeps the stock rule.
        s.documentSheetWidths = {4, 10, 10, 10, 10, 10, 50, 10};
        s.lineSheetWidths = {4, 8, 8, 8, 8, 8, 10, 8, 16, 4, 4, 4, 6, 16};
        return s;
    }();
    return screens;
}

const DocumentScreens& arrangementOverflowScreens() {
    static const DocumentScreens screens = [] {
        DocumentScreens s = arrangementScreens(documents::arrangementOverflow(), "TfrmSP_BY");
        s.documentSheetWidths = {4, 10, 10, 10, 10, 10, 50, 10};
        s.lineSheetWidths = {4, 8, 8, 8, 8, 8, 10, 8, 16, 4, 4, 4, 6, 16};
        return s;
    }();
    return screens;
}

const DocumentScreens& arrangementProductionScreens() {
    static const DocumentScreens screens = [] {
        // Built from a default DocumentScreens, not a helper. itemLookup therefore stays
        // MaterialLookupMode::Purchase, partnerFrame stays empty, and the stock rule stays off.
        DocumentScreens s;
        s.kind = &documents::arrangementProduction();
        s.entryClass = "TfrmSP_ZZ";
        s.entryTitle = "花艺制作录入";
        s.linesFrame = "花艺明细";
        s.moneyFrame = "花艺制作信息";
        s.closesAfterSave = false;
        s.documentSheetWidths = {4, 10, 10, 10, 10, 10, 10, 40, 10};
        s.lineSheetWidths = {4, 8, 8, 8, 8, 8, 8, 10, 8, 16, 4, 4, 4, 6, 8};
        return s;
    }();
    return screens;
}

}  // namespace fv::ui
