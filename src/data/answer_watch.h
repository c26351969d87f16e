// A bound on how long a call may wait for a database server's answer.
//
// A server whose machine still answers TCP while PostgreSQL itself is stuck (a hung disk, a
// machine thrashing) keeps the connection alive: keepalives and the TCP user time-out never fire,
// and a statement would wait for ever. While an AnswerWatch is alive, one watcher thread shared
// by the process shuts the connection's socket down once the limit has passed; the blocked call
// then returns with a broken connection, which the caller treats as a lost one.
#pragma once

#include <chrono>
#include <cstdint>

namespace fv {

class AnswerWatch {
public:
    // socket < 0 or a zero limit watch nothing.
    AnswerWatch(int socket, std::chrono::milliseconds limit);
    ~AnswerWatch();
    AnswerWatch(const AnswerWatch&) = delete;
    AnswerWatch& operator=(const AnswerWatch&) = delete;

private:
    std::uint64_t id_ = 0;
};

}  // namespace fv
