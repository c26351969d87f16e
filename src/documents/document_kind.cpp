/*
 * Builds the DocumentKind records that describe each stock document (purchase, sale, rental,
 * transfer, loss, overflow and production, for material and arrangement items) and derives item
 * table and column names from a kind's `items`. Each accessor returns a reference to a
 * function-local static that is built on its first call and then lives for the rest of the
 * program. Kinds that share a frame are made by stockOnlyKind or arrangementTrade and then
 * adjusted. Arrangement purchase and sale copy their material counterparts, which are built first
 * because their accessors are called inside the initializers.
 */
#include "documents/document_kind.h"

namespace fv::documents {

namespace {
// Each item-dependent name below picks one of two spellings on this single test, so any StockKind
// other than Material gets the arrangement names (BSP, SPID, SPCount and so on).
bool isMaterial(const DocumentKind& kind) { return kind.items == stock::StockKind::Material; }
}  // namespace

QString itemWord(const DocumentKind& kind) { return isMaterial(kind) ? "花材" : "花艺"; }
QString catalogueTable(const DocumentKind& kind) { return isMaterial(kind) ? "BHC" : "BSP"; }
QString itemColumn(const DocumentKind& kind) { return isMaterial(kind) ? "HCID" : "SPID"; }
QString countColumn(const DocumentKind& kind) { return isMaterial(kind) ? "HCCount" : "SPCount"; }
QString priceColumn(const DocumentKind& kind) { return isMaterial(kind) ? "HCPrice" : "SPPrice"; }
QString sumColumn(const DocumentKind& kind) { return isMaterial(kind) ? "HCSum" : "SPSum"; }
// A kind's own warehouseField overrides the default. For example, materialRental sets "WName", so
// it reads WName although its items are materials, where the default would give HName.
QString warehouseColumn(const DocumentKind& kind) {
    if (!kind.warehouseField.isEmpty()) return kind.warehouseField;
    return isMaterial(kind) ? "HName" : "WName";
}

// The function-local static is initialised once even with concurrent first calls, and the returned
// reference stays valid after the call returns.
const DocumentKind& materialPurchase() {
    static const DocumentKind kind{
        .table = "HC_In",
        .caption = "花材进货",
        .items = stock::StockKind::Material,
        .stock = StockDirection::In,
        .partner = PartnerBalance::Payable,
        .posting = funds::PostingKind::MaterialPurchase,
        .catalogueCostColumn = "theJJ",
        .lineCostColumn = {},
        .sourceWarehouseColumn = {},
        .partnerCaption = "供货商",
        .linesCaption = "花材明细",
        .paidCaption = "实付金额",
        .totalCaption = "合计金额",
        .owedCaption = "应付金额",
        .dateCaption = "进货日期",
        .linesVerb = "进货",
        .methodCaption = "付款方式",
        .warehouseCaption = "仓库名称",
        .sourceWarehouseCaption = {},
        .overpaidPart = "多付部分将冲减应付金额",
        .voidedNote = "花材的进货价格保持不变。",
        .printSwitch = "HC_JH",
    };
    return kind;
}

const DocumentKind& materialSale() {
    static const DocumentKind kind{
        .table = "HC_XS",
        .caption = "花材销售",
        .items = stock::StockKind::Material,
        .stock = StockDirection::Out,
        .partner = PartnerBalance::Receivable,
        .posting = funds::PostingKind::MaterialSale,
        .catalogueCostColumn = "theFJ",
        .lineCostColumn = "theJJ",
        .sourceWarehouseColumn = {},
        .partnerCaption = "客户名称",
        .linesCaption = "花材明细",
        .paidCaption = "实收金额",
        .totalCaption = "合计金额",
        .owedCaption = "应收金额",
        .dateCaption = "销售日期",
        .linesVerb = "销售",
        .methodCaption = "收款方式",
        .warehouseCaption = "仓库名称",
        .sourceWarehouseCaption = {},
        .overpaidPart = "多收部分将冲减客户应收",
        .voidedNote = "花材的销售价格保持不变。",
        .printSwitch = "HC_XS",
    };
    return kind;
}

const DocumentKind& materialRental() {
    // Rental changes no catalogue price and owes no balance: paidColumn "theYJ" holds a deposit.
    // It alone carries states, and dateColumn, paidColumn and warehouseField replace the defaults.
    static const DocumentKind kind{
        .table = "HC_BZ",
        .caption = "花材摆租",
        .items = stock::StockKind::Material,
        .stock = StockDirection::Out,
        .partner = PartnerBalance::None,
        .posting = funds::PostingKind::MaterialRental,
        .catalogueCostColumn = {},  // no price changes
        .lineCostColumn = {},
        .sourceWarehouseColumn = {},
        .partnerCaption = "客户名称",
        .linesCaption = "花材明细",
        .paidCaption = "押金",
        .totalCaption = "合计金额",
        .owedCaption = {},  // nothing owed: the customer's balance stays
        .dateCaption = "摆租日期",
        .linesVerb = "摆租",
        .methodCaption = "收款方式",
        .warehouseCaption = "仓库名称",
        .sourceWarehouseCaption = {},
        .overpaidPart = {},  // no question: a deposit above the total is simply taken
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

namespace {
// A kind without partner or money: one frame of warehouse, handler, remark and date.
DocumentKind stockOnlyKind(const QString& table, const QString& verb, StockDirection direction,
                           stock::StockKind items = stock::StockKind::Material) {
    // Starts from a default DocumentKind, so partner, posting and the money captions keep their
    // defaults. `items` must be assigned before itemWord is called, or the caption would use the
    // default kind's word. For example, ("HC_BS", "报损", Out) gives caption "花材报损", linesCaption
    // "花材明细" and dateCaption "报损日期".
    DocumentKind kind;
    kind.table = table;
    kind.items = items;
    kind.caption = itemWord(kind) + verb;
    kind.stock = direction;
    kind.linesCaption = itemWord(kind) + "明细";
    kind.dateCaption = verb + "日期";
    kind.linesVerb = verb;
    // The table name doubles as the print switch.
    kind.printSwitch = table;
    return kind;
}
}  // namespace

const DocumentKind& materialTransfer() {
    // The transfer counts as stock In to the warehouse in the usual warehouse column, with the
    // source warehouse in OName; the arrangement transfer uses DBName instead.
    static const DocumentKind kind = [] {
        DocumentKind k = stockOnlyKind("HC_DB", "调拨", StockDirection::In);
        k.sourceWarehouseColumn = "OName";
        k.warehouseCaption = "入库仓库";
        k.sourceWarehouseCaption = "调拨仓库";
        return k;
    }();
    return kind;
}

const DocumentKind& materialLoss() {
    static const DocumentKind kind = stockOnlyKind("HC_BS", "报损", StockDirection::Out);
    return kind;
}

const DocumentKind& materialOverflow() {
    static const DocumentKind kind = stockOnlyKind("HC_BY", "报溢", StockDirection::In);
    return kind;
}

namespace {
// An arrangement purchase or sale: the material one's declaration over arrangements, whose sale
// price is BSP.theMoney and whose lines keep no amount.
DocumentKind arrangementTrade(const DocumentKind& material, const QString& table, const QString& verb) {
    // The copy keeps the material kind's partner, money captions, posting and cost columns.
    // Callers must therefore reset posting, which both do. For arrangement sale,
    // catalogueCostColumn "theFJ" becomes "theMoney", while lineCostColumn "theJJ" is carried
    // over.
    DocumentKind kind = material;
    kind.table = table;
    kind.caption = "花艺" + verb;
    kind.items = stock::StockKind::Arrangement;
    kind.linesCaption = "花艺明细";
    kind.voidedNote = "花艺的" + verb + "价格保持不变。";
    kind.printSwitch = table;
    return kind;
}
}  // namespace

const DocumentKind& arrangementPurchase() {
    static const DocumentKind kind = [] {
        // Calling materialPurchase() here builds that kind first, so any later change to it
        // carries over to this kind unless it is overwritten below.
        DocumentKind k = arrangementTrade(materialPurchase(), "SP_JH", "进货");
        k.posting = funds::PostingKind::ArrangementPurchase;
        return k;
    }();
    return kind;
}

const DocumentKind& arrangementSale() {
    static const DocumentKind kind = [] {
        DocumentKind k = arrangementTrade(materialSale(), "SP_XS", "销售");
        k.posting = funds::PostingKind::ArrangementSale;
        k.catalogueCostColumn = "theMoney";
        k.partnerCheckCaption = "客户";
        return k;
    }();
    return kind;
}

const DocumentKind& arrangementTransfer() {
    static const DocumentKind kind = [] {
        DocumentKind k = stockOnlyKind("SP_DB", "调拨", StockDirection::In, stock::StockKind::Arrangement);
        k.sourceWarehouseColumn = "DBName";
        k.warehouseCaption = "入库仓库";
        k.sourceWarehouseCaption = "调拨仓库";
        return k;
    }();
    return kind;
}

const DocumentKind& arrangementLoss() {
    static const DocumentKind kind = [] {
        // Only the arrangement loss names a returnedMaterialsTable; the arrangement overflow below
        // sets just the warehouse check caption.
        DocumentKind k = stockOnlyKind("SP_BS", "报损", StockDirection::Out, stock::StockKind::Arrangement);
        k.warehouseCheckCaption = "花艺仓库";
        k.returnedMaterialsTable = "SP_BS_HC";
        return k;
    }();
    return kind;
}

const DocumentKind& arrangementOverflow() {
    static const DocumentKind kind = [] {
        DocumentKind k = stockOnlyKind("SP_BY", "报溢", StockDirection::In, stock::StockKind::Arrangement);
        k.warehouseCheckCaption = "花艺仓库";
        return k;
    }();
    return kind;
}

const DocumentKind& arrangementProduction() {
    // Built from a default kind rather than stockOnlyKind because production names its own
    // warehouse field, handler column and captions.
    static const DocumentKind kind = [] {
        DocumentKind k;
        k.table = "SP_ZZ";
        k.caption = "花艺制作";
        k.items = stock::StockKind::Arrangement;
        k.stock = StockDirection::In;
        k.catalogueCostColumn = "theJJ";
        k.sourceWarehouseColumn = "HCName";
        k.linesCaption = "花艺明细";
        k.dateCaption = "制作日期";
        k.linesVerb = "制作";
        k.warehouseCaption = "花艺仓库";
        k.sourceWarehouseCaption = "花材仓库";
        k.printSwitch = "SP_ZZ";
        k.warehouseField = "HYName";
        k.handlerColumn = "theHYJS";
        k.handlerCaption = "花艺师";
        k.handlerListCaption = "花艺技师";
        // The produced arrangements go In to the HYName warehouse, while the bill's lines in
        // SP_ZZ_HC are given direction Out.
        k.billMaterials = BillMaterials{"SP_ZZ_HC", StockDirection::Out};
        return k;
    }();
    return kind;
}

}  // namespace fv::documents
