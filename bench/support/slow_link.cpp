#include "support/slow_link.h"

#include <QProcess>
#include <sched.h>

namespace fv::bench {

namespace {

bool tc(const QStringList& arguments) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);  // the kernel's refusals stay out of the report
    p.start("tc", arguments);
    return p.waitForFinished() && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Takes a network namespace of its own with its loopback up, and answers whether netem can
// delay that loopback. Later threads and child processes (the server) share the namespace.
bool privateLoopbackWithNetem() {
    if (::unshare(CLONE_NEWNET) != 0) return false;
    if (QProcess::execute("ip", {"link", "set", "lo", "up"}) != 0) return false;
    if (!tc({"qdisc", "add", "dev", "lo", "root", "netem", "delay", "1ms"})) return false;
    return tc({"qdisc", "del", "dev", "lo", "root"});
}

}  // namespace

SlowLink::SlowLink(int port) {
    const bool netem = privateLoopbackWithNetem();
    cluster_ = std::make_unique<ScratchCluster>(port);
    if (!netem) proxy_ = std::make_unique<DelayProxy>(port);
}

void SlowLink::setDelayMs(int oneWay) {
    if (oneWay == delayMs_) return;
    if (proxy_) proxy_->setDelay(std::chrono::milliseconds(oneWay));
    else if (oneWay == 0) tc({"qdisc", "del", "dev", "lo", "root"});
    else if (!tc({"qdisc", "replace", "dev", "lo", "root", "netem", "delay", QString("%1ms").arg(oneWay)}))
        throw DbError("tc cannot set the loopback's delay");
    delayMs_ = oneWay;
}

QString SlowLink::description() const {
    if (delayMs_ == 0) return QStringLiteral("0 ms: plain loopback");
    return QString("%1 ms one way by %2").arg(delayMs_).arg(method());
}

ServerSettings SlowLink::settings() const {
    ServerSettings s = cluster_->settings();
    if (proxy_ && delayMs_ > 0) s.port = proxy_->port();
    return s;
}

}  // namespace fv::bench
