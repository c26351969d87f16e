/*
 * Two settings dialogs over the database. TfrmSMS1 loads the stored SMS gateway fields into
 * length-limited edits and shows a note while the address is plain http. On 保存 it hands all five
 * fields to saveSmsGateway and focuses the field that a returned Problem names. TfrmSMS2 lists the
 * named texts of SSMS in a grid whose ID column is hidden, and cuts the text editor back to 200 as
 * it is typed. It adds a text through addSmsText and deletes the selected row by its ID, reloading
 * the grid after each change. Save and delete stop when their guarded database call fails.
 */
#include "ui/comm/sms_settings_dialogs.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextCursor>
#include <QVBoxLayout>

#include "comm/sms_gateway.h"
#include "comm/sms_records.h"
#include "data/text/gbk.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"

namespace fv {

// The gateway is loaded before any field is built. If the guarded load fails, g stays
// default-constructed and stored stays false, so the form opens with those values and no password
// placeholder.
TfrmSMS1::TfrmSMS1(Db& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName("TfrmSMS1");
    setWindowTitle("短信接口设置");
    comm::SmsGateway g;
    bool stored = false;
    ui::runGuarded(this, [&] {
        g = comm::loadSmsGateway(db_);
        stored = comm::smsPasswordStored(db_);
    });

    address_ = ui::limitedEdit(this, "edAddress", 100);
    address_->setText(g.address);
    address_->setMinimumWidth(360);
    account_ = ui::limitedEdit(this, "edUser", 20);
    account_->setText(g.account);
    password_ = ui::limitedEdit(this, "edPassword", 20);
    password_->setEchoMode(QLineEdit::Password);
    // The stored password is never put into the edit; the placeholder only says whether one
    // exists.
    password_->setPlaceholderText(stored ? "已保存；不修改请留空" : "");
    signKey_ = ui::limitedEdit(this, "edSignKey", 20);
    signKey_->setText(g.signKey);
    channel_ = ui::limitedEdit(this, "edChannel", 20);
    channel_->setText(g.channel);
    addressNote_ = new QLabel(this);
    addressNote_->setObjectName("lblAddressNote");
    addressNote_->setWordWrap(true);
    // The note is refreshed on every edit, and also once now, so an address loaded from the
    // database shows its note straight away.
    connect(address_, &QLineEdit::textChanged, this, &TfrmSMS1::showAddressNote);
    showAddressNote();

    auto* form = new QGridLayout;
    int row = 0;
    // Captions and edits pair up one per row in this order. The http note then goes under the last
    // edit, in the second column.
    for (const auto& [caption, field] : {std::pair<const char*, QWidget*>{"短信接口", address_},
                                         {"用  户  名", account_},
                                         {"密        码", password_},
                                         {"签名密钥", signKey_},
                                         {"通  道  号", channel_}}) {
        form->addWidget(new QLabel(caption, this), row, 0);
        form->addWidget(field, row++, 1);
    }
    form->addWidget(addressNote_, row, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ui::dialogButtons(this, "保存", "btnSave", [this] { save(); }));
}

// isPlainHttp alone decides; any address it does not flag clears the note.
void TfrmSMS1::showAddressNote() {
    addressNote_->setText(comm::isPlainHttp(address_->text())
                              ? "注意：http 地址的短信请求不加密传输（内容和电话号码可被网络中的他人看到）；接口支持时请用 https。"
                              : QString());
}

// On a Problem, the message is shown and focus goes to the edit whose entry in names matches
// problem.field. The two arrays must keep the same order, and a field name that matches none moves
// focus nowhere. On success the password edit is cleared before accept.
void TfrmSMS1::save() {
    Problem problem;
    const comm::SmsGatewayInput in{address_->text(), account_->text(), password_->text(), signKey_->text(),
                                   channel_->text()};
    if (!ui::runGuarded(this, [&] { problem = comm::saveSmsGateway(db_, in); })) return;
    if (problem) {
        ui::message(this, problem.message);
        QLineEdit* fields[] = {address_, account_, password_, signKey_, channel_};
        const char* names[] = {"address", "account", "password", "signKey", "channel"};
        // The bound 5 is the length of both arrays, so adding a field means growing both arrays
        // and this bound.
        for (int i = 0; i < 5; ++i)
            if (problem.field == names[i]) fields[i]->setFocus();
        return;
    }
    password_->clear();
    ui::message(this, "短信接口信息 保存成功！");
    accept();
}

TfrmSMS2::TfrmSMS2(Db& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName("TfrmSMS2");
    setWindowTitle("短信设置");
    model_ = new QStandardItemModel(0, 3, this);
    model_->setHorizontalHeaderLabels({"名称", "内容", "ID"});
    grid_ = ui::listGrid(model_);
    grid_->setParent(this);
    grid_->setObjectName("grid");
    // The ID stays in the model as column 2 so that removeSelected can read it; it is only hidden
    // from view.
    grid_->setColumnHidden(2, true);
    grid_->setColumnWidth(1, 470);
    auto* remove = new QAction("删除 &D", grid_);
    remove->setObjectName("actDelete");
    grid_->addAction(remove);
    connect(remove, &QAction::triggered, this, &TfrmSMS2::removeSelected);

    name_ = ui::limitedEdit(this, "edName", 10);
    value_ = new QPlainTextEdit(this);
    value_->setObjectName("edValue");
    value_->setToolTip(ui::byteLimitText(200));
    value_->setMaximumHeight(90);
    // A text longer than 200 as measured by gbkLength is cut back with gbkLeft. The blocker stops
    // setPlainText from re-entering this handler, and the cursor is moved to the end because
    // setPlainText resets it.
    connect(value_, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = value_->toPlainText();
        if (text::gbkLength(t) <= 200) return;
        const QSignalBlocker block(value_);
        value_->setPlainText(text::gbkLeft(t, 200));
        value_->moveCursor(QTextCursor::End);
    });

    auto* form = new QGridLayout;
    form->addWidget(new QLabel("名        称", this), 0, 0);
    form->addWidget(name_, 0, 1);
    form->addWidget(new QLabel("内        容", this), 1, 0, Qt::AlignTop);
    form->addWidget(value_, 1, 1);

    auto* addButton = ui::namedButton(this, "新增", "btnNew");
    connect(addButton, &QPushButton::clicked, this, &TfrmSMS2::addNew);
    auto* buttons = ui::dialogButtons(this, "保存", "btnSave", [this] { save(); });
    buttons->insertWidget(1, addButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(680, 480);
    reload();
}

// Rows are removed first, so a failed query leaves an empty grid. Rows come back in ID order, each
// carrying its ID as text in the hidden column.
void TfrmSMS2::reload() {
    model_->removeRows(0, model_->rowCount());
    ui::runGuarded(this, [&] {
        for (const QVariantList& r : db_.allRows("SELECT theName, theValue, ID FROM SSMS ORDER BY ID"))
            model_->appendRow({new QStandardItem(r[0].toString()), new QStandardItem(r[1].toString()),
                               new QStandardItem(r[2].toString())});
    });
}

void TfrmSMS2::addNew() {
    name_->clear();
    value_->clear();
    name_->setFocus();
}

// The new text is always added, never matched against the grid selection. A problem on "value"
// focuses the text editor; any other field, or none, focuses the name. After a success the grid
// reloads and both inputs empty.
void TfrmSMS2::save() {
    Problem problem;
    if (!ui::runGuarded(this, [&] { problem = comm::addSmsText(db_, name_->text(), value_->toPlainText()); })) return;
    if (problem) {
        ui::message(this, problem.message);
        if (problem.field == "value") value_->setFocus(); else name_->setFocus();
        return;
    }
    ui::message(this, "恭喜！恭喜！ 短信内容 保存成功！");
    reload();
    name_->clear();
    value_->clear();
}

// With no current row, row is -1 and nothing happens. Otherwise, after confirmation, the hidden ID
// text of that row becomes the id to delete, and the grid reloads only if the delete call
// succeeded.
void TfrmSMS2::removeSelected() {
    const int row = grid_->currentIndex().row();
    if (row < 0) return;
    if (!ui::ask(this, "确认要删除吗？该删除将不可恢复！", "删除")) return;
    const qint64 id = model_->item(row, 2)->text().toLongLong();
    if (ui::runGuarded(this, [&] { comm::deleteSmsText(db_, id); })) reload();
}

}  // namespace fv
