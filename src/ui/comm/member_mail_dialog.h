// "发送邮件": one e-mail to each listed member with a valid address, through the shop's SMTP
// server (host, port and security are kept in the shop row; the mailbox password is not). The
// messages go out off the window's thread, one per member, with a progress bar and "取消"; the
// dialog then reports who was mailed and who was not.
#pragma once

#include <QDialog>
#include <memory>

#include "comm/mail_sending.h"
#include "data/db.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace fv {

class TfrmCustom_Mail : public QDialog {
    Q_OBJECT
public:
    // `members`: the listed members in list order (those without a valid address are skipped).
    TfrmCustom_Mail(Db& db, QList<comm::MailRecipient> members, QWidget* parent = nullptr);
    ~TfrmCustom_Mail() override;

    // Test hook: further trusted authorities for the server's certificate (PEM file).
    QString caFile;
    bool running() const { return run_ != nullptr; }

public slots:
    void send();
    void cancel();

signals:
    void sendingFinished();

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void securityChosen(int index);
    void personDone(const comm::MailResult& result);
    void finished();
    void setRunning(bool running);

    Db& db_;
    QList<comm::MailRecipient> members_, mailed_;
    QLineEdit *address_, *user_, *password_, *host_, *subject_;
    QSpinBox* port_;
    QComboBox* security_;
    QPlainTextEdit* body_;
    QProgressBar* progress_;
    QPushButton *sendButton_, *cancelButton_;
    std::unique_ptr<comm::MailRun> run_;
    int sent_ = 0;
    QStringList failures_;
};

}  // namespace fv
