// Sending one text to a list of persons, off the window's thread.
//
// SmsRun starts a worker thread on which the persons are sent to one after another; each person's
// outcome comes back to the thread that made the run (the window's), which logs the accepted
// messages there (the database connection belongs to that thread) and then lets the worker go on
// with the next person. Outcomes:
// - sent: the gateway's reply holds "success:";
// - refused: the gateway answered otherwise (its reply is kept);
// - failed: nothing went out (phone not textable, a character outside GBK, no connection,
//   cancelled before sending), with the reason;
// - unknown: the request went out but no reply came; the message may have been delivered, so it
//   is never sent again by itself.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QThread>
#include <atomic>
#include <memory>

#include "comm/gateway_call.h"
#include "comm/sms_gateway.h"
#include "comm/sms_records.h"

namespace fv::comm {

// The memo and the optional greeting built around each person's name.
struct SmsMessage {
    QString text;
    bool withName = false;
    QString before, after;
    // The text a person gets: before + name + after + text when withName is set.
    QString textFor(const SmsRecipient& person) const;
};

enum class SmsOutcome { Sent, Refused, Failed, Unknown };

struct SmsResult {
    int index = 0;  // in the list given to the run
    SmsOutcome outcome = SmsOutcome::Failed;
    QString detail;  // the gateway's reply (refused) or the reason (failed, unknown)
    QString text;    // the text as built for the person
};

// The worker: lives on the run's thread.
class SmsSender : public QObject {
    Q_OBJECT
public:
    SmsSender(SmsGateway gateway, QList<SmsRecipient> people, SmsMessage message, CallLimits limits);
    void cancel() { cancelled_ = true; }

signals:
    void personDone(const fv::comm::SmsResult& result);
    void finished();

public slots:
    void start();
    // Cancels from the worker's own thread: a call not yet sent stops at once.
    void stopCurrent();
    // Goes on with the next person once the last one's outcome has been taken.
    void proceed();

private:
    void sendNext();
    void report(SmsOutcome outcome, const QString& detail, const QString& text);

    SmsGateway gateway_;
    QList<SmsRecipient> people_;
    SmsMessage message_;
    CallLimits limits_;
    std::atomic<bool> cancelled_{false};
    int next_ = 0;
    GatewayCall* call_ = nullptr;
};

// One sending: owns the thread and the worker. Signals arrive on the thread that made it.
class SmsRun : public QObject {
    Q_OBJECT
public:
    // Accepted messages are logged into `log` (on the thread that made the run) under `context`
    // before personDone reports them.
    SmsRun(Db& log, SmsLogContext context, SmsGateway gateway, QList<SmsRecipient> people, SmsMessage message,
           CallLimits limits = {}, QObject* parent = nullptr);
    // Stops the worker; a request still out is abandoned.
    ~SmsRun() override;
    void start();
    // Sends nobody further; a request not yet out is stopped, one already out gets its reply.
    void cancel();
    bool running() const { return running_; }

signals:
    void personDone(const fv::comm::SmsResult& result);
    void finished();

private:
    void record(SmsResult result);

    Db& log_;
    SmsLogContext context_;
    QList<SmsRecipient> people_;
    QThread thread_;
    SmsSender* sender_;
    bool running_ = false;
};

// The counts of a finished run.
struct SmsTally {
    int sent = 0, refused = 0, failed = 0, unknown = 0;
    void add(SmsOutcome outcome);
};
// Caption of an outcome: "已发送", "被拒绝", "未发送", "结果不明".
QString outcomeCaption(SmsOutcome outcome);

}  // namespace fv::comm
