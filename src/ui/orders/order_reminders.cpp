/*
 * Builds four reminder screens on DocumentManageScreen: 未送, 未取, 花器回收 and 应收. They share helpers.
 * reminderQuery picks the columns and the condition. reminderDef scopes each list to live orders
 * of the user's store, lists on open, and shows the lines with their warehouse. addReminderFilters
 * adds a date range and the customer filters. Each action asks first, runs its change through
 * runGuarded, then lists again. TfrmWS keeps the criteria of its last listing for the printed
 * delivery list. TfrmWF keeps its last filter for the owed sum, which is counted off the window's
 * thread, and for the exports. OrdersWithLines streams the listed orders with their lines into a
 * spreadsheet page by page.
 */
#include "ui/orders/order_reminders.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

#include "export/row_source.h"
#include "orders/order_actions.h"
#include "pictures/pictures.h"
#include "print/order_documents.h"
#include "session/session.h"
#include "ui/kit/document_printing.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"
#include "ui/kit/print_preview.h"
#include "ui/kit/reminder_recount.h"
#include "ui/kit/spreadsheet_export.h"
#include "ui/orders/collection_dialog.h"
#include "ui/orders/delivery_dialog.h"
#include "ui/orders/order_columns.h"
#include "ui/orders/order_lists.h"
#include "ui/pictures/picture_viewer.h"

namespace fv {

namespace {

using ui::Right;

// The same label is used for the pending text and for the final sum.
const QString OwedSumLabel = QStringLiteral("应收合计：");

// The order columns every reminder list shows, then the list's own extra ones (by alias from the
// order lists' columns; "theKC" is the stock flag under its column name).
QList<QueryColumn> reminderColumns(const QStringList& extra) {
    // The shared columns run up to and including 备注, with 会员类别 skipped, so they depend on the
    // order of the order list's columns. An extra alias that is not found adds nothing, and one
    // found twice is added twice.
    const QList<QueryColumn> all = ui::orderListColumns();
    QList<QueryColumn> columns;
    for (const QueryColumn& c : all) {
        if (c.alias == "会员类别") continue;
        columns << c;
        if (c.alias == "备注") break;
    }
    for (const QString& alias : extra) {
        if (alias == "theKC") {
            columns << QueryColumn{"theKC", "theKC"};
            continue;
        }
        for (const QueryColumn& c : all)
            if (c.alias == alias) columns << c;
    }
    return columns;
}

// When a list passes no count label, the count is shown as "记录数：".
ListQuery reminderQuery(const QString& where, const QString& orderBy, const QStringList& extra,
                        const QString& countLabel = QStringLiteral("记录数：")) {
    return {.from = "UOrder", .columns = reminderColumns(extra), .where = where, .orderBy = orderBy,
            .countLabel = countLabel};
}

ui::DocumentManageDef reminderDef(const QString& caption, ListQuery query) {
    // listOnOpen shows the reminders at once, without 查询.
    return {.list = {.caption = caption, .query = std::move(query), .scope = ui::liveOrdersOfOwnStore()},
            .listOnOpen = true,
            .documentKey = "订单编号",
            .lines = ui::orderLines(true),
            .linesKey = "theNum"};
}

// The filter group: the date range (from a month before `today`), then the customer filters.
ui::DateRangeFilter* addReminderFilters(ui::QueryScreen& screen, const QString& dateCaption, const QString& dateColumn,
                                        const QDate& today, ui::CustomerFilters* customer = nullptr) {
    // The customer filters are added without autoTick, so typing does not tick their boxes. 订单管理
    // does the opposite.
    auto* dates = screen.addFilter(new ui::DateRangeFilter(dateCaption, dateColumn, today.addMonths(-1), today, false));
    const ui::CustomerFilters added = ui::addCustomerFilters(screen, false);
    // Only 未送订单提醒 asks for the customer filters back, because it reads them when it builds its
    // delivery-list criteria.
    if (customer) *customer = added;
    return dates;
}

// Shows a refusal, if there was one.
void showRefusal(QWidget* parent, const Problem& problem) {
    if (problem) ui::message(parent, problem.message, "", ui::Icon::Warning);
}

// "出库 &C" on the current line: asks, issues it (a line already issued is refused) and lists the
// lines again as stored.
void addIssueLineAction(ui::DocumentManageScreen& screen, Db& db) {
    // The lambda runs when the item is clicked, so the selected line's ID is read at that moment.
    screen.addLinePopupAction("出库 &C", "actIssueLine", Right::None, [&screen, &db] {
        if (!ui::ask(&screen, "确认该商品出库吗？该出库将不可恢复！", "出库")) return;
        const qint64 lineId = screen.selectedLineValue("ID").toLongLong();
        Problem problem;
        if (ui::runGuarded(&screen, [&] { problem = orders::issueLine(db, lineId, currentActor()); }))
            showRefusal(&screen, problem);
        // The lines are listed again and the reminder counts recomputed even after a refusal or a
        // failure.
        screen.showLines();
        ui::recountReminders();
    });
}

// The order's hidden ID column is the key the order actions take.
qint64 currentOrderId(const ui::QueryScreen& screen) { return screen.selectedValue("ID").toLongLong(); }

}  // namespace

// 未送订单提醒

ListQuery TfrmWS::query() {
    // Undelivered orders come earliest due date first, then by time.
    return reminderQuery("theState = '未送'", "YDate, YTime", {"开发票", "送达通知", "送达结款", "theKC"});
}

TfrmWS::TfrmWS(Db& db, QWidget* parent)
    : DocumentManageScreen(db, reminderDef("未送订单提醒", query()), parent), criteria_{.store = Session().StoreName} {
    setObjectName("TfrmWS");
    // The dates come from the work date, unlike 花器回收提醒. The customer filters are returned into
    // customer_ so buildFilter can read them.
    deliveryDates_ = addReminderFilters(*this, "送达日期", "YDate", Session().workDate(), &customer_);
    // A double-click marks the current order as delivered.
    setDoubleClickAction(addPopupAction("已送 &Y", "actDeliver", Right::None, [this] { deliverOne(); }));
    addPopupAction("全部已送 &A", "actDeliverAll", Right::None, [this] { deliverAll(); });
    addPopupAction("打印全部送货单 &P", "actPrintDeliveryList", Right::None, [this] { printDeliveryList(); });
    const auto printCurrent = [this](const QString& kind) {
        ui::previewDocuments(this, this->db(), {{kind, currentDocument().toString()}});
    };
    addPopupAction("打印当前送货单 &D", "actPrintDeliveryNote", Right::None,
                   [printCurrent] { printCurrent(print::DeliveryNoteKind); });
    addPopupAction("打印签收单 &Q", "actPrintSignOff", Right::None, [printCurrent] { printCurrent(print::SignOffNoteKind); });
    addIssueLineAction(*this, db);
}

SqlFragment TfrmWS::buildFilter() {
    // The criteria are rebuilt at each listing from the filters that are ticked only, so the
    // printed delivery list matches what was listed. Text filters are keyed by their column.
    print::DeliveryListCriteria criteria{.store = Session().StoreName};
    if (deliveryDates_->isOn())
        criteria.deliveryDates = {deliveryDates_->from()->date(), deliveryDates_->to()->date()};
    if (customer_.kind->isOn()) criteria.customerKind = customer_.kind->combo()->currentText();
    for (const ui::TextFilter* text : customer_.texts)
        if (text->isOn()) criteria.contains.insert(text->column(), text->edit()->text());
    criteria_ = criteria;
    // The stored criteria only feed the print. The list itself still uses the base filter.
    return DocumentManageScreen::buildFilter();
}

void TfrmWS::printDeliveryList() {
    // With no current row, as when the list is empty, nothing is printed.
    if (!currentDocument().isValid()) return;
    ui::runGuarded(this, [&] {
        // An empty result means the store was not found, and that is what the warning says.
        if (const auto list = print::readDeliveryListDocument(db(), criteria_, ui::printMoment()))
            ui::showPrintPreview(this, *list);
        else
            ui::message(this, "门店 " + criteria_.store + " 不存在", {}, ui::Icon::Warning);
    });
}

void TfrmWS::deliverOne() {
    // The list refreshes only when the delivery dialog reports true.
    if (deliverOrder(db(), currentOrderId(*this), this)) refreshAfterAction();
}

void TfrmWS::deliverAll() {
    if (!ui::ask(this, "确认全部订单已送吗？该已送将不可恢复！", "已送")) return;
    // listedIds covers every listed order, not only the selected one. The list refreshes even if
    // the call failed.
    ui::runGuarded(this, [&] { orders::deliverAll(db(), listedIds("ID"), currentActor()); });
    refreshAfterAction();
}

// 未取订单提醒

ListQuery TfrmWQ::query() {
    return reminderQuery("theState = '未取'", "YDate, YTime", {"开发票", "送达通知", "送达结款", "theKC"});
}

TfrmWQ::TfrmWQ(Db& db, QWidget* parent) : DocumentManageScreen(db, reminderDef("未取订单提醒", query()), parent) {
    setObjectName("TfrmWQ");
    // 未取 orders are filtered by order date, not by delivery date.
    addReminderFilters(*this, "订单日期", "myDate", Session().workDate());
    addPopupAction("已取 &Y", "actPickUp", Right::None, [this] { pickUpOne(); });
    addPopupAction("全部已取 &A", "actPickUpAll", Right::None, [this] { pickUpAll(); });
    addIssueLineAction(*this, db);
}

void TfrmWQ::pickUpOne() {
    if (!ui::ask(this, "确认该订单已取吗？该已取将不可恢复！", "已取")) return;
    Problem problem;
    // A refusal is shown only when the guarded call itself succeeded. The list refreshes either
    // way.
    if (ui::runGuarded(this, [&] { problem = orders::pickUp(db(), currentOrderId(*this), currentActor()); }))
        showRefusal(this, problem);
    refreshAfterAction();
}

void TfrmWQ::pickUpAll() {
    if (!ui::ask(this, "确认全部订单已取吗？该已取将不可恢复！", "已取")) return;
    ui::runGuarded(this, [&] { orders::pickUpAll(db(), listedIds("ID"), currentActor()); });
    refreshAfterAction();
}

// 花器回收提醒

ListQuery TfrmHS::query() { return reminderQuery("theHQ = '是'", "theNum DESC", {}); }

TfrmHS::TfrmHS(Db& db, QWidget* parent) : DocumentManageScreen(db, reminderDef("花器回收提醒", query()), parent) {
    setObjectName("TfrmHS");
    // This list's dates start from the computer's clock, not the work date.
    addReminderFilters(*this, "订单日期", "myDate", QDate::currentDate());
    // A double-click marks the current order's vase as returned.
    setDoubleClickAction(addPopupAction("已收", "actVaseBack", Right::None, [this] { vaseBackOne(); }));
    addPopupAction("全部已收", "actVaseBackAll", Right::None, [this] { vaseBackAll(); });
    addPopupAction("查看订单图片 &P", "actShowPicture", Right::None, [this] { showPicture(); });
}

void TfrmHS::vaseBackOne() {
    if (!ui::ask(this, "确认该订单花器已收吗？该已收将不可恢复！", "已收")) return;
    // One order is passed as a one-element list to the same call that handles every listed order.
    ui::runGuarded(this, [&] { orders::vaseBack(db(), {currentOrderId(*this)}); });
    refreshAfterAction();
}

void TfrmHS::vaseBackAll() {
    if (!ui::ask(this, "确认全部订单已收吗？该已收将不可恢复！", "已收")) return;
    ui::runGuarded(this, [&] { orders::vaseBack(db(), listedIds("ID")); });
    refreshAfterAction();
}

void TfrmHS::showPicture() { TfrmPic(pictures::kOrderPrefix, currentDocument().toString(), QString(), this).exec(); }

// 应收订单提醒

ListQuery TfrmWF::query() {
    // TNum is added as a hidden column of width 0 after the shared columns.
    ListQuery q = reminderQuery("MYE > 0", "theNum DESC", {}, "当前应收订单数：");
    q.columns << QueryColumn{"TNum", "TNum", 0, true};
    return q;
}

SqlFragment TfrmWF::owedSumStatement(const SqlFragment& filter) {
    // filter.sql must start with " AND ", because it is appended after theDel. Its values are
    // bound in the same order.
    return {"SELECT SUM(MYE) FROM UOrder WHERE theDel = '否'" + filter.sql, filter.values};
}

TfrmWF::TfrmWF(Db& db, QWidget* parent)
    : DocumentManageScreen(db, reminderDef("应收订单提醒", query()), parent), owedSumRun_(db, this) {
    setObjectName("TfrmWF");
    addReminderFilters(*this, "订单日期", "myDate", Session().workDate());
    setDoubleClickAction(addPopupAction("已收", "actCollect", Right::None, [this] { collectOne(); }));
    connect(addButton("Excel", "btnExcelOrders"), &QPushButton::clicked, this, &TfrmWF::exportWithLines);
    connect(addButton("合并导出", "btnExportByCustomer"), &QPushButton::clicked, this, &TfrmWF::exportByCustomer);
    // The label is parented to the window, so the window owns it.
    owedSum_ = new QLabel(this);
    owedSum_->setObjectName("owedSum");
    addBelowGrid(owedSum_);
    // Every listing starts a new owed-sum count.
    connect(this, &QueryScreen::queried, this, &TfrmWF::showOwedSum);
}

// The reminder counts are recomputed when this window is destroyed.
TfrmWF::~TfrmWF() { ui::recountReminders(); }

SqlFragment TfrmWF::buildFilter() {
    // The filter is kept so the owed sum and the merged export use the same condition as the list.
    filter_ = DocumentManageScreen::buildFilter();
    return filter_;
}

QString TfrmWF::owedSumText() const { return owedSum_->text(); }

void TfrmWF::showOwedSum() {
    // The pending text stays until the callback sets the sum or clears the label.
    owedSum_->setText(OwedSumLabel + "统计中…");
    // row is empty when the second connection is unavailable or has failed. The sum is then read
    // on the window's own connection.
    owedSumRun_.start(owedSumStatement(filter_), [this](const std::optional<QVariantList>& row) {
        Money sum;
        if (row) {
            sum = Money::fromVariant(row->value(0));
        } else {
            // No second connection (or it failed): the window's own connection.
            const bool summed = ui::runGuarded(this, [&] {
                const SqlFragment s = owedSumStatement(filter_);
                sum = Money::fromVariant(db().scalar(s.sql, s.values));
            });
            // If the fallback also fails, the label is cleared rather than left saying the sum is
            // still being counted.
            if (!summed) {
                owedSum_->clear();
                return;
            }
        }
        owedSum_->setText(OwedSumLabel + sum.toString());
    });
}

void TfrmWF::collectOne() {
    if (!collectOrder(db(), currentOrderId(*this), this)) return;
    refreshAfterAction();
    // Collecting changes MYE, so the owed sum is counted again after the refresh.
    showOwedSum();
}

namespace {

// width sets the sheet column's width. money decides both the number cell kind and the money text
// form.
struct SheetColumn {
    QString column, heading;  // a column of UOrder or of UO_Bill
    double width;
    bool money;
};

// The listed orders a page at a time by keys (newest number first), each followed by its lines,
// read for the whole page by one statement: the order's own columns are written on its first
// line only, so that the sheet's amounts count each order once; an order without lines is one
// row. Nothing stays open between pages.
class OrdersWithLines : public spreadsheet::RowSource {
public:
    // Each page reads up to 500 orders, and their lines are fetched with one IN list of that many
    // parameters.
    static constexpr int PageOrders = 500;

    OrdersWithLines(Db& db, const SqlFragment& listed, QList<SheetColumn> orderColumns,
                    QList<SheetColumn> lineColumns)
        : db_(db), orderColumns_(std::move(orderColumns)), lineColumns_(std::move(lineColumns)),
          orders_(db.engine(), {"theNum, " + columnList(orderColumns_), "UOrder", listed, orderTerms("theNum DESC")}) {}

    bool next(QStringList& row) override {
        // When the rows of the current page are used up, the next page is read. next returns false
        // once no orders remain.
        if (at_ >= rows_.size() && !readPage()) return false;
        row = rows_.at(at_++);
        return true;
    }

private:
    static QString columnList(const QList<SheetColumn>& columns) {
        QStringList names;
        for (const SheetColumn& c : columns) names << c.column;
        return names.join(", ");
    }
    // from skips the leading key column. Money values are formatted as money text, and other
    // values as plain strings.
    static QStringList texts(const QList<SheetColumn>& columns, const QVector<QVariant>& values, int from) {
        QStringList out;
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant& v = values.at(from + i);
            out << (columns[i].money ? spreadsheet::moneyField(0).toText(v) : v.toString());
        }
        return out;
    }

    bool readPage() {
        rows_.clear();
        at_ = 0;
        // The pager can report that it is not at the end yet still return no rows, so both cases
        // end the stream.
        if (orders_.atEnd()) return false;
        const QVector<QVector<QVariant>> orders = orders_.next(db_, PageOrders);
        if (orders.isEmpty()) return false;
        QStringList marks;
        QVariantList numbers;
        for (const QVector<QVariant>& o : orders) {
            marks << "?";
            numbers << o.at(0);
        }
        QHash<QString, QList<QStringList>> lines;
        // The lines of the whole page come from one statement, ordered by myBH then ID, so each
        // order's lines keep their line order once grouped.
        QSqlQuery q = db_.exec("SELECT theNum, " + columnList(lineColumns_) + " FROM UO_Bill WHERE theNum IN (" +
                                   marks.join(", ") + ") ORDER BY myBH, ID",
                               numbers);
        const int count = int(lineColumns_.size()) + 1;
        while (q.next()) {
            QVector<QVariant> values(count);
            for (int i = 0; i < count; ++i) values[i] = q.value(i);
            // Lines are grouped under their theNum as text, the same form the orders are looked up
            // by.
            lines[values[0].toString()] << texts(lineColumns_, values, 1);
        }
        // QStringList(n) holds n empty strings. These fill the order cells of follow-on lines, or
        // the line cells of an order without lines.
        const QStringList noOrder(orderColumns_.size()), noLine(lineColumns_.size());
        for (const QVector<QVariant>& o : orders) {
            const QStringList order = texts(orderColumns_, o, 1);
            // The default, a single blank line, gives an order without lines one row of its own.
            const QList<QStringList> own = lines.value(o.at(0).toString(), {noLine});
            // For example, an order with three lines gives three rows: the first carries the
            // order's columns, and the next two have blank order cells. Summing 合计金额 down the
            // sheet then counts the order once.
            for (int i = 0; i < own.size(); ++i) rows_ << (i == 0 ? order : noOrder) + own[i];
        }
        return true;
    }

    Db& db_;
    QList<SheetColumn> orderColumns_, lineColumns_;
    KeysetPager orders_;
    // rows_ holds the sheet rows of the current page, and at_ is the next one to hand out.
    QList<QStringList> rows_;
    qsizetype at_ = 0;
};

}  // namespace

void TfrmWF::exportWithLines() {
    const QList<SheetColumn> orderColumns{
        {"myDate", "订单日期", 11, false}, {"theNum", "订单编号", 12, false}, {"DDType", "客户类型", 8, false},
        {"CNum", "会员卡号", 12, false},   {"DName", "订花人", 10, false},    {"DPhone", "订花电话", 14, false},
        {"SName", "收花人", 10, false},    {"SPhone", "收花电话", 14, false}, {"SAdd", "收花地址", 24, false},
        {"YDate", "送达日期", 11, false},  {"MHJ", "合计金额", 10, true},     {"MSJ", "实收金额", 10, true},
        {"MYE", "应收金额", 10, true},     {"UName", "接单人", 8, false}};
    const QList<SheetColumn> lineColumns{
        {"theType", "类别", 6, false},  {"theName", "名称", 16, false}, {"theUnit", "单位", 6, false},
        {"theCount", "数量", 6, false}, {"thePrice", "单价", 10, true}, {"theMoney", "金额", 10, true}};
    spreadsheet::ExportRequest request;
    request.title = "应收订单报表";
    for (const SheetColumn& c : orderColumns + lineColumns) {
        // Money columns and 数量 become number cells. All others are text.
        const bool number = c.money || c.heading == "数量";
        request.columns.append({c.heading, c.width, number ? spreadsheet::CellKind::Number : spreadsheet::CellKind::Text});
    }
    ui::runGuarded(this, [&] {
        // The rows are read while the sheet is written. Building the source and exporting inside
        // one guard covers database errors raised by later page reads too.
        OrdersWithLines rows(db(), listedCondition(), orderColumns, lineColumns);
        ui::exportSheet(this, request, rows);
    });
}

void TfrmWF::exportByCustomer() {
    // COALESCE keeps a null part from turning the whole key null. For example, type 会员, a null
    // card and orderer 王 give the key "会员王".
    const QString customer = "COALESCE(DDType, '') || COALESCE(CNum, '') || COALESCE(DName, '')";
    // MYE > 0 is stated here as well as the kept filter, which must begin with " AND ".
    const QString where = " FROM UOrder WHERE theDel = '否' AND MYE > 0" + filter_.sql;
    ui::runGuarded(this, [&] {
        QList<QStringList> rows;
        QSqlQuery q = db().exec("SELECT " + customer + ", SUM(MYE)" + where + " GROUP BY " + customer +
                                    " ORDER BY SUM(MYE) DESC",
                                filter_.values);
        while (q.next()) rows << QStringList{q.value(0).toString(), Money::fromVariant(q.value(1)).toString()};
        // The total comes from a second statement over the same condition, not from adding up the
        // rows.
        const Money total = Money::fromVariant(db().scalar("SELECT SUM(MYE)" + where, filter_.values));
        spreadsheet::ExportRequest request;
        request.title = "-应收订单报表";
        request.columns = {{"订花人", 30, spreadsheet::CellKind::Text}, {"应收金额", 12, spreadsheet::CellKind::Number}};
        // The totals row leaves the 订花人 cell blank and puts the total under 应收金额.
        request.totals = QStringList{"", total.toString()};
        spreadsheet::ListRowSource source(rows);
        ui::exportSheet(this, request, source);
    });
}

}  // namespace fv
