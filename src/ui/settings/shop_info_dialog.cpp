/*
 * Edits the shop's single settings record: the constructor builds the fields, with text limits
 * taken from the BDept columns, and then calls load() to fill them. save() checks the input in a
 * fixed order and stops at the first problem, showing a message and focusing that field. The order
 * is the required fields in screen order, then the card password length, then the discount and
 * points-ratio rules. It writes the shop info and any new default card password in one
 * transaction, then ends the program. The negative-stock box is tied to the stock box both by a
 * signal and again in load(), so it can only be ticked while stock is kept.
 */
#include "ui/settings/shop_info_dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/member_terms.h"
#include "data/transaction.h"
#include "members/card_password.h"
#include "settings/column_fit.h"
#include "settings/shop_info.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/number_field.h"

namespace fv {

namespace {

// The length limit follows the stored width of the same-named BDept column, so a widened column
// widens the field with no change here; the optional pattern limits which characters can be typed.
QLineEdit* shopEdit(QWidget* parent, const char* column, const QString& pattern = {}) {
    return ui::limitedEdit(parent, column, settings::columnWidth("BDept", column), pattern);
}

// Returns a new label parented to the given widget, so the caller's layout takes it over.
QLabel* hint(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setStyleSheet("color: #7a3148;");
    return label;
}

// A short field followed by its unit (may be empty) and a hint.
QWidget* withHint(QWidget* parent, QWidget* field, const QString& unit, const QString& hintText) {
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(field);
    if (!unit.isEmpty()) row->addWidget(new QLabel(unit, box));
    row->addWidget(hint(box, hintText));
    row->addStretch();
    return box;
}

// A typed decimal such as "1.", ".5" or "12" as a number text the parsers take.
QString completeDecimal(QString text) {
    // Traced: ".5" becomes "0.5", "1." becomes "1.0", "12" is unchanged, and a lone "." becomes
    // "0." and then "0.0".
    if (text.startsWith('.')) text.prepend('0');
    if (text.endsWith('.')) text.append('0');
    return text;
}

}  // namespace

TfrmDept::TfrmDept(Db& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName("TfrmDept");
    setWindowTitle("花店信息");

    name_ = shopEdit(this, "DName");
    phone_ = shopEdit(this, "DPhone", ui::kPhonePattern);
    address_ = shopEdit(this, "DAdd");
    memo_ = shopEdit(this, "DMemo");
    discount_ = ui::numberEdit(this, "theZK", {ui::NumberKind::Discount});
    pointsRatio_ = ui::numberEdit(this, "theJF", {ui::NumberKind::PointsRatio});
    mobile_ = shopEdit(this, "DMob", ui::kPhonePattern);
    qq_ = shopEdit(this, "DQQ", ui::kPhonePattern);
    web_ = shopEdit(this, "DWeb");
    mail_ = shopEdit(this, "DMail");
    wangwang_ = shopEdit(this, "DWW");
    msn_ = shopEdit(this, "DMSN");
    // Unlike the other text fields, this limit is a fixed 4 characters and not a column width; the
    // decimal pattern keeps the input to something Money::parse can read once completed.
    pointsMultiplier_ = ui::limitedEdit(this, "theDJF", 4, ui::kDecimalPattern);
    pointsMultiplier_->setMaximumWidth(60);
    cardPassword_ = ui::passwordEdit(this, "CPass");
    // Typing past the fixed length is blocked, so save() only has to reject a non-empty password
    // that is too short.
    cardPassword_->setMaxLength(members::CardPasswordLength);
    cardPassword_->setMaximumWidth(100);

    auto* form = new QFormLayout;
    form->addRow("花店名称：", name_);
    form->addRow("联系电话：", phone_);
    form->addRow("联系地址：", address_);
    form->addRow("促销信息：", memo_);
    form->addRow("新会员或散客默认折扣：", withHint(this, discount_, {}, "100表示不折，90表示9折"));
    form->addRow("每消费：", withHint(this, pointsRatio_, "元积1分", "和会员管理的积分比例是一致的"));
    form->addRow("积分翻倍：", withHint(this, pointsMultiplier_, {}, "1 表示正常积分，2 表示积分翻倍"));
    form->addRow("会员卡默认密码：", withHint(this, cardPassword_, {}, "不修改请留空；没有设置密码的会员使用它"));
    form->addRow("移动电话：", mobile_);
    form->addRow("QQ号码：", qq_);
    form->addRow("网站地址：", web_);
    form->addRow("电子邮件：", mail_);
    form->addRow("阿里旺旺：", wangwang_);
    form->addRow("MSN号码：", msn_);

    auto* switches = new QGroupBox(this);
    auto* switchGrid = new QGridLayout(switches);
    auto check = [this](const char* name, const QString& caption) {
        auto* box = new QCheckBox(caption, this);
        box->setObjectName(name);
        return box;
    };
    stock_ = check("DKC", "启用花材和花艺库存");
    negativeStock_ = check("FKC", "支持负库存");
    upgrade_ = check("DSJ", "会员消费自动升级");
    callerId_ = check("LDXS", "开启来电显示");
    switchGrid->addWidget(stock_, 0, 0);
    switchGrid->addWidget(negativeStock_, 0, 1);
    switchGrid->addWidget(upgrade_, 1, 0);
    switchGrid->addWidget(callerId_, 1, 1);
    // Negative stock only means something while stock is kept.
    connect(stock_, &QCheckBox::toggled, this, [this](bool on) {
        // Clearing before disabling means a ticked box never stays ticked while greyed out.
        if (!on) negativeStock_->setChecked(false);
        negativeStock_->setEnabled(on);
    });

    auto* buttons = ui::dialogButtons(this, "保存", "saveButton", [this] { save(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(switches);
    layout->addLayout(buttons);

    // Runs after the toggled connection exists, so setting the stock box here also drives the
    // coupling when its state changes.
    load();
}

void TfrmDept::load() {
    settings::ShopInfo info;
    // If loading fails, this returns before any setText, so every field stays empty.
    if (!ui::runGuarded(this, [&] { info = settings::loadShopInfo(db_); })) return;
    name_->setText(info.DName);
    phone_->setText(info.DPhone);
    address_->setText(info.DAdd);
    memo_->setText(info.DMemo);
    discount_->setText(QString::number(info.theZK));
    // Ten significant digits keep a ratio such as 1234567.5 as "1234567.5", where the default six
    // would show "1.23457e+06".
    pointsRatio_->setText(QString::number(info.theJF, 'g', 10));
    mobile_->setText(info.DMob);
    qq_->setText(info.DQQ);
    web_->setText(info.DWeb);
    mail_->setText(info.DMail);
    wangwang_->setText(info.DWW);
    msn_->setText(info.DMSN);
    pointsMultiplier_->setText(info.theDJF.toString());
    upgrade_->setChecked(info.DSJ);
    callerId_->setChecked(info.LDXS);
    // Set before the stock box, so that unticking stock on the next line can still clear it
    // through the toggled handler.
    negativeStock_->setChecked(info.FKC);
    stock_->setChecked(info.DKC);
    // Apply the coupling also when the stored state left the box unchanged.
    negativeStock_->setEnabled(info.DKC);
    if (!info.DKC) negativeStock_->setChecked(false);
}

void TfrmDept::save() {
    const QString discountText = discount_->text().trimmed();
    // Only the ratio and the multiplier are completed; the discount is taken as typed, trimmed.
    const QString ratioText = completeDecimal(pointsRatio_->text().trimmed());
    bool multiplierOk = false;
    const std::optional<Money> multiplier = Money::parse(completeDecimal(pointsMultiplier_->text().trimmed()));
    // An unparsable multiplier counts as empty, so text that Money::parse rejects also gets the
    // "不能为空" message.
    multiplierOk = multiplier.has_value();
    // The required fields, in screen order: the first one left empty is named and nothing is saved.
    const struct {
        QLineEdit* field;
        bool empty;
        const char* caption;
    } required[] = {{name_, name_->text().trimmed().isEmpty(), "花店名称"},
                    {phone_, phone_->text().trimmed().isEmpty(), "联系电话"},
                    {discount_, discountText.isEmpty(), "新会员或散客默认折扣"},
                    {pointsRatio_, pointsRatio_->text().trimmed().isEmpty(), "每消费 元积1分"},
                    {pointsMultiplier_, !multiplierOk, "积分翻倍"}};
    for (const auto& r : required) {
        if (!r.empty) continue;
        ui::message(this, QString::fromUtf8(r.caption) + " 不能为空！请重新录入！");
        r.field->setFocus();
        return;
    }
    const QString cardPassword = cardPassword_->text();
    // An empty box keeps the present default password; anything else must have exactly the fixed
    // length.
    if (!cardPassword.isEmpty() && cardPassword.size() != members::CardPasswordLength) {
        ui::message(this, "会员卡默认密码 必须是 6 位！请重新录入！");
        cardPassword_->setFocus();
        return;
    }
    // The defaults a new member or a walk-in order takes: the rules of every discount and ratio.
    const std::pair<QLineEdit*, QString> terms[] = {{discount_, discountProblem(discountText, "新会员或散客默认折扣")},
                                                    {pointsRatio_, pointsRatioProblem(ratioText, "每消费 元积1分")}};
    // Only the first problem is shown, and the focus moves to its field.
    for (const auto& [field, why] : terms) {
        if (why.isEmpty()) continue;
        ui::message(this, why);
        field->setFocus();
        return;
    }

    settings::ShopInfo info;
    info.DName = name_->text();
    info.DPhone = phone_->text();
    info.DAdd = address_->text();
    info.DMemo = memo_->text();
    info.theZK = discountText.toInt();
    info.theJF = ratioText.toDouble();
    info.DMob = mobile_->text();
    info.DQQ = qq_->text();
    info.DWeb = web_->text();
    info.DMail = mail_->text();
    info.DWW = wangwang_->text();
    info.DMSN = msn_->text();
    info.theDJF = *multiplier;
    info.DKC = stock_->isChecked();
    info.DSJ = upgrade_->isChecked();
    // Negative stock is stored only together with stock, whatever the disabled box shows.
    info.FKC = stock_->isChecked() && negativeStock_->isChecked();
    info.LDXS = callerId_->isChecked();
    // Both writes share one transaction, so the password is never changed without the shop info or
    // the other way round; on failure the dialog stays open with the input kept.
    const bool saved = ui::runGuarded(this, [&] {
        inTransaction(db_, [&] {
            settings::saveShopInfo(db_, info);
            if (!cardPassword.isEmpty()) members::setDefaultCardPassword(db_, cardPassword);
        });
    });
    if (!saved) return;
    ui::message(this, "花店信息修改成功！请重新登陆系统！");
    // The program is ended before the dialog is accepted, because the values are read only at
    // log-in.
    ui::endProgram();
    accept();
}

}  // namespace fv
