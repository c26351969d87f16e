/*
 * Builds the read-only view of one order. readShownOrder reads the stored record first and the
 * order itself second, and returns nothing for a voided or missing order. OrderGlance then lays
 * out the member summary, a group of read-only fields, the thumbnail beside them and the goods
 * lines below. The money shown in the fields (total, received, owed), the number, customer kind,
 * card, state and order taker come from the stored record. Names, dates, texts and lines come from
 * the order. The thumbnail button opens the full picture in the viewer.
 */
#include "ui/orders/order_glance.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "orders/order_edit.h"
#include "pictures/pictures.h"
#include "session/session.h"
#include "ui/kit/form_helpers.h"
#include "ui/pictures/picture_viewer.h"

namespace fv::ui {

namespace {

// Every field is a read-only line edit, so its text can be selected but not changed.
QLineEdit* shown(QWidget* parent, const QString& text) {
    auto* box = new QLineEdit(text, parent);
    box->setReadOnly(true);
    return box;
}

QStandardItem* amountItem(const Money& amount) {
    auto* item = new QStandardItem(amount.toString());
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

QTableView* linesGrid(const orders::Order& o, QWidget* parent) {
    // The model is parented to the view's parent, which therefore owns it.
    auto* model = new QStandardItemModel(0, 7, parent);
    model->setHorizontalHeaderLabels({"序号", "名称", "单位", "单价", "数量", "金额", "备注"});
    // 序号 counts from 1 in the order's line order; three lines show 1, 2 and 3.
    int n = 0;
    for (const orders::OrderLine& line : o.lines) {
        auto* count = new QStandardItem(QString::number(line.count));
        count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        model->appendRow({new QStandardItem(QString::number(++n)), new QStandardItem(line.name),
                          new QStandardItem(line.unit), amountItem(line.price), count, amountItem(line.amount()),
                          new QStandardItem(line.remark)});
    }
    QTableView* grid = listGrid(model);
    grid->setObjectName("lines");
    // There is one width per column in header order, matching the model's seven columns.
    const int widths[] = {30, 200, 60, 80, 60, 100, 140};
    for (int c = 0; c < 7; ++c) grid->setColumnWidth(c, widths[c]);
    return grid;
}

// The order's thumbnail as a button that opens the picture; hidden when the order has none.
QToolButton* thumbnail(const QString& number, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName("thumbnail");
    button->setAutoRaise(true);
    const QString path = pictures::thumbnailPath(Session().AppDir, pictures::kOrderPrefix, number);
    // An empty path or an image that cannot be loaded hides the button. An order without a picture
    // therefore shows nothing there.
    const QImage image = path.isEmpty() ? QImage() : pictures::loadImage(path);
    if (image.isNull()) {
        button->hide();
        return button;
    }
    const QSize size = pictures::thumbnailSize(pictures::kOrderPrefix);
    button->setIconSize(size);
    button->setIcon(QIcon(QPixmap::fromImage(image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation))));
    // The number and parent are captured by value, so each button opens its own order's picture.
    QObject::connect(button, &QToolButton::clicked, parent, [number, parent] {
        TfrmPic(pictures::kOrderPrefix, number, QString(), parent).exec();
    });
    return button;
}

}  // namespace

std::optional<ShownOrder> readShownOrder(Db& db, qint64 orderId) {
    const std::optional<orders::StoredOrder> stored = orders::readStoredOrder(db, orderId);
    // A voided or missing record returns nothing before the order itself is read.
    if (!stored || !stored->live) return std::nullopt;
    std::optional<orders::Order> order = orders::readOrder(db, orderId);
    // If the order cannot be read after its record, nothing is returned either.
    if (!order) return std::nullopt;
    return ShownOrder{std::move(*order), *stored};
}

OrderGlance::OrderGlance(Db& db, const ShownOrder& shownOrder, members::SummaryDate summaryDate, QWidget* parent)
    : QWidget(parent) {
    const orders::Order& o = shownOrder.order;
    const orders::StoredOrder& s = shownOrder.stored;
    auto* summary = new QLabel(this);
    summary->setObjectName("summary");
    summary->setWordWrap(true);
    // A walk-in order, or one without a positive customer id, leaves the summary label empty.
    if (s.customerKind != orders::WalkInOrder && s.cid > 0)
        summary->setText(members::summaryLine(db, s.cid, summaryDate));

    auto* fields = new QGroupBox("订单信息", this);
    FieldGrid grid(new QGridLayout(fields));
    grid.add("订单编号", shown(fields, s.number));
    grid.add("订单日期", shown(fields, o.orderDate));
    grid.add("客户类型", shown(fields, s.customerKind));
    grid.add("会员卡号", shown(fields, s.cardNumber));
    grid.add("订花人", shown(fields, o.DName));
    grid.add("订花电话", shown(fields, o.DPhone));
    grid.add("收花人", shown(fields, o.SName));
    grid.add("收花电话", shown(fields, o.SPhone));
    grid.add("区域", shown(fields, o.SArea));
    grid.add("订单状态", shown(fields, s.state));
    grid.add("收花地址", shown(fields, o.SAdd), true);
    grid.add("订花用途", shown(fields, o.YYt));
    grid.add("订花对象", shown(fields, o.YWP));
    grid.add("送达日期", shown(fields, o.YDate));
    grid.add("送达时间", shown(fields, orders::deliveryTime(o)));
    grid.add("留言", shown(fields, o.YLY), true);
    grid.add("送花要求", shown(fields, o.YYQ), true);
    grid.add("合计金额", shown(fields, s.total.toString()));
    grid.add("实收金额", shown(fields, s.received.toString()));
    grid.add("应收金额", shown(fields, s.owed.toString()));
    grid.add("接单人", shown(fields, s.orderTaker));
    grid.add("备注", shown(fields, o.remark), true);

    auto* top = new QHBoxLayout;
    top->addWidget(fields, 1);
    // The thumbnail is aligned to the top. When it is hidden, the layout gives it no space.
    top->addWidget(thumbnail(s.number, this), 0, Qt::AlignTop);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(summary);
    layout->addLayout(top);
    // The goods grid takes the stretch, so any extra height goes to the lines.
    layout->addWidget(linesGrid(o, this), 1);
}

}  // namespace fv::ui
