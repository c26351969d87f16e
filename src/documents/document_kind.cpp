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
QString warehouseColumn(const DocumentKind& kind) {
    if (!kind.warehouseField.isEmpty()) return kind.warehouseField;
    return isMaterial(kind) ? "HName" : "WName";
}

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

const DocumentKind& materialRental() {
    static const DocumentKind kind{
        .table = "HC_BZ",
        .caption = "花材摆租",
        .items = stock::StockKind::Material,
        .stock = StockDirection::Out,
        .partner = PartnerBalance::None,
        .posting = funds::PostingKind::MaterialRental,
        .catalogueCostColumn = {},  // no price changes
        .partnerCaption = "客户名称",
        .linesCaption = "花材明细",
        .paidCaption = "押金",
        .totalCaption = "合计金额",
        .owedCaption = {},  // nothing owed: the customer's balance stays
        .dateCaption = "摆租日期",
        .linesVerb = "摆租",
        .methodCaption = "收款方式",
        .voidedNote = {},
        .printSwitch = "HC_BZ",
        .dateColumn = "BZDate",
        .paidColumn = "theYJ",
        .warehouseField = "WName",
        .rentCaption = "租金",
        .untilCaption = "回收日期",
        .states = DocumentStates{
            .caption = "摆租状态",
            .states = {{"未摆", false}, {"已摆", true}, {"回收", false}},
            .actions = {{"已摆", "未摆", "已摆", "BZDate", "Y", "actPlace"},
                        {"回收", "已摆", "回收", "HSDate", "H", "actTakeBack"}}},
    };
    return kind;
}

}  // namespace fv::documents
