// A PostgreSQL server of the benchmark's own behind a link that adds a one-way delay.
//
// Where the process may take a network namespace of its own (root) and the kernel has the
// delaying queue discipline (netem), the server runs in that namespace and the delay is put on
// its loopback (`tc qdisc … netem delay`), both ways. Otherwise a delaying TCP proxy on the
// loopback (DelayProxy) stands between the clients and the server. A delay of 0 is the plain
// loopback in both cases, without the proxy.
#pragma once

#include <QString>
#include <memory>

#include "support/delay_proxy.h"
#include "support/scratch_cluster.h"

namespace fv::bench {

class SlowLink {
public:
    explicit SlowLink(int port);

    // "netem" or "proxy": how the delay is made.
    QString method() const { return proxy_ ? QStringLiteral("proxy") : QStringLiteral("netem"); }
    void setDelayMs(int oneWay);
    // "10 ms one way by proxy", "0 ms: plain loopback".
    QString description() const;
    int delayMs() const { return delayMs_; }
    // Where to connect through the link at its current delay (a connection made at delay 0 is
    // a plain loopback one and stays so: connect again after changing the delay).
    ServerSettings settings() const;
    // Connections beside the link (the server's Unix socket), for watching the server.
    ServerSettings localSettings() const { return cluster_->localSettings(); }
    const ScratchCluster& cluster() const { return *cluster_; }

private:
    std::unique_ptr<ScratchCluster> cluster_;
    std::unique_ptr<DelayProxy> proxy_;
    int delayMs_ = 0;
};

}  // namespace fv::bench
