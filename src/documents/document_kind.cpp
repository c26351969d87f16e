#include "documents/document_kind.h"

namespace fv::documents {

namespace {
bool isMaterial(const DocumentKind& kind) { return kind.items == stock::StockKind::Material; }
}  // namespace

QString itemWord(const DocumentKind& kind) { return isMaterial(kind) ? "花材" : "花艺"; }
QString catalogueTable(const DocumentKind& kind) { return isMaterial(kind) ? "BHC" : "BSP"; }
QString itemColumn(const DocumentKind& kind) { return isMaterial(kind) ? "HCID" : "SPID"; }
QString countColumn(const DocumentKind& kind) { return isMaterial(kind) ? "HCCount" : "SPCount"; }
QString priceColumn(const DocumentKind& kind) { return isMaterial(kind) ? "HCPrice" : "SPPrice"; }
QString sumColumn(const DocumentKind& kind) { return isMaterial(kind) ? "HCSum" : "SPSum"; }
QString warehouseColumn(const DocumentKind& kind) { return isMaterial(kind) ? "HName" : "WName"; }

const DocumentKind& materialPurchase() {
    static const DocumentKind kind{
        .table = "HC_In",
        .caption = "花材进货",
        .items = stock::StockKind::Material,
        .stock = StockDirection::In,
        .partner = PartnerBalance::Payable,
        .posting = funds::PostingKind::MaterialPurchase,
        .catalogueCostColumn = "theJJ",
        .partnerCaption = "供货商",
        .linesCaption = "花材明细",
        .paidCaption = "实付金额",
        .totalCaption = "合计金额",
        .owedCaption = "应付金额",
        .dateCaption = "进货日期",
        .linesVerb = "进货",
        .methodCaption = "付款方式",
        .voidedNote = "花材的进货价格保持不变。",
        .printSwitch = "HC_JH",
    };
    return kind;
}

}  // namespace fv::documents
