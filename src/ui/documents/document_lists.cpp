/*
 * Builds the three list screens of a stock document kind from its declaration: a manage screen for
 * the current store, a document query and a line query. documentList, documentLines and lineList
 * assemble SQL text over fixed aliases: H for the header table, L for the line table, U for Units
 * (the partner) and M for the item catalogue. The kind's captions decide which columns, totals and
 * criteria appear, and an empty caption leaves its part out. addDocumentFilters adds the criteria,
 * and followStore wires the store criterion so that choosing a store reloads the warehouse and
 * staff criteria. The classes at the end each fix one kind and set an object name.
 */
#include "ui/documents/document_lists.h"

#include <QComboBox>
#include <QDateEdit>

#include "data/schema/schema.h"
#include "data/services.h"
#include "documents/document_states.h"
#include "documents/documents.h"
#include "print/document_sheets.h"
#include "session/session.h"
#include "ui/kit/document_printing.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"

namespace fv::ui {

using documents::DocumentKind;

namespace {

// The header's warehouse column, as the lists name the header.
QString headerWarehouse(const DocumentKind& kind) { return "H." + documents::warehouseColumn(kind); }

// An empty caption or column in the declaration means the kind lacks that part. With no partner
// there is no Units join, partner column or partner criterion. With no money there are no amount
// columns. With no source there is no second warehouse. With no line cost there is no cost or
// profit.
bool hasPartner(const DocumentKind& kind) { return !kind.partnerCaption.isEmpty(); }
bool hasMoney(const DocumentKind& kind) { return !kind.totalCaption.isEmpty(); }
bool hasSource(const DocumentKind& kind) { return !kind.sourceWarehouseColumn.isEmpty(); }
bool keepsCost(const DocumentKind& kind) { return !kind.lineCostColumn.isEmpty(); }

// A line's amount: stored with it, or (a table that keeps none) quantity × price.
QString lineAmount(const DocumentKind& kind) {
    // If the schema does not know the line table, findTable gives null and the product is used.
    // For example, a table with count and price columns but no sum column gives "L.<count> *
    // L.<price>".
    const schema::Table* lines = schema::findTable(kind.lineTable().toStdString());
    if (lines && lines->column(documents::sumColumn(kind).toStdString())) return "L." + documents::sumColumn(kind);
    return "L." + documents::countColumn(kind) + " * L." + documents::priceColumn(kind);
}
// A line's cost: its unit cost × quantity.
QString lineCost(const DocumentKind& kind) {
    return "L." + kind.lineCostColumn + " * L." + documents::countColumn(kind);
}

// The other kinds' warehouse, after the handler (a transfer names its two after the number).
void addWarehouse(ListQuery& q, const DocumentKind& kind) {
    // A kind with a source warehouse already gets both warehouses from namingColumns, so adding
    // the header warehouse here as well would list it twice.
    if (!hasSource(kind)) q.columns << QueryColumn{headerWarehouse(kind), kind.warehouseCaption};
}

// A criterion's caption as the screens space it: two characters wide apart, three evenly,
// longer ones as they are ("单        号", "经  手  人", "仓库名称").
QString criterion(const QString& caption) {
    // QString::size counts UTF-16 units, and each of these CJK captions counts one unit per
    // character.
    if (caption.size() == 2) return caption[0] + QString(8, ' ') + caption[1];
    if (caption.size() == 3) return caption[0] + QString("  ") + caption[1] + "  " + caption[2];
    return caption;
}

// "合计金额" → "合计：": the sum under the list.
QString sumLabel(const QString& caption) { return caption.left(2) + "："; }

// The partner join is a LEFT JOIN, so a document whose CID matches no Units row is still listed,
// with an empty partner.
QString headerTables(const DocumentKind& kind) {
    QString from = kind.table + " H";
    if (hasPartner(kind)) from += " LEFT JOIN Units U ON U.ID = H.CID";
    return from;
}

QueryColumn partnerColumn(const DocumentKind& kind, int width = 0) {
    return {"U.UName", kind.partnerCaption, width};
}

// Declared texts left empty fall back to the built default, such as the kind's caption plus "报表".
QString orDefault(const QString& declared, const QString& otherwise) { return declared.isEmpty() ? otherwise : declared; }

QString headerDate(const DocumentKind& kind) { return "H." + kind.dateColumn; }

// The columns that name a document: store, date, number, a transfer's two warehouses and the
// partner; a kind with states lists its number first, then the partner, its two dates and its state.
QList<QueryColumn> namingColumns(const DocumentKind& kind, int partnerWidth) {
    // Only the store column is always present. A kind without states puts its date right after the
    // store. A kind with states and a second date lists 门店名称, 单号, partner, date, H.HSDate and then
    // state.
    QList<QueryColumn> columns{{"H.MDName", "门店名称"}};
    if (!kind.states) columns << QueryColumn{headerDate(kind), kind.dateCaption};
    columns << QueryColumn{"H.theNum", "单号"};
    if (hasSource(kind))
        columns << QueryColumn{"H." + kind.sourceWarehouseColumn, kind.sourceWarehouseCaption}
                << QueryColumn{headerWarehouse(kind), kind.warehouseCaption};
    if (hasPartner(kind)) columns << partnerColumn(kind, partnerWidth);
    if (kind.states) {
        columns << QueryColumn{headerDate(kind), kind.dateCaption};
        if (!kind.untilCaption.isEmpty()) columns << QueryColumn{"H.HSDate", kind.untilCaption};
        columns << QueryColumn{"H.theState", kind.states->caption};
    }
    return columns;
}

// A kind with states lists them as radios that list again when one is chosen.
void addStateRadios(QueryScreen& screen, const DocumentKind& kind) {
    // Kinds without states get no radios.
    if (!kind.states) return;
    QStringList names;
    for (const documents::StockState& state : kind.states->states) names << state.name;
    // The radios use the declared state names in their declared order. Connecting chosen to
    // runQuery re-runs the list as soon as a radio is picked.
    auto* radios = screen.addFilter(new RadioFilter("H.theState", names));
    QObject::connect(radios, &RadioFilter::chosen, &screen, &QueryScreen::runQuery);
}

SqlFragment queryScope(const DocumentScreens& screens) {
    // An empty fragment adds no store condition, so every store's documents are listed. Otherwise
    // userStoresScope builds the condition on H.MDName.
    return screens.queriesAllStores ? SqlFragment{} : userStoresScope("H.MDName");
}

QDate workDay() {
    // This falls back to the system date when the session's work date is invalid.
    const QDate work = Session().workDate();
    return work.isValid() ? work : QDate::currentDate();
}

// The lists a store criterion reloads.
struct StoreLists {
    // followStore dereferences warehouses and staff without a check, so every caller must set
    // them. Only sources may stay null.
    ChoiceFilter* warehouses = nullptr;
    ChoiceFilter* staff = nullptr;
    ChoiceFilter* sources = nullptr;  // a production's material warehouse
};

// Choosing a store offers its warehouses and staff.
void followStore(QueryScreen& screen, Db& db, ChoiceFilter* store, StoreLists lists) {
    // The lambda holds screen and db by reference. The connection's context is the screen, so it
    // is dropped with the screen, but db must outlive the screen.
    QObject::connect(store->combo(), &QComboBox::currentTextChanged, &screen, [&screen, &db, lists](const QString& name) {
        // A cleared store combo leaves the warehouse and staff lists as they were.
        if (name.isEmpty()) return;
        QStringList warehouses, staff;
        // Both lookups run inside one runGuarded call. If either fails, neither list is replaced,
        // so warehouses and staff are never left from different stores.
        if (!runGuarded(&screen, [&] {
                warehouses = lookup::DBComBWareMD(db, name);
                staff = lookup::DBComArtificer(db, name);
            }))
            return;
        lists.warehouses->setChoices(warehouses);
        // A production's material warehouse criterion takes the same store warehouses as its
        // arrangement warehouse.
        if (lists.sources) lists.sources->setChoices(warehouses);
        lists.staff->setChoices(staff);
    });
}

DateRangeFilter* addDateFilter(QueryScreen& screen, const DocumentKind& kind) {
    // The range runs from one month before the work day to the work day. It is switched on, so the
    // first query is already limited to that month.
    auto* dates = screen.addFilter(new DateRangeFilter(kind.dateCaption, headerDate(kind), workDay().addMonths(-1), workDay()));
    dates->setOn(true);
    return dates;
}

void addPartnerFilter(QueryScreen& screen, const DocumentKind& kind) {
    // The partner criterion matches U.UName by containment, and the filter is also given U.thePY.
    if (hasPartner(kind))
        screen.addFilter(new TextFilter(criterion(kind.partnerCaption), "U.UName", TextFilter::Match::Contains, true,
                                        "U.thePY"));
}

void addMethodFilter(QueryScreen& screen, Db& db, const DocumentKind& kind) {
    if (!kind.methodCaption.isEmpty())
        screen.addFilter(new ChoiceFilter(kind.methodCaption, "H.ACName", lookup::DBComAType(db)));
}

ChoiceFilter* addStoreFilter(QueryScreen& screen, Db& db) {
    // The store choices come from DBComBStoreCKMD given the session's user store list.
    return screen.addFilter(
        new ChoiceFilter("门店名称", "H.MDName", lookup::DBComBStoreCKMD(db, Session().userStoreList())));
}

// A transfer's destination (入库仓库) is any store's warehouse; the other kinds' warehouse (both of a
// production's) is one of the user's store until a store is chosen.
ChoiceFilter* addWarehouseFilter(QueryScreen& screen, Db& db, const DocumentKind& kind) {
    // The order of the checks matters. A production, which also has a source column, must match
    // billMaterials first to get its store's warehouses. A transfer then gets every warehouse from
    // DBComBWare. All other kinds get the session store's warehouses under the caption 仓库名称.
    if (kind.billMaterials)
        return screen.addFilter(new ChoiceFilter(kind.warehouseCaption, headerWarehouse(kind),
                                                 lookup::DBComBWareMD(db, Session().StoreName)));
    if (hasSource(kind))
        return screen.addFilter(new ChoiceFilter(kind.warehouseCaption, headerWarehouse(kind), lookup::DBComBWare(db)));
    return screen.addFilter(
        new ChoiceFilter("仓库名称", headerWarehouse(kind), lookup::DBComBWareMD(db, Session().StoreName)));
}

// Returns a production's material warehouse criterion, which follows the chosen store.
ChoiceFilter* addSourceFilter(QueryScreen& screen, Db& db, const DocumentKind& kind) {
    // Kinds without a source column add no criterion and return null.
    if (!hasSource(kind)) return nullptr;
    const QStringList warehouses =
        kind.billMaterials ? lookup::DBComBWareMD(db, Session().StoreName) : lookup::DBComBWare(db);
    auto* filter =
        screen.addFilter(new ChoiceFilter(kind.sourceWarehouseCaption, "H." + kind.sourceWarehouseColumn, warehouses));
    // Only a production's source criterion is returned, so that followStore reloads it. A
    // transfer's source criterion keeps the full warehouse list, and the function returns null for
    // it.
    return kind.billMaterials ? filter : nullptr;
}

QueryColumn handlerColumn(const DocumentKind& kind) { return {"H." + kind.handlerColumn, kind.handlerListCaption}; }

// The criteria of the document lists: date, partner, method, handler (the store's staff, or none
// until a store is chosen), remark, store, warehouse, number (and the user of the arrangement
// documents). Returns the date's.
DateRangeFilter* addDocumentFilters(QueryScreen& screen, Db& db, const DocumentKind& kind, bool staffOfOwnStore) {
    DateRangeFilter* dates = addDateFilter(screen, kind);
    addPartnerFilter(screen, kind);
    addMethodFilter(screen, db, kind);
    StoreLists lists;
    // The manage screen passes true and fills the handler list with the session store's staff. The
    // queries pass false and start with an empty list, which followStore fills once a store is
    // chosen.
    lists.staff = screen.addFilter(
        new ChoiceFilter(criterion(kind.handlerListCaption), "H." + kind.handlerColumn,
                         staffOfOwnStore ? lookup::DBComArtificer(db, Session().StoreName) : QStringList{}));
    screen.addFilter(new TextFilter("备        注", "H.Remark"));
    ChoiceFilter* store = addStoreFilter(screen, db);
    lists.warehouses = addWarehouseFilter(screen, db, kind);
    lists.sources = addSourceFilter(screen, db, kind);
    screen.addFilter(new TextFilter("单        号", "H.theNum"));
    // The arrangement documents' lists also find the user who entered a document.
    if (kind.items == stock::StockKind::Arrangement)
        screen.addFilter(new TextFilter("录  入  人", "H.UName", TextFilter::Match::Equals));
    // This is connected only after the store, warehouse, source and staff criteria exist, because
    // the lambda copies the StoreLists pointers as they are now.
    followStore(screen, db, store, lists);
    addStateRadios(screen, kind);
    return dates;
}

DocumentManageDef documentScreen(const DocumentKind& kind, QueryScreenDef list) {
    // The list's 单号 column selects the lines: its value is matched against L.theNum of
    // documentLines.
    return {.list = std::move(list), .documentKey = "单号", .lines = documentLines(kind), .linesKey = "L.theNum"};
}

}  // namespace

// withKeys adds the H.ID column, and the partner's H.CID when the kind has a partner. The manage
// screen's actions read the ID through selectedValue("ID"); without that column they get 0 and do
// nothing. withCost adds the cost and profit columns.
ListQuery documentList(const DocumentKind& kind, bool withKeys, bool withCost) {
    const auto money = ColumnKind::Money;
    // Voided headers (theDel not '否') are left out, and the newest ID comes first.
    ListQuery q{.from = headerTables(kind), .where = "H.theDel = '否'", .orderBy = "H.ID DESC", .key = "H.ID"};
    q.columns = namingColumns(kind, 0);
    if (hasMoney(kind)) {
        // Each pair with an empty caption is skipped, and each remaining pair adds a money column
        // and its SUM total. For example, a kind without a rent caption gets the total, paid and
        // owed columns only.
        for (const auto& [expr, caption] :
             {std::pair{QString("H.theHJ"), kind.totalCaption}, {"H." + kind.paidColumn, kind.paidCaption},
              {"H.theYE", kind.owedCaption}, {"H.theZJ", kind.rentCaption}}) {
            if (caption.isEmpty()) continue;
            q.columns << QueryColumn{expr, caption, 60, false, money};
            q.totals << QueryTotal{sumLabel(caption), QString("SUM(%1)").arg(expr), money, caption};
        }
    }
    if (!kind.methodCaption.isEmpty()) q.columns << QueryColumn{"H.ACName", kind.methodCaption};
    q.columns << handlerColumn(kind);
    addWarehouse(q, kind);
    q.columns << QueryColumn{"H.Remark", "备注", 200};
    // A sale's cost (进货) and profit (利润: the total less the cost).
    if (withCost && keepsCost(kind)) {
        // Profit is the header total minus the header's cost column, which the header must carry
        // under the same name as the line cost column.
        const QString cost = "H." + kind.lineCostColumn, profit = "H.theHJ - H." + kind.lineCostColumn;
        q.columns << QueryColumn{cost, "进货", 60, false, money} << QueryColumn{profit, "利润", 60, false, money};
        q.totals << QueryTotal{"进货：", "SUM(" + cost + ")", money, "进货"}
                 << QueryTotal{"利润：", "SUM(" + profit + ")", money, "利润"};
    }
    q.columns << QueryColumn{"H.UName", "录入人"};
    if (withKeys) {
        q.columns << QueryColumn{"H.ID", "ID", 0, true, ColumnKind::Number};
        if (hasPartner(kind)) q.columns << QueryColumn{"H.CID", "CID", 0, true, ColumnKind::Number};
    }
    return q;
}

ListQuery documentLines(const DocumentKind& kind) {
    // The catalogue is LEFT JOINed, so a line whose item no longer exists is still shown, with
    // empty item columns.
    ListQuery q{.from = kind.lineTable() + " L LEFT JOIN " + documents::catalogueTable(kind) + " M ON M.ID = L." + documents::itemColumn(kind),
            .columns = {{"M.theNum", documents::itemWord(kind) + "编号"},
                        {"M.theType", documents::itemWord(kind) + "分类"},
                        {"M.theName", documents::itemWord(kind) + "名称"},
                        {"M.theUnit", "单位"},
                        {"L." + documents::countColumn(kind), "数量", 0, false, ColumnKind::Number},
                        {"L." + documents::priceColumn(kind), "单价", 60, false, ColumnKind::Money},
                        {lineAmount(kind), "金额", 80, false, ColumnKind::Money},
                        {"L.Remark", "备注"},
                        {"L." + documents::itemColumn(kind), documents::itemColumn(kind), 0, true, ColumnKind::Number}},
            .orderBy = "L.theBH, L.ID",
            .key = "L.ID"};
    // Index 7 falls just after 金额 (the columns count 0 to 6 from 编号 up to 金额) and before 备注.
    if (keepsCost(kind)) q.columns.insert(7, QueryColumn{lineCost(kind), "进价", 80, false, ColumnKind::Money});
    return q;
}

ListQuery lineList(const DocumentKind& kind) {
    const auto money = ColumnKind::Money;
    // The header is an inner join, so lines without a matching header number are not listed.
    // Together with the theDel condition, lines of voided documents are dropped too.
    QString from = kind.lineTable() + " L JOIN " + kind.table + " H ON H.theNum = L.theNum";
    if (hasPartner(kind)) from += " LEFT JOIN Units U ON U.ID = H.CID";
    ListQuery q{.from = from + " LEFT JOIN " + documents::catalogueTable(kind) + " M ON M.ID = L." + documents::itemColumn(kind),
                .where = "H.theDel = '否'",
                .orderBy = headerDate(kind) + " DESC, L.ID DESC",
                .key = "L.ID"};
    // The line list gives the partner a width of 120, while the document list passes 0.
    q.columns = namingColumns(kind, 120);
    const QString word = documents::itemWord(kind);
    const QList<QueryColumn> item{{"M.theNum", word + "编号", 80},
                                  {"M.theType", word + "分类"},
                                  {"M.theName", word + "名称", 100},
                                  {"M.theUnit", "单位"}};
    const QueryColumn price{"L." + documents::priceColumn(kind), "单价", 60, false, money};
    const QueryColumn count{"L." + documents::countColumn(kind), "数量", 40, false, ColumnKind::Number};
    const QueryColumn amount{lineAmount(kind), "金额", 60, false, money};
    // The bought, sold, moved, lost and found arrangements name the handler and warehouse before
    // the item, and the quantity before the price; a production keeps the material documents' order.
    const bool arrangements = kind.items == stock::StockKind::Arrangement && !kind.billMaterials;
    if (arrangements) {
        q.columns << handlerColumn(kind);
        addWarehouse(q, kind);
        q.columns << item << count << price << amount;
    } else {
        q.columns << item << price << count << amount;
        if (!kind.methodCaption.isEmpty()) q.columns << QueryColumn{"H.ACName", kind.methodCaption};
        q.columns << handlerColumn(kind);
        addWarehouse(q, kind);
    }
    q.columns << QueryColumn{"L.Remark", "备注", 80};
    // The line list shows 录入人 only for kinds with states.
    if (kind.states) q.columns << QueryColumn{"H.UName", "录入人"};
    q.totals = {{"数量：", "SUM(L." + documents::countColumn(kind) + ")", ColumnKind::Number, "数量"},
                {"金额：", "SUM(" + lineAmount(kind) + ")", money, "金额"}};
    // A sale's line cost (进货, an arrangement sale's 成本) and profit (利润: the amount less the cost).
    if (keepsCost(kind)) {
        // Line cost is quantity × unit cost, and profit is the line amount minus that cost. For
        // example, 3 at a price of 10 with a unit cost of 6 gives an amount of 30, a cost of 18
        // and a profit of 12.
        const QString costCaption = arrangements ? "成本" : "进货";
        const QString cost = lineCost(kind), profit = lineAmount(kind) + " - " + lineCost(kind);
        q.columns << QueryColumn{cost, costCaption, 60, false, money} << QueryColumn{profit, "利润", 60, false, money};
        q.totals << QueryTotal{costCaption + "：", "SUM(" + cost + ")", money, costCaption}
                 << QueryTotal{"利润：", "SUM(" + profit + ")", money, "利润"};
    }
    return q;
}

// The scope binds H.MDName to the session's store, so the manage screen lists only that store's
// documents.
DocumentManage::DocumentManage(Db& db, const DocumentKind& kind, QWidget* parent)
    : DocumentManageScreen(db,
                           documentScreen(kind, {.caption = kind.caption + "管理",
                                                 .query = documentList(kind, true, false),
                                                 .sortable = true,
                                                 .scope = {" AND H.MDName = ?", {Session().StoreName}}}),
                           parent),
      kind_(kind) {
    addDocumentFilters(*this, db, kind, true);
    // Each state action of the kind becomes a popup item. The lambda keeps a reference to the
    // action inside the kind's declaration, which the screen also holds through kind_.
    if (kind.states)
        for (const documents::StateAction& action : kind.states->actions)
            addPopupAction(action.name + " &" + action.shortcut, action.objectName, Right::None,
                           [this, &action] { applyToCurrent(action); });
    const QString printItem = "打印" + kind.linesVerb + "单 &P";
    // Printing is offered only when sheetKindOfTable knows a sheet for the kind's table; otherwise
    // the item is shown as unavailable with a message. A preview prints the selected row's 单号.
    if (const QString sheet = print::sheetKindOfTable(kind.table); sheet.isEmpty())
        addUnavailablePopupAction(printItem, "actPrint", kind.linesVerb + "单的打印尚未开放");
    else
        addPopupAction(printItem, "actPrint", Right::None,
                       [this, sheet] { previewDocuments(this, this->db(), {{sheet, selectedValue("单号").toString()}}); });
    addPopupAction("注销 &D", "actVoid", Right::Delete, [this] { voidCurrent(); });
}

void DocumentManage::applyToCurrent(const documents::StateAction& action) {
    // With no row selected, or without the ID column, the ID reads as 0 and the action is not
    // asked for.
    const qint64 id = selectedValue("ID").toLongLong();
    if (id == 0 || !ask(this, action.question(), action.name)) return;
    // The state as listed: in any other state the action does nothing. The action itself reads
    // the stored state again, which another workstation may have changed meanwhile.
    if (selectedValue(kind_.states->caption).toString() == action.from) {
        documents::StateActionOutcome outcome;
        if (!runGuarded(this, [&] { outcome = documents::applyStateAction(db(), kind_, action, id, currentActor()); }))
            return;
        // A refusal from applyStateAction comes back in outcome.problem and is shown as a warning.
        // A thrown failure is handled by runGuarded and ends the call without a refresh.
        if (outcome.problem) message(this, outcome.problem.message, {}, Icon::Warning);
    }
    // The list is refreshed even when the listed state did not match, so the user then sees the
    // stored state.
    refreshAfterAction();
}

void DocumentManage::voidCurrent() {
    const qint64 id = selectedValue("ID").toLongLong();
    if (id == 0 || !ask(this, "确认要注销吗？该注销将不可恢复！", "注销")) return;
    Problem problem;
    // voidDocument reports a refusal as a Problem that tests true. If runGuarded reports a
    // failure, nothing further is shown and the list is not refreshed.
    if (!runGuarded(this, [&] { problem = documents::voidDocument(db(), kind_, id); })) return;
    if (problem) message(this, problem.message, {}, Icon::Warning);
    else message(this, kind_.voidedMessage());
    refreshAfterAction();
}

// Unlike the manage screen, the scope here comes from queryScope, and the document list carries
// cost and profit but not the ID keys.
DocumentQuery::DocumentQuery(Db& db, const DocumentScreens& screens, QWidget* parent)
    : DocumentManageScreen(db,
                           documentScreen(*screens.kind, {.caption = screens.kind->caption + "查询",
                                                 .query = documentList(*screens.kind, false, true),
                                                 .exportTitle = orDefault(screens.documentSheetTitle,
                                                                          screens.kind->caption + "报表"),
                                                 .sortable = true,
                                                 .scope = queryScope(screens),
                                                 .unexported = screens.documentSheetLeavesOut,
                                                 .exportWidths = screens.documentSheetWidths}),
                           parent) {
    const DocumentKind& kind = *screens.kind;
    // Passing false leaves the handler criterion empty until a store is chosen.
    DateRangeFilter* dates = addDocumentFilters(*this, db, kind, false);
    // queryDatedFromToday replaces the work-day range with the month up to today's system date.
    if (screens.queryDatedFromToday) {
        dates->from()->setDate(QDate::currentDate().addMonths(-1));
        dates->to()->setDate(QDate::currentDate());
    }
}

// The line query's criteria differ from the document query's. The handler list starts with the
// session store's staff, the remark criterion searches line remarks (L.Remark), and the item's
// name, category and number can be searched.
DocumentLineQuery::DocumentLineQuery(Db& db, const DocumentScreens& screens, QWidget* parent)
    : QueryScreen(db,
                  {.caption = orDefault(screens.lineQueryTitle, screens.kind->caption + "明细查询"),
                   .query = lineList(*screens.kind),
                   .exportTitle = orDefault(screens.lineSheetTitle, screens.kind->caption + "明细报表"),
                   .scope = queryScope(screens),
                   .unexported = screens.lineSheetLeavesOut,
                   .exportWidths = screens.lineSheetWidths},
                  parent) {
    const DocumentKind& kind = *screens.kind;
    addDateFilter(*this, kind);
    addPartnerFilter(*this, kind);
    addFilter(new TextFilter(documents::itemWord(kind) + "名称", "M.theName", TextFilter::Match::Contains, true, "M.thePY"));
    ChoiceFilter* store = addStoreFilter(*this, db);
    addFilter(new TextFilter("单        号", "H.theNum"));
    StoreLists lists;
    lists.warehouses = addWarehouseFilter(*this, db, kind);
    lists.sources = addSourceFilter(*this, db, kind);
    lists.staff = addFilter(new ChoiceFilter(criterion(kind.handlerListCaption), "H." + kind.handlerColumn,
                                             lookup::DBComArtificer(db, Session().StoreName)));
    addMethodFilter(*this, db, kind);
    addFilter(new TextFilter("备        注", "L.Remark"));
    // Material kinds offer material categories, and every other kind offers the arrangement
    // categories from DBComSPType.
    addFilter(new ChoiceFilter(documents::itemWord(kind) + "分类", "M.theType",
                               kind.items == stock::StockKind::Material ? lookup::DBComHCType(db)
                                                                        : lookup::DBComSPType(db)));
    addFilter(new TextFilter(documents::itemWord(kind) + "编号", "M.theNum"));
    // The store criterion is connected last, once the warehouse, source and staff criteria it
    // reloads exist.
    followStore(*this, db, store, lists);
    addStateRadios(*this, kind);
}

}  // namespace fv::ui

namespace fv {

// Each class of this group fixes the material purchase kind for one screen and sets that screen's
// object name.
TfrmHC_In_Gl::TfrmHC_In_Gl(Db& db, QWidget* parent) : DocumentManage(db, documents::materialPurchase(), parent) {
    setObjectName("TfrmHC_In_Gl");
}

TfrmHC_In_Q::TfrmHC_In_Q(Db& db, QWidget* parent)
    : DocumentQuery(db, ui::materialPurchaseScreens(), parent) {
    setObjectName("TfrmHC_In_Q");
}

TfrmHC_In_Bill_Q::TfrmHC_In_Bill_Q(Db& db, QWidget* parent)
    : DocumentLineQuery(db, ui::materialPurchaseScreens(), parent) {
    setObjectName("TfrmHC_In_Bill_Q");
}

}  // namespace fv

namespace fv {

// This group does the same for the material rental kind.
TfrmHC_BZ_M::TfrmHC_BZ_M(Db& db, QWidget* parent) : DocumentManage(db, documents::materialRental(), parent) {
    setObjectName("TfrmHC_BZ_M");
}

TfrmHC_BZ_Q::TfrmHC_BZ_Q(Db& db, QWidget* parent) : DocumentQuery(db, ui::materialRentalScreens(), parent) {
    setObjectName("TfrmHC_BZ_Q");
}

TfrmHC_BZ_MX::TfrmHC_BZ_MX(Db& db, QWidget* parent) : DocumentLineQuery(db, ui::materialRentalScreens(), parent) {
    setObjectName("TfrmHC_BZ_MX");
}

}  // namespace fv

namespace fv {

// This group does the same for the arrangement production kind.
TfrmSP_ZZ_M::TfrmSP_ZZ_M(Db& db, QWidget* parent) : DocumentManage(db, documents::arrangementProduction(), parent) {
    setObjectName("TfrmSP_ZZ_M");
}

TfrmSP_ZZ_Q::TfrmSP_ZZ_Q(Db& db, QWidget* parent) : DocumentQuery(db, ui::arrangementProductionScreens(), parent) {
    setObjectName("TfrmSP_ZZ_Q");
}

TfrmSP_ZZ_MX::TfrmSP_ZZ_MX(Db& db, QWidget* parent)
    : DocumentLineQuery(db, ui::arrangementProductionScreens(), parent) {
    setObjectName("TfrmSP_ZZ_MX");
}

}  // namespace fv
