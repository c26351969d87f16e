// "批量发短信": sends one text to this copy's recipient list (written by the list screen that
// opened it). The list, the text (a named text that may be edited, at most 200 bytes) and the
// optional greeting around each name; "发送" runs off the window's thread with a progress bar
// and "取消", and ends with the counts and a list of everybody not sent. The gateway settings are
// read from the database at each "发送". Closing empties the list; while a run is going, closing
// cancels it and the screen closes when it has ended.
#pragma once

#include <QDialog>
#include <memory>

#include "comm/gateway_call.h"
#include "comm/sms_records.h"
#include "comm/sms_sending.h"
#include "data/db.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace fv {

class TfrmSMS3 : public QDialog {
    Q_OBJECT
public:
    TfrmSMS3(Db& db, QWidget* parent = nullptr, const QString& title = QStringLiteral("批量发短信"));
    ~TfrmSMS3() override;

    // Test hook: the limits of each request (time-outs, a gateway's own authority).
    comm::CallLimits limits;
    // The counts of the last run.
    const comm::SmsTally& tally() const { return tally_; }
    bool running() const { return run_ != nullptr; }

public slots:
    void send();
    void cancel();

signals:
    // A run has ended (its summary shown).
    void sendingFinished();

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void reload();
    void removeSelected();
    void chooseText(int index);
    void limitText();
    void personDone(const comm::SmsResult& result);
    void finished();
    void setRunning(bool running);

    Db& db_;
    QList<comm::SmsRecipient> people_;
    QStandardItemModel* model_;
    QTableView* grid_;
    QGroupBox* listGroup_;
    QComboBox* textName_;
    QPlainTextEdit* text_;
    QCheckBox* withName_;
    QLineEdit* before_;
    QLineEdit* after_;
    QProgressBar* progress_;
    QLabel* status_;
    QPushButton* sendButton_;
    QPushButton* cancelButton_;
    QPushButton* exitButton_;
    std::unique_ptr<comm::SmsRun> run_;
    comm::SmsTally tally_;
    QStringList notSent_;
};

}  // namespace fv
