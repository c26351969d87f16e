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
    MaterialLookupMode itemLookup = MaterialLookupMode::Purchase;
    QString moneyFrame;    // "付款信息"
    bool closesAfterSave = false;  // else the screen is cleared for the next document
    bool recountsOnClose = true;   // closing the entry recounts the main window's reminders

    // The query and line query: over every store (else the stores the user may see); the line
    // query's title and export title when not the kind's caption + "明细查询" / "明细报表".
    bool queriesAllStores = false;
    bool queryDatedFromToday = false;  // the query's dates: the month up to the computer's date, not the work date
    QString lineQueryTitle{};
    QString lineExportTitle{};

    // The query and line-query exports' column widths in characters, "序号" first.
    QList<double> documentSheetWidths;
    QList<double> lineSheetWidths;
};

// 进货: the material purchase.
const DocumentScreens& materialPurchaseScreens();
// 摆租: the material rental.
const DocumentScreens& materialRentalScreens();

}  // namespace fv::ui
