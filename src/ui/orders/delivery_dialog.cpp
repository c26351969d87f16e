/*
 * Builds the 订单 已送 dialog and deliverOrder, which reads the order to show and opens the dialog on
 * it. The dialog starts with the session work date, the current hour and minute, and the order's
 * deliverer and florist. deliver passes these to orders::deliver. A refusal is shown and focuses
 * the widget whose object name matches its field, and only a successful save closes the dialog
 * accepted.
 */
#include "ui/orders/delivery_dialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QTime>
#include <QVBoxLayout>

#include "data/services.h"
#include "orders/order_actions.h"
#include "session/session.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"

namespace fv {

namespace {

// An empty value leaves nothing selected; otherwise presetChoice picks the stored name.
QComboBox* staffBox(QWidget* parent, const QString& name, const QStringList& staff, const QString& value) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(staff);
    if (value.isEmpty()) box->setCurrentIndex(-1);
    else ui::presetChoice(box, value);
    return box;
}

// The range is 0 to last, so the hour box takes 0–23 and the minute box 0–59.
QSpinBox* clockBox(QWidget* parent, const QString& name, int last, int value) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(0, last);
    box->setValue(value);
    return box;
}

}  // namespace

TfrmWS_YS::TfrmWS_YS(Db& db, const ui::ShownOrder& shown, QWidget* parent)
    : QDialog(parent), db_(db), shown_(shown) {
    setObjectName("TfrmWS_YS");
    setWindowTitle("订单 已送");

    QStringList staff;
    // A failed staff lookup is shown and leaves both staff boxes with no items.
    ui::runGuarded(this, [&] { staff = lookup::DBComArtificer(db_, Session().StoreName); });
    auto* inputs = new QGroupBox("送货信息", this);
    auto* grid = new QGridLayout(inputs);
    date_ = new QDateEdit(Session().workDate(), inputs);
    date_->setObjectName("deliveryDate");
    date_->setDisplayFormat("yyyy-MM-dd");
    date_->setCalendarPopup(true);
    const QTime now = QTime::currentTime();
    hour_ = clockBox(inputs, "hour", 23, now.hour());
    minute_ = clockBox(inputs, "minute", 59, now.minute());
    // The object names deliveryDate, hour, minute, PSName and AName are the ones a refusal's field
    // can match for focusing.
    deliverer_ = staffBox(inputs, "PSName", staff, shown_.order.deliverer);
    florist_ = staffBox(inputs, "AName", staff, shown_.order.florist);
    auto* clock = new QHBoxLayout;
    clock->addWidget(hour_);
    clock->addWidget(new QLabel("时", inputs));
    clock->addWidget(minute_);
    clock->addWidget(new QLabel("分", inputs));
    clock->addStretch();
    grid->addWidget(new QLabel("实送日期", inputs), 0, 0);
    grid->addWidget(date_, 0, 1);
    grid->addLayout(clock, 0, 2, 1, 2);
    grid->addWidget(new QLabel("递  送  人", inputs), 1, 0);
    grid->addWidget(deliverer_, 1, 1);
    grid->addWidget(new QLabel("花艺技师", inputs), 1, 2);
    grid->addWidget(florist_, 1, 3);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new ui::OrderGlance(db_, shown_, members::SummaryDate::BeforeDiscount, this), 1);
    layout->addWidget(inputs);
    layout->addLayout(ui::dialogButtons(this, "已送", "deliverButton", [this] { deliver(); }));
    resize(760, 640);
}

void TfrmWS_YS::deliver() {
    // The date is sent as yyyy-MM-dd and the clock as two integers. A staff box with nothing
    // chosen sends its empty current text.
    const orders::Delivery d{date_->date().toString("yyyy-MM-dd"), hour_->value(), minute_->value(),
                             deliverer_->currentText(), florist_->currentText()};
    Problem problem;
    if (!ui::runGuarded(this, [&] { problem = orders::deliver(db_, shown_.stored.id, d, currentActor()); })) return;
    if (problem) {
        ui::message(this, problem.message, "", ui::Icon::Warning);
        // A refusal keeps the dialog open so the user can correct the focused input.
        if (QWidget* box = findChild<QWidget*>(problem.field)) box->setFocus();
        return;
    }
    ui::message(this, "订单编号：" + shown_.stored.number + " 已送 保存成功！");
    accept();
}

bool deliverOrder(Db& db, qint64 orderId, QWidget* parent) {
    std::optional<ui::ShownOrder> shown;
    // Reads the order guarded; a read failure returns false with nothing opened.
    if (!ui::runGuarded(parent, [&] { shown = ui::readShownOrder(db, orderId); })) return false;
    if (!shown) {
        // An empty result means the order can no longer be shown, and the user gets
        // orders::OrderVoided.
        ui::message(parent, orders::OrderVoided, "", ui::Icon::Warning);
        return false;
    }
    // True only when the delivery was saved and the dialog accepted.
    return TfrmWS_YS(db, *shown, parent).exec() == QDialog::Accepted;
}

}  // namespace fv
