// A TCP proxy on the loopback that holds every chunk of bytes, in either direction, for a delay
// before passing it on: a link of that one-way delay to the target, for machines where the
// kernel's own delaying queue cannot be used. Each connection has a thread of its own.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace fv::bench {

class DelayProxy {
public:
    // Listens on 127.0.0.1 at a free port and forwards every connection to 127.0.0.1:targetPort.
    explicit DelayProxy(int targetPort);
    ~DelayProxy();
    DelayProxy(const DelayProxy&) = delete;
    DelayProxy& operator=(const DelayProxy&) = delete;

    int port() const { return port_; }
    // The one-way delay; applies to bytes read from now on.
    void setDelay(std::chrono::microseconds delay) { delay_ = delay; }

private:
    void accept();
    void forward(int client, int server);

    int targetPort_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<std::chrono::microseconds> delay_{std::chrono::microseconds(0)};
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    std::mutex mutex_;  // guards the connections' sockets and threads
    std::vector<int> sockets_;
    std::vector<std::thread> forwarders_;
};

}  // namespace fv::bench
