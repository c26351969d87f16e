// A caller-ID modem played by a pseudo-terminal: the source opens the terminal's device, the test
// reads what the source sends and writes what a modem would report.
#pragma once

#include <QByteArray>
#include <QString>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace fv::test {

class FakeModem {
public:
    FakeModem() {
        char name[256] = {};
        termios raw{};
        cfmakeraw(&raw);
        if (::openpty(&master_, &slave_, name, &raw, nullptr) == 0) {
            device_ = QString::fromLocal8Bit(name);
            ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
        }
    }
    ~FakeModem() {
        if (master_ >= 0) ::close(master_);
        if (slave_ >= 0) ::close(slave_);
    }
    FakeModem(const FakeModem&) = delete;
    FakeModem& operator=(const FakeModem&) = delete;

    bool ok() const { return !device_.isEmpty(); }
    QString device() const { return device_; }
    void send(const QByteArray& bytes) { (void)!::write(master_, bytes.constData(), size_t(bytes.size())); }
    // What the source has written so far.
    QByteArray received() {
        char buffer[512];
        for (ssize_t n; (n = ::read(master_, buffer, sizeof buffer)) > 0;) received_.append(buffer, n);
        return received_;
    }
    // The device goes away, as an unplugged modem does.
    void unplug() {
        ::close(master_);
        master_ = -1;
    }

private:
    int master_ = -1;
    int slave_ = -1;  // kept open so that the terminal stays while the source reopens it
    QString device_;
    QByteArray received_;
};

}  // namespace fv::test
