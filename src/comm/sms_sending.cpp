/*
 * Sends one message to each person in order on a worker thread and hands each outcome back to the
 * thread that made the run. SmsSender checks the phone and the text, posts one GatewayCall and
 * reports; it never moves on by itself. SmsRun::record logs a Sent result, re-emits it, and only
 * then queues SmsSender::proceed, so at most one request is out at a time. Cancelling sets an
 * atomic flag that the worker checks before each person, so the remaining persons are still
 * reported, each as Failed.
 */
#include "comm/sms_sending.h"

#include <QDateTime>
#include <QStringDecoder>

#include "data/text/gbk.h"

namespace fv::comm {

QString SmsMessage::textFor(const SmsRecipient& person) const {
    // With before "Hi ", name "N", after ", " and text "sale", withName gives "Hi N, sale";
    // without withName the name parts are ignored.
    return withName ? before + person.name + after + text : text;
}

namespace {

// A reply as text: UTF-8 when it is valid UTF-8, otherwise GBK; one line, at most 200 characters.
QString replyText(const QByteArray& body) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(body);
    // hasError is checked after the whole body is decoded, so one invalid byte sends the whole
    // body to GBK.
    if (utf8.hasError()) text = text::fromGbk(body);
    return text.simplified().left(200);
}

}  // namespace

SmsSender::SmsSender(SmsGateway gateway, QList<SmsRecipient> people, SmsMessage message, CallLimits limits)
    : gateway_(std::move(gateway)), people_(std::move(people)), message_(std::move(message)), limits_(std::move(limits)) {}

void SmsSender::start() { sendNext(); }

void SmsSender::stopCurrent() {
    cancelled_ = true;
    if (call_) call_->stopIfNotSent();
}

void SmsSender::report(SmsOutcome outcome, const QString& detail, const QString& text) {
    // The index is emitted before it advances, so result.index matches the person's position in
    // the list.
    emit personDone({next_, outcome, detail, text});
    ++next_;
}

void SmsSender::proceed() { sendNext(); }

void SmsSender::sendNext() {
    if (next_ >= people_.size()) {
        emit finished();
        return;
    }
    const SmsRecipient& person = people_[next_];
    const QString text = message_.textFor(person);
    // A cancelled run still walks the list, reporting each remaining person as cancelled.
    if (cancelled_) return report(SmsOutcome::Failed, QStringLiteral("已取消"), text);
    if (const QString problem = smsPhoneProblem(person.phone); !problem.isEmpty())
        return report(SmsOutcome::Failed, problem, text);
    if (hasNonGbkCharacter(text))
        return report(SmsOutcome::Failed, QStringLiteral("姓名或短信内容含有不能发送的字符"), text);

    call_ = new GatewayCall(limits_, this);
    connect(call_, &GatewayCall::done, this, [this, text] {
        // call_ is cleared first so that stopCurrent never reaches a finished call; deleteLater is
        // used because this runs inside the call's own signal.
        GatewayCall* call = call_;
        call_ = nullptr;
        call->deleteLater();
        switch (call->result()) {
        case GatewayCall::Result::Replied:
            if (call->status() >= 200 && call->status() < 300 && call->body().contains("success:"))
                return report(SmsOutcome::Sent, {}, text);
            // A 2xx reply without "success:" keeps only the reply text. Any other status is
            // prefixed, as in "HTTP 500 busy", and trimmed, so an empty reply leaves "HTTP 500".
            return report(SmsOutcome::Refused,
                          call->status() >= 200 && call->status() < 300
                              ? replyText(call->body())
                              : QString("HTTP %1 %2").arg(call->status()).arg(replyText(call->body())).trimmed(),
                          text);
        case GatewayCall::Result::NotSent:
            return report(SmsOutcome::Failed, call->reason(), text);
        case GatewayCall::Result::NoReply:
            return report(SmsOutcome::Unknown, call->reason(), text);
        }
    });
    call_->post(smsRequestUrl(gateway_, person.phone, text, QDateTime::currentSecsSinceEpoch()));
}

// people_ is declared before sender_, so it is copied from people before people is moved into the
// worker; record needs this copy to look persons up by index.
SmsRun::SmsRun(Db& log, SmsLogContext context, SmsGateway gateway, QList<SmsRecipient> people, SmsMessage message,
               CallLimits limits, QObject* parent)
    : QObject(parent), log_(log), context_(std::move(context)), people_(people),
      sender_(new SmsSender(std::move(gateway), std::move(people), std::move(message), std::move(limits))) {
    qRegisterMetaType<fv::comm::SmsResult>();
    sender_->moveToThread(&thread_);
    // The worker is deleted on its own thread once the thread's event loop ends.
    connect(&thread_, &QThread::finished, sender_, &QObject::deleteLater);
    connect(sender_, &SmsSender::personDone, this, &SmsRun::record, Qt::QueuedConnection);
    connect(sender_, &SmsSender::finished, this, [this] {
        running_ = false;
        emit finished();
    }, Qt::QueuedConnection);
}

SmsRun::~SmsRun() {
    // A request still out is abandoned with its socket; the screen waits for a run to finish
    // before it closes, so this happens only when the program ends.
    sender_->cancel();
    // quit ends the worker's event loop, which deletes the sender through the finished connection;
    // wait blocks until that is done.
    thread_.quit();
    thread_.wait();
}

void SmsRun::record(SmsResult result) {
    if (result.outcome == SmsOutcome::Sent) {
        try {
            // value() gives an empty recipient for an index outside the list rather than failing.
            logSentSms(log_, context_, people_.value(result.index), result.text);
        } catch (const DbError& e) {
            // The person is still reported as Sent; only the detail shows that the log row is
            // missing.
            result.detail = QStringLiteral("已发送，但未能记入短信记录：") + e.message();
        }
    }
    emit personDone(result);
    // The next person only now: results never pile up in this thread's queue (a pile would be
    // handled in one go, holding the window up), and each accepted message is logged before the
    // next request goes out.
    if (running_) QMetaObject::invokeMethod(sender_, &SmsSender::proceed, Qt::QueuedConnection);
}

void SmsRun::start() {
    running_ = true;
    thread_.start();
    QMetaObject::invokeMethod(sender_, &SmsSender::start, Qt::QueuedConnection);
}

void SmsRun::cancel() {
    // The flag is set directly across threads, so sendNext sees it even before the queued
    // stopCurrent runs.
    sender_->cancel();
    QMetaObject::invokeMethod(sender_, &SmsSender::stopCurrent, Qt::QueuedConnection);
}

void SmsTally::add(SmsOutcome outcome) {
    switch (outcome) {
    case SmsOutcome::Sent: ++sent; break;
    case SmsOutcome::Refused: ++refused; break;
    case SmsOutcome::Failed: ++failed; break;
    case SmsOutcome::Unknown: ++unknown; break;
    }
}

QString outcomeCaption(SmsOutcome outcome) {
    switch (outcome) {
    case SmsOutcome::Sent: return QStringLiteral("已发送");
    case SmsOutcome::Refused: return QStringLiteral("被拒绝");
    case SmsOutcome::Failed: return QStringLiteral("未发送");
    case SmsOutcome::Unknown: return QStringLiteral("结果不明");
    }
    // Reached only for a value outside the enum.
    return {};
}

}  // namespace fv::comm
