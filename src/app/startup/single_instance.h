// The guard against a second copy of the program on the same home folder: a lock file
// (florvane.lock) held for as long as the program runs. A lock left behind by a process that
// no longer runs is taken over.
#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace fv {

class SingleInstance {
public:
    explicit SingleInstance(const QString& homeFolder);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this object now holds the lock (or already did); false while another live
    // process, or another SingleInstance, holds it.
    bool acquire();
    void release();
    bool held() const;
    QString path() const { return path_; }

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace fv
