#include "app/startup/single_instance.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "data/db.h"

namespace fv {

namespace {

SingleInstance::Holder readHolder(int fd) {
    char buffer[512];
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
    SingleInstance::Holder h;
    if (n <= 0) return h;
    for (const QByteArray& line : QByteArray(buffer, n).split('\n')) {
        if (line.startsWith("host=")) h.host = QString::fromUtf8(line.mid(5));
        if (line.startsWith("pid=")) h.pid = line.mid(4).toLongLong();
    }
    return h;
}

}  // namespace

SingleInstance::SingleInstance(const QString& homeFolder)
    : path_(QDir(homeFolder).filePath(QStringLiteral("florvane.lock"))) {}

SingleInstance::~SingleInstance() { release(); }

bool SingleInstance::acquire() {
    if (fd_ >= 0) return true;
    holder_ = {};
    error_.clear();
    // Not inherited by programs this one starts (a restart), which would keep the lock alive.
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) holder_ = readHolder(fd);
        else error_ = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return false;
    }
    const QByteArray who = "host=" + QSysInfo::machineHostName().toUtf8() + "\npid=" +
                           QByteArray::number(qint64(::getpid())) + "\n";
    // Without the note the lock is held all the same; a refused copy just cannot name its holder.
    const bool noted = ::ftruncate(fd, 0) == 0 && ::pwrite(fd, who.constData(), size_t(who.size()), 0) == who.size();
    if (!noted) logLine("无法在 " + path_ + " 中记下占用程序的计算机和进程");
    fd_ = fd;
    return true;
}

void SingleInstance::release() {
    if (fd_ < 0) return;
    // The file stays: removing it would let a third copy lock a new file while a second one
    // still waits on the old.
    ::close(fd_);
    fd_ = -1;
}

}  // namespace fv
