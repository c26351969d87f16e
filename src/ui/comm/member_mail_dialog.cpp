/*
 * Collects mailbox credentials, server settings and a message, then mails the members through a
 * comm::MailRun. send validates the form, stores the server settings, keeps only members with
 * valid addresses in mailed_, and starts the run. personDone counts each result, and finished
 * reports the totals, frees the run and closes the dialog. A non-null run_ is the running flag:
 * while it is set, send is ignored and close, Esc or done cancel the run instead of closing, so
 * the dialog outlives the run.
 */
#include "ui/comm/member_mail_dialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"

namespace fv {

namespace {

// The security choices in the order of comm::MailSecurity, with their usual ports.
const QStringList kSecurityCaptions = {"SSL/TLS", "STARTTLS", "无（不加密）"};
// Indexed by the combo box index, which is also cast to and from MailSecurity, so both this array
// and kSecurityCaptions must follow that enum's order.
constexpr int kUsualPort[] = {465, 587, 25};

QLabel* hint(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setStyleSheet("color: gray");
    return l;
}

}  // namespace

TfrmCustom_Mail::TfrmCustom_Mail(Db& db, QList<comm::MailRecipient> members, QWidget* parent)
    : QDialog(parent), db_(db), members_(std::move(members)) {
    setObjectName("TfrmCustom_Mail");
    setWindowTitle("发送邮件");
    comm::MailServer server;
    // If the load fails, server stays default-constructed and the form opens with those values.
    ui::runGuarded(this, [&] { server = comm::loadMailServer(db_); });

    auto* account = new QGroupBox("您的邮箱信息", this);
    address_ = ui::limitedEdit(account, "edMail", 100);
    user_ = ui::limitedEdit(account, "edUser", 100);
    // The password box has no length limit and is never filled from stored settings; finished
    // clears it after each run.
    password_ = new QLineEdit(account);
    password_->setObjectName("edPassword");
    password_->setEchoMode(QLineEdit::Password);
    auto* accountGrid = new QGridLayout(account);
    accountGrid->addWidget(new QLabel("邮箱名称", account), 0, 0);
    accountGrid->addWidget(address_, 0, 1);
    accountGrid->addWidget(hint(account, "请使用下面邮件服务器上的邮箱，如 shop@example.com"), 0, 2);
    accountGrid->addWidget(new QLabel("用  户  名", account), 1, 0);
    accountGrid->addWidget(user_, 1, 1);
    accountGrid->addWidget(hint(account, "登录邮箱时的用户名，如 xxxxxxx"), 1, 2);
    accountGrid->addWidget(new QLabel("邮箱密码", account), 2, 0);
    accountGrid->addWidget(password_, 2, 1);
    accountGrid->addWidget(hint(account, "登录邮箱时的密码，如 xxxxxxx"), 2, 2);

    auto* serverBox = new QGroupBox("邮件服务器", this);
    host_ = ui::limitedEdit(serverBox, "edHost", 100);
    host_->setText(server.host);
    port_ = new QSpinBox(serverBox);
    port_->setObjectName("edPort");
    port_->setRange(1, 65535);
    port_->setValue(server.port);
    security_ = new QComboBox(serverBox);
    security_->setObjectName("edSecurity");
    security_->addItems(kSecurityCaptions);
    security_->setCurrentIndex(static_cast<int>(server.security));
    // activated fires only on a user's choice, not on the setCurrentIndex above, so the stored
    // port survives opening the dialog.
    connect(security_, &QComboBox::activated, this, &TfrmCustom_Mail::securityChosen);
    auto* serverRow = new QHBoxLayout(serverBox);
    serverRow->addWidget(new QLabel("服务器", serverBox));
    serverRow->addWidget(host_, 1);
    serverRow->addWidget(new QLabel("端口", serverBox));
    serverRow->addWidget(port_);
    serverRow->addWidget(new QLabel("安全连接", serverBox));
    serverRow->addWidget(security_);

    auto* content = new QGroupBox("邮件内容", this);
    subject_ = ui::limitedEdit(content, "edSubject", 200);
    body_ = new QPlainTextEdit(content);
    body_->setObjectName("edBody");
    auto* contentGrid = new QGridLayout(content);
    contentGrid->addWidget(new QLabel("邮件主题", content), 0, 0);
    contentGrid->addWidget(subject_, 0, 1);
    contentGrid->addWidget(new QLabel("邮件内容", content), 1, 0, Qt::AlignTop);
    contentGrid->addWidget(body_, 1, 1);

    progress_ = new QProgressBar(this);
    progress_->setObjectName("progress");
    progress_->setValue(0);
    sendButton_ = ui::namedButton(this, "发送", "btnSend");
    cancelButton_ = ui::namedButton(this, "取消", "btnCancel");
    cancelButton_->setEnabled(false);
    auto* exitButton = ui::namedButton(this, "退出", "exitButton");
    connect(sendButton_, &QPushButton::clicked, this, &TfrmCustom_Mail::send);
    connect(cancelButton_, &QPushButton::clicked, this, &TfrmCustom_Mail::cancel);
    connect(exitButton, &QPushButton::clicked, this, &QDialog::close);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(progress_, 1);
    buttons->addWidget(sendButton_);
    buttons->addWidget(cancelButton_);
    buttons->addWidget(exitButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(account);
    layout->addWidget(serverBox);
    layout->addWidget(content, 1);
    layout->addLayout(buttons);
    resize(640, 520);
}

TfrmCustom_Mail::~TfrmCustom_Mail() = default;

void TfrmCustom_Mail::securityChosen(int index) {
    // Choosing a security mode resets the port to its usual value; for example, STARTTLS (index 1)
    // sets 587. The user can still edit the port afterwards.
    if (index >= 0 && index < 3) port_->setValue(kUsualPort[index]);
}

void TfrmCustom_Mail::send() {
    if (running()) return;
    const struct {
        QWidget* field;
        bool empty;
        const char* text;
    } checks[] = {
        {address_, address_->text().trimmed().isEmpty(), "邮箱名称 不能为空！请重新录入！"},
        {user_, user_->text().trimmed().isEmpty(), "用户名 不能为空！请重新录入！"},
        {password_, password_->text().isEmpty(), "密码 不能为空！请重新录入！"},
        {subject_, subject_->text().trimmed().isEmpty(), "邮件主题 不能为空！请重新录入！"},
        {body_, body_->toPlainText().trimmed().isEmpty(), "邮件内容 不能为空！请重新录入！"},
    };
    // Checks run in table order. The first empty field gets focus and its message. The password is
    // not trimmed, so a password of spaces counts as filled.
    for (const auto& c : checks)
        if (c.empty) {
            c.field->setFocus();
            return ui::message(this, c.text);
        }
    if (!comm::isMailAddress(address_->text())) {
        address_->setFocus();
        return ui::message(this, "邮箱名称 不是有效的邮箱地址！请重新录入！");
    }
    // caFile travels with the server settings. The settings are saved before any member is looked
    // at, so they are kept even when nobody can be mailed.
    comm::MailServer server{host_->text().trimmed(), port_->value(),
                            static_cast<comm::MailSecurity>(security_->currentIndex()), caFile};
    Problem problem;
    // saveMailServer returns a Problem that names the faulty field. Only "port" maps to the port
    // box; any other field focuses the host box.
    if (!ui::runGuarded(this, [&] { problem = comm::saveMailServer(db_, server); })) return;
    if (problem) {
        (problem.field == "port" ? static_cast<QWidget*>(port_) : host_)->setFocus();
        return ui::message(this, problem.message);
    }
    mailed_.clear();
    // mailed_ is rebuilt on every send, and personDone's indexes refer to it, not to members_.
    for (const comm::MailRecipient& m : members_)
        if (comm::isMailAddress(m.address)) mailed_.append(m);
    if (mailed_.isEmpty()) return ui::message(this, "没有可以发送邮件的会员");
    // An unencrypted connection needs an explicit yes before anything is sent.
    if (server.security == comm::MailSecurity::None &&
        !ui::ask(this, "不加密的连接会以明文传送邮箱密码和邮件内容，确定要发送吗？", "发送邮件"))
        return;

    // Counters reset before each run. The progress range equals the number of mailed members, so
    // one step per result fills the bar.
    sent_ = 0;
    failures_.clear();
    progress_->setRange(0, static_cast<int>(mailed_.size()));
    progress_->setValue(0);
    // The account address and user are trimmed; the password is passed as typed.
    auto* sender = new comm::MailSender(server, {address_->text().trimmed(), user_->text().trimmed(), password_->text()},
                                        subject_->text(), body_->toPlainText(), mailed_);
    run_ = std::make_unique<comm::MailRun>(sender);
    // Both signals are connected before start(), so no result can arrive unconnected.
    connect(run_.get(), &comm::MailRun::personDone, this, &TfrmCustom_Mail::personDone);
    connect(run_.get(), &comm::MailRun::finished, this, &TfrmCustom_Mail::finished);
    setRunning(true);
    run_->start();
}

void TfrmCustom_Mail::cancel() {
    if (!running()) return;
    run_->cancel();
    cancelButton_->setEnabled(false);
}

void TfrmCustom_Mail::personDone(const comm::MailResult& r) {
    progress_->setValue(progress_->value() + 1);
    if (r.sent) {
        ++sent_;
    } else {
        // value() yields an empty recipient for an index outside mailed_ instead of failing.
        const comm::MailRecipient& m = mailed_.value(r.index);
        failures_.append(QString("%1  %2：%3").arg(m.name, m.address, r.error));
    }
}

void TfrmCustom_Mail::finished() {
    // release() nulls run_, which makes running() false. That must happen before close() below, or
    // closeEvent would cancel instead of closing. deleteLater keeps the object that emitted this
    // signal alive until control returns to the event loop.
    run_.release()->deleteLater();
    setRunning(false);
    password_->clear();
    if (failures_.isEmpty()) {
        ui::message(this, QString("恭喜！恭喜！ 邮件发送成功！共 %1 封。").arg(sent_));
    } else {
        ui::messageWithDetails(this, QString("邮件发送成功 %1 封，失败 %2 封。").arg(sent_).arg(failures_.size()),
                               failures_.join("\n"));
    }
    emit sendingFinished();
    close();
}

void TfrmCustom_Mail::setRunning(bool running) {
    sendButton_->setEnabled(!running);
    cancelButton_->setEnabled(running);
}

void TfrmCustom_Mail::closeEvent(QCloseEvent* event) {
    if (running()) {
        cancel();
        // While sending, a close request only cancels. The window stays open until finished closes
        // it.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TfrmCustom_Mail::done(int result) {
    // Esc, accept and reject all pass through done(), so during a run they too only cancel.
    if (running()) return cancel();
    QDialog::done(result);
}

}  // namespace fv
