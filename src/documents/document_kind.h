// A kind of stock document, as a declaration: its tables and number series, the
// partner balance it moves, the direction of its stock and money, and its
// captions and messages. One save and one void (documents.h) serve every kind;
// a kind adds nothing but this description.
//
// Every kind keeps a header table and a line table named header + "_List",
// joined by theNum. Only the columns a kind's tables have are written, so a
// kind without partner or money simply has no such columns.
#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "funds/posting_kinds.h"
#include "stock/stock_ledger.h"

namespace fv::documents {

enum class PartnerBalance { None, Payable, Receivable };  // Units.theYF / Units.theYS
enum class StockDirection { None, In, Out };

// A state a document may be in after its save, and whether its goods are out of stock in it.
struct StockState {
    QString name;      // "已摆"
    bool out = false;  // the goods are out of the warehouse in this state
};

// An action of the manage screen that moves a document from one state to the next (已摆: 未摆 →
// 已摆). It moves the stored lines' stock by what the new state has out against what the
// document's record (theKC) says is out, so a document saved while the shop kept no stock, taken
// back later, raises nothing that was never lowered.
struct StateAction {
    QString name;        // "已摆": the pop-up item, its question and its caption
    QString from, to;    // the only state it acts in, and the state it leaves the document in
    QString dateColumn;  // the header's date it sets to the work date ("BZDate")
    QString shortcut;    // the pop-up item's letter: "Y" for "已摆 &Y"
    QString objectName;  // the pop-up item's object name

    QString question() const { return "确认要" + name + "吗？该" + name + "将不可恢复！"; }
};

// The states of a kind that passes through states after its save (a rental), in the order the
// lists' radios offer them; the header keeps the current one in theState.
struct DocumentStates {
    QString caption;  // "摆租状态"
    QList<StockState> states;
    QList<StateAction> actions;

    // Whether the goods are out in that state (an unknown state has nothing out).
    bool isOut(const QString& state) const {
        for (const StockState& s : states)
            if (s.name == state) return s.out;
        return false;
    }
};

// The materials a kind of arrangement document moves beside its lines: for each line, its
// arrangement's bill of materials (SPList) times the line's quantity, in the header's second
// warehouse (DocumentKind::sourceWarehouseColumn), which then takes these materials rather than
// the lines. The save records what it moved, per arrangement and material, in `table` (theNum,
// SPID, HCID, HCCount); the void moves back exactly that record, never the bills as they stand by
// then. Nothing is recorded when the save moves no stock.
struct BillMaterials {
    QString table;  // "SP_ZZ_HC"
    StockDirection stock = StockDirection::Out;  // Out: the materials are consumed (a production)
};

struct DocumentKind {
    QString table;    // header table and number series, e.g. "HC_In"; lines in table
                      // + "_List"
    QString caption;  // e.g. "花材进货"
    stock::StockKind items = stock::StockKind::Material;
    StockDirection stock = StockDirection::None;
    PartnerBalance partner = PartnerBalance::None;
    std::optional<funds::PostingKind> posting;  // the money ledger row of the amount paid
    // Set on the save: the catalogue column that takes the line's unit price (the purchase
    // price of a purchase, the sale price of a sale). Never restored by a void.
    QString catalogueCostColumn;
    // The column, in the line and the header, of the goods' cost (a sale's): each line stores the
    // item's purchase price as the catalogue holds it inside the save's transaction, the header
    // the sum over its lines of that cost × quantity. Empty: the kind keeps no cost.
    QString lineCostColumn;
    // The header column of a second warehouse that the lines leave (a transfer's source, "OName")
    // while they enter the kind's own warehouse (warehouseColumn): such a kind moves its stock In
    // there and Out of this one. Empty: one warehouse.
    QString sourceWarehouseColumn;
    // A loss that may put the materials of its arrangements back (增加花材库存): the table that
    // records, per line, each material returned (theNum, SPID, HCID, HCCount), so that the void takes
    // out exactly those, whatever the bills say by then. Empty: the kind returns nothing.
    QString returnedMaterialsTable{};

    // Captions of the fields the checks name; empty: the kind has no such field.
    QString partnerCaption;  // "供货商"
    QString linesCaption;    // "花材明细"
    QString paidCaption;     // "实付金额"
    QString totalCaption;    // "合计金额"
    QString owedCaption;     // "应付金额": what the partner balance takes
    QString dateCaption;     // "进货日期": the document date chosen on the screen
    QString linesVerb;       // "进货": the entry frame "进货明细", the manage pop-up "打印进货单"
    QString methodCaption;   // "付款方式"
    QString warehouseCaption = QStringLiteral("仓库名称");  // "入库仓库" for a transfer
    QString sourceWarehouseCaption;                          // "调拨仓库": the source's caption
    // The names the checks give a missing partner or warehouse where they differ from the lists'
    // captions ("客户" beside 客户名称, "花艺仓库" beside 仓库名称); empty: the lists' captions.
    QString partnerCheckCaption{};
    QString warehouseCheckCaption{};
    QString overpaidPart;  // "多付部分将冲减应付金额": what the paid amount above the total does
    QString voidedNote;      // added to the void's message (what the void does not undo)
    QString printSwitch;     // "HC_JH": the print switch (BPrint) that prints its sheet after a save

    // Header columns that differ between kinds.
    QString dateColumn = "myDate";     // the document date (BZDate of a rental)
    QString paidColumn = "theMoney";   // the amount the ledger takes (theYJ, a rental's deposit)
    QString warehouseField{};          // the warehouse when not the items' usual one (WName)
    // A second typed amount that neither the ledger nor a balance takes (a rental's 租金, theZJ).
    QString rentCaption{};
    // A second date typed on the entry (a rental's 回收日期, HSDate).
    QString untilCaption{};
    std::optional<DocumentStates> states{};
    // The header's handler and its captions: on the entry and in its check ("花艺师"), and in the
    // lists and their criteria ("花艺技师").
    QString handlerColumn = QStringLiteral("theJSR");
    QString handlerCaption = QStringLiteral("经手人");
    QString handlerListCaption = QStringLiteral("经手人");
    std::optional<BillMaterials> billMaterials{};

    QString lineTable() const { return table + "_List"; }
    // Asked before saving a paid amount above the total: the excess lowers what the partner
    // balance takes (a supplier's payable goes down, as when an old balance is settled with new
    // goods).
    QString overpaidQuestion() const {
        return paidCaption + " 大于 " + totalCaption + "，" + overpaidPart + "，确定要继续吗？";
    }
    // Names the number the save drew, which no screen showed before.
    QString savedMessage(const QString& number) const { return caption + " " + number + " 保存成功！"; }
    QString voidedMessage() const { return caption + " 注销成功！" + voidedNote; }
    QString alreadyVoidedMessage() const { return caption + " 已注销！"; }
};

// What a kind's lines hold, in the words and columns of its items (materials or arrangements).
QString itemWord(const DocumentKind& kind);         // "花材" / "花艺": "花材名称", "花材编号"…
QString catalogueTable(const DocumentKind& kind);   // BHC / BSP
QString itemColumn(const DocumentKind& kind);       // the line's item: HCID / SPID
QString countColumn(const DocumentKind& kind);      // the line's quantity: HCCount / SPCount
QString priceColumn(const DocumentKind& kind);      // the line's unit price: HCPrice / SPPrice
QString sumColumn(const DocumentKind& kind);        // the line's amount: HCSum / SPSum
QString warehouseColumn(const DocumentKind& kind);  // the header's warehouse: HName / WName, or the kind's own

// Material purchase: stock in, paid money out, the rest owed to the supplier;
// each line's unit price becomes the material's purchase price.
const DocumentKind& materialPurchase();
// Material sale: stock out, received money in, the rest owed by the customer; each line's unit
// price becomes the material's sale price, and each line keeps its cost.
const DocumentKind& materialSale();
// Material transfer: stock out of one warehouse (OName) and into another (HName); no money.
const DocumentKind& materialTransfer();
// Material loss write-off: stock out; no partner, no money.
const DocumentKind& materialLoss();
// Material overflow (surplus found): stock in; no partner, no money.
const DocumentKind& materialOverflow();

// Arrangement production: arrangements into one warehouse (HYName), their bills' materials out of
// another (HCName); the florist; no partner, no money. Each line's unit price becomes the
// arrangement's cost price.
const DocumentKind& arrangementProduction();

// Material rental: goods placed at a customer against a deposit (money in) and a rent; out of
// stock while placed (已摆), back when taken back (回收). No partner balance moves.
const DocumentKind& materialRental();

// The arrangement documents, the material documents' counterparts over BSP and SPKC: purchase
// (sets the arrangement's purchase price), sale (sets its sale price, keeps each line's cost),
// transfer (DBName to WName), loss (may put the bills' materials back) and overflow.
const DocumentKind& arrangementPurchase();
const DocumentKind& arrangementSale();
const DocumentKind& arrangementTransfer();
const DocumentKind& arrangementLoss();
const DocumentKind& arrangementOverflow();

}  // namespace fv::documents
