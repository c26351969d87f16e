/*
 * Keeps one process-wide thread that shuts down sockets whose deadline has passed. Each
 * AnswerWatch registers its socket and deadline under an id and removes them in its destructor.
 * The thread sleeps until the earliest deadline, or until a new watch or shutdown wakes it.
 * Removal and shutdown happen under the same mutex.
 */
#include "data/answer_watch.h"

#include <sys/socket.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "data/db.h"

namespace fv {

namespace {

using Clock = std::chrono::steady_clock;

// The watched calls by id. The socket is shut down under the same lock a watch takes to end, so
// a socket is never touched after its call returned (and its descriptor may have been reused).
class Watcher {
public:
    std::uint64_t add(int socket, Clock::time_point deadline) {
        std::lock_guard lock(mutex_);
        // The thread starts with the first watch, so a process that never watches never starts it.
        if (!thread_.joinable()) thread_ = std::thread([this] { watch(); });
        // Ids start at 1, leaving 0 for an AnswerWatch that watches nothing.
        const std::uint64_t id = ++lastId_;
        calls_.emplace(id, Call{socket, deadline});
        // Wakes the thread so that a deadline earlier than the one it is sleeping toward is seen.
        wake_.notify_one();
        return id;
    }
    void remove(std::uint64_t id) {
        std::lock_guard lock(mutex_);
        calls_.erase(id);
    }
    ~Watcher() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            wake_.notify_one();
        }
        if (thread_.joinable()) thread_.join();
    }

private:
    struct Call {
        int socket;
        Clock::time_point deadline;
    };

    void watch() {
        std::unique_lock lock(mutex_);
        while (!stop_) {
            Clock::time_point next = Clock::time_point::max();
            for (auto it = calls_.begin(); it != calls_.end();) {
                if (it->second.deadline <= Clock::now()) {
                    ::shutdown(it->second.socket, SHUT_RDWR);
                    logLine("数据库服务器未在限定时间内应答，已关闭这个连接");
                    // An expired entry is erased at once, so each socket is shut down at most
                    // once.
                    it = calls_.erase(it);
                } else {
                    next = std::min(next, it->second.deadline);
                    ++it;
                }
            }
            // With nothing to watch, it sleeps until add or the destructor notifies it.
            if (next == Clock::time_point::max()) wake_.wait(lock);
            else wake_.wait_until(lock, next);
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::map<std::uint64_t, Call> calls_;
    std::uint64_t lastId_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

Watcher& watcher() {
    static Watcher w;
    return w;
}

}  // namespace

AnswerWatch::AnswerWatch(int socket, std::chrono::milliseconds limit) {
    // With socket < 0 or a limit of zero or less, id_ stays 0 and the destructor does nothing.
    if (socket >= 0 && limit.count() > 0) id_ = watcher().add(socket, Clock::now() + limit);
}

AnswerWatch::~AnswerWatch() {
    if (id_ != 0) watcher().remove(id_);
}

}  // namespace fv
