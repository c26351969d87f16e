// A serial caller-ID modem (a USB or serial voice/fax modem with caller ID, which Linux shows as
// /dev/ttyACM0 or /dev/ttyUSB0). On start the port is opened at its speed (8 data bits, no parity,
// one stop bit) and the caller-ID command is sent (AT+VCID=1 by default, the standard command that
// turns on the formatted report). The modem then reports each ring as "RING" and the caller between
// the first and the second ring, either one field a line:
//     DATE = 0314
//     TIME = 0912
//     NMBR = 13700000004
//     NAME = O
// or several fields on one line ("DATE=0314 TIME=0912 NMBR=13700000004"). The NMBR field is the
// number. A line longer than 256 bytes is noise: it is logged and dropped.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTimer>

#include "comm/call_source.h"

class QSerialPort;

namespace fv::comm {

struct ModemSettings {
    QString port;               // "/dev/ttyACM0", or a name under /dev
    int speed = 9600;           // bits per second
    QByteArray command = "AT+VCID=1";  // sent once the port is open, followed by a carriage return
};

// What one line of a modem's output says.
struct ModemLine {
    enum Kind { Other, Ring, Number, Refused } kind = Other;
    QString number;  // for Number: the NMBR field as reported, unchecked
};
ModemLine readModemLine(const QByteArray& line);

class ModemCallSource : public CallSource {
    Q_OBJECT
public:
    explicit ModemCallSource(ModemSettings settings, QObject* parent = nullptr);
    ~ModemCallSource() override;

    bool start() override;
    void stop() override;

private:
    void readAvailable();
    void takeLine(const QByteArray& line);
    void portError(int error);

    ModemSettings settings_;
    QSerialPort* port_;
    QByteArray pending_;
    bool discarding_ = false;  // inside a line already found too long
    bool ringing_ = false;     // a call is ringing (its first RING was logged)
    QTimer ringsOver_;         // the rings of a call have stopped
};

}  // namespace fv::comm
