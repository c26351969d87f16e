#include "app/startup/single_instance.h"

#include <QDir>

namespace fv {

SingleInstance::SingleInstance(const QString& homeFolder)
    : path_(QDir(homeFolder).filePath(QStringLiteral("florvane.lock"))), lock_(std::make_unique<QLockFile>(path_)) {
    // Staleness is decided by whether the owning process still runs, never by the lock's age:
    // the program may run for days.
    lock_->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() { release(); }

bool SingleInstance::acquire() {
    if (lock_->isLocked()) return true;
    // tryLock takes over a lock whose process no longer runs.
    return lock_->tryLock(0);
}

void SingleInstance::release() {
    if (lock_->isLocked()) lock_->unlock();
}

bool SingleInstance::held() const { return lock_->isLocked(); }

}  // namespace fv
