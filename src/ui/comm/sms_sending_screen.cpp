/*
 * Sends one SMS to each person in the stored recipient list through the configured gateway. reload
 * fills people_ and the grid from comm::smsRecipients, and grid rows stay aligned with people_ by
 * index, which removeSelected and personDone rely on. send checks the list, the text and the
 * gateway, then starts a comm::SmsRun whose per-person results update the tally and status line
 * until finished reports and closes. A set run_ marks a run in progress; closing then only
 * cancels, and done() empties the stored recipient list when the dialog ends.
 */
#include "ui/comm/sms_sending_screen.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextCursor>
#include <QVBoxLayout>

#include "comm/sms_gateway.h"
#include "data/services.h"
#include "data/text/gbk.h"
#include "session/session.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"

namespace fv {

namespace {
// Limit of the message text in GBK bytes; a Chinese character takes 2 bytes, so the box holds
// about 100 of them.
constexpr int kTextBytes = 200;
// Limit given to limitedEdit for the text placed before and after each name.
constexpr int kAffixBytes = 20;
}  // namespace

TfrmSMS3::TfrmSMS3(Db& db, QWidget* parent, const QString& title) : QDialog(parent), db_(db) {
    setObjectName("TfrmSMS3");
    setWindowTitle(title);

    model_ = new QStandardItemModel(0, 6, this);
    model_->setHorizontalHeaderLabels({"客户类别", "卡号", "会员类别", "姓名", "性别", "电话号码"});
    grid_ = ui::listGrid(model_);
    grid_->setParent(this);
    grid_->setObjectName("grid");
    grid_->setToolTip("亲，鼠标右键 有惊喜哟！");
    // The delete action is attached to the grid's own actions, which is what its tooltip about the
    // right mouse button refers to.
    auto* remove = new QAction("删除 &D", grid_);
    remove->setObjectName("actDelete");
    grid_->addAction(remove);
    connect(remove, &QAction::triggered, this, &TfrmSMS3::removeSelected);
    listGroup_ = new QGroupBox(this);
    auto* listLayout = new QVBoxLayout(listGroup_);
    listLayout->addWidget(grid_);

    textName_ = new QComboBox(this);
    textName_->setObjectName("edName");
    textName_->addItems(lookup::DBComSMS(db_));
    // No text name starts out chosen, and send refuses until one is picked.
    textName_->setCurrentIndex(-1);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName("edText");
    text_->setToolTip(ui::byteLimitText(kTextBytes));
    text_->setMaximumHeight(90);
    connect(textName_, &QComboBox::activated, this, &TfrmSMS3::chooseText);
    connect(text_, &QPlainTextEdit::textChanged, this, &TfrmSMS3::limitText);

    auto* nameGroup = new QGroupBox("短信内容里包含姓名", this);
    withName_ = new QCheckBox("短信内容里包含姓名", nameGroup);
    withName_->setObjectName("chkName");
    before_ = ui::limitedEdit(nameGroup, "edBefore", kAffixBytes);
    before_->setText("尊敬的：");
    after_ = ui::limitedEdit(nameGroup, "edAfter", kAffixBytes);
    after_->setText("，");
    auto* nameLayout = new QHBoxLayout(nameGroup);
    nameLayout->addWidget(withName_);
    nameLayout->addWidget(new QLabel("姓名前加：", nameGroup));
    nameLayout->addWidget(before_);
    nameLayout->addWidget(new QLabel("姓名后加：", nameGroup));
    nameLayout->addWidget(after_);

    auto* form = new QGridLayout;
    form->addWidget(new QLabel("名        称", this), 0, 0);
    form->addWidget(textName_, 0, 1);
    form->addWidget(new QLabel("内        容", this), 1, 0, Qt::AlignTop);
    form->addWidget(text_, 1, 1);

    progress_ = new QProgressBar(this);
    progress_->setObjectName("progress");
    progress_->setValue(0);
    status_ = new QLabel(this);
    status_->setObjectName("lblStatus");
    sendButton_ = ui::namedButton(this, "发送", "btnSend");
    cancelButton_ = ui::namedButton(this, "取消", "btnCancel");
    cancelButton_->setEnabled(false);
    exitButton_ = ui::namedButton(this, "退出", "exitButton");
    connect(sendButton_, &QPushButton::clicked, this, &TfrmSMS3::send);
    connect(cancelButton_, &QPushButton::clicked, this, &TfrmSMS3::cancel);
    connect(exitButton_, &QPushButton::clicked, this, &QDialog::close);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(progress_, 1);
    buttons->addWidget(sendButton_);
    buttons->addWidget(cancelButton_);
    buttons->addWidget(exitButton_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(listGroup_, 1);
    layout->addLayout(form);
    layout->addWidget(nameGroup);
    layout->addWidget(status_);
    layout->addLayout(buttons);
    resize(760, 560);
    reload();
}

TfrmSMS3::~TfrmSMS3() = default;

void TfrmSMS3::reload() {
    // If the load fails, people_ keeps its previous contents and the grid is rebuilt from them.
    ui::runGuarded(this, [&] { people_ = comm::smsRecipients(db_); });
    model_->removeRows(0, model_->rowCount());
    for (const comm::SmsRecipient& p : people_) {
        QList<QStandardItem*> row;
        // The value order here must match the header labels set in the constructor.
        for (const QString& v : {p.kind, p.number, p.memberType, p.name, p.sex, p.phone}) row.append(new QStandardItem(v));
        model_->appendRow(row);
    }
    listGroup_->setTitle(QString("记录数 %1 条").arg(people_.size()));
}

void TfrmSMS3::removeSelected() {
    const int row = grid_->currentIndex().row();
    // Ignored during a run, because results are matched to people_ by index and a removal would
    // shift them. Also ignored when there is no current row.
    if (running() || row < 0 || row >= people_.size()) return;
    if (!ui::ask(this, "确认要删除吗？该删除将不可恢复！", "删除")) return;
    // After a removal, the list is reloaded from the database so the grid and people_ stay in
    // step.
    if (ui::runGuarded(this, [&] { comm::removeSmsRecipient(db_, people_[row].id); })) reload();
}

void TfrmSMS3::chooseText(int index) {
    if (index < 0) return;
    QString value;
    // Choosing a name replaces the text with that name's stored content. A failed lookup leaves
    // the text as it was.
    if (ui::runGuarded(this, [&] { value = comm::smsTextValue(db_, textName_->itemText(index)); }))
        text_->setPlainText(value);
}

void TfrmSMS3::limitText() {
    const QString t = text_->toPlainText();
    // Text over the limit is cut to its first kTextBytes GBK bytes. The blocker stops setPlainText
    // from calling this slot again. The cursor is moved to the end because replacing the text
    // resets it.
    if (text::gbkLength(t) <= kTextBytes) return;
    const QSignalBlocker block(text_);
    text_->setPlainText(text::gbkLeft(t, kTextBytes));
    text_->moveCursor(QTextCursor::End);
    ui::showNote(text_, ui::byteLimitText(kTextBytes));
}

void TfrmSMS3::send() {
    if (running()) return;
    if (people_.isEmpty()) return ui::message(this, "会员或客人信息 不能为空！");
    if (textName_->currentIndex() < 0 || textName_->currentText().isEmpty()) {
        textName_->setFocus();
        return ui::message(this, "请选择 短信名称！");
    }
    if (text_->toPlainText().trimmed().isEmpty()) {
        text_->setFocus();
        return ui::message(this, "短信内容 不能为空！");
    }
    comm::SmsGateway gateway;
    if (!ui::runGuarded(this, [&] { gateway = comm::loadSmsGateway(db_); })) return;
    // The gateway needs a valid address and a non-empty password; otherwise sending stops before
    // any run starts.
    if (!comm::isGatewayAddress(gateway.address) || gateway.password.isEmpty())
        return ui::message(this, "短信接口尚未设置，请先在 短信 → 接口设置 中填写！", "", ui::Icon::Warning);

    const comm::SmsMessage message{text_->toPlainText(), withName_->isChecked(), before_->text(), after_->text()};
    // Each sent message is logged with the work date, the user and the chosen text name.
    const comm::SmsLogContext context{Session().WorkDate, Session().UserName, textName_->currentText()};
    // The tally and failure list reset for each run. The progress range is the number of people,
    // one step per result.
    tally_ = {};
    notSent_.clear();
    progress_->setRange(0, static_cast<int>(people_.size()));
    progress_->setValue(0);
    run_ = std::make_unique<comm::SmsRun>(db_, context, gateway, people_, message, limits);
    connect(run_.get(), &comm::SmsRun::personDone, this, &TfrmSMS3::personDone);
    connect(run_.get(), &comm::SmsRun::finished, this, &TfrmSMS3::finished);
    setRunning(true);
    run_->start();
}

void TfrmSMS3::cancel() {
    if (!running()) return;
    run_->cancel();
    cancelButton_->setEnabled(false);
    status_->setText("正在取消……已发出的短信等待接口回复。");
}

void TfrmSMS3::personDone(const comm::SmsResult& r) {
    tally_.add(r.outcome);
    progress_->setValue(progress_->value() + 1);
    const comm::SmsRecipient& p = people_.value(r.index);
    // Every result other than Sent, and a Sent result that still carries detail, goes into the
    // detail list shown at the end.
    if (r.outcome != comm::SmsOutcome::Sent || !r.detail.isEmpty())
        notSent_.append(QString("%1  %2  %3：%4").arg(p.name, p.phone, comm::outcomeCaption(r.outcome), r.detail));
    status_->setText(QString("已发送 %1，被拒绝 %2，未发送 %3，结果不明 %4")
                         .arg(tally_.sent)
                         .arg(tally_.refused)
                         .arg(tally_.failed)
                         .arg(tally_.unknown));
}

void TfrmSMS3::finished() {
    // Releasing nulls run_ so running() is false before close(). deleteLater defers destroying the
    // object that emitted this signal.
    run_.release()->deleteLater();
    setRunning(false);
    const QString summary = QString("成功发送短信 %1 条！").arg(tally_.sent);
    if (notSent_.isEmpty()) {
        ui::message(this, summary);
    } else {
        ui::messageWithDetails(this,
                               summary + QString("\n被拒绝 %1 条，未发送 %2 条，结果不明 %3 条（可能已送达，请勿重发）。")
                                             .arg(tally_.refused)
                                             .arg(tally_.failed)
                                             .arg(tally_.unknown),
                               notSent_.join("\n"));
    }
    emit sendingFinished();
    close();
}

void TfrmSMS3::setRunning(bool running) {
    sendButton_->setEnabled(!running);
    cancelButton_->setEnabled(running);
    // During a run, the text and its name are locked.
    textName_->setEnabled(!running);
    text_->setReadOnly(running);
}

// While sending, a close request only cancels. The window stays open until finished closes it.
void TfrmSMS3::closeEvent(QCloseEvent* event) {
    if (running()) {
        cancel();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TfrmSMS3::done(int result) {
    if (running()) return cancel();  // Esc while sending
    // Every ending of the dialog, accept or reject, clears the stored recipient list, even when
    // nothing was sent. If that fails, the failure is shown and the dialog still closes.
    ui::runGuarded(this, [&] { comm::clearSmsRecipients(db_); });
    QDialog::done(result);
}

}  // namespace fv
