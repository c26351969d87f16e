// The screens of each stock-document kind, as declarations: what the generated entry, manage,
// query and line-query screens need beyond the kind itself (documents/document_kind.h): their
// classes and titles, which partner lookup and which item lookup they use, and the frames'
// captions, and the widths of the exported sheets. A new kind adds a declaration here, not a
// screen.
#pragma once

#include <QList>
#include <QString>

#include "documents/document_kind.h"
#include "ui/catalogue/material_lookup.h"
#include "ui/funds/partner_lookup.h"

namespace fv::ui {

struct DocumentScreens {
    const documents::DocumentKind* kind = nullptr;

    // The entry screen.
    QString entryClass;    // "TfrmHC_In"
    QString entryTitle;    // "花材进货录入"
    PartnerCaller partnerCaller = PartnerCaller::MaterialPurchase;
    QString partnerFrame;  // "供货商"; the kinds without a partner have no partner frame
    QString partnerName;   // the label of the looked-up name: "单位名称"
    MaterialLookupMode itemLookup = MaterialLookupMode::Purchase;  // the lookup of material lines
    QString moneyFrame;    // "付款信息"; the frame of warehouse and handler of a kind without money
    bool closesAfterSave = false;  // else the screen is cleared for the next document
    QString countCaption;          // the grid's quantity heading ("报损数量"); empty: "数量"
    // The item lookup offers only items with stock in the (source) warehouse when the shop keeps
    // stock and allows none below zero, and the save then refuses a line the warehouse no longer
    // holds. Without it (a rental) the lines may take the stock below zero.
    bool lookupKeepsStockRule = false;
    // The lines belong to the chosen (source) warehouse: the lookup asks for it first, and choosing
    // another empties the grid.
    bool linesNeedWarehouse = false;
    bool recountsOnClose = true;   // closing the entry recounts the main window's reminders
    // The first words of the line frame's caption ("花艺明细"); empty: the kind's verb + "明细".
    QString linesFrame{};

    // The query and line query: over every store (else the stores the user may see).
    bool queriesAllStores = false;
    bool queryDatedFromToday = false;  // the query's dates: the month up to the computer's date, not the work date

    // The line query's title; empty: the kind's caption + "明细查询".
    QString lineQueryTitle;
    // The query and line-query exports: titles (empty: caption + "报表" / "明细报表"), the list
    // columns they leave out, and column widths in characters, "序号" first.
    QString documentSheetTitle;
    QString lineSheetTitle;
    QStringList documentSheetLeavesOut;
    QStringList lineSheetLeavesOut;
    QList<double> documentSheetWidths;
    QList<double> lineSheetWidths;
};

// 进货: the material purchase.
const DocumentScreens& materialPurchaseScreens();
// 销售, 调拨, 报损 and 报溢 of materials.
const DocumentScreens& materialSaleScreens();
const DocumentScreens& materialTransferScreens();
const DocumentScreens& materialLossScreens();
const DocumentScreens& materialOverflowScreens();
// 摆租: the material rental.
const DocumentScreens& materialRentalScreens();
// 进货, 销售, 调拨, 报损 and 报溢 of arrangements.
const DocumentScreens& arrangementPurchaseScreens();
const DocumentScreens& arrangementSaleScreens();
const DocumentScreens& arrangementTransferScreens();
const DocumentScreens& arrangementLossScreens();
const DocumentScreens& arrangementOverflowScreens();
// 制作: the arrangement production.
const DocumentScreens& arrangementProductionScreens();

}  // namespace fv::ui
