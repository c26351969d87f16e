/*
 * Builds and drives the incoming-call window. The constructor lays out read-only boxes keyed by
 * column name in boxes_, looks the caller up once through comm::answerCall, and fills the boxes
 * with myLoad. It then shows or enables the three action buttons from the user's rights and the
 * caller's kind. The action slots read back what the boxes show through shown() and open order
 * entry, member entry or an order list for that caller. Each slot checks its button's visibility
 * and enabled state again, so a direct call passes the same gate as a click.
 */
#include "ui/comm/caller_popup.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "data/money.h"
#include "members/orderers_recipients.h"
#include "ui/kit/form_helpers.h"
#include "ui/members/new_member_dialog.h"
#include "ui/orders/order_entry.h"
#include "ui/orders/order_query.h"

namespace fv {

namespace {

// Chooses how myLoad turns a field's value into box text.
enum class Shown { Text, Money, Number };

struct Box {
    const char* caption;
    const char* column;
    Shown kind = Shown::Text;
};

// 客人信息 in reading order, two boxes a row.
constexpr Box PersonBoxes[] = {
    {"卡        号", "CNum"},     {"会员类别", "CType"},
    {"客人类型", "theType"},      {"录入日期", "theDate"},
    {"姓        名", "CName"},    {"性        别", "CSex"},
    {"公历生日", "CBir"},         {"农历生日", "NLBir"},
    {"电话号码", "CPhone"},       {"联系地址", "CAddress"},
    {"工作单位", "CUnit"},        {"喜        好", "CLove"},
    {"QQ  号码", "theQQ"},        {"MSN 号码", "theMSN"},
    {"电子邮箱", "theMail"},      {"折        扣", "theZK", Shown::Number},
    {"积分比例", "theJFType", Shown::Number}, {"消费次数", "theCount", Shown::Number},
    {"消费金额", "theMoney", Shown::Money},   {"消费日期", "UseDate"},
    {"积        分", "theJF", Shown::Number}, {"账户余额", "AMoney", Shown::Money},
    {"门店名称", "MDName"},       {"备        注", "Remark"},
};

QLineEdit* readOnlyBox(QWidget* parent, const QString& name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    return box;
}

}  // namespace

TfrmLDTP::TfrmLDTP(Db& db, const QString& number, const CallerRights& rights, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint), db_(db) {
    setObjectName("TfrmLDTP");
    setWindowTitle("来电弹屏");
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    auto* call = new QGroupBox("来电号码", this);
    auto* callGrid = new QGridLayout(call);
    int column = 0;
    // The three call boxes share one row, with labels and boxes alternating across six grid
    // columns.
    for (const auto& [caption, name] : {std::pair{"来电号码：", "callNumber"}, std::pair{"来电次数：", "callCount"},
                                        std::pair{"来电类型：", "callKind"}}) {
        callGrid->addWidget(new QLabel(caption, call), 0, column++);
        boxes_.insert(name, readOnlyBox(call, name));
        callGrid->addWidget(boxes_.value(name), 0, column++);
    }

    auto* person = new QGroupBox("客人信息", this);
    auto* grid = new QGridLayout(person);
    int i = 0;
    for (const Box& b : PersonBoxes) {
        // Two fields go on each grid row. Field i lands in row i/2, with its label in column
        // (i%2)*2 and its box one column further; for example, field 5 (性别) lands in row 2, label
        // column 2, box column 3.
        const int row = i / 2, col = (i % 2) * 2;
        grid->addWidget(new QLabel(QString::fromUtf8(b.caption), person), row, col);
        // Boxes are keyed by their database column, so myLoad and shown() can find them by name.
        boxes_.insert(b.column, readOnlyBox(person, b.column));
        grid->addWidget(boxes_.value(b.column), row, col + 1);
        ++i;
    }

    orderEntry_ = new QPushButton("订单录入", this);
    orderEntry_->setObjectName("btnOrderEntry");
    memberEntry_ = new QPushButton("会员录入", this);
    memberEntry_->setObjectName("btnMemberEntry");
    orderQuery_ = new QPushButton("查看订单", this);
    orderQuery_->setObjectName("btnOrderQuery");
    auto* exit = new QPushButton("退出", this);
    exit->setObjectName("btnExit");
    connect(orderEntry_, &QPushButton::clicked, this, &TfrmLDTP::enterOrder);
    connect(memberEntry_, &QPushButton::clicked, this, &TfrmLDTP::enterMember);
    connect(orderQuery_, &QPushButton::clicked, this, &TfrmLDTP::viewOrders);
    connect(exit, &QPushButton::clicked, this, &QDialog::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {orderEntry_, memberEntry_, orderQuery_, exit}) buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(call);
    layout->addWidget(person);
    layout->addLayout(buttons);

    // myFind: a failed lookup leaves the caller a new guest, with nothing counted.
    caller_ = {number, comm::NewGuest, 0, 0, {}};
    // caller_ changes only if the guarded call completes; otherwise myLoad shows the fallback set
    // above.
    ui::runGuarded(this, [&] { caller_ = comm::answerCall(db_, number); });
    myLoad();

    // Rights decide whether a button appears at all, and the caller's kind decides whether it can
    // be pressed. Orders need a known person, and member entry needs a caller who is not a member.
    orderEntry_->setVisible(rights.orderEntry);
    memberEntry_->setVisible(rights.memberEntry);
    orderQuery_->setVisible(rights.orderQuery);
    orderEntry_->setEnabled(!caller_.isNewGuest());
    memberEntry_->setEnabled(!caller_.isMember());
    orderQuery_->setEnabled(!caller_.isNewGuest());

    adjustSize();
    // Centring comes after adjustSize, so it uses the laid-out size. With no primary screen, the
    // window keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Callers must pass a column name that the constructor registered in boxes_.
QString TfrmLDTP::shown(const QString& column) const { return boxes_.value(column)->text(); }

void TfrmLDTP::myLoad() {
    boxes_.value("callNumber")->setText(caller_.number);
    boxes_.value("callCount")->setText(QString::number(caller_.callsBefore));
    boxes_.value("callKind")->setText(caller_.kind);
    for (const Box& b : PersonBoxes) {
        const QVariant v = caller_.fields.value(b.column);
        QString text;
        // A null or invalid value leaves the box empty, whatever its kind.
        if (!v.isNull() && v.isValid()) {
            switch (b.kind) {
            case Shown::Money: text = Money::fromVariant(v).toString(); break;
            // Numbers print with up to 15 significant digits and no fixed decimals, so 0.85 shows
            // as "0.85" and 100.0 as "100".
            case Shown::Number: text = QString::number(v.toDouble(), 'g', 15); break;
            case Shown::Text: text = v.toString(); break;
            }
        }
        boxes_.value(b.column)->setText(text);
    }
}

void TfrmLDTP::enterOrder() {
    if (!orderEntry_->isVisible() || !orderEntry_->isEnabled()) return;
    TfrmF_In entry(db_, this);
    // When order entry refuses to open, it is still executed, but no caller details are handed to
    // it.
    if (entry.openRefused()) {
        entry.exec();
        return;
    }
    if (caller_.isMember()) entry.lookUpOnShow(shown("CNum"));
    else entry.callerAsOrderer(shown("CName"), shown("CSex"), shown("CPhone").isEmpty() ? caller_.number : shown("CPhone"));
    entry.exec();
}

void TfrmLDTP::enterMember() {
    if (!memberEntry_->isVisible() || !memberEntry_->isEnabled()) return;
    TfrmNewCustom dialog(db_, this);
    dialog.setCallerDetails(caller_.number, shown("CAddress"), shown("CName"), shown("CSex"));
    dialog.exec();
}

void TfrmLDTP::viewOrders() {
    if (!orderQuery_->isVisible() || !orderQuery_->isEnabled()) return;
    TfrmDD_Q::OrdersOf of;
    if (caller_.isMember()) {
        of = {TfrmDD_Q::OrdersOf::Card, {shown("CNum")}};
    } else {
        // The phone as the orders typed it (the person was remembered from them), and as it called.
        QStringList phones{caller_.number};
        // Example: a call from number A with saved phone B searches both A and B. A saved phone
        // equal to the calling number is not added twice.
        if (!shown("CPhone").isEmpty() && shown("CPhone") != caller_.number) phones << shown("CPhone");
        // An orderer is searched by orderer phone; any other kind that is not a member is searched
        // by recipient phone.
        of = {caller_.kind == members::OrdererKind ? TfrmDD_Q::OrdersOf::OrdererPhone : TfrmDD_Q::OrdersOf::RecipientPhone, phones};
    }
    QDialog dialog(this);
    dialog.setObjectName("callerOrders");
    dialog.setWindowTitle("订单查询");
    dialog.resize(1000, 600);
    (new QVBoxLayout(&dialog))->addWidget(new TfrmDD_Q(db_, of, &dialog));
    dialog.exec();
}

}  // namespace fv
