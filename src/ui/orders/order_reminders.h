// The reminder lists of the user's store: 未送订单提醒 (TfrmWS), 未取订单提醒 (TfrmWQ),
// 花器回收提醒 (TfrmHS) and 应收订单提醒 (TfrmWF). Each lists its live orders with the current
// order's lines under them, is listed with no filter when it opens, and keeps the filter of its
// last "查询"; changing a filter's input does not tick its box here. The actions read the orders
// as stored when they run, then list again and recount the main window's reminders.
#pragma once

#include <QList>

#include "data/background_query.h"
#include "print/order_document_rows.h"
#include "ui/kit/document_manage_screen.h"
#include "ui/orders/order_lists.h"

class QLabel;

namespace fv {

// Orders still to deliver, by delivery date and time: 已送 (the delivery dialog, also a
// double-click), 全部已送, 出库 of a line, and the prints: the delivery list of every order the
// list's criteria take (only with a current order), the current order's delivery note and its
// sign-off note.
class TfrmWS : public ui::DocumentManageScreen {
    Q_OBJECT
public:
    explicit TfrmWS(Db& db, QWidget* parent = nullptr);
    static ListQuery query();

    // The criteria of the last "查询" (none before it), as values: what the delivery list reads.
    const print::DeliveryListCriteria& deliveryCriteria() const { return criteria_; }

public slots:
    void deliverOne();
    void deliverAll();
    void printDeliveryList();

protected:
    SqlFragment buildFilter() override;

private:
    ui::DateRangeFilter* deliveryDates_;
    ui::CustomerFilters customer_;
    print::DeliveryListCriteria criteria_;
};

// Orders still to pick up, by delivery date and time: 已取, 全部已取, and 出库 of a line.
class TfrmWQ : public ui::DocumentManageScreen {
    Q_OBJECT
public:
    explicit TfrmWQ(Db& db, QWidget* parent = nullptr);
    static ListQuery query();

public slots:
    void pickUpOne();
    void pickUpAll();
};

// Orders whose vase is still out, newest number first: 已收 (also a double-click), 全部已收 and the
// order's picture.
class TfrmHS : public ui::DocumentManageScreen {
    Q_OBJECT
public:
    explicit TfrmHS(Db& db, QWidget* parent = nullptr);
    static ListQuery query();

public slots:
    void vaseBackOne();
    void vaseBackAll();
    void showPicture();
};

// Orders that still owe, newest number first: 已收 (the collection dialog, also a double-click),
// "Excel" (the listed orders with their lines) and "合并导出" (what each customer owes). Under the
// list, "应收合计：" sums what all live orders matching the filter owe, in any store. Closing the
// list recounts the main window's reminders.
class TfrmWF : public ui::DocumentManageScreen {
    Q_OBJECT
public:
    explicit TfrmWF(Db& db, QWidget* parent = nullptr);
    ~TfrmWF() override;
    static ListQuery query();
    // The statement of "应收合计：" for a filter.
    static SqlFragment owedSumStatement(const SqlFragment& filter);

    // "应收合计：" as shown; "统计中…" until the sum is in.
    QString owedSumText() const;

public slots:
    void collectOne();
    // "Excel": one row per line of each listed order, the order's own columns on its first row.
    void exportWithLines();
    // "合并导出": one row per customer (kind, card number and orderer) with the sum owed.
    void exportByCustomer();

protected:
    SqlFragment buildFilter() override;

private:
    void showOwedSum();

    SqlFragment filter_;  // the filter rows of the last "查询", without the store
    BackgroundQuery owedSumRun_;
    QLabel* owedSum_;
};

}  // namespace fv
