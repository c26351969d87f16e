// The caller-ID sources of this workstation, switched on at log-in when the shop's 开启来电显示 is on.
//
// Whether this computer has a caller-ID modem, and where, is kept in the [local] section of the
// home folder's florvane.ini (each workstation its own):
//     callerdevice="modem"          "none" (the default) or "modem"
//     callerport="/dev/ttyACM0"     the modem's serial port
//     callerspeed="9600"            its speed in bits per second (default 9600)
//     callercommand="AT+VCID=1"     the command that turns on its caller ID (default AT+VCID=1)
// Numbers handed over by a telephone system (comm/call_handover.h) are taken whatever the device.
#pragma once

#include <memory>
#include <vector>

#include "comm/call_handover.h"
#include "comm/call_source.h"
#include "comm/modem_source.h"

namespace fv::comm {

struct CallerIdSettings {
    enum Device { None, Modem } device = None;
    ModemSettings modem;
};
// The settings of this workstation; missing or unreadable values keep their defaults.
CallerIdSettings readCallerIdSettings(const QString& home);

// Takes the numbers a telephone system hands over through the program's socket.
class TelephoneSystemSource : public CallSource {
    Q_OBJECT
public:
    explicit TelephoneSystemSource(CallHandOverServer* server, QObject* parent = nullptr)
        : CallSource(parent), server_(server) {}
    ~TelephoneSystemSource() override { stop(); }
    bool start() override;
    void stop() override;

private:
    CallHandOverServer* server_;
};

// The sources the settings name: the telephone-system hand-over (when the program has its
// socket) and the device.
std::vector<std::unique_ptr<CallSource>> callSources(const CallerIdSettings& settings, CallHandOverServer* server);

}  // namespace fv::comm
