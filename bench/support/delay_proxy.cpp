/*
 * Implements the delaying proxy. The constructor binds a loopback listener on a port the kernel
 * picks and starts the accept thread. Each accepted client gets its own fresh connection to the
 * target and a forwarder thread, which queues every chunk it reads with a release time and sends
 * the chunk once that time comes. The destructor keeps a strict order: shut the listener to wake
 * accept and join it, then shut every socket under the mutex to wake the forwarders, join them,
 * and only then close the descriptors.
 */
#include "support/delay_proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>

namespace fv::bench {

namespace {

using Clock = std::chrono::steady_clock;

// Port 0 lets bind choose a free port, which getsockname then reads back.
sockaddr_in loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(std::uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// Turns off Nagle's algorithm so a small held chunk leaves at its release time instead of waiting
// to be coalesced with later bytes.
void noDelay(int fd) {
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// Loops because send may write only part of the bytes. EINTR retries, while zero bytes or any
// other error return false, which ends the forwarder. MSG_NOSIGNAL keeps a closed peer from
// raising SIGPIPE.
bool sendAll(int fd, const std::string& bytes) {
    for (std::size_t sent = 0; sent < bytes.size();) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += std::size_t(n);
    }
    return true;
}

// The bytes read from one side, each chunk with the time it may go on to the other side.
struct Direction {
    int from, to;
    bool open = true;
    // Chunks leave in the order they were read, and the front chunk's time decides when the queue
    // may move.
    std::deque<std::pair<Clock::time_point, std::string>> held;
};

}  // namespace

DelayProxy::DelayProxy(int targetPort) : targetPort_(targetPort) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = loopback(0);
    socklen_t size = sizeof a;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listener_, 64) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &size) != 0)
        throw std::runtime_error("the delaying proxy cannot listen on the loopback");
    port_ = ntohs(a.sin_port);
    acceptor_ = std::thread([this] { accept(); });
}

DelayProxy::~DelayProxy() {
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);  // wakes the accept
    acceptor_.join();
    {
        const std::lock_guard lock(mutex_);
        for (int fd : sockets_) ::shutdown(fd, SHUT_RDWR);  // wakes the forwarders
    }
    for (std::thread& t : forwarders_) t.join();
    for (int fd : sockets_) ::close(fd);
    ::close(listener_);
}

void DelayProxy::accept() {
    while (!stopping_) {
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            // Any other failure, such as the one the destructor's shutdown causes, ends the accept
            // thread.
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;
        }
        const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in target = loopback(targetPort_);
        // A target that refuses the connection only drops this client; accepting goes on.
        if (server < 0 || ::connect(server, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
            ::close(client);
            if (server >= 0) ::close(server);
            continue;
        }
        noDelay(client);
        noDelay(server);
        const std::lock_guard lock(mutex_);
        // Checked under the mutex so that a connection accepted while the destructor runs is
        // closed here, not added after the destructor's shutdown pass, where its forwarder would
        // never be woken.
        if (stopping_) {
            ::close(client);
            ::close(server);
            return;
        }
        sockets_.insert(sockets_.end(), {client, server});
        forwarders_.emplace_back([this, client, server] { forward(client, server); });
    }
}

// Reads whatever either side sends, holds it for the delay from the moment it was read, then
// sends it on; ends when a side is gone and what it sent has been passed on.
void DelayProxy::forward(int client, int server) {
    Direction ways[2] = {{client, server}, {server, client}};
    char buffer[65536];
    for (;;) {
        const Clock::time_point now = Clock::now();
        std::optional<Clock::time_point> next;
        for (Direction& w : ways) {
            // next collects the earliest pending release time and becomes ppoll's timeout.
            while (!w.held.empty() && w.held.front().first <= now) {
                if (!sendAll(w.to, w.held.front().second)) return;
                w.held.pop_front();
            }
            if (!w.held.empty() && (!next || w.held.front().first < *next)) next = w.held.front().first;
        }
        // Ends once either side has closed and nothing is left held.
        if ((!ways[0].open || !ways[1].open) && !next) break;
        pollfd fds[2];
        nfds_t count = 0;
        for (Direction& w : ways)
            if (w.open) fds[count++] = {w.from, POLLIN, 0};
        timespec wait{};
        if (next) {
            // Example: a release 1.5 s away gives a wait of {1, 500000000}. With nothing held,
            // ppoll waits without a timeout.
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(*next - now).count();
            wait = {time_t(ns / 1000000000), long(ns % 1000000000)};
        }
        if (::ppoll(fds, count, next ? &wait : nullptr, nullptr) < 0 && errno != EINTR) break;
        for (nfds_t i = 0; i < count; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Direction& w = fds[i].fd == client ? ways[0] : ways[1];
            const ssize_t n = ::recv(w.from, buffer, sizeof buffer, 0);
            // A return of 0 (orderly close) or a real error marks the direction closed, but its
            // held bytes are still sent.
            if (n > 0) w.held.emplace_back(Clock::now() + delay_.load(), std::string(buffer, std::size_t(n)));
            else if (n == 0 || errno != EINTR) w.open = false;
        }
        if (stopping_) break;
    }
    ::shutdown(client, SHUT_RDWR);
    ::shutdown(server, SHUT_RDWR);
}

}  // namespace fv::bench
