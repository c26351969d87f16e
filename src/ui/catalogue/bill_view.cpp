/*
 * Shows one arrangement's bill read-only in a QTableWidget whose columns follow the Column enum,
 * and refills it whole on each showBill.
 */
#include "ui/catalogue/bill_view.h"

#include <QHeaderView>

#include "stock/arrangements.h"

namespace fv::ui {

namespace {

// ColumnCount stays last, so it equals the number of columns. The header labels and each row's
// cell list follow this same order.
enum Column { Code, Category, Name, Unit, Quantity, Price, Amount, Remark, ColumnCount };

}  // namespace

BillView::BillView(QWidget* parent) : QTableWidget(0, ColumnCount, parent) {
    setObjectName("billGrid");
    setHorizontalHeaderLabels({"花材编号", "花材分类", "花材名称", "单位", "数量", "单价", "金额", "备注"});
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setStretchLastSection(true);
    setColumnWidth(Name, 160);
    setMaximumHeight(180);
}

void BillView::showBill(Db& db, const QString& code) {
    // An empty code skips the database read and leaves the grid with no rows.
    const QList<stock::BillRow> bill = code.isEmpty() ? QList<stock::BillRow>{} : stock::readBill(db, code);
    // Setting the count to zero first drops every item of the previous bill before the new rows
    // are made.
    setRowCount(0);
    setRowCount(bill.size());
    for (int r = 0; r < bill.size(); ++r) {
        const stock::BillRow& line = bill[r];
        // 金额 comes from line.amount(): quantity 3 at a price of 2.5 gives 7.5.
        const QStringList cells{line.materialCode,
                                line.category,
                                line.name,
                                line.unit,
                                QString::number(line.quantity),
                                line.price.toString2(),
                                line.amount().toString2(),
                                line.remark};
        for (int c = 0; c < ColumnCount; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Only the three numeric columns are right-aligned.
            if (c == Quantity || c == Price || c == Amount) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            setItem(r, c, item);
        }
    }
}

}  // namespace fv::ui
