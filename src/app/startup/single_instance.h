// The guard against a second copy of the program on the same home folder: an operating-system
// lock (flock) on florvane.lock, held for as long as the program runs and released by the system
// when the program ends in any way. The file's contents never decide anything: an empty, damaged
// or foreign file left behind (a program folder on a USB stick, a renamed computer) never blocks.
// The holder writes its host and process number into the file, so that a refused copy can say who
// holds the lock.
#pragma once

#include <QString>

namespace fv {

class SingleInstance {
public:
    explicit SingleInstance(const QString& homeFolder);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this object now holds the lock (or already did). False while another process or
    // another SingleInstance holds it (holder() names it), or when the lock file cannot be opened
    // (error() says why).
    bool acquire();
    void release();
    bool held() const { return fd_ >= 0; }
    QString path() const { return path_; }

    struct Holder {
        QString host;
        qint64 pid = 0;  // 0 when the holder has not written it yet
    };
    // Who held the lock at the last refused acquire().
    Holder holder() const { return holder_; }
    QString error() const { return error_; }

private:
    QString path_;
    int fd_ = -1;
    Holder holder_;
    QString error_;
};

}  // namespace fv
