/*
 * Order-entry dialog. The constructor builds the widgets, watches the goods grid for typing, fills
 * the choice lists from one database read, connects the form rules and settles the default
 * warehouse. reset then writes the defaults for a new order. Totals are rebuilt from order()
 * whenever a line or a fee changes. Closing without a save asks first when something was typed. A
 * message written for an order never saved is discarded on close. When the warehouse cannot be
 * settled, the dialog is refused and rejects itself once shown.
 */
#include "ui/orders/order_entry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/numbering.h"
#include "data/services.h"
#include "session/session.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/number_field.h"
#include "ui/kit/line_grid.h"
#include "ui/kit/reminder_recount.h"
#include "ui/kit/scrolling_body.h"
#include "ui/kit/typing_watch.h"
#include "ui/orders/order_history.h"
#include "ui/orders/order_lines.h"
#include "ui/pictures/picture_area.h"

namespace fv {

namespace {

// Fees: digits and one "."; the allowance may start with "-".
// The number becomes the name of the order's files.
const QString NumberPattern = QStringLiteral("[0-9A-Za-z_\\-]*");

QComboBox* listBox(QWidget* parent, const QString& name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    return box;
}

QCheckBox* tickBox(QWidget* parent, const QString& caption, const QString& name) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

QDateEdit* dateBox(QWidget* parent, const QString& name) {
    auto* box = new QDateEdit(parent);
    box->setObjectName(name);
    box->setDisplayFormat("yyyy-MM-dd");
    box->setCalendarPopup(true);
    return box;
}

// Amounts start at "0", the same value reset writes back.
QLineEdit* amountBox(QWidget* parent, const QString& name) {
    QLineEdit* box = ui::amountEdit(parent, name);
    box->setText("0");
    return box;
}

// Shown boxes are read-only but keep their byte limit.
QLineEdit* shownBox(QWidget* parent, const QString& name, int maxBytes) {
    QLineEdit* box = ui::limitedEdit(parent, name, maxBytes);
    box->setReadOnly(true);
    return box;
}

// Uses the session work date when it is valid, otherwise today. It serves the proposed number and
// both dates in reset.
QDate workDate() {
    const QDate d = Session().workDate();
    return d.isValid() ? d : QDate::currentDate();
}

// Both the main Return key and the keypad Enter count.
bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

}  // namespace

// Empty text clears the choice to index -1 instead of trying to match it.
void TfrmF_In::choose(QComboBox* box, const QString& text) {
    if (text.isEmpty()) box->setCurrentIndex(-1);
    else ui::presetChoice(box, text);
}

// Order matters: widgets exist before the typing watch attaches to grid_'s model, and lists are
// filled before reset picks from them.
TfrmF_In::TfrmF_In(Db& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName("TfrmF_In");
    setWindowTitle("订单录入");
    buildLayout();
    typing_ = new ui::TypingWatch(this);
    typing_->watchLines(grid_->lineModel());
    defaultWarehouse_ = Session().theCK;
    // The store's own warehouses are read only when the session names no default warehouse. A
    // nullopt means the read failed.
    const std::optional<QStringList> own = fillLists(defaultWarehouse_.isEmpty());
    connectRules();
    clearPicture_->hide();
    storedAmounts_->hide();  // a new order has nothing stored yet

    // With no session default, a failed read, an empty list or more than one warehouse each refuse
    // the open. For example, a store with two warehouses is told "请先 设置默认 仓库名称！". Exactly one
    // warehouse becomes the default.
    if (defaultWarehouse_.isEmpty()) {
        if (!own) {
            openRefused_ = true;
        } else if (own->isEmpty()) {
            ui::message(this, "请先 增加 仓库名称！");
            openRefused_ = true;
        } else if (own->size() > 1) {
            ui::message(this, "请先 设置默认 仓库名称！");
            openRefused_ = true;
        } else {
            defaultWarehouse_ = own->first();
        }
    }
    // reset runs even when refused; showEvent then rejects.
    reset();
    card_->setFocus();
}

std::optional<QStringList> TfrmF_In::fillLists(bool storeWarehouses) {
    const SessionData& s = Session();
    namespace lists = lookup::lists;
    // The read lists come back in this order: index 0 is use, and so on up to 8 for warehouses.
    // Index 9, the store's warehouses, is appended only when asked for.
    QList<lookup::NameList> wanted{lists::YT(),    lists::WP(),     lists::BSex(),     lists::Artificer(s.StoreName),
                                   lists::BType(), lists::theArea(), lists::SDDState(), lists::STime(),
                                   lists::BWare()};
    if (storeWarehouses) wanted << lists::BWareMD(s.StoreName);
    QList<QStringList> read;
    // If the read fails, no box is filled and the caller gets nullopt.
    if (!ui::runGuarded(this, [&] { read = lookup::readLists(db_, wanted); })) return std::nullopt;
    use_->addItems(read[0]);
    object_->addItems(read[1]);
    ordererSex_->addItems(read[2]);
    // One sex list serves both orderer and recipient.
    recipientSex_->addItems(read[2]);
    // The artificer list of the store fills the order taker, florist and deliverer alike.
    for (QComboBox* box : {orderTaker_, florist_, deliverer_}) box->addItems(read[3]);
    orderType_->addItems(read[4]);
    area_->addItems(read[5]);
    state_->addItems(read[6]);
    timeSlot_->addItems(read[7]);
    warehouse_->addItems(read[8]);
    // An empty list when store warehouses were not asked for. The caller reads it only when they
    // were.
    return storeWarehouses ? read[9] : QStringList();
}

void TfrmF_In::buildLayout() {
    // 订单基本信息, in reading order.
    auto* basic = new QGroupBox("订单基本信息", this);
    orderDate_ = dateBox(basic, "myDate");
    card_ = ui::limitedEdit(basic, orders::field::CardNumber, 12);
    card_->setPlaceholderText("录入卡号，按回车...");
    walkIn_ = tickBox(basic, "散客 可以录入订花人和收花人信息", "walkIn");
    newMember_ = ui::namedButton(basic, "新增会员", "newMember");
    memberName_ = ui::limitedEdit(basic, "CName", 20);
    memberName_->setPlaceholderText("录入拼音首字母，按回车...");
    memberSex_ = shownBox(basic, "CSex", 10);
    memberPhone_ = ui::limitedEdit(basic, "CPhone", 30);
    history_ = ui::namedButton(basic, "历史订单", "history");
    history_->setEnabled(false);  // until a member is chosen
    summary_ = new QLabel(basic);
    summary_->setObjectName("summary");
    summary_->setStyleSheet("color: red;");
    orderer_ = ui::limitedEdit(basic, orders::field::Orderer, 20);
    ordererSex_ = listBox(basic, "DSex");
    ordererPhone_ = ui::limitedEdit(basic, "DPhone", 30);
    recipient_ = ui::limitedEdit(basic, orders::field::Recipient, 20);
    recipientSex_ = listBox(basic, "SSex");
    recipientPhone_ = ui::limitedEdit(basic, orders::field::RecipientPhone, 30);
    sameAsOrderer_ = tickBox(basic, "同订花人", "sameAsOrderer");
    area_ = listBox(basic, orders::field::Area);
    address_ = ui::limitedEdit(basic, "SAdd", 50);
    use_ = listBox(basic, orders::field::Use);
    object_ = listBox(basic, "YWP");
    deliveryDate_ = dateBox(basic, "YDate");
    timeSlot_ = listBox(basic, orders::field::TimeSlot);
    timeText_ = ui::limitedEdit(basic, "timeText", 16);
    message_ = ui::limitedEdit(basic, "YLY", 100);
    moreMessage_ = ui::namedButton(basic, "更多留言", "moreMessage");
    requirements_ = ui::limitedEdit(basic, "YYQ", 100);

    // An eight-column grid (0–7); the summary line spans all of it.
    auto* b = new QGridLayout(basic);
    auto label = [basic](const QString& text) { return new QLabel(text, basic); };
    b->addWidget(label("订单日期"), 0, 0);
    b->addWidget(orderDate_, 0, 1);
    b->addWidget(label("卡号"), 0, 2);
    b->addWidget(card_, 0, 3);
    b->addWidget(walkIn_, 0, 4, 1, 3);
    b->addWidget(newMember_, 0, 7);
    b->addWidget(label("会员姓名"), 1, 0);
    b->addWidget(memberName_, 1, 1);
    b->addWidget(label("会员性别"), 1, 2);
    b->addWidget(memberSex_, 1, 3);
    b->addWidget(label("会员电话"), 1, 4);
    b->addWidget(memberPhone_, 1, 5);
    b->addWidget(history_, 1, 7);
    b->addWidget(summary_, 2, 0, 1, 8);
    b->addWidget(label("订  花  人"), 3, 0);
    b->addWidget(orderer_, 3, 1);
    b->addWidget(label("订花性别"), 3, 2);
    b->addWidget(ordererSex_, 3, 3);
    b->addWidget(label("订花电话"), 3, 4);
    b->addWidget(ordererPhone_, 3, 5);
    b->addWidget(label("收  花  人"), 4, 0);
    b->addWidget(recipient_, 4, 1);
    b->addWidget(label("收花性别"), 4, 2);
    b->addWidget(recipientSex_, 4, 3);
    b->addWidget(label("收花电话"), 4, 4);
    b->addWidget(recipientPhone_, 4, 5);
    b->addWidget(sameAsOrderer_, 4, 7);
    b->addWidget(label("区        域"), 5, 0);
    b->addWidget(area_, 5, 1);
    b->addWidget(label("收花地址"), 5, 2);
    b->addWidget(address_, 5, 3, 1, 5);
    b->addWidget(label("订花用途"), 6, 0);
    b->addWidget(use_, 6, 1);
    b->addWidget(label("订花对象"), 6, 2);
    b->addWidget(object_, 6, 3);
    b->addWidget(label("送达日期"), 6, 4);
    b->addWidget(deliveryDate_, 6, 5);
    b->addWidget(label("时间"), 7, 0);
    b->addWidget(timeSlot_, 7, 1);
    b->addWidget(timeText_, 7, 2, 1, 2);
    b->addWidget(label("留        言"), 8, 0);
    b->addWidget(message_, 8, 1, 1, 6);
    b->addWidget(moreMessage_, 8, 7);
    b->addWidget(label("送花要求"), 9, 0);
    b->addWidget(requirements_, 9, 1, 1, 7);

    // 商品信息: the goods grid.
    auto* goods = new QGroupBox("商品信息  鼠标双击或按回车即可选择商品信息", this);
    ui::LineGridDef def = orderLineGridDef();
    // Item lookups typed in the grid go through lookUpItem.
    def.lookup = [this](const QString& typed) { return lookUpItem(typed); };
    grid_ = new ui::LineGrid(def, goods);
    grid_->setObjectName(orders::field::Lines);
    grid_->setTabKeyNavigation(false);  // Tab leaves the grid; Enter moves inside it
    grid_->setMinimumHeight(200);
    (new QVBoxLayout(goods))->addWidget(grid_);

    // 收款信息.
    auto* payment = new QGroupBox("收款信息", this);
    goods_ = amountBox(payment, orders::field::Goods);
    goods_->setReadOnly(true);  // the sum of the lines
    goods_->setFocusPolicy(Qt::ClickFocus);
    deliveryFee_ = amountBox(payment, orders::field::DeliveryFee);
    otherFee_ = amountBox(payment, orders::field::OtherFee);
    allowance_ = amountBox(payment, orders::field::Allowance);
    allowance_->setToolTip("格式如 -10 表示折让10元");
    total_ = amountBox(payment, "MHJ");
    total_->setReadOnly(true);
    total_->setFocusPolicy(Qt::ClickFocus);
    orderTaker_ = listBox(payment, orders::field::OrderTaker);
    florist_ = listBox(payment, orders::field::Florist);
    deliverer_ = listBox(payment, orders::field::Deliverer);
    orderType_ = listBox(payment, orders::field::OrderType);
    state_ = listBox(payment, orders::field::State);
    warehouse_ = listBox(payment, "WName");
    // Limited to 12 characters matching NumberPattern. The minimum width fits twelve zeros plus a
    // margin.
    number_ = ui::limitedEdit(payment, orders::field::Number, 12, NumberPattern);
    number_->setMinimumWidth(number_->fontMetrics().horizontalAdvance("000000000000") + 12);
    remark_ = ui::limitedEdit(payment, "Remark", 200);
    invoice_ = tickBox(payment, "开发票", "invoice");
    vaseBack_ = tickBox(payment, "花器回收", "vaseBack");
    nextYearReminder_ = tickBox(payment, "来年同日提醒", "nextYearReminder");
    autoNumber_ = tickBox(payment, "自动编号", "autoNumber");
    takeStock_ = tickBox(payment, "减少库存", "takeStock");
    notice_ = tickBox(payment, "送达通知", "notice");
    payOnDelivery_ = tickBox(payment, "送达结款", "payOnDelivery");

    storedAmounts_ = new QWidget(payment);
    storedReceived_ = shownBox(storedAmounts_, "MSJ", 20);
    storedOwed_ = shownBox(storedAmounts_, "MYE", 20);
    auto* stored = new QHBoxLayout(storedAmounts_);
    stored->setContentsMargins(0, 0, 0, 0);
    stored->addWidget(new QLabel("实收金额", storedAmounts_));
    stored->addWidget(storedReceived_);
    stored->addWidget(new QLabel("应收金额", storedAmounts_));
    stored->addWidget(storedOwed_);
    stored->addStretch();

    auto* p = new QGridLayout(payment);
    const std::pair<QString, QWidget*> fields[] = {
        {"商品金额", goods_},      {"礼仪速递", deliveryFee_}, {"其它费用", otherFee_},  {"折让金额", allowance_},
        {"合计金额", total_},      {"接  单  人", orderTaker_}, {"花艺技师", florist_},  {"递  送  人", deliverer_},
        {"订单类型", orderType_},  {"订单状态", state_},        {"仓库名称", warehouse_}, {"订单编号", number_}};
    // Four fields per row: entry i goes to row i/4, label column (i%4)*2 and the field right after
    // it. For example, i = 5 (接单人) lands on row 1, columns 2 and 3. The twelve fields fill rows
    // 0–2, leaving row 3 for the stored amounts.
    for (int i = 0; i < int(std::size(fields)); ++i) {
        p->addWidget(new QLabel(fields[i].first, payment), i / 4, (i % 4) * 2);
        p->addWidget(fields[i].second, i / 4, (i % 4) * 2 + 1);
    }
    p->addWidget(storedAmounts_, 3, 0, 1, 8);
    p->addWidget(new QLabel("备        注", payment), 4, 0);
    p->addWidget(remark_, 4, 1, 1, 7);
    auto* ticks = new QHBoxLayout;
    for (QCheckBox* box : {invoice_, vaseBack_, nextYearReminder_, autoNumber_, takeStock_, notice_, payOnDelivery_})
        ticks->addWidget(box);
    ticks->addStretch();
    p->addLayout(ticks, 5, 0, 1, 8);

    // 图片 and the buttons.
    auto* pictureBox = new QGroupBox("图片", this);
    picture_ = new ui::PictureArea(pictureBox);
    picture_->setObjectName("picture");
    picture_->setMinimumSize(160, 160);
    (new QVBoxLayout(pictureBox))->addWidget(picture_);
    uploadPicture_ = ui::namedButton(this, "上传图片", "uploadPicture");
    clearPicture_ = ui::namedButton(this, "清除图片", "clearPicture");
    pay_ = ui::namedButton(this, "收款", "pay");
    exit_ = ui::namedButton(this, "退出", "exitButton");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {uploadPicture_, clearPicture_, pay_, exit_}) buttons->addWidget(button);

    auto* right = new QVBoxLayout;
    right->addWidget(pictureBox);
    right->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(payment, 1);
    bottom->addLayout(right);
    // The form scrolls on a small screen; the buttons stay below it.
    auto* body = new QVBoxLayout;
    body->addWidget(basic);
    body->addWidget(goods, 1);
    body->addLayout(bottom);
    ui::layOutScrolling(this, body, buttons);

    // Tab follows the reading order.
    const QList<QWidget*> order = {
        orderDate_,  card_,        walkIn_,         newMember_,      memberName_,     memberPhone_,  orderer_,
        ordererSex_, ordererPhone_, recipient_,     recipientSex_,   recipientPhone_, sameAsOrderer_, area_,
        address_,    use_,         object_,         deliveryDate_,   timeSlot_,       timeText_,     message_,
        moreMessage_, requirements_, grid_,         deliveryFee_,    otherFee_,       allowance_,    orderTaker_,
        florist_,    deliverer_,   orderType_,      state_,          warehouse_,      number_,       remark_,
        invoice_,    vaseBack_,    nextYearReminder_, autoNumber_,   takeStock_,      notice_,       payOnDelivery_,
        uploadPicture_, pay_,      exit_};
    // Chains each consecutive pair. Widgets left out of the list (history_, clearPicture_, goods_,
    // total_, memberSex_) are not in this chain.
    for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
    // memberSex_ is read-only, so it takes focus only by click.
    memberSex_->setFocusPolicy(Qt::ClickFocus);
}

void TfrmF_In::connectRules() {
    // Events for these boxes pass through this dialog's eventFilter before the boxes see them.
    for (QLineEdit* box : {card_, memberName_, memberPhone_, orderer_, ordererPhone_, recipient_, recipientPhone_, address_})
        box->installEventFilter(this);
    connect(walkIn_, &QCheckBox::clicked, this, &TfrmF_In::setWalkIn);
    connect(newMember_, &QPushButton::clicked, this, [this] { openNewMember(); });
    connect(history_, &QPushButton::clicked, this, [this] {
        // History opens only for a chosen member, that is, memberId_ > 0.
        if (memberId_ > 0) TfrmDD_List(db_, memberId_, this).exec();
    });
    connect(sameAsOrderer_, &QCheckBox::clicked, this, &TfrmF_In::sameAsOrderer);
    connect(state_, &QComboBox::currentTextChanged, this, &TfrmF_In::stateChosen);
    // Ticking either box sets the state to delivery; unticking leaves the state as it is.
    for (QCheckBox* box : {notice_, payOnDelivery_})
        connect(box, &QCheckBox::clicked, this, [this](bool ticked) {
            if (ticked) choose(state_, orders::ToDeliver);
        });
    // With 自动编号 ticked the number cannot be typed.
    connect(autoNumber_, &QCheckBox::toggled, number_, [this](bool ticked) { number_->setEnabled(!ticked); });
    // The goods sum and total follow every line change and every fee edit.
    connect(grid_, &ui::LineGrid::totalsChanged, this, &TfrmF_In::showTotals);
    for (QLineEdit* box : {deliveryFee_, otherFee_, allowance_})
        connect(box, &QLineEdit::textChanged, this, &TfrmF_In::showTotals);
    connect(moreMessage_, &QPushButton::clicked, this, &TfrmF_In::openMessageEditor);
    connect(uploadPicture_, &QPushButton::clicked, this, &TfrmF_In::choosePicture);
    connect(clearPicture_, &QPushButton::clicked, this, &TfrmF_In::clearPicture);
    connect(pay_, &QPushButton::clicked, this, &TfrmF_In::pay);
    connect(exit_, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmF_In::reset() {
    const SessionData& s = Session();
    // A proposal: with 自动编号 the save draws the number and says which it is.
    QString number;
    // If the proposal cannot be read, the number box stays empty.
    ui::runGuarded(this, [&] { number = numbering::proposedDDNum(db_, workDate()); });
    number_->setText(number);
    autoNumber_->setChecked(true);
    // setChecked(true) emits toggled only on a change. So when the box was already ticked the
    // number box must be disabled here.
    number_->setEnabled(false);
    ui::LineGridModel* lines = grid_->lineModel();
    lines->clear();
    // The current cell starts on the first row's lookup column, where goods are chosen.
    grid_->setCurrentIndex(lines->index(0, lines->column(lines->def().lookupField)));
    for (QLineEdit* box : {deliveryFee_, otherFee_, allowance_}) box->setText("0");
    remark_->clear();
    choose(orderTaker_, s.theJDR);
    choose(florist_, s.theHYJS);
    choose(deliverer_, s.thePSR);
    choose(area_, s.theQY);
    choose(orderType_, s.theDDLX);
    choose(use_, s.theYT);
    choose(object_, s.theDX);
    choose(warehouse_, defaultWarehouse_);
    choose(state_, orders::ToDeliver);
    ordererSex_->setCurrentIndex(-1);
    recipientSex_->setCurrentIndex(-1);
    choose(timeSlot_, "全天");
    timeText_->clear();
    orderDate_->setDate(workDate());
    deliveryDate_->setDate(workDate());
    for (QLineEdit* box : {recipient_, recipientPhone_, address_, message_, requirements_, orderer_, ordererPhone_,
                           card_, memberName_, memberSex_, memberPhone_})
        box->clear();
    summary_->clear();
    memberId_ = 0;
    memberType_.clear();
    // With no member, the discount and points ratio return to the session defaults.
    discount_ = s.theZK;
    pointsRatio_ = s.theJF;
    for (QCheckBox* box : {sameAsOrderer_, walkIn_, invoice_, vaseBack_, nextYearReminder_, notice_, payOnDelivery_})
        box->setChecked(false);
    // Stock is taken by default only when the session's DKC is exactly "True".
    takeStock_->setChecked(s.DKC == "True");
    for (QLineEdit* box : {card_, memberName_, memberSex_, memberPhone_}) box->setEnabled(true);
    newMember_->setEnabled(true);
    history_->setEnabled(false);
    gift_ = false;
    received_.clear();
    receipts_.clear();
    pictureFile_.clear();
    messageWritten_ = false;
    picture_->setImage({});
    showTotals();
    // Clears the typing mark so the defaults just written do not count as typed for done's
    // question.
    if (typing_) typing_->clear();
}

void TfrmF_In::setWalkIn(bool walkIn) {
    const SessionData& s = Session();
    // Walk-in disables the member boxes; either way their contents are cleared.
    for (QLineEdit* box : {memberName_, memberSex_, memberPhone_, card_}) {
        box->clear();
        box->setEnabled(!walkIn);
    }
    summary_->clear();
    newMember_->setEnabled(!walkIn);
    history_->setEnabled(false);
    memberId_ = 0;
    memberType_.clear();
    discount_ = s.theZK;
    pointsRatio_ = s.theJF;
    if (walkIn) {
        // A walk-in order defaults to pick-up, with use, object and area left unchosen. A member
        // order returns to delivery with 友情, 朋友 and the session area.
        choose(state_, orders::ToPickUp);
        for (QComboBox* box : {use_, object_, area_}) box->setCurrentIndex(-1);
        orderer_->setFocus();
    } else {
        choose(state_, orders::ToDeliver);
        choose(use_, "友情");
        choose(object_, "朋友");
        choose(area_, s.theQY);
        card_->setFocus();
    }
    // Recomputed because the discount was just reset.
    showTotals();
}

void TfrmF_In::sameAsOrderer(bool same) {
    if (same) {
        recipient_->setText(orderer_->text());
        choose(recipientSex_, ordererSex_->currentText());
        recipientPhone_->setText(ordererPhone_->text());
    } else {
        // Unticking clears address as well, though ticking never filled it; the recipient's sex
        // stays.
        for (QLineEdit* box : {recipient_, recipientPhone_, address_}) box->clear();
    }
}

// 送达通知 and 送达结款 belong to a delivery: another state disables them (their ticks stay).
void TfrmF_In::stateChosen() {
    const bool delivery = state_->currentText() == orders::ToDeliver;
    notice_->setEnabled(delivery);
    payOnDelivery_->setEnabled(delivery);
}

void TfrmF_In::showTotals() {
    // A lone "-" is an allowance still being typed: the total waits for its number.
    if (allowance_->text() == "-") return;
    // Builds the order from the form and shows the goods sum and total computed from it.
    const orders::Order o = order();
    goods_->setText(orders::goodsAmount(o).toString());
    total_->setText(orders::total(o).toString());
}

void TfrmF_In::lookUpOnShow(const QString& card) {
    // The card is kept in callerCard_; the member lookup runs once the dialog is shown.
    card_->setText(card);
    callerCard_ = card;
}

void TfrmF_In::callerAsOrderer(const QString& name, const QString& sex, const QString& phone) {
    // setChecked does not emit clicked, so setWalkIn is called directly.
    walkIn_->setChecked(true);
    setWalkIn(true);
    orderer_->setText(name);
    choose(ordererSex_, sex);
    ordererPhone_->setText(phone);
}

void TfrmF_In::keyPressEvent(QKeyEvent* event) {
    // Enter moves to the next box, passing over the side buttons (Tab reaches them), so that
    // Enter after the last tick box lands on 收款; Enter on a focused button presses it.
    if (isEnter(event)) {
        const QList<QWidget*> passed = {newMember_, history_, moreMessage_, uploadPicture_, exit_};
        // The cap of 50 steps ends the loop even if focus keeps cycling through passed buttons.
        for (int step = 0; step < 50; ++step) {
            focusNextChild();
            if (!passed.contains(focusWidget())) break;
        }
        // The event is accepted here, so Enter never reaches QDialog's default-button handling.
        event->accept();
        return;
    }
    // Escape would close the screen and lose the order being typed.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmF_In::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (openRefused_) {
        // Queued so the reject runs after the show has finished, not inside showEvent.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    if (!callerCard_.isEmpty()) {
        // Cleared before the queued lookup, so a later show does not repeat it.
        callerCard_.clear();
        QMetaObject::invokeMethod(this, [this] { findMember(members::LookupBy::Card); }, Qt::QueuedConnection);
    }
}

void TfrmF_In::done(int result) {
    // Leaving without a save (退出, the close box) asks first when something was typed.
    if (result == QDialog::Rejected && typing_ && typing_->typed() && !ui::askDropTyping(this)) return;
    // A message file written for an order that was never saved (orderId_ 0) is discarded on any
    // close other than Accepted.
    if (result != Accepted && orderId_ == 0 && messageWritten_)
        ui::runGuarded(this, [&] { orders::discardUnsavedMessage(db_, Session().AppDir, number_->text()); });
    QDialog::done(result);
    // Reminders are recounted after every close, but only in the 单机版 edition.
    if (Session().Edition == "单机版") ui::recountReminders();
}

}  // namespace fv
